// The teacher options' "..." with the real folder browser: it opens at the
// folder the box holds, and gives back the folder the teacher typed even when
// Enter is held down a moment too long.
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "mainwindow/opening_support.h"
#include "platform/qt_platform.h"
#include "teacher/teacher.h"
#include "teacher/teacherops.h"

using namespace zv;

namespace zvtest {
namespace {

// The scripted platform with the real folder browser, counting its openings.
class RealFolderBrowser : public ScriptedPlatform {
 public:
  QString browseForFolder(const QString& title, const QString& prompt, const QString& startFolder) override {
    ++openings;
    return real.browseForFolder(title, prompt, startFolder);
  }
  int openings = 0;
  QtPlatform real;
};

class FolderBrowserTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    browser.documents = tempPath(QStringLiteral("Docs")) + QLatin1Char('/');
    QDir().mkpath(browser.documents + QStringLiteral("Class 4A"));
    QDir().mkpath(browser.documents + QStringLiteral("Class 4B"));
    setPlatform(&browser);
  }
  void TearDown() override {
    setPlatform(sp);
    OpeningTest::TearDown();
  }
  // Runs `fn` on the teacher options with "Custom Folder" chosen.
  void Open(std::function<void(TeacherOps*)> fn) {
    WhenShown<TeacherOps>([fn](TeacherOps* d) {
      Child<QRadioButton>(d, "Opt2")->click();
      fn(d);
      if (TeacherOps::existing() && TeacherOps::existing()->isVisible()) TeacherOps::existing()->close();
    });
    ShowTeacherOptions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RealFolderBrowser browser;
};

// Runs `fn` on the folder browser once it is on screen.
void OnBrowser(std::function<void(QFileDialog*)> fn) {
  WhenShown<QFileDialog>(fn);
}

// A key sent as the window system sends it, to the window that has the keyboard.
void WindowKey(QEvent::Type type, Qt::Key key, bool autoRepeat) {
  if (QWindow* w = QGuiApplication::focusWindow())
    qt_handleKeyEvent(w, type, key, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
}

TEST_F(FolderBrowserTest, ItOpensAtTheFolderTheBoxHoldsElseAtTheDocumentsFolder) {
  const QString docs = QDir(browser.documents).absolutePath();
  const QString class4a = docs + QStringLiteral("/Class 4A");
  const struct {
    QString held;
    QString shown;
  } cases[] = {
      {class4a, class4a},
      {QString(), docs},                               // "Custom Folder" just chosen
      {docs + QStringLiteral("/Gone"), docs},          // no such folder
      {QStringLiteral("Class 4A"), docs},              // not a whole path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held.toStdString());
    QString shown = QStringLiteral("<no browser>");
    Open([&](TeacherOps* d) {
      Child<QLineEdit>(d, "WorkingDirTxt")->setText(c.held);
      OnBrowser([&](QFileDialog* dlg) {
        shown = dlg->directory().absolutePath();
        dlg->reject();
      });
      Child<QPushButton>(d, "BtnSetPath")->click();
    });
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(FolderBrowserTest, AFolderTypedAndChosenWithEnterHeldDownIsTheOneKept) {
  const QString typed = QDir::toNativeSeparators(browser.documents + QStringLiteral("Class 4B"));
  auto released = std::make_shared<bool>(false);
  QString kept;
  Open([&](TeacherOps* d) {
    OnBrowser([&](QFileDialog* dlg) {
      // The folder typed whole: its row is selected and the completion list shows it.
      auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      dlg->activateWindow();
      name->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
      QTest::keyClicks(name, typed);
      auto* list = dlg->findChild<QAbstractItemView*>(QStringLiteral("listView"));
      ASSERT_NE(list, nullptr);
      EXPECT_TRUE(QTest::qWaitFor([&] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.size() == 1 && QDir::toNativeSeparators(rows[0].data(QFileSystemModel::FilePathRole).toString()) == typed &&
               name->completer() && name->completer()->popup()->isVisible();
      }));
      // Enter held down: its press chooses the folder...
      WindowKey(QEvent::KeyPress, Qt::Key_Return, false);
    });
    QTest::mouseClick(Child<QPushButton>(d, "BtnSetPath"), Qt::LeftButton);
    // ... the keyboard comes back to the teacher options, as the window
    // manager gives it, and the key goes on repeating until it is let go.
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([d] { return QGuiApplication::focusWindow() == d->windowHandle(); }));
    EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(d, "BtnSetPath"));
    for (int k = 1; k <= 4; ++k)
      QTimer::singleShot(40 * k, [] {
        WindowKey(QEvent::KeyRelease, Qt::Key_Return, true);
        WindowKey(QEvent::KeyPress, Qt::Key_Return, true);
      });
    QTimer::singleShot(200, [released] {
      WindowKey(QEvent::KeyRelease, Qt::Key_Return, false);
      *released = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([released] { return *released; }));
    kept = Child<QLineEdit>(d, "WorkingDirTxt")->text();
  });
  EXPECT_EQ(browser.openings, 1) << "the held key opened the browser again";
  EXPECT_EQ(kept, typed);
}

}  // namespace
}  // namespace zvtest
