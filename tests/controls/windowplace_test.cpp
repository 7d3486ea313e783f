// Where dialogs open: centred on the main window at every showing, kept on
// the screen; a dialog that places itself stays where it put itself. (The
// difference a window manager's frame makes between a first and a later
// showing is looked at on a real X server: tests/windows.)
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <optional>
#include <ostream>

#include "controls/windowplace.h"
#include "support/test_support.h"

void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << "x" << r.height() << " at (" << r.left() << ", " << r.top() << ")";
}

namespace {

class WindowPlaceTest : public zvtest::ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    main_.setWindowTitle(QStringLiteral("main"));
  }
  QWidget main_;
  zv::WindowPlacer placer_{[this] { return &main_; }};
};

TEST_F(WindowPlaceTest, ADialogOpensCentredOnTheMainWindowEachTimeAndStaysOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  main_.setGeometry(100, 80, 500, 400);
  main_.show();
  // The frame round a window (the offscreen platform draws a thin one); the
  // dialog's frame stays on the screen.
  const int f = main_.geometry().left() - main_.frameGeometry().left();
  struct Case {
    const char* what;
    QRect mainFirst, mainThen;       // the main window's inside at the two showings
    std::optional<QPoint> ownPlace;  // where the dialog put itself (its frame) before showing
    QRect first, then;               // where the dialog's inside stands
  };
  const Case cases[] = {
      {"shown again", QRect(100, 80, 500, 400), QRect(100, 80, 500, 400), {},
       QRect(250, 230, 200, 100), QRect(250, 230, 200, 100)},
      {"after the main window moved", QRect(100, 80, 500, 400), QRect(40, 20, 300, 200), {},
       QRect(250, 230, 200, 100), QRect(90, 70, 200, 100)},
      {"main window partly off the screen", QRect(screen.right() - 150, screen.bottom() - 100, 500, 400),
       QRect(screen.left() - 450, screen.top() + f, 500, 400), {},
       QRect(screen.right() + 1 - 200 - f, screen.bottom() + 1 - 100 - f, 200, 100),
       QRect(screen.left() + f, screen.top() + f + 150, 200, 100)},
      {"a dialog that places itself", QRect(100, 80, 500, 400), QRect(40, 20, 300, 200), QPoint(7, 9),
       QRect(7 + f, 9 + f, 200, 100), QRect(7 + f, 9 + f, 200, 100)},
  };
  for (const Case& c : cases) {
    QDialog dialog(&main_);
    dialog.setFixedSize(200, 100);
    if (c.ownPlace) dialog.move(*c.ownPlace);
    main_.setGeometry(c.mainFirst);
    dialog.show();
    EXPECT_EQ(dialog.geometry(), c.first) << c.what;
    dialog.hide();
    main_.setGeometry(c.mainThen);
    dialog.show();
    EXPECT_EQ(dialog.geometry(), c.then) << c.what;
    dialog.hide();
  }
}

}  // namespace
