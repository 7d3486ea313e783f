// Where dialogs open on a real X server with a window manager that frames
// them (openbox): the first showing and the next ones stand at the same place,
// centred on the main window. Without a frame (the offscreen tests) the first
// showing and the later ones cannot differ.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "arranging/sortform.h"
#include "board/windowstate.h"
#include "controls/windowplace.h"
#include "database/module1.h"
#include "editing/designform.h"
#include "editing/editing.h"
#include "editing/picedit.h"
#include "mainwindow/fileform.h"
#include "mainwindow/form1.h"
#include "output/graph.h"
#include "platform/scripted_platform.h"

// Places read as places in the failure messages.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << "x" << r.height() << " at (" << r.left() << ", " << r.top() << ")";
}

namespace {

// Lets the window manager map and place a shown window: true once it is on
// the screen and its place has stopped changing for a while.
bool WaitUntilPlaced(QWidget* w) {
  if (!QTest::qWaitForWindowExposed(w, 5000)) return false;
  QElapsedTimer clock;
  clock.start();
  QRect last;
  int still = 0;
  while (clock.elapsed() < 5000) {
    QTest::qWait(20);
    const QRect now = w->geometry();
    still = now == last ? still + 1 : 0;
    last = now;
    if (still >= 10) return true;
  }
  return false;
}

QRect CentredOn(const QWidget* main, QSize size) {
  const QRect m = main->geometry();
  return QRect(QPoint(m.left() + (m.width() - size.width()) / 2, m.top() + (m.height() - size.height()) / 2), size);
}

// Where the picture editor stood each time it was shown.
QList<QRect> PictureEditorPlaces(int times) {
  QList<QRect> places;
  for (int i = 0; i < times; ++i) {
    QTimer::singleShot(0, [&places] {
      zv::picEdit* w = zv::picEdit::existing();
      if (!w || !WaitUntilPlaced(w)) {
        ADD_FAILURE() << "the picture editor was not framed";
        if (w) w->NoBut_Click();
        return;
      }
      places.append(w->geometry());
      w->YesBut_Click();  // OK keeps the window for its next use
    });
    zv::EditPicture(zv::Form1::existing(), QImage());
  }
  return places;
}

class WindowPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this test on an X server";
    qputenv("ZORVANE_HOME", home_.path().toLocal8Bit());
    zv::setPlatform(&platform_);
    zv::ResetModule1();
    zv::ResetWindowState();
    form_ = zv::Form1::instance();
    form_->resize(900, 700);
    form_->move(60, 40);
    form_->show();
    ASSERT_TRUE(WaitUntilPlaced(form_));
    // The title bar the window manager puts above the main window.
    ASSERT_GT(form_->geometry().top() - form_->frameGeometry().top(), 0) << "no window manager framed the main window";
  }
  void TearDown() override {
    zv::picEdit::destroyInstance();
    zv::FileForm::destroyInstance();
    zv::graphWiz::destroyInstance();
    zv::sortForm::destroyInstance();
    zv::DesignForm::destroyInstance();
    zv::Form1::destroyInstance();
    zv::setPlatform(nullptr);
  }

  QTemporaryDir home_;
  zv::ScriptedPlatform platform_;
  zv::WindowPlacer placer_{[] { return static_cast<QWidget*>(zv::Form1::existing()); }};
  zv::Form1* form_ = nullptr;
};

TEST_F(WindowPlaces, EachDialogOpensWhereItOpenedBeforeCentredOnTheMainWindow) {
  struct Case {
    const char* dialog;
    std::function<QDialog*()> window;
  };
  const Case cases[] = {
      {"Open Database", [] { return static_cast<QDialog*>(zv::FileForm::instance()); }},
      {"Make Graph", [] { return static_cast<QDialog*>(zv::graphWiz::instance()); }},
      {"Sort Cards", [] { return static_cast<QDialog*>(zv::sortForm::instance()); }},
      {"Design Cards", [] { return static_cast<QDialog*>(zv::DesignForm::instance()); }},
  };
  for (const Case& c : cases) {
    QDialog* d = c.window();
    QList<QRect> places;
    for (int i = 0; i < 3; ++i) {
      d->show();
      ASSERT_TRUE(WaitUntilPlaced(d)) << c.dialog;
      places.append(d->geometry());
      d->hide();
      QTest::qWait(100);
    }
    EXPECT_EQ(places[0], CentredOn(form_, d->size())) << c.dialog;
    EXPECT_EQ(places[1], places[0]) << c.dialog;
    EXPECT_EQ(places[2], places[0]) << c.dialog;
  }
  const QList<QRect> editor = PictureEditorPlaces(2);
  ASSERT_EQ(editor.size(), 2);
  EXPECT_EQ(editor[0], CentredOn(form_, editor[0].size()));
  EXPECT_EQ(editor[1], editor[0]);
}

}  // namespace
