/*
 * Tests of the find dialog and the find command behind it. Each test that needs the dialog queues
 * its actions on a zero-delay timer before calling FindCards or RunFind, because those calls do
 * not return until the dialog is answered, so the queued lambda runs while they wait. The tests
 * check the comparisons each field type offers, how value text is filtered, the design places in
 * twips, how the join boxes show rows and the Venn tick, the answer list, the truth of single
 * conditions, and how found cards glide under a title with a notice.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScreen>
#include <QTimer>

#include "arranging/arranging.h"
#include "arranging/findform.h"
#include "arranging/frmspeed.h"
#include "arranging_support.h"
#include "board/windowstate.h"
#include "database/teachersettings.h"

using namespace zv;
using zvtest::ArrangingTest;
using zvtest::CardBox;

namespace {
using zvtest::Child;

// The dialog's own height in twips; the row tests compare it with fixed design heights such as
// 3660 for one row and 5500 for two.
int Twips(findForm* d) { return d->heightTwips(); }

// Picks a field (by position), a comparison and a value in row r.
void SetRow(findForm* d, int r, int field, const QString& comparison, const QString& value) {
  // `field` is a position in the combo, not a field number: in the first test position 1 gives
  // fieldTag 2.
  Child<QComboBox>(d, "fieldCombo", r)->setCurrentIndex(field);
  Child<QComboBox>(d, "compBox", r)->setCurrentText(comparison);
  Child<QLineEdit>(d, "valBox", r)->setText(value);
}

// Clicks the find dialog's OK ("YesBut") or Cancel ("NoBut").
void Press(findForm* d, const char* button) { QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton); }

// A find dialog prepared as the find command prepares it, without showing it.
findForm* PreparedDialog() {
  findForm* d = nullptr;
  // The timer fires inside FindCards's wait, so the dialog already exists when the lambda looks it
  // up.
  QTimer::singleShot(0, [&] {
    d = findForm::existing();
    Press(findForm::existing(), "YesBut");
  });
  // No row is filled, so this find matches nothing; the test only needs the dialog built and still
  // loaded.
  FindCards();  // one empty find prepares the dialog; OK hides it and keeps it
  return findForm::existing();
}
}  // namespace

TEST_F(ArrangingTest, FindDialogOffersComparisonsByFieldTypeAndFiltersNumbers) {
  MakeCards({});
  M.setFieldName(1, "Name");
  M.setFieldName(2, "Age");
  M.setFieldType(2, FieldKind::Number);
  M.setFieldHasList(2, true);
  M.setPossAnswers(2, 1, "7");
  findForm* d = PreparedDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Find");
  QComboBox* field = Child<QComboBox>(d, "fieldCombo", 0);
  QComboBox* comparisons = Child<QComboBox>(d, "compBox", 0);
  QLineEdit* value = Child<QLineEdit>(d, "valBox", 0);
  QPushButton* pullDown = Child<QPushButton>(d, "pullDownBut", 0);
  // No field is picked yet, yet the row already stands for field 1.
  EXPECT_EQ(field->currentIndex(), -1);
  EXPECT_EQ(d->fieldTag(0), 1);
  QStringList items;
  for (int i = 0; i < comparisons->count(); ++i) items << comparisons->itemText(i);
  EXPECT_EQ(items, (QStringList{"is", "is not", "includes", "starts with", "ends with", "comes before", "comes after"}));
  EXPECT_TRUE(pullDown->isHidden());
  // Row 0 still has the text field, so no character filtering applies here.
  value->setText("12a, b");  // a text row takes any text
  EXPECT_EQ(value->text(), "12a, b");
  field->setCurrentIndex(1);
  EXPECT_EQ(d->fieldTag(0), 2);
  items.clear();
  for (int i = 0; i < comparisons->count(); ++i) items << comparisons->itemText(i);
  // A number field swaps in these six symbols and clears the picked comparison; its answer list
  // shows the pull-down button.
  EXPECT_EQ(items, (QStringList{"=", ">", "<", ">=", "<=", "<>"}));
  EXPECT_EQ(comparisons->currentIndex(), -1);
  EXPECT_FALSE(pullDown->isHidden());
  EXPECT_EQ(value->text(), "12a, b");  // choosing a field leaves the value as it is
  // The number filter only drops characters and never checks the form: "12a" loses the letter,
  // "1,5" loses the comma, and "1-2.3." keeps every sign and dot.
  const std::pair<const char*, const char*> typed[] = {{"12a", "12"}, {"1,5", "15"}, {"-3.5", "-3.5"},
                                                       {"+2", "+2"}, {"1-2.3.", "1-2.3."}};
  for (auto [in, out] : typed) {
    value->setText(in);
    EXPECT_EQ(value->text(), out) << in;
  }
  // Digits, '-', '.' and '+' survive; every other character is dropped.
  EXPECT_EQ(NumericCharsOnly("a1b-c.d+"), "1-.+");
}

TEST_F(ArrangingTest, FindDialogPlacesFollowTheDesign) {
  MakeCards({});
  findForm* d = PreparedDialog();
  struct Place {
    QWidget* w;
    QRect twips;  // left, top, width, height
  };
  const Place places[] = {
      {Child<QWidget>(d, "fieldCombo", 0), {240, 1080, 2415, 450}},
      {Child<QWidget>(d, "fieldCombo", 2), {240, 5220, 2415, 450}},
      {Child<QWidget>(d, "compBox", 1), {2820, 3540, 1875, 450}},
      {Child<QWidget>(d, "valBox", 0), {4860, 1080, 2235, 450}},
      {Child<QWidget>(d, "pullDownBut", 1), {6825, 3570, 255, 405}},
      {Child<QWidget>(d, "andOr", 1), {3120, 4440, 1275, 450}},
      {Child<QWidget>(d, "vennTick"), {6780, 4440, 2085, 330}},
      {Child<QWidget>(d, "Logo2"), {6225, 4365, 480, 480}},
      {Child<QWidget>(d, "YesBut"), {7320, 1080, 1575, 975}},
      {Child<QWidget>(d, "NoBut"), {7320, 2160, 1575, 975}},
      {Child<QWidget>(d, "Logo1"), {240, 240, 480, 480}},
      {Child<QWidget>(d, "DiBoxCaption"), {840, 360, 555, 330}},
  };
  for (const Place& p : places) {
    const QRect& t = p.twips;
    // Twips become pixels at 15 to one, with integer division: the left of 240 twips is 16 pixels,
    // and the top of 1080 twips is 72 pixels.
    EXPECT_EQ(p.w->geometry(), QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15)) << t.x() << "," << t.y();
  }
  QCheckBox* tick = Child<QCheckBox>(d, "vennTick");
  EXPECT_GE(tick->width(), tick->sizeHint().width());  // its caption is not cut
}

TEST_F(ArrangingTest, FindDialogRowsJoinBoxesAndVennTick) {
  MakeCards({});
  findForm* d = PreparedDialog();
  QComboBox* join0 = Child<QComboBox>(d, "andOr", 0);
  QComboBox* join1 = Child<QComboBox>(d, "andOr", 1);
  QCheckBox* tick = Child<QCheckBox>(d, "vennTick");
  EXPECT_EQ(Twips(d), 3660);
  // Centred across the screen (not at its left edge), and the left edge stays.
  const QRect screen = d->screen()->availableGeometry();
  // The dialog is placed once, centred within 2 pixels; a later height change must keep that left
  // edge (checked at the end).
  EXPECT_NEAR(d->frameGeometry().center().x(), screen.center().x(), 2);
  const int left = d->x();
  EXPECT_TRUE(Child<QComboBox>(d, "fieldCombo", 1)->isHidden());
  EXPECT_FALSE(d->rowInView(1));
  EXPECT_FALSE(d->rowInView(2));
  EXPECT_TRUE(tick->isHidden());
  // One "and" join shows row 1 and the Venn tick; "or" keeps the row but hides the tick.
  join0->setCurrentText("and");
  EXPECT_EQ(Twips(d), 5500);
  EXPECT_TRUE(d->rowInView(1));
  EXPECT_FALSE(tick->isHidden());
  EXPECT_FALSE(Child<QLabel>(d, "Logo2")->isHidden());
  join0->setCurrentText("or");
  EXPECT_EQ(Twips(d), 5500);
  EXPECT_TRUE(tick->isHidden());
  join0->setCurrentText("and");
  join1->setCurrentText("and");
  // Two "and" joins show row 2 and hide the tick again, so the tick appears only for exactly two
  // rows joined by "and".
  EXPECT_EQ(Twips(d), 6500);
  EXPECT_TRUE(d->rowInView(2));
  EXPECT_TRUE(tick->isHidden());
  // Blanking the second join takes row 2 out of view, at 6300 twips rather than 6500, and the tick
  // comes back.
  join1->setCurrentText(" ");
  EXPECT_EQ(Twips(d), 6300);
  EXPECT_FALSE(d->rowInView(2));
  EXPECT_FALSE(tick->isHidden());
  // "and" to "or" with three rows: row 2 leaves the view and no longer counts.
  join1->setCurrentText("or");
  join0->setCurrentText("or");
  EXPECT_EQ(Twips(d), 5500);
  EXPECT_FALSE(d->rowInView(2));
  EXPECT_EQ(d->request().join[0], "or");
  // Row 2 is out of view, so the request reports the second join as blank even though its box was
  // set to "or".
  EXPECT_EQ(d->request().join[1], " ");
  // Blanking the first join box hides row 1 and resets the second box.
  join0->setCurrentText(" ");
  EXPECT_EQ(Twips(d), 3660);
  EXPECT_TRUE(Child<QComboBox>(d, "fieldCombo", 1)->isHidden());
  EXPECT_EQ(join1->currentText(), " ");
  EXPECT_EQ(d->request().join[0], " ");
  // The height went back to 3660 twips, but the left edge stayed where it was first placed.
  EXPECT_EQ(d->x(), left);
}

TEST_F(ArrangingTest, FindDialogAnswerList) {
  MakeCards({});
  M.setFieldName(1, "Pet");
  M.setFieldName(2, "Food");
  M.setFieldHasList(1, true);
  M.setFieldHasList(2, true);
  for (int k = 1; k <= 5; ++k) M.setPossAnswers(1, k, QStringLiteral("pet%1").arg(k));
  for (int k = 1; k <= 3; ++k) M.setPossAnswers(2, k, QStringLiteral("food%1").arg(k));
  findForm* d = PreparedDialog();
  QComboBox* join0 = Child<QComboBox>(d, "andOr", 0);
  QWidget* list = Child<QWidget>(d, "AnswerHolder");
  QPushButton* pullDown0 = Child<QPushButton>(d, "pullDownBut", 0);
  QPushButton* pullDown1 = Child<QPushButton>(d, "pullDownBut", 1);
  auto answer = [d](int k) { return Child<QLabel>(d, "possAnswer", k); };
  join0->setCurrentText("and");
  Child<QComboBox>(d, "fieldCombo", 0)->setCurrentIndex(0);
  Child<QComboBox>(d, "fieldCombo", 1)->setCurrentIndex(1);
  // The list for row 0 opens just below its button, 2 pixels under the button's bottom.
  d->pullDownBut_Click(0);
  EXPECT_FALSE(list->isHidden());
  EXPECT_EQ(d->answerTag(), 0);
  EXPECT_EQ(list->y(), pullDown0->geometry().bottom() + 2);
  EXPECT_EQ(answer(5)->text(), "pet5");
  // Another row's button moves the list there and refills it; labels 4 and 5 are emptied.
  d->pullDownBut_Click(1);
  EXPECT_EQ(d->answerTag(), 1);
  EXPECT_EQ(answer(1)->text(), "food1");
  EXPECT_EQ(answer(4)->text(), "");
  EXPECT_LE(list->geometry().bottom(), d->height());  // fits inside the dialog
  // Opening below row 1's button would run past the dialog's height, so the list opens above it
  // instead.
  EXPECT_EQ(list->geometry().bottom(), pullDown1->y() - 1);  // opened above its button
  d->possAnswer_MouseMove(2);
  // Hovering marks a label navy and leaves the others white.
  EXPECT_EQ(answer(2)->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(answer(1)->palette().color(QPalette::Window), QColor(Qt::white));
  // A click copies the label's text into the value box of the row that opened the list, then
  // closes the list.
  QTest::mouseClick(answer(2), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(d, "valBox", 1)->text(), "food2");
  EXPECT_TRUE(list->isHidden());
  EXPECT_EQ(d->answerTag(), -1);
  // The same button twice toggles; row 0's list always opens below and stays inside.
  d->pullDownBut_Click(0);
  d->pullDownBut_Click(0);
  EXPECT_TRUE(list->isHidden());
  // A blank first join shrinks the dialog to one row (3660 twips, 244 pixels), so the list must be
  // cut short to stay inside it.
  join0->setCurrentText(" ");
  d->pullDownBut_Click(0);
  EXPECT_GT(list->y(), pullDown0->y());
  EXPECT_LE(list->geometry().bottom(), d->height());
  // Shortened to fit the smallest dialog, the list opens at its full height again in a taller one.
  EXPECT_LT(list->height(), 151);
  join0->setCurrentText("and");
  // Closing and reopening in the taller dialog lets the list measure again: 2250 twips is 150
  // pixels, plus 1 for the border.
  d->pullDownBut_Click(0);
  d->pullDownBut_Click(0);
  EXPECT_FALSE(list->isHidden());
  EXPECT_EQ(list->height(), 151);  // 2,250-twip scroller and its border
  EXPECT_EQ(list->y(), pullDown0->geometry().bottom() + 2);
  // Choosing a field empties every answer label.
  Child<QComboBox>(d, "fieldCombo", 0)->setCurrentIndex(1);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(answer(k)->text().isEmpty());
  EXPECT_TRUE(list->isHidden());
}

// `folded` is the expected result with case sensitivity off and `sensitive` the result with it on;
// the number cases use only `folded`.
struct CondCase {
  const char* value;  // the card's value
  const char* comparison;
  const char* wanted;
  bool folded;
  bool sensitive;
};

TEST_F(ArrangingTest, TestConditionComparesTextAndNumbers) {
  MakeCards({""});
  // Empty values are edge cases: "abc" includes "" is true but "" includes "" is false; "x" comes
  // after "" but does not come before it; "10" comes before "9" because text compares character by
  // character. An unknown comparison ("" or "equals") is always false.
  const CondCase text[] = {
      {"Cat", "is", "cat", true, false},       {"cats", "is", "cat", false, false},
      {"cat", "is not", "cat", false, false},  {"dog", "is not", "cat", true, true},
      {"Tomcat", "includes", "CAT", true, false}, {"abc", "includes", "", true, true},
      {"", "includes", "", false, false},      {"abc", "starts with", "AB", true, false},
      {"", "starts with", "", true, true},     {"abc", "ends with", "bc", true, true},
      {"abc", "ends with", "", true, true},    {"apple", "comes before", "Banana", true, false},
      {"10", "comes before", "9", true, true}, {"ab", "comes before", "abc", true, true},
      {"x", "comes before", "", false, false}, {"x", "comes after", "", true, true},
      {"", "comes after", "", false, false},   {"", "is", "", true, true},
      {"cat", "", "cat", false, false},        {"cat", "equals", "cat", false, false},
  };
  for (const CondCase& c : text) {
    for (bool sensitive : {false, true}) {
      zv::teacherSettings().setCaseSensitive(sensitive);
      M.setCardData(1, 1, c.value);
      FindCondition cond{1, "Name", c.comparison, c.wanted};
      EXPECT_EQ(TestCondition(cond, 1), sensitive ? c.sensitive : c.folded)
          << c.value << " " << c.comparison << " " << c.wanted << " sensitive " << sensitive;
    }
  }
  zv::teacherSettings().setCaseSensitive(true);
  M.setCardData(1, 1, "apple");
  // With case sensitivity on, "apple" comes after "Banana", because lowercase letters follow
  // uppercase in this order.
  EXPECT_TRUE(TestCondition(FindCondition{1, "", "comes after", "Banana"}, 1));

  M.setFieldType(2, FieldKind::Number);
  // Number values are read from their leading digits: "abc" counts as 0, "12abc" as 12, "1.2.3" as
  // 1.2, and " 7" as 7 despite the space.
  const CondCase numbers[] = {
      {"", "=", "", true, true},          {"abc", "=", "0", true, true},  {"12abc", "=", "12", true, true},
      {"1.2.3", "=", "1.2", true, true},  {"5", "<>", "5", false, false}, {"5", ">", "4.5", true, true},
      {"5", "<", "-6", false, false},     {"5", ">=", "5", true, true},   {"5", "<=", "4", false, false},
      {" 7", "=", "7", true, true},       {"7", "", "7", false, false},
  };
  for (const CondCase& c : numbers) {
    M.setCardData(1, 2, c.value);
    EXPECT_EQ(TestCondition(FindCondition{2, "Age", c.comparison, c.wanted}, 1), c.folded)
        << c.value << " " << c.comparison << " " << c.wanted;
  }
}

TEST_F(ArrangingTest, FindGlidesFoundCardsUpOthersDownUnderATitle) {
  MakeCards({"Bob", "Ann", "Bea", "Cy"});
  M.setFieldName(1, "Name");
  M.setFieldName(2, "Age");
  M.setFieldType(2, FieldKind::Number);
  // Entry 0 is never read; cards are numbered from 1.
  const char* ages[] = {"", "9", "8", "8", "12"};
  for (int i = 1; i <= 4; ++i) {
    M.setCardData(i, 2, ages[i]);
    CardBox(form, i)->setPos(100 * i, 300);
  }
  bool locked = true;
  // `locked` stays true only if the arrangement flag was set on every frame of the glide.
  clock.onFrame = [&](int) { locked = locked && W().arrangementRunning; };
  QTimer::singleShot(0, [] {
    findForm* d = findForm::existing();
    SetRow(d, 0, 0, "starts with", "b");
    Child<QComboBox>(d, "andOr", 0)->setCurrentText("and");
    SetRow(d, 1, 1, ">", "7");
    Press(d, "YesBut");
  });
  const std::optional<FindOutcome> outcome = RunFind();
  EXPECT_TRUE(locked);
  EXPECT_FALSE(W().arrangementRunning);
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
  ASSERT_TRUE(outcome);
  // "starts with b" and "Age > 7" match Bob (9) and Bea (8); Ann fails the name and Cy (12) fails
  // it too.
  EXPECT_EQ(outcome->found, 2);
  // The conditions were copied at OK: the dialog changing afterwards changes nothing.
  Child<QLineEdit>(findForm::existing(), "valBox", 0)->setText("zzz");
  EXPECT_TRUE(TestCondition(outcome->request.row[0], 1));
  // Found cards rise to a quarter of the 560-pixel height (140); the others sink to 560 − 16 − 60
  // = 484.
  EXPECT_EQ(Pos(1), QPointF(100, 560 * 0.25));
  EXPECT_EQ(Pos(3), QPointF(300, 560 * 0.25));
  EXPECT_EQ(Pos(2), QPointF(200, 560 - 16 - 60));
  EXPECT_EQ(Pos(4), QPointF(400, 560 - 16 - 60));
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->text(), "Search for: Name starts with b and Age > 7");
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->y(), 48);
  // The title is centred on x = 400, half of the 800-pixel window width, at a fixed top of 48.
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->x(), 400 - zvtest::Child<QLabel>(form, "searchTitle")->width() / 2);
  // Plain text, so a typed value is never read as markup.
  EXPECT_EQ(zvtest::Child<QLabel>(form, "searchTitle")->textFormat(), Qt::PlainText);
  ASSERT_EQ(sp->notices.size(), 1);
  EXPECT_EQ(sp->notices[0].title, "Find Results");
  EXPECT_EQ(sp->notices[0].text, "Number of cards found: 2");
  EXPECT_EQ(sp->beeps, 1);
  // The dialog stays loaded, hidden; the next command's overlays clearing hides the title.
  ASSERT_NE(findForm::existing(), nullptr);
  EXPECT_TRUE(findForm::existing()->isHidden());
  // Cancelling the next find still clears the overlays, which hides the title, and adds no notice.
  QTimer::singleShot(0, [] { Press(findForm::existing(), "NoBut"); });
  FindCards();
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());
  EXPECT_EQ(sp->notices.size(), 1);
}

TEST_F(ArrangingTest, FindJoinsAndCounts) {
  // Values 1..6 in a number field; row 0 "< 3", row 1 "> 4", row 2 "= 2".
  MakeCards({"1", "2", "3", "4", "5", "6"}, "123");
  struct Case {
    const char* j0;
    const char* j1;
    int found;
  } cases[] = {{" ", " ", 2}, {"and", " ", 0}, {"or", " ", 4}, {"and", "and", 0},
               {"or", "or", 4}, {"and", "or", 1}, {"or", "and", 2}};
  for (const Case& c : cases) {
    FindRequest q;
    q.row[0] = {1, "", "<", "3"};
    q.row[1] = {1, "", ">", "4"};
    q.row[2] = {1, "", "=", "2"};
    QTimer::singleShot(0, [&] {
      findForm* d = findForm::existing();
      for (int r = 0; r < 3; ++r) {
        if (r == 1) Child<QComboBox>(d, "andOr", 0)->setCurrentText(c.j0);
        if (r == 2) Child<QComboBox>(d, "andOr", 1)->setCurrentText(c.j1);
        // Only rows the join boxes have brought into view can be filled; q only supplies the text
        // typed into them.
        if (r == 0 || d->rowInView(r)) SetRow(d, r, 0, q.row[r].comparison, q.row[r].value);
      }
      Press(d, "YesBut");
    });
    const std::optional<FindOutcome> outcome = RunFind();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->found, c.found) << c.j0 << "|" << c.j1;
  }
  // No comparison picked: nothing is found and every card goes to the bottom.
  QTimer::singleShot(0, [] { Press(findForm::existing(), "YesBut"); });
  const std::optional<FindOutcome> none = RunFind();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->found, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Pos(i).y(), 560 - 16 - 60);
  EXPECT_EQ(sp->notices.last().text, "Number of cards found: 0");
}

TEST_F(ArrangingTest, FindCancelOrCloseBoxSearchesNothing) {
  MakeCards({"a"});
  zvtest::Child<QLabel>(form, "GroupLabel", 0)->show();
  QTimer::singleShot(0, [] {
    findForm* d = findForm::existing();
    SetRow(d, 0, 0, "is", "a");
    // Closing the dialog must act like Cancel: no card moves and no notice appears, yet the group
    // labels are still hidden.
    d->close();  // the close box
  });
  FindCards();
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  EXPECT_TRUE(sp->notices.isEmpty());
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  // Flushing deferred deletes shows that the close box unloads the dialog rather than hiding it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(findForm::existing(), nullptr);  // unloaded: the next find makes it afresh
  QTimer::singleShot(0, [] {
    findForm* d = findForm::existing();
    Press(d, "NoBut");
    EXPECT_EQ(d->result(), DialogResult::Cancel);
  });
  FindCards();
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  EXPECT_TRUE(sp->notices.isEmpty());
}

TEST_F(ArrangingTest, StoppedFindStillCountsEveryMatch) {
  MakeCards({"x", "x", "x"});
  clock.onFrame = [&](int f) {
    // Closing the speed panel at the third frame stops the glides but not the count.
    if (f == 3) FrmSpeed::existing()->close();
  };
  QTimer::singleShot(0, [] {
    SetRow(findForm::existing(), 0, 0, "is", "X");
    Press(findForm::existing(), "YesBut");
  });
  const std::optional<FindOutcome> outcome = RunFind();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->found, 3);
  // Card 3's glide never began, and card 1 stopped short of its place at 140.
  EXPECT_EQ(Pos(3), QPointF(300, 300));
  EXPECT_NE(Pos(1).y(), 140);
  EXPECT_EQ(sp->notices.last().text, "Number of cards found: 3");
}

TEST_F(ArrangingTest, LongSearchTitleStaysInsideTheWindow) {
  MakeCards({"x"});
  Shrink(300, 400);
  QTimer::singleShot(0, [] {
    // A value of more than a hundred characters in a window only 300 pixels wide.
    SetRow(findForm::existing(), 0, 0, "includes", QString(80, QChar('w')) + " and more words here");
    Press(findForm::existing(), "YesBut");
  });
  FindCards();
  EXPECT_GE(zvtest::Child<QLabel>(form, "searchTitle")->x(), 0);
  // The title is kept between x = 0 and the window's last pixel column, 299.
  EXPECT_LE(zvtest::Child<QLabel>(form, "searchTitle")->geometry().right(), 299);
}
