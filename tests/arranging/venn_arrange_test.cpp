/*
 * Checks the Venn view of a two-condition "and" find and the arrangements around it. It covers
 * where the box, circles and region centres go for a window size, that single-condition cards stay
 * clear of the other circle, and the glide into regions with its stacking and titles. It also
 * covers the Arrange dialog's edge, tiled and random layouts and previews, which overlays the next
 * command clears, and that the bin and an open menu stay in front. Dialogs are answered from
 * zero-delay timers queued before the command that opens them, and clock.onFrame hooks watch or
 * stop glides frame by frame.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "arranging/arranging.h"
#include "arranging/findform.h"
#include "arranging/frmspeed.h"
#include "arranging/groupform.h"
#include "arranging/moveform.h"
#include "arranging/sortform.h"
#include "arranging_support.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "mainwindow/menuparts.h"

using namespace zv;
using zvtest::ArrangingTest;
using zvtest::CardBox;
using zvtest::SelectBoxOf;

namespace {
// Qt draws later siblings above earlier ones, so a higher index means the widget is in front of
// any sibling with a lower index.
int StackIndex(QWidget* parent, QWidget* w) { return int(parent->children().indexOf(w)); }

// Answers the find dialog with two "and" conditions on field 1 and the Venn tick.
void AnswerVenn(const QString& first, const QString& second, bool thirdRow = false) {
  // Both rows test field 1 with "includes". The tick is set before the optional "or" on row 1, so
  // the third-row case checks that the tick alone does not bring up a Venn view.
  QTimer::singleShot(0, [=] {
    using zvtest::Child;
    findForm* d = findForm::existing();
    Child<QComboBox>(d, "fieldCombo", 0)->setCurrentIndex(0);
    Child<QComboBox>(d, "compBox", 0)->setCurrentText("includes");
    Child<QLineEdit>(d, "valBox", 0)->setText(first);
    Child<QComboBox>(d, "andOr", 0)->setCurrentText("and");
    Child<QComboBox>(d, "fieldCombo", 1)->setCurrentIndex(0);
    Child<QComboBox>(d, "compBox", 1)->setCurrentText("includes");
    Child<QLineEdit>(d, "valBox", 1)->setText(second);
    Child<QCheckBox>(d, "vennTick")->setChecked(true);
    if (thirdRow) Child<QComboBox>(d, "andOr", 1)->setCurrentText("or");
    QTest::mouseClick(Child<QPushButton>(d, "YesBut"), Qt::LeftButton);
  });
}
}  // namespace

TEST_F(ArrangingTest, VennLayoutAndCentresFollowTheWindow) {
  MakeCards({});
  form->resize(800, 545);
  LayoutVennDiagram();
  EXPECT_EQ(zvtest::Child<QWidget>(form, "VennBox")->geometry(), QRect(8, 44, 785, 490));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "VennLeftCircle")->geometry(), QRect(132, 117, 400, 400));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "VennRightCircle")->geometry(), QRect(357, 117, 400, 400));
  EXPECT_TRUE(zvtest::Child<QWidget>(form, "VennBox")->isHidden());
  auto rounded = [](QPointF p) { return QPoint(int(std::nearbyint(p.x())), int(std::nearbyint(p.y()))); };
  // Region 0 is the overlap. Its x of 444.5 lies midway between the circle centres: 332 for the
  // left circle (132 + 200) and 557 for the right one (357 + 200).
  EXPECT_EQ(rounded(VennCentre(0, 0, 1)), QPoint(444, 227));  // 444.5 goes to the even 444
  EXPECT_EQ(rounded(VennCentre(1, 0, 1)), QPoint(332, 457));
  EXPECT_EQ(rounded(VennCentre(2, 0, 1)), QPoint(557, 457));
  EXPECT_EQ(rounded(VennCentre(3, 0, 1)), QPoint(80, 117));
  EXPECT_EQ(rounded(VennCentre(1, 1, 3)), QPoint(204, 374));
  EXPECT_EQ(rounded(VennCentre(1, 2, 3)), QPoint(228, 223));
  // With three cards in one region the centres spread out: in the overlap they step down 70 at a
  // time, through 227, 297 and 367.
  EXPECT_EQ(rounded(VennCentre(0, 1, 3)).y(), 297);
  EXPECT_EQ(rounded(VennCentre(0, 2, 3)).y(), 367);
  // A window too small for the diagram: sizes stop at 0.
  Shrink(100, 100);
  LayoutVennDiagram();
  // The box keeps a size while the circles shrink to nothing, and the right circle is not placed
  // left of 0.
  EXPECT_EQ(zvtest::Child<QWidget>(form, "VennBox")->size(), QSize(85, 45));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "VennLeftCircle")->size(), QSize(0, 0));
  EXPECT_GE(zvtest::Child<QWidget>(form, "VennRightCircle")->x(), 0);
}

TEST_F(ArrangingTest, VennCardsMeetingOneConditionStayClearOfTheOtherCircle) {
  MakeCards({});
  // Narrow windows bring the circles close together; the crescents stay.
  for (int width : {700, 800, 1000}) {
    form->resize(width, 545);
    LayoutVennDiagram();
    const QRect c1 = zvtest::Child<QWidget>(form, "VennLeftCircle")->geometry(), c2 = zvtest::Child<QWidget>(form, "VennRightCircle")->geometry();
    const double r = c1.width() / 2.0, w = M.cardWidth(), h = M.cardHeight();
    const QPointF centre[2] = {QRectF(c1).center(), QRectF(c2).center()};
    for (int region : {1, 2}) {
      const QPointF own = centre[region - 1], other = centre[2 - region];
      for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(testing::Message() << "width " << width << " region " << region << " card " << k);
        const QPointF p = VennCentre(region, k, 5);
        // The card's nearest point to the other circle's centre lies outside that circle.
        const double nx = std::clamp(other.x(), p.x() - w / 2, p.x() + w / 2);
        const double ny = std::clamp(other.y(), p.y() - h / 2, p.y() + h / 2);
        EXPECT_GT(std::hypot(other.x() - nx, other.y() - ny), r);
        EXPECT_LT(std::hypot(own.x() - p.x(), own.y() - p.y()), r);
      }
    }
  }
}

TEST_F(ArrangingTest, VennViewGlidesEachCardIntoItsRegion) {
  // "ab" both, "a" first only, "b" second only, "c" neither.
  MakeCards({"ab", "a", "b", "c"});
  M.setFieldName(1, "Word");
  form->resize(800, 545);
  bool locked = true;
  clock.onFrame = [&](int) {
    locked = locked && W().arrangementRunning;
    M.setCardData(4, 1, "ab");  // a value changing under the view does not move the card to another region
  };
  AnswerVenn("a", "b");
  FindCards();
  EXPECT_TRUE(locked);
  // Positions are the top-left corners of 80 x 60 cards. Card 1 at (404, 197) is thus centred on
  // the overlap's (444, 227), and card 4 at (40, 87) on the outside centre (80, 117).
  EXPECT_EQ(Pos(1), QPointF(404, 197));
  EXPECT_EQ(Pos(2), QPointF(292, 427));
  EXPECT_EQ(Pos(3), QPointF(517, 427));
  EXPECT_EQ(Pos(4), QPointF(40, 87));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(W().cardPlaced[i]);
  for (QWidget* s : {zvtest::Child<QWidget>(form, "VennBox"), zvtest::Child<QWidget>(form, "VennLeftCircle"), zvtest::Child<QWidget>(form, "VennRightCircle")}) EXPECT_FALSE(s->isHidden());
  // Both and neither in front of the shapes, the single-condition cards behind them.
  EXPECT_GT(StackIndex(form, CardBox(form, 1)), StackIndex(form, zvtest::Child<QWidget>(form, "VennBox")));
  EXPECT_GT(StackIndex(form, CardBox(form, 4)), StackIndex(form, zvtest::Child<QWidget>(form, "VennBox")));
  EXPECT_LT(StackIndex(form, CardBox(form, 2)), StackIndex(form, zvtest::Child<QWidget>(form, "VennLeftCircle")));
  EXPECT_LT(StackIndex(form, CardBox(form, 3)), StackIndex(form, zvtest::Child<QWidget>(form, "VennRightCircle")));
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->text(), "Word includes a");
  EXPECT_EQ(zvtest::Child<QLabel>(form, "otherTitle")->text(), "Word includes b");
  // The first title sits one and a half of its own heights above the circles' top at 117 and is
  // centred on the left circle's x of 332; the second title is centred on the right circle's 557.
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->y(), int(117 - 1.5 * zvtest::Child<QLabel>(form, "searchTitle")->height()));
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->x(), int(std::floor(332 - zvtest::Child<QLabel>(form, "searchTitle")->width() / 2.0)));
  EXPECT_EQ(zvtest::Child<QLabel>(form, "otherTitle")->x(), int(std::floor(557 - zvtest::Child<QLabel>(form, "otherTitle")->width() / 2.0)));
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "otherTitle")->isHidden());
  EXPECT_TRUE(sp->notices.isEmpty());  // no count in the Venn view
  ASSERT_NE(findForm::existing(), nullptr);
  EXPECT_TRUE(findForm::existing()->isHidden());
  // The Venn tick is cleared once the view has been drawn.
  EXPECT_FALSE(zvtest::Child<QCheckBox>(findForm::existing(), "vennTick")->isChecked());
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  EXPECT_FALSE(W().arrangementRunning);
}

TEST_F(ArrangingTest, VennOnlyForTwoAndConditionsAndWithNoCardsStillDraws) {
  MakeCards({"ab", "c"});
  AnswerVenn("a", "b", /*thirdRow=*/true);  // tick set, then a third condition: an ordinary find
  FindCards();
  // With "or" in the second row the find shows no Venn shapes and posts one notice, the count that
  // the Venn view leaves out.
  EXPECT_FALSE(form->board().overlays().vennShown());
  ASSERT_EQ(sp->notices.size(), 1);
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());

  MakeCards({});
  AnswerVenn("a", "b");
  FindCards();
  // With no cards at all, the box and both titles still show and the tick is still cleared.
  EXPECT_FALSE(zvtest::Child<QWidget>(form, "VennBox")->isHidden());
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "otherTitle")->isHidden());
  EXPECT_FALSE(zvtest::Child<QCheckBox>(findForm::existing(), "vennTick")->isChecked());
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
}

TEST_F(ArrangingTest, StoppedVennLeavesTheRestInTheirRegionsStacking) {
  MakeCards({"ab", "a", "a"});
  form->resize(800, 545);
  int frames = 0;
  clock.onFrame = [&](int) {
    if (++frames == 11) FrmSpeed::existing()->close();  // during card 2's glide
  };
  AnswerVenn("a", "b");
  FindCards();
  EXPECT_TRUE(W().cardPlaced[1]);
  EXPECT_FALSE(W().cardPlaced[2]);
  EXPECT_FALSE(W().cardPlaced[3]);
  // Card 3 never left its start at (300, 300) and stays behind the box.
  EXPECT_EQ(Pos(3), QPointF(300, 300));
  EXPECT_LT(StackIndex(form, CardBox(form, 3)), StackIndex(form, zvtest::Child<QWidget>(form, "VennBox")));
}

TEST_F(ArrangingTest, ArrangePutsCardsAlongEdgesAtOnce) {
  std::vector<QString> ten(10, QStringLiteral("x"));
  MakeCards(ten);
  form->resize(800, 545);
  CardBox(form, 0)->resize(80, 60);
  // ArrangeBy places the cards with no glide. Top steps 72 to the right from x 4 at y 40; Bottom
  // uses the same steps at y 449, which is 545 - 60 - 36.
  ArrangeBy("Top");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Pos(i), QPointF(4 + 72 * (i - 1), 40));
  ArrangeBy("Bottom");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Pos(i), QPointF(4 + 72 * (i - 1), 449));
  ArrangeBy("Left");
  // Left runs down from 40 in steps of 44.9, so the tenth card stands at 444.1.
  for (int i = 1; i <= 10; ++i) EXPECT_DOUBLE_EQ(Pos(i).y(), 40 + 44.9 * (i - 1));
  EXPECT_EQ(Pos(1).x(), 4);
  ArrangeBy("Right");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Pos(i).x(), 712);
  EXPECT_DOUBLE_EQ(Pos(10).y(), 40 + 44.9 * 9);
  // After Right, each card stands in front of the card numbered before it.
  for (int i = 2; i <= 10; ++i) EXPECT_GT(StackIndex(form, CardBox(form, i)), StackIndex(form, CardBox(form, i - 1)));
  // Tiled is the grid of opening a database.
  ArrangeBy("Tiled");
  std::vector<QPointF> tiled;
  for (int i = 1; i <= 10; ++i) tiled.push_back(Pos(i));
  // Card 3 is moved away first, so TileCards must recompute the grid to match the Tiled entry.
  CardBox(form, 3)->setPos(0, 0);
  form->TileCards();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Pos(i), tiled[i - 1]);
  // Randomly: two scatters differ.
  ArrangeBy("Randomly");
  const QPointF first = Pos(1);
  ArrangeBy("Randomly");
  EXPECT_NE(Pos(1), first);
  // A window too small: nothing goes below 0.
  Shrink(50, 50);
  ArrangeBy("Bottom");
  // After Shrink(50, 50) the values are clamped: the tenth card of the bottom row ends at (4, 0),
  // and the first card of the right column at x 0.
  EXPECT_EQ(Pos(10), QPointF(4, 0));
  ArrangeBy("Right");
  EXPECT_EQ(Pos(1), QPointF(0, 40));
  // Two cards with "Right": the second one half the run further down.
  MakeCards({"a", "b"});
  form->resize(800, 545);
  ArrangeBy("Right");
  // With two cards the second lands half of 545 - 60 - 36 below 40, at 264.5.
  EXPECT_EQ(Pos(2), QPointF(712, 40 + (545 - 60 - 36) / 2.0));
}

TEST_F(ArrangingTest, ArrangeDialogPreviewAndCancel) {
  MakeCards({"a", "b"});
  // These values feed the Randomly preview. Traced through the check below, 0.5 gives the 65 added
  // to the top and 0.25 gives the 50 added to the left.
  sp->randoms = {0.5, 0.25};
  QTimer::singleShot(0, [] {
    moveForm* d = moveForm::existing();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Arrange Cards");
    QComboBox* entries = zvtest::Child<QComboBox>(d, "moveCombo");
    QWidget* box0 = zvtest::Child<QWidget>(d, "smallBox", 0);
    QWidget* box5 = zvtest::Child<QWidget>(d, "smallBox", 5);
    EXPECT_EQ(entries->currentText(), "Top");
    const struct {
      const char* entry;
      QPoint box0, box5;
    } previews[] = {{"Top", {48, 80}, {248, 80}},   {"Bottom", {48, 208}, {248, 208}},
                    {"Left", {48, 80}, {48, 210}},  {"Right", {248, 80}, {248, 210}},
                    {"Tiled", {48, 80}, {128, 106}}};
    // Each entry moves the preview boxes at once: box 5 sits beside box 0 for Top and Bottom, and
    // below it for Left and Right.
    for (const auto& p : previews) {
      entries->setCurrentText(p.entry);
      EXPECT_EQ(box0->pos(), p.box0) << p.entry;
      EXPECT_EQ(box5->pos(), p.box5) << p.entry;
    }
    entries->setCurrentText("Randomly");
    EXPECT_EQ(box0->pos(), QPoint(48 + 50, 80 + 65));  // top first, then left
    // NoBut cancels, so card 1 stays at (300, 300).
    QTest::mouseClick(zvtest::Child<QPushButton>(d, "NoBut"), Qt::LeftButton);
  });
  ArrangeCards();
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  ASSERT_NE(moveForm::existing(), nullptr);  // hidden, not closed
  EXPECT_EQ(moveForm::existing()->result(), DialogResult::Cancel);
  EXPECT_FALSE(moveForm::existing()->animation()->running());
  // Opened again: the Top preview; the close box moves nothing either.
  QTimer::singleShot(0, [] {
    EXPECT_EQ(zvtest::Child<QWidget>(moveForm::existing(), "smallBox", 5)->pos(), QPoint(248, 80));
    moveForm::existing()->close();
  });
  ArrangeCards();
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  QTimer::singleShot(0, [] {
    zvtest::Child<QComboBox>(moveForm::existing(), "moveCombo")->setCurrentText("Left");
    QTest::mouseClick(zvtest::Child<QPushButton>(moveForm::existing(), "YesBut"), Qt::LeftButton);
  });
  ArrangeCards();
  EXPECT_EQ(Pos(1), QPointF(4, 40));
  EXPECT_EQ(clock.frames, 0);  // no glide
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
}

TEST_F(ArrangingTest, NextCommandClearsTheOverlaysAndRefreshWaitsDuringGlides) {
  MakeCards({"ab", "c"});
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  bool timerHeld = true;
  // Stays true only if the refresh timer was stopped on every frame of the Venn glides.
  clock.onFrame = [&](int) { timerHeld = timerHeld && !zvtest::Child<QTimer>(form, "refreshTimer")->isActive(); };
  AnswerVenn("a", "b");
  FindCards();
  EXPECT_TRUE(timerHeld);
  EXPECT_TRUE(zvtest::Child<QTimer>(form, "refreshTimer")->isActive());  // running again once the cards stand still
  zvtest::Child<QTimer>(form, "refreshTimer")->stop();
  ASSERT_FALSE(zvtest::Child<QWidget>(form, "VennBox")->isHidden());
  // Even a cancelled Arrange dialog hides the Venn box, both circles and both titles.
  QTimer::singleShot(0, [] { QTest::mouseClick(zvtest::Child<QPushButton>(moveForm::existing(), "NoBut"), Qt::LeftButton); });
  ArrangeCards();
  for (QWidget* w : {zvtest::Child<QWidget>(form, "VennBox"), zvtest::Child<QWidget>(form, "VennLeftCircle"), zvtest::Child<QWidget>(form, "VennRightCircle"),
                     static_cast<QWidget*>(zvtest::Child<QLabel>(form, "searchTitle")), static_cast<QWidget*>(zvtest::Child<QLabel>(form, "otherTitle"))})
    EXPECT_TRUE(w->isHidden());
  // Group labels go at the next find, the Venn shapes at the next sort.
  GroupCards(1);
  ASSERT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  // A cancelled find hides the group labels, just as a cancelled sort below hides the Venn box.
  QTimer::singleShot(0, [] { QTest::mouseClick(zvtest::Child<QPushButton>(findForm::existing(), "NoBut"), Qt::LeftButton); });
  FindCards();
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 1)->isHidden());
  zvtest::Child<QWidget>(form, "VennBox")->show();
  QTimer::singleShot(0, [] { QTest::mouseClick(zvtest::Child<QPushButton>(sortForm::existing(), "cancel_but"), Qt::LeftButton); });
  SortCommand();
  EXPECT_TRUE(zvtest::Child<QWidget>(form, "VennBox")->isHidden());
}

TEST_F(ArrangingTest, TheBinAndAnOpenMenuStayInFrontOfArrangedCardsAndLabels) {
  MakeCards({"b", "a", "c"});
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->ShowDeleteBin();
  form->InitMenus();
  form->PlaceMenuUnder(0);
  form->ShowMenu(0);
  auto depth = [&](QWidget* w) { return form->children().indexOf(w); };
  auto panelsInFront = [&] {
    QWidget* bin = zvtest::Child<zv::PictureArea>(form, "BigBin");
    // The menu holder must be above the bin, and the bin above all three cards, the selection box
    // and group labels 0 and 1.
    bool ok = depth(zvtest::Child<QFrame>(form, "MenuHolder")) > depth(bin);
    for (int i = 1; i <= 3; ++i) ok = ok && depth(bin) > depth(CardBox(form, i)) && depth(bin) > depth(SelectBoxOf(form));
    for (QWidget* l : {static_cast<QWidget*>(zvtest::Child<QLabel>(form, "GroupLabel", 0)), static_cast<QWidget*>(zvtest::Child<QLabel>(form, "GroupLabel", 1))})
      ok = ok && depth(bin) > depth(l);
    return ok;
  };
  // The order is checked three times: after an instant arrange, after a glide that brings a card
  // to the front, and after grouping adds labels.
  ArrangeBy(QStringLiteral("Top"));
  EXPECT_TRUE(panelsInFront()) << "arranged at once";
  EXPECT_TRUE(GlideCard(2, 50, 80, Stacking::Front));
  EXPECT_TRUE(panelsInFront()) << "after a glide";
  GroupCards(1);
  EXPECT_TRUE(panelsInFront()) << "group labels";
}
