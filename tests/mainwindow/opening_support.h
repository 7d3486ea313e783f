#pragma once
// Helpers of the tests of opening and creating databases: driving modal
// dialogs, the settings file, small database folders.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/settings.h"
#include "editing/designform.h"
#include "mainwindow/fileform.h"
#include "mainwindow/form1.h"
#include "support/test_support.h"
#include "teacher/frmremind.h"

namespace zvtest {

// Runs `fn` once a modal dialog of type T is on screen. Gives up (and closes
// whatever modal dialog is open, so the test cannot hang) after a few seconds.
template <class T>
void WhenShown(std::function<void(T*)> fn) {
  auto* timer = new QTimer(qApp);
  auto ticks = std::make_shared<int>(0);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, fn, ticks] {
    QWidget* w = QApplication::activeModalWidget();
    T* t = qobject_cast<T*>(w);
    if (t && t->isVisible()) {
      timer->stop();
      timer->deleteLater();
      fn(t);
      return;
    }
    if (++*ticks > 1000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the expected dialog was not shown";
      if (w) w->close();
    }
  });
  timer->start();
}

inline void SetIni(const QString& section, const QString& key, const QString& value) {
  EXPECT_TRUE(zv::WriteIni(zv::IniFilePath(), section, key, value));
}
inline QString GetIni(const QString& section, const QString& key) {
  return zv::ReadIni(zv::IniFilePath(), section, key, QStringLiteral("<missing>"));
}

// A database folder with an information file of three fields and `cards` cards.
inline QString MakeDatabase(const QString& folder, int cards) {
  QDir().mkpath(folder);
  WriteBytes(folder + QStringLiteral("/db-info.zdb"),
             CrLf({" 3 ", " 1 ", "\"none\"", "\"Name\"", "\"Abc\"", "False", "\"Age\"", "\"123\"", "False",
                   "\"Colour\"", "\"Abc\"", "False", "RW", "VER=\"1.1.0\""}));
  for (int i = 0; i < cards; ++i) {
    const QString name = QStringLiteral("CARD%1AAA").arg(QChar('A' + i)).left(8);
    const QByteArray pos = QByteArray::number(100 + i * 90).rightJustified(4, '0') + "0200";
    WriteBytes(folder + QLatin1Char('/') + name + QStringLiteral(".zcd"),
               CrLf({("\"" + pos + "\"").constData(), ("\"Pet" + QByteArray::number(i) + "\"").constData(), "\"3\"",
                     "\"Red\""}));
    zv::BlankCardPicture().save(folder + QLatin1Char('/') + name + QStringLiteral(".bmp"), "BMP");
  }
  return folder;
}

// Every test of these windows starts without them and ends by closing them.
class OpeningTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    zv::SetDefaultFields();
    // A dialog nobody drives would wait for ever: close it and fail instead.
    watchdog_.setInterval(10000);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "a dialog was left open: " << w->windowTitle().toStdString();
        w->close();
      }
    });
    watchdog_.start();
  }
  void TearDown() override {
    watchdog_.stop();
    zv::FileForm::unload();
    zv::DesignForm::unload();
    zv::frmRemind::destroyInstance();
    zv::Form1::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZvTest::TearDown();
  }
  QTimer watchdog_;
};

}  // namespace zvtest
