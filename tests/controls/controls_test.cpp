// The shared controls: picture button, hover tip, notices, OK/Cancel frames, the error handler.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "controls/custommsgbox.h"
#include "controls/freshwindow.h"
#include "controls/hovertip.h"
#include "controls/okcancel.h"
#include "controls/picturebutton.h"
#include "controls/showerror.h"
#include "support/test_support.h"

namespace {

// The fixture's sp is the scripted platform; the tests read its messages, notices and beeps and
// reset them as they need.
class ControlsTest : public zvtest::ZvTest {};

TEST_F(ControlsTest, PictureButtonKeepsPressedStateTagAndReportsClicksAndMoves) {
  QWidget host;
  host.resize(200, 100);
  // Owned by host, so it goes when host goes out of scope.
  auto* b = new zv::PictureButton(&host);
  b->setGeometry(10, 10, 41, 33);
  b->setTag(QStringLiteral("card"));
  b->setPicture(QIcon(QStringLiteral(":/pictures/cardview.svg")));
  host.show();
  QSignalSpy clicks(b, &QAbstractButton::clicked);
  QSignalSpy moves(b, &zv::PictureButton::mouseMoved);

  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // Pressed changes only through setPressed; a click emits clicked and leaves it false.
  EXPECT_FALSE(b->pressed()) << "a click alone does not press the button";
  b->setPressed(true);
  EXPECT_TRUE(b->pressed());
  QTest::mouseMove(b, QPoint(20, 15));
  EXPECT_GE(moves.count(), 1);
  EXPECT_EQ(b->tag(), QStringLiteral("card"));

  b->setEnabled(false);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1) << "a disabled button raises no click";

  // The pressed look differs from the released one.
  const QImage down = b->grab().toImage();
  // The grab above was taken while pressed; released, the grab must give a different image.
  b->setPressed(false);
  EXPECT_NE(down, b->grab().toImage());
}

TEST_F(ControlsTest, AFailureIsShownWithABeepAsAnErrorAndOneWithoutAMessageIsPassedOver) {
  struct Case {
    const char* what;
    zv::Result result;
    bool shown;
  };
  // Per case, ShowIfFailed returns result.ok; only a failure that carries a message shows one
  // Error box, with a Critical icon, an OK button and one beep.
  const Case cases[] = {
      {"done", zv::Result::Ok(), false},
      {"failed without a message", zv::Result::Failed(QString()), false},
      {"failed", zv::Result::Failed(QStringLiteral("Cannot write \"CAT.zcd\": the disc may be full")), true},
  };
  for (const Case& c : cases) {
    // Counters are reset per case, so each case's counts are its own.
    sp->messages.clear();
    sp->beeps = 0;
    EXPECT_EQ(zv::ShowIfFailed(c.result), c.result.ok) << c.what;
    ASSERT_EQ(sp->messages.size(), c.shown ? 1 : 0) << c.what;
    EXPECT_EQ(sp->beeps, c.shown ? 1 : 0) << c.what;
    if (!c.shown) continue;
    EXPECT_EQ(sp->messages[0].text, c.result.message);
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Critical);
    EXPECT_EQ(sp->messages[0].buttons, zv::MsgButtons::Ok);
  }
}

TEST_F(ControlsTest, HoverTipShowsOneLineInsideTheScreenAndHides) {
  QWidget host;
  zv::HoverTip tip(&host);
  tip.showAt(QStringLiteral("Card Mode"), QPoint(5, 5));
  EXPECT_TRUE(tip.isShown());
  EXPECT_EQ(tip.text(), QStringLiteral("Card Mode"));
  // Plain-text format, so a tip's text is shown as written and never as rich text.
  EXPECT_EQ(tip.label()->textFormat(), Qt::PlainText);
  // Near the screen's far corner the tip stays inside the screen.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Asked for one pixel in from the screen's bottom-right corner, where a tip placed at the point
  // would run off, the tip must be moved back inside the available area.
  tip.showAt(QStringLiteral("Table Mode"), area.bottomRight() - QPoint(1, 1));
  EXPECT_TRUE(area.contains(tip.label()->geometry())) << tip.label()->geometry().x();
  tip.hide();
  EXPECT_FALSE(tip.isShown());
  // Hiding clears the text as well as taking the tip down.
  EXPECT_TRUE(tip.text().isEmpty());
}

TEST_F(ControlsTest, CustomMsgBoxBeepsThenShowsTheNotice) {
  zv::CustomMsgBox(QStringLiteral("Making Graphs"), QStringLiteral("Some text"));
  // CustomMsgBox goes through notices and not messages: one beep, one notice with the given title,
  // and messages left empty.
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->notices.size(), 1);
  EXPECT_EQ(sp->notices[0].title, QStringLiteral("Making Graphs"));
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(ControlsTest, EveryOkCancelFrameIsAPicture) {
  // Frames 0 to 7 of both animations must each render a non-null 32x32 pixmap; an icon with
  // nothing to draw gives a null one.
  for (int n = 0; n < 8; ++n) {
    EXPECT_FALSE(zv::OkCancelAnimation::yesFrame(n).pixmap(32, 32).isNull()) << n;
    EXPECT_FALSE(zv::OkCancelAnimation::noFrame(n).pixmap(32, 32).isNull()) << n;
  }
  for (const char* name : {":/pictures/logo.svg", ":/pictures/cardview.svg", ":/pictures/tableview.svg",
                           ":/pictures/clue.svg", ":/pictures/refresh.svg", ":/cursors/sandglass.svg"})
    EXPECT_FALSE(QIcon(QString::fromLatin1(name)).pixmap(32, 32).isNull()) << name;
}

}  // namespace

TEST_F(ControlsTest, EscPressesTheDialogsCancelAndEnterItsOk) {
  zv::ZDialog d;
  QPushButton ok(QStringLiteral("OK"), &d);
  QPushButton cancel(QStringLiteral("Cancel"), &d);
  // setOkCancel ties Escape to the cancel button and Return to the OK button; the spy counts
  // clicks on cancel only.
  d.setOkCancel(&ok, &cancel);
  QSignalSpy cancelled(&cancel, &QPushButton::clicked);
  // A dialog that does not answer a key is closed after a while instead of hanging the test.
  QTimer guard;
  guard.setInterval(3000);
  QObject::connect(&guard, &QTimer::timeout, &d, &QDialog::close);
  // The cases run in order on one dialog, and cancels counts across them: Escape clicks Cancel
  // (1), Return gives OK (still 1), closing through the close box gives Cancel without a click
  // (still 1), Escape again makes 2.
  const struct {
    Qt::Key key;
    zv::DialogResult result;
    int cancels;
  } cases[] = {{Qt::Key_Escape, zv::DialogResult::Cancel, 1},
               {Qt::Key_Return, zv::DialogResult::OK, 1},
               {Qt::Key_unknown, zv::DialogResult::Cancel, 1},  // the close box, right after an OK
               {Qt::Key_Escape, zv::DialogResult::Cancel, 2}};
  for (const auto& c : cases) {
    guard.start();
    // Posted with zero delay, so the key or the close reaches the dialog while ModalDialog waits
    // in its own event loop.
    QTimer::singleShot(0, &d, [&d, &c] {
      if (c.key == Qt::Key_unknown)
        d.close();
      else
        QTest::keyClick(&d, c.key);
    });
    // ModalDialog blocks until the dialog closes and returns how it was closed.
    EXPECT_EQ(d.ModalDialog(), c.result) << c.key;
    EXPECT_EQ(cancelled.count(), c.cancels);
  }
}

TEST_F(ControlsTest, AFreshWindowIgnoresPressesForTheDoubleClickInterval) {
  const int interval = QApplication::doubleClickInterval();
  // Cut to 150 ms so the 200 ms waits pass a whole interval; the old value is put back after the
  // block.
  QApplication::setDoubleClickInterval(150);
  {
    // The block ends the guard and the widgets before the interval is restored.
    zv::FreshWindowGuard guard;
    QWidget opener;
    QPushButton open(QStringLiteral("Open"), &opener);
    QDialog fresh;
    QPushButton next(QStringLiteral("Next"), &fresh);
    QSignalSpy pressed(&next, &QPushButton::clicked);
    QObject::connect(&open, &QPushButton::clicked, &fresh, &QDialog::show);
    opener.show();
    // Waits past one interval so that the opener is no longer fresh when it is clicked.
    QTest::qWait(200);
    // The first click of a double click opens the window; the second lands on it.
    QTest::mouseClick(&open, Qt::LeftButton);
    ASSERT_TRUE(fresh.isVisible());
    QTest::mouseClick(&next, Qt::LeftButton);
    QTest::mouseDClick(&next, Qt::LeftButton);
    // The click and the double click both land within 150 ms of fresh appearing, so none of them
    // counts.
    EXPECT_EQ(pressed.count(), 0);
    // Afterwards the window answers as usual, also when shown again later.
    QTest::qWait(200);
    QTest::mouseClick(&next, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    QTest::mouseClick(&open, Qt::LeftButton);  // already shown: nothing new appears
    QTest::mouseClick(&next, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 2);
    fresh.hide();
    // Shown again after hiding, the window is fresh once more: the click right after it is ignored
    // and the count stays 2.
    fresh.show();
    QTest::mouseClick(&next, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 2);
  }
  QApplication::setDoubleClickInterval(interval);
}

TEST_F(ControlsTest, HoverTipGoesWithItsControlAMenuOrANewWindowAndAvoidsTitles) {
  QWidget window;
  window.resize(400, 300);
  QPushButton button(QStringLiteral("B"), &window);
  button.setGeometry(10, 10, 40, 30);
  QLabel title(QStringLiteral("Colour is red"), &window);
  title.setGeometry(10, 50, 200, 30);
  window.show();
  zv::HoverTip tip(&window);
  // The tip must never be placed over a widget named here.
  tip.setAvoided({&title});
  const QPoint overButton = button.mapToGlobal(QPoint(20, 20));
  // The pointer is at (20,20) in the button, so (30,30) in the window; a tip beside it would reach
  // the title at y 50 to 80.
  auto showTip = [&] { tip.showFor(&button, QStringLiteral("Card Mode"), overButton); };

  // Beside the pointer it would lie over the title: it stands clear of it.
  showTip();
  ASSERT_TRUE(tip.isShown());
  // The title's rectangle is mapped to screen coordinates to be compared with the tip's.
  EXPECT_FALSE(tip.label()->geometry().intersects(QRect(title.mapToGlobal(QPoint(0, 0)), title.size())));

  // The ways it goes.
  const std::function<void()> ways[] = {
      [&] {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
      },
      [&] { button.hide(); },
      [&] { zv::HoverTip::hideAll(); },  // a menu opening
      [&] {
        QDialog dialog(&window);
        dialog.show();
        EXPECT_FALSE(tip.isShown());
      },
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    // Shown again each round because one of the ways hides the button.
    button.show();
    showTip();
    ASSERT_TRUE(tip.isShown()) << i;
    ways[i]();
    EXPECT_FALSE(tip.isShown()) << i;
  }
  // A hidden control shows no tip.
  button.hide();
  // showFor on a hidden control leaves the tip hidden.
  showTip();
  EXPECT_FALSE(tip.isShown());
}
