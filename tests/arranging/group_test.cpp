#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "arranging/arranging.h"
#include "arranging/frmspeed.h"
#include "arranging/groupform.h"
#include "arranging_support.h"
#include "board/cardboard.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "database/teachersettings.h"

using namespace zv;
using zvtest::ArrangingTest;
using zvtest::CardBox;

namespace {
QStringList Captions(Form1* form) {
  QStringList c;
  for (int g = 1; g <= W().numGroups; ++g) c << zvtest::Child<QLabel>(form, "GroupLabel", g)->text();
  return c;
}
}  // namespace

struct GroupCase {
  const char* name;
  std::vector<QString> values;
  bool caseSensitive;
  QStringList captions;
};

TEST_F(ArrangingTest, GroupLabelsMostFrequentFirstThenOther) {
  std::vector<QString> twelve;
  QStringList eleven;
  for (int i = 1; i <= 12; ++i) twelve.push_back(QStringLiteral("v%1").arg(i));
  for (int i = 1; i <= 11; ++i) eleven << QStringLiteral("v%1").arg(i);
  const GroupCase cases[] = {
      {"counts 2, 3, 3", {"A", "B", "C", "B", "C", "A", "B", "C"}, false, {"B", "C", "A"}},
      {"folded together, first spelling", {"Red", "RED", "red"}, false, {"Red"}},
      {"case sensitive", {"Red", "RED", "Red"}, true, {"Red", "RED"}},
      {"empty values", {"", "x", ""}, false, {"", "x"}},
      {"a value Other", {"Other", "x"}, false, {"Other", "x"}},
      {"at most eleven", twelve, false, eleven},
      {"no cards", {}, false, {}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeCards(c.values);
    zv::teacherSettings().setCaseSensitive(c.caseSensitive);
    GroupCards(1);
    EXPECT_EQ(Captions(form), c.captions);
    EXPECT_EQ(W().numGroups, c.captions.size());
    const int w = 800 / (W().numGroups + 1);
    for (int g = 1; g <= W().numGroups; ++g) {
      EXPECT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", g)->isHidden());
      EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", g)->geometry(), QRect((g - 1) * w, 542, w, 18));
    }
    EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 0)->text(), "Other");
    EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 0)->geometry(), QRect(W().numGroups * w, 542, w, 18));
    EXPECT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
    EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 0)->textFormat(), Qt::PlainText);
  }
}

TEST_F(ArrangingTest, GroupStacksCardsOnTheirLabelsEachArrivalBehind) {
  // Three values in an 800 x 560 window, label height 18, cards 80 x 60.
  MakeCards({"Cat", "Dog", "cat", "Fish", "CAT", "Hen"});
  M.setCardData(6, 1, "Hen");
  GroupCards(1);
  ASSERT_EQ(Captions(form), (QStringList{"Cat", "Dog", "Fish", "Hen"}));
  // Five columns of 160: the labels at 0, 160, 320, 480 and "Other" at 640.
  AnimateGroups(1);
  EXPECT_EQ(Pos(1), QPointF(40, 482));
  EXPECT_EQ(Pos(3), QPointF(40, 423));
  EXPECT_EQ(Pos(5), QPointF(40, 364));
  EXPECT_EQ(Pos(2), QPointF(200, 482));
  EXPECT_EQ(Pos(4), QPointF(360, 482));
  EXPECT_EQ(GroupLabelTag(1), "5");
  EXPECT_EQ(GroupLabelTag(2), "2");
  EXPECT_EQ(GroupLabelTag(4), "6");
  // Each newly arrived card went behind: the lower card covers the one above.
  auto stack = [&](int c) { return form->children().indexOf(CardBox(form, c)); };
  EXPECT_GT(stack(1), stack(3));
  EXPECT_GT(stack(3), stack(5));
  EXPECT_FALSE(W().arrangementRunning);
  EXPECT_EQ(FrmSpeed::existing(), nullptr);
}

TEST_F(ArrangingTest, GroupSendsUnlabelledCardsToOtherAndSqueezesTallStacks) {
  // Nine cards of one value, three of others: 9 x 59 rises above the corner,
  // so the step becomes (542 - 40) / 10.
  std::vector<QString> values(9, QStringLiteral("same"));
  for (int i = 1; i <= 11; ++i) values.push_back(QStringLiteral("u%1").arg(i));
  MakeCards(values);  // 20 cards, 12 values: "u11" gets no label
  GroupCards(1);
  ASSERT_EQ(W().numGroups, 11);
  EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 11)->text(), "u10");
  AnimateGroups(1);
  const int w = 800 / 12;
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(Pos(k + 1).y(), 542 - k * 50.2 - 60) << "card " << k + 1;
  EXPECT_DOUBLE_EQ(Pos(1).x(), w / 2.0 - 40);
  EXPECT_EQ(Pos(20), QPointF(11 * w + w / 2.0 - 40, 482));
  EXPECT_EQ(GroupLabelTag(0), "20");
  // A window too small for any stack: the step stops at 0.
  Shrink(300, 50);
  GroupCards(1);
  AnimateGroups(1);
  EXPECT_EQ(Pos(9).y(), Pos(1).y());
}

TEST_F(ArrangingTest, GroupCommandAsksThenGroupsCancelShowsNoLabels) {
  MakeCards({"x", "y"});
  M.setFieldName(2, "Colour");
  M.setCardData(1, 2, "Blue");
  M.setCardData(2, 2, "blue");
  zvtest::Child<QLabel>(form, "searchTitle")->show();
  QTimer::singleShot(0, [] {
    groupForm* d = groupForm::existing();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Group Cards");
    EXPECT_EQ(zvtest::Child<QComboBox>(d, "groupCombo")->count(), 3);
    QTest::mouseClick(zvtest::Child<QPushButton>(d, "cancel_but"), Qt::LeftButton);
  });
  GroupCommand();
  EXPECT_EQ(groupForm::existing()->result(), DialogResult::Cancel);
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isHidden());
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  EXPECT_EQ(Pos(1), QPointF(300, 300));
  ASSERT_NE(groupForm::existing(), nullptr);  // hidden, not closed
  EXPECT_FALSE(groupForm::existing()->animation()->running());

  QTimer::singleShot(0, [] {
    groupForm* d = groupForm::existing();
    zvtest::Child<QComboBox>(d, "groupCombo")->setCurrentIndex(1);
    QTest::mouseClick(zvtest::Child<QPushButton>(d, "ok_but"), Qt::LeftButton);
  });
  GroupCommand();
  EXPECT_EQ(groupForm::existing()->selectedField(), 2);
  EXPECT_EQ(Captions(form), QStringList{"Blue"});
  EXPECT_EQ(Pos(1), QPointF(200 - 40, 542 - 60));
  EXPECT_EQ(Pos(2), QPointF(200 - 40, 542 - 60 - 59));
  EXPECT_FALSE(groupForm::existing()->animation()->running());
}

// A label shows a value that fits it whole, as it always did, and of one
// that does not the beginning that fits, ended by "…".
TEST_F(ArrangingTest, AGroupLabelShowsAValueThatFitsWholeAndOfALongerOneItsBeginning) {
  MakeCards({"x", "y"});
  GroupCards(1);
  QLabel* first = zvtest::Child<QLabel>(form, "GroupLabel", 1);
  const QFontMetrics fm(first->font());
  const int room = first->contentsRect().width();
  // The longest beginning of the alphabet, again and again, that fits the label.
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ").repeated(20);
  QString fits;
  while (fm.horizontalAdvance(letters.left(fits.size() + 1)) <= room) fits = letters.left(fits.size() + 1);
  const QString over = letters.left(fits.size() + 1);
  MakeCards({fits, fits, over});
  GroupCards(1);
  ASSERT_EQ(W().numGroups, 2);
  QLabel* whole = zvtest::Child<QLabel>(form, "GroupLabel", 1);
  EXPECT_EQ(whole->text(), fits);
  const QString cut = zvtest::Child<QLabel>(form, "GroupLabel", 2)->text();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_TRUE(over.startsWith(cut.chopped(1))) << cut.toStdString();
  EXPECT_LE(fm.horizontalAdvance(cut), room);
}

// Long values are grouped by the whole value, though their labels show only
// a beginning of it: values that differ only past what shows are groups of
// their own, and values that differ only in case are one group.
TEST_F(ArrangingTest, LongValuesGroupByTheWholeValueThoughTheirLabelsShowItsBeginning) {
  const QString a(85000, QLatin1Char('a'));
  MakeCards({a + "x", a + "y", (a + "x").toUpper(), a + "y", "Cat", a + "z"});
  zv::teacherSettings().setCaseSensitive(false);
  GroupCards(1);
  ASSERT_EQ(W().numGroups, 4);
  const OverlayLayer& overlays = CardBoard::instance().overlays();
  for (const int g : {1, 2, 4}) {
    SCOPED_TRACE(g);
    const QLabel* l = zvtest::Child<QLabel>(form, "GroupLabel", g);
    EXPECT_TRUE(l->text().startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(l->text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width());
    EXPECT_EQ(overlays.groupLabelText(g), l->text());
  }
  EXPECT_EQ(overlays.groupLabelValue(1), a + "x");
  EXPECT_EQ(overlays.groupLabelValue(2), a + "y");
  EXPECT_EQ(overlays.groupLabelText(3), "Cat");
  EXPECT_EQ(overlays.groupLabelValue(4), a + "z");
  // Five columns of 160: each card above the middle of its value's label.
  AnimateGroups(1);
  const std::pair<int, int> placed[] = {{1, 1}, {3, 1}, {2, 2}, {4, 2}, {5, 3}, {6, 4}};
  for (const auto& [card, label] : placed)
    EXPECT_EQ(Pos(card).x(), (label - 1) * 160 + 80 - 40) << "card " << card;
  EXPECT_EQ(GroupLabelTag(0), "") << "no card went to Other";
  EXPECT_EQ(GroupLabelTag(1), "3");
  EXPECT_EQ(GroupLabelTag(2), "4");
}
