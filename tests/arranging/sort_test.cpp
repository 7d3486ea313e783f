/*
 * Checks how cards are sorted into a staircase. It covers the order for text and number keys in
 * both directions, with case folding and accented letters, and the step sizes and stacking. It
 * also covers the sort dialog's ask, cancel and close paths, and a sort stopped by closing the
 * speed window or the main window. OrderOnScreen reads the result back from where the cards stand,
 * not from any stored order. AnswerSortDialog queues the answer on a zero-delay timer, so it must
 * be called before the SortCommand whose modal loop will run it.
 */
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "arranging/arranging.h"
#include "arranging/frmspeed.h"
#include "arranging/sortform.h"
#include "arranging_support.h"
#include "board/windowstate.h"
#include "database/teachersettings.h"

using namespace zv;
using zvtest::ArrangingTest;
using zvtest::CardBox;

namespace {
// The cards in staircase order (by left, then top).
std::vector<int> OrderOnScreen(Form1* form) {
  std::vector<int> cards;
  for (int i = 1; i <= M.numCards(); ++i) cards.push_back(i);
  // Pairs compare left first, then top, so a staircase that steps right reads in place order.
  // stable_sort keeps lower card numbers first where two cards stand on the same spot, as when
  // every card ends at (4, 40) in a shrunk window.
  std::stable_sort(cards.begin(), cards.end(), [&](int a, int b) {
    return std::pair(CardBox(form, a)->left(), CardBox(form, a)->top()) <
           std::pair(CardBox(form, b)->left(), CardBox(form, b)->top());
  });
  return cards;
}

// Answers the sort dialog once it is up: picks a field and a direction, then OK.
void AnswerSortDialog(int fieldIndex, int option, bool ok = true) {
  // A zero-delay single shot fires only once the event loop runs, which here is the modal loop the
  // sort dialog enters inside SortCommand.
  QTimer::singleShot(0, [=] {
    sortForm* d = sortForm::existing();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    zvtest::Child<QComboBox>(d, "sortCombo")->setCurrentIndex(fieldIndex);
    // A negative option clicks no direction button, so the dialog keeps whatever direction the
    // last sort left; the command test's second sort relies on this.
    if (option >= 0) QTest::mouseClick(zvtest::Child<QRadioButton>(d, "sortOpt", option), Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(zvtest::Child<QPushButton>(d, ok ? "ok_but" : "cancel_but"), Qt::LeftButton);
  });
}
}  // namespace

// One sort scenario: type is the field type handed to MakeCards, up picks the rising direction,
// and order lists the card numbers expected from left to right.
struct SortCase {
  const char* name;
  std::vector<QString> values;
  const char* type;
  bool caseSensitive;
  bool up;
  std::vector<int> order;
};

TEST_F(ArrangingTest, SortOrdersByKeyWithTheHighestCardFirstAmongEqualKeys) {
  // Equal keys keep the highest card first. In "numbers up" the values 5, 3, 5 give card 2 for the
  // 3, then card 3 before card 1 for the two fives; going down gives 3, 1, 2.
  const SortCase cases[] = {
      {"numbers up", {"5", "3", "5"}, "123", false, true, {2, 3, 1}},
      {"numbers down", {"5", "3", "5"}, "123", false, false, {3, 1, 2}},
      {"no number counts 0", {"12 apples", "abc", ""}, "123", false, true, {3, 2, 1}},
      {"no number counts 0, down", {"12 apples", "abc", ""}, "123", false, false, {1, 3, 2}},
      {"fractions and signs", {"2.5", "-1", "  2.25"}, "123", false, true, {2, 3, 1}},
      {"folded equal keys", {"apple", "Apple"}, "Abc", false, false, {2, 1}},
      {"case sensitive down", {"apple", "Apple"}, "Abc", true, false, {1, 2}},
      {"capitals first", {"apple", "Apple"}, "Abc", true, true, {2, 1}},
      {"folded up", {"Apple", "apple"}, "Abc", false, true, {2, 1}},
      {"case sensitive up", {"Apple", "apple"}, "Abc", true, true, {1, 2}},
      {"10 before 9 as text", {"9", "10"}, "Abc", false, true, {2, 1}},
      {"9 before 10 as numbers", {"9", "10"}, "123", false, true, {1, 2}},
      {"other types sort as numbers", {"9", "10"}, "Date", false, true, {1, 2}},
      {"text down ends with empties", {"", "b", "", "a"}, "Abc", false, false, {2, 4, 3, 1}},
      {"accents beside their base letter", {"Zoo", "\xc3\x89l\xc3\xa8ve", "Eagle", "Fox", "apple"}, "Abc", false, true,
       {5, 3, 2, 4, 1}},
      {"accents, case sensitive", {"\xc3\x89mile", "emu", "Zebra", "Eel"}, "Abc", true, true, {4, 1, 2, 3}},
      {"accents down", {"Eagle", "\xc3\xa9t\xc3\xa9", "Fox"}, "Abc", false, false, {3, 2, 1}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeCards(c.values, QString::fromLatin1(c.type));
    zv::teacherSettings().setCaseSensitive(c.caseSensitive);
    // The field type chooses between the text and number sorts. "Date" is not Abc, so the "other
    // types sort as numbers" case takes the number path and puts 9 before 10.
    const bool text = M.fieldType(1) == FieldKind::Abc;
    if (text)
      c.up ? SortTextUp(1) : SortTextDown(1);
    else
      c.up ? SortNumbersUp(1) : SortNumbersDown(1);
    EXPECT_EQ(OrderOnScreen(form), c.order);
  }
}

TEST_F(ArrangingTest, SortLaysTheStaircaseFromImageZeroEachCardInFront) {
  std::vector<QString> values;
  for (int i = 12; i >= 1; --i) values.push_back(QString::number(i));
  MakeCards(values, "123");
  bool lockedWhileGliding = true;
  // Runs on every animation frame and stays true only if, on each frame, the arrangement lock was
  // set and the speed window existed and was visible.
  clock.onFrame = [&](int) {
    lockedWhileGliding = lockedWhileGliding && W().arrangementRunning && FrmSpeed::existing() &&
                         FrmSpeed::existing()->isVisible();
  };
  SortNumbersUp(1);
  EXPECT_TRUE(lockedWhileGliding);
  EXPECT_FALSE(W().arrangementRunning);
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  // 800 x 560: steps 59 and 38 are cut to half a card, 40 and 30.
  EXPECT_EQ(SortStairSteps(12).x, 40);
  EXPECT_EQ(SortStairSteps(12).y, 30);
  for (int k = 1; k <= 12; ++k) {
    // The values run from 12 down to 1, so place k holds the value k and is card 13 - k; place 3,
    // for example, is card 10 at (84, 100).
    const int card = 13 - k;
    EXPECT_EQ(Pos(card), QPointF(4 + (k - 1) * 40, 40 + (k - 1) * 30)) << "place " << k;
    EXPECT_TRUE(W().cardPlaced[card]);
    if (k > 1) {
      // Each card placed later sits later in the form's children, that is, in front of the card
      // placed before it.
      EXPECT_GT(form->children().indexOf(CardBox(form, card)), form->children().indexOf(CardBox(form, card + 1)));
    }
  }
  // A window too small for the staircase: the steps stop at 0.
  Shrink(60, 50);
  EXPECT_EQ(SortStairSteps(12).x, 0);
  EXPECT_EQ(SortStairSteps(12).y, 0);
  SortNumbersDown(1);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(Pos(i), QPointF(4, 40));
}

TEST_F(ArrangingTest, SortCommandAsksThenSortsAndKeepsTheDirection) {
  MakeCards({"b", "c", "a"});
  M.setFieldName(2, "Legs");
  M.setFieldType(2, FieldKind::Number);
  M.setCardData(1, 2, "4");
  M.setCardData(2, 2, "8");
  M.setCardData(3, 2, "2");
  zvtest::Child<QLabel>(form, "GroupLabel", 0)->show();
  AnswerSortDialog(1, 1);  // "Legs", going down
  SortCommand();
  EXPECT_EQ(sortForm::existing()->selectedField(), 2);
  // Direction 1 chosen in the dialog is stored as SortOrder::Cba; legs 4, 8, 2 going down give
  // cards 2, 1, 3.
  EXPECT_EQ(W().sortOrder, SortOrder::Cba);
  EXPECT_EQ(OrderOnScreen(form), (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  sortForm* d = sortForm::existing();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isHidden());
  EXPECT_FALSE(d->animation()->running());
  // The next sort offers the fields from the first, the direction as left.
  AnswerSortDialog(0, -1);
  SortCommand();
  // This button is still checked although the answer clicked none, which shows the direction
  // carried over from the first sort.
  EXPECT_TRUE(zvtest::Child<QRadioButton>(d, "sortOpt", 1)->isChecked());
  QComboBox* fields = zvtest::Child<QComboBox>(d, "sortCombo");
  EXPECT_EQ(fields->count(), 3);
  EXPECT_EQ(fields->itemText(0), "fieldname1");
  EXPECT_EQ(OrderOnScreen(form), (std::vector<int>{2, 1, 3}));  // text going down: c, b, a
  EXPECT_EQ(sortForm::existing(), d);
}

TEST_F(ArrangingTest, SortCancelledOrClosedMovesNothingButShowsTheCardView) {
  MakeCards({"b", "a"});
  CardBox(form, 1)->setPos(100, 200);
  CardBox(form, 2)->setPos(300, 200);
  zvtest::Child<QLabel>(form, "searchTitle")->show();
  AnswerSortDialog(0, 0, /*ok=*/false);
  SortCommand();
  EXPECT_EQ(sortForm::existing()->result(), DialogResult::Cancel);
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());
  EXPECT_EQ(Pos(1), QPointF(100, 200));
  EXPECT_EQ(Pos(2), QPointF(300, 200));
  sortForm* d = sortForm::existing();
  ASSERT_NE(d, nullptr);  // hidden, not closed
  EXPECT_FALSE(d->animation()->running());
  // The close box: nothing sorts and the animation stops too.
  QTimer::singleShot(0, [] { sortForm::existing()->close(); });
  SortCommand();
  EXPECT_EQ(d->result(), DialogResult::Cancel);
  EXPECT_FALSE(d->animation()->running());
  EXPECT_EQ(Pos(1), QPointF(100, 200));
  // No frames ran, so closing the dialog ended the command before any glide began.
  EXPECT_EQ(clock.frames, 0);
}

TEST_F(ArrangingTest, SortOfNoCardsReturnsAtOnce) {
  MakeCards({});
  AnswerSortDialog(0, 0);
  SortCommand();
  // With no cards the dialog still reports OK, yet no speed window appears, no message is shown
  // and the lock is released.
  EXPECT_EQ(sortForm::existing()->result(), DialogResult::OK);
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  EXPECT_FALSE(W().arrangementRunning);
}

TEST_F(ArrangingTest, StoppedSortLeavesTheRestUnmovedAndUnplaced) {
  MakeCards({"c", "b", "a"});
  // Values c, b, a sort up as cards 3, 2, 1. Frame 40 falls while card 2 glides, so card 3 is
  // placed, card 2 is left part way and card 1 stays at its starting (300, 300).
  clock.onFrame = [&](int f) {
    if (f == 40) FrmSpeed::existing()->close();  // during the second card's glide
  };
  SortTextUp(1);
  EXPECT_TRUE(W().cardPlaced[3]);
  EXPECT_FALSE(W().cardPlaced[2]);
  EXPECT_FALSE(W().cardPlaced[1]);
  EXPECT_EQ(Pos(3), QPointF(4, 40));
  EXPECT_NE(Pos(2), QPointF(300, 300));
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  EXPECT_FALSE(W().arrangementRunning);
}

TEST_F(ArrangingTest, ClosingTheMainWindowStopsTheSortCleanly) {
  MakeCards({"c", "b", "a"});
  form->show();
  clock.onFrame = [&](int f) {
    if (f == 5) {
      EXPECT_TRUE(W().arrangementRunning);
      SortCommand();  // a second arrangement is refused while one runs
      form->close();
    }
  };
  SortTextUp(1);
  // Closing the main window mid-sort sets the skip flag, and card 3, the first card of the order,
  // is then not counted as placed.
  EXPECT_TRUE(W().animationSkip);
  EXPECT_FALSE(W().cardPlaced[3]);
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  EXPECT_FALSE(W().arrangementRunning);
  EXPECT_EQ(sortForm::existing(), nullptr);
  // The main window going away altogether mid-glide ends the glide too.
  W().animationSkip = false;
  W().animationStep = 0.3;
  int frames = 0;
  clock.onFrame = [&](int) {
    if (++frames == 3) Form1::destroyInstance();
  };
  EXPECT_FALSE(GlideCard(1, 0, 0, Stacking::Front));
  // Otherwise the fixture would keep pointing at the destroyed window.
  form = Form1::instance();
}
