#pragma once
// Shared set-up of the card editing tests: a copy of the "pets" database opened
// on the main window, and a way to act on the modal card editor while it is open.
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/settings.h"
#include "editing/editcard.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "support/test_support.h"

namespace zvtest {

class EditingTest : public ZvTest {
 protected:
  void TearDown() override {
    zv::Form1::destroyInstance();
    ZvTest::TearDown();
  }

  // Copies the fixture database "pets" (5 fields: Name, Age "123", Colour with
  // a list, Home, Size with a list; cards AAAAAAAA and BBBBBBBB) and loads it.
  QString OpenPets() {
    db = CopyFolder(Fixture(QStringLiteral("editing/pets")), tempPath(QStringLiteral("pets")));
    zv::M.setDbPath(db);
    zv::Form1* f = zv::Form1::instance();
    f->resize(800, 600);
    f->LoadAllCards();
    return db;
  }
  QString File(const QString& name) const { return db + QLatin1Char('/') + name; }

  void Setting(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(zv::WriteIni(zv::IniFilePath(), QLatin1String(section), QLatin1String(key), QLatin1String(value)));
  }

  QString db;
};

// A small WAV file's bytes, told apart by `tag`.
inline QByteArray Wav(char tag) {
  QByteArray samples(20, tag);
  QByteArray out;
  out += "RIFF" + QByteArray("\x2c\x00\x00\x00", 4) + "WAVEfmt " +
         QByteArray("\x10\0\0\0\1\0\1\0\x22\x56\0\0\x44\xac\0\0\2\0\x10\0", 20);
  out += "data" + QByteArray("\x14\0\0\0", 4) + samples;
  return out;
}

// Runs `act` on the card editor as soon as it is open. The editor is cancelled
// afterwards if `act` left it open, so a failing test never hangs on it.
inline void OnEditor(std::function<void(zv::editCard&)> act, int tries = 100) {
  QTimer::singleShot(0, [act, tries] {
    zv::editCard* ed = zv::editCard::existing();
    if (!ed || !ed->isVisible()) {
      // events may run on the way to the editor (a view switch): look again
      if (tries > 0)
        OnEditor(act, tries - 1);
      else
        ADD_FAILURE() << "the card editor is not open";
      return;
    }
    act(*ed);
    if (zv::editCard::existing() == ed && ed->isVisible()) ed->cancel_but_Click();
  });
}

// Lets the editor's one-shot lock check run.
inline void WaitForLockCheck(zv::editCard& ed) {
  const QTimer* lockCheck = Child<QTimer>(&ed, "Timer2");
  while (lockCheck && lockCheck->isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The card editor's value box i (1 to 12).
inline QLineEdit* DataBox(const zv::editCard& ed, int i) { return Child<QLineEdit>(&ed, "DataBox", i); }
// A left click on the card editor's widget of that name ("ok_but", "Option2"),
// or on one of a row ("pullDownBut", 3).
inline void ClickOn(const zv::editCard& ed, const char* name) {
  QTest::mouseClick(Child<QWidget>(&ed, name), Qt::LeftButton);
}
inline void ClickOn(const zv::editCard& ed, const char* stem, int i) {
  QTest::mouseClick(Child<QWidget>(&ed, stem, i), Qt::LeftButton);
}

}  // namespace zvtest
