#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <functional>

#include "arranging/frmspeed.h"
#include "arranging/glide.h"
#include "arranging_support.h"
#include "board/windowstate.h"
#include "database/teachersettings.h"

using namespace zv;
using zvtest::ArrangingTest;
using zvtest::CardBox;

namespace {
// Where card images stand among the main window's children: the front one is last.
int StackIndex(Form1* form, int card) { return int(form->children().indexOf(CardBox(form, card))); }
}  // namespace

TEST_F(ArrangingTest, GlideGoesAcrossThenDownOnTheClockAndLandsExactly) {
  MakeCards({"a", "b"});
  CardBox(form, 1)->setPos(10.5, 50);
  ShowSpeedWindow();  // step 0.3
  std::vector<QPointF> path;
  clock.onFrame = [&](int) { path.push_back(Pos(1)); };
  ASSERT_TRUE(GlideCard(1, 810.5, 20.25, Stacking::Front));
  EXPECT_EQ(Pos(1), QPointF(810.5, 20.25));
  // 800 pixels across at the middle step take about half a second of the clock.
  EXPECT_NEAR(clock.t, 0.5 + 30.0 / (0.3 * kGlideSpeedPerStep), 2.0 / 60);
  // Across first (top unchanged, never past the target), then down.
  bool down = false;
  double lastX = 10.5, lastY = 50;
  for (const QPointF& p : path) {
    if (p.y() != 50) down = true;
    if (!down) {
      EXPECT_GE(p.x(), lastX);
      EXPECT_LE(p.x(), 810.5);
    } else {
      EXPECT_GE(p.x(), 810.5 - 0.3);
      EXPECT_LE(p.y(), lastY);
      EXPECT_GE(p.y(), 20.25);
    }
    lastX = p.x();
    lastY = p.y();
  }
  EXPECT_TRUE(down);
  // Brought in front of the other card image; Back sends it behind.
  EXPECT_GT(StackIndex(form, 1), StackIndex(form, 2));
  ASSERT_TRUE(GlideCard(1, 810.5, 20.25, Stacking::Back));
  EXPECT_LT(StackIndex(form, 1), StackIndex(form, 2));
}

TEST_F(ArrangingTest, GlideWithinOneStepPlacesAtOnceAndOneAxisSkipsTheOther) {
  MakeCards({"a"});
  ShowSpeedWindow();
  W().animationStep = 10;  // slider position 9
  CardBox(form, 1)->setPos(100, 100);
  ASSERT_TRUE(GlideCard(1, 109, 92, Stacking::Front));
  EXPECT_EQ(clock.frames, 0);
  EXPECT_EQ(Pos(1), QPointF(109, 92));
  // Step 0 (paused) with the image already on its target: nothing to wait for.
  W().animationStep = 0;
  ASSERT_TRUE(GlideCard(1, 109, 92, Stacking::Front));
  EXPECT_EQ(clock.pausedWaits, 0);
  // Down only: the left stays whatever the target left says.
  W().animationStep = 10;
  ASSERT_TRUE(GlideCard(1, 500, 300, Stacking::Front, GlideDown));
  EXPECT_EQ(Pos(1), QPointF(109, 300));
}

TEST_F(ArrangingTest, SpeedFollowsTheSliderTableOnTheClock) {
  MakeCards({"a"});
  const double steps[] = {0.1, 0.15, 0.2, 0.25, 0.3, 0.5, 1, 5, 10};
  for (int pos = 1; pos <= 9; ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(StepOfPosition(pos), steps[pos - 1]);
    ShowSpeedWindow();
    zvtest::Child<QSlider>(FrmSpeed::existing(), "Slider1")->setValue(pos);
    EXPECT_EQ(W().animationStep, steps[pos - 1]);
    CardBox(form, 1)->setPos(0, 0);
    clock.t = 0;
    ASSERT_TRUE(GlideCard(1, 800, 0, Stacking::Front));
    const double expected = 800 / (steps[pos - 1] * kGlideSpeedPerStep);
    EXPECT_NEAR(clock.t, expected, 1.0 / 60 + 1e-9);
  }
  EXPECT_EQ(StepOfPosition(0), 0);
  EXPECT_EQ(StepOfPosition(10), 0);
}

TEST_F(ArrangingTest, PauseWaitsWithoutMovingSliderWhilePausedSetsResumeStep) {
  MakeCards({"a"});
  ShowSpeedWindow();
  ShowSpeedPanel();
  FrmSpeed* panel = FrmSpeed::existing();
  QPushButton* pause = zvtest::Child<QPushButton>(panel, "BtnPause");
  QPushButton* resume = zvtest::Child<QPushButton>(panel, "BtnResume");
  CardBox(form, 1)->setPos(0, 0);
  double pausedAt = -1;
  clock.onFrame = [&](int f) {
    if (f == 5) QTest::mouseClick(pause, Qt::LeftButton);
  };
  clock.onPaused = [&](int n) {
    if (n == 1) {
      pausedAt = Pos(1).x();
      EXPECT_EQ(W().animationStep, 0);
      EXPECT_EQ(W().savedStep, 0.3);
      EXPECT_FALSE(resume->isHidden());
      EXPECT_TRUE(pause->isHidden());
      zvtest::Child<QSlider>(panel, "Slider1")->setValue(9);  // while paused only the saved step changes
      EXPECT_EQ(W().animationStep, 0);
      EXPECT_EQ(W().savedStep, 10);
    }
    EXPECT_EQ(Pos(1).x(), pausedAt);
    if (n == 3) QTest::mouseClick(resume, Qt::LeftButton);
  };
  const int framesBefore = clock.frames;
  ASSERT_TRUE(GlideCard(1, 800, 0, Stacking::Front));
  EXPECT_EQ(clock.pausedWaits, 3);  // woken by events, not spinning
  EXPECT_EQ(W().animationStep, 10);
  EXPECT_TRUE(resume->isHidden());
  EXPECT_FALSE(pause->isHidden());
  // After Resume at step 10 the rest is one frame or two.
  EXPECT_LE(clock.frames - framesBefore, 5 + 2);
  EXPECT_EQ(Pos(1), QPointF(800, 0));
}

// A paused glide waits for the panel's word: each change the pupil makes on
// the panel wakes it at once.
TEST_F(ArrangingTest, EveryChangeOnThePanelWakesAWaitingGlide) {
  const struct {
    const char* what;
    std::function<void(FrmSpeed*)> act;
  } cases[] = {
      {"Pause", [](FrmSpeed* p) { QTest::mouseClick(zvtest::Child<QPushButton>(p, "BtnPause"), Qt::LeftButton); }},
      {"Resume", [](FrmSpeed* p) { QTest::mouseClick(zvtest::Child<QPushButton>(p, "BtnResume"), Qt::LeftButton); }},
      {"the slider", [](FrmSpeed* p) { zvtest::Child<QSlider>(p, "Slider1")->setValue(8); }},
      {"closing", [](FrmSpeed* p) { p->close(); }},
  };
  for (const auto& c : cases) {
    ShowSpeedWindow();  // the panel of each arrangement: a fresh one after closing
    ShowSpeedPanel();
    FrmSpeed* panel = FrmSpeed::existing();
    zvtest::Child<QPushButton>(panel, "BtnResume")->show();
    QSignalSpy woken(GlideWaker::instance(), &GlideWaker::woken);
    c.act(panel);
    EXPECT_EQ(woken.count(), 1) << c.what;
  }
  // Shown again, the same panel wakes once, not once for each showing.
  ShowSpeedWindow();
  ShowSpeedWindow();
  QSignalSpy woken(GlideWaker::instance(), &GlideWaker::woken);
  zvtest::Child<QSlider>(FrmSpeed::existing(), "Slider1")->setValue(2);
  EXPECT_EQ(woken.count(), 1);
  CloseSpeedWindow();
}

TEST_F(ArrangingTest, ClosingThePanelStopsThisAndEveryLaterGlide) {
  MakeCards({"a", "b"});
  ShowSpeedWindow();
  ShowSpeedPanel();
  CardBox(form, 1)->setPos(0, 0);
  CardBox(form, 2)->setPos(0, 0);
  FrmSpeed* panel = FrmSpeed::existing();
  clock.onFrame = [&](int f) {
    if (f == 3) QTest::mouseClick(zvtest::Child<QPushButton>(panel, "BtnPause"), Qt::LeftButton);
  };
  clock.onPaused = [&](int) { panel->close(); };
  EXPECT_FALSE(GlideCard(1, 800, 300, Stacking::Front));
  const QPointF stood = Pos(1);
  EXPECT_GT(stood.x(), 0);
  EXPECT_LT(stood.x(), 800);
  EXPECT_EQ(stood.y(), 0);
  EXPECT_TRUE(W().animationSkip);
  EXPECT_EQ(W().animationStep, 0);
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  const int frames = clock.frames;
  EXPECT_FALSE(GlideCard(2, 800, 300, Stacking::Front));
  EXPECT_EQ(clock.frames, frames);
  EXPECT_EQ(Pos(2), QPointF(0, 0));
}

TEST_F(ArrangingTest, EachArrangementGetsAFreshPanelByTheMainWindowsRightEdge) {
  MakeCards({"a"});
  form->setGeometry(20, 30, 600, 500);
  ShowSpeedWindow();
  ShowSpeedPanel();
  FrmSpeed* first = FrmSpeed::existing();
  QTest::mouseClick(zvtest::Child<QPushButton>(first, "BtnPause"), Qt::LeftButton);
  zvtest::Child<QSlider>(first, "Slider1")->setValue(8);
  CloseSpeedWindow();
  EXPECT_EQ(FrmSpeed::existing(), nullptr);

  ShowSpeedWindow();
  FrmSpeed* panel = FrmSpeed::existing();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), "Speed");
  // Its caption has the title bar to itself but for the close box.
  const Qt::WindowFlags flags = panel->windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Wide enough for the caption beside an icon and three boxes, controls in the middle.
  QFont bold = panel->font();
  bold.setBold(true);
  EXPECT_GE(panel->width(), QFontMetrics(bold).horizontalAdvance("Speed") + 120);
  QSlider* slider = zvtest::Child<QSlider>(panel, "Slider1");
  EXPECT_NEAR(slider->geometry().center().x(), panel->width() / 2, 12);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_FALSE(zvtest::Child<QPushButton>(panel, "BtnPause")->isHidden());
  EXPECT_TRUE(zvtest::Child<QPushButton>(panel, "BtnResume")->isHidden());
  EXPECT_EQ(W().animationStep, 0.3);
  EXPECT_FALSE(W().animationSkip);
  const QRect f = form->frameGeometry();
  EXPECT_EQ(panel->frameGeometry().right(), f.right() - 16);
  EXPECT_EQ(panel->frameGeometry().top(), f.top() + 8);
  // A main window partly off the screen: the panel stays on it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  form->move(screen.right() - 100, screen.top() - 300);
  ShowSpeedWindow();
  EXPECT_TRUE(screen.contains(panel->frameGeometry()));
}

TEST_F(ArrangingTest, CaseFoldFollowsTheCaseSetting) {
  EXPECT_EQ(CaseFold("Oak tree"), "OAK TREE");
  EXPECT_EQ(CaseFold(QStringLiteral("straße é")), QStringLiteral("STRASSE É"));
  zv::teacherSettings().setCaseSensitive(true);
  EXPECT_EQ(CaseFold("Oak tree"), "Oak tree");
}
