// The category table behind graphs and the statistics' tally.
#include "database/module1.h"
#include "output/graphdata.h"
#include "support/test_support.h"

using zv::M;
using zvtest::ZvTest;

namespace {

// Rebuilds the database as two fields: field 1 is of kind Abc and holds each card's name, and
// field 2 gets the given type text and holds the value. The card count is reset to zero and then
// raised by one per pair, so numCards() is always the number of the card being filled. Cards are
// numbered from 1.
void SetCards(std::initializer_list<std::pair<const char*, const char*>> cards, const char* type) {
  M.setNumFields(2);
  M.setFieldType(1, zv::FieldKind::Abc);
  M.setFieldTypeText(2, QString::fromLatin1(type));
  M.setNumCards(0);
  for (const auto& [name, value] : cards) {
    M.setNumCards(M.numCards() + 1);
    M.setCardData(M.numCards(), 1, QString::fromLatin1(name));
    M.setCardData(M.numCards(), 2, QString::fromLatin1(value));
  }
}

// The graph arrays are used from index 1, so both helpers drop element 0 before comparing.
QStringList Labels(const zv::GraphTable& t) { return QStringList(t.graphLabels.begin() + 1, t.graphLabels.end()); }
QList<double> Counts(const zv::GraphTable& t) { return QList<double>(t.graphCounts.begin() + 1, t.graphCounts.end()); }

}  // namespace

// Values are matched exactly. "Red", "red" and "Red " are three separate categories, and "" is a
// category of its own. Categories appear in first-appearance order, and "Red" on cards a and e
// counts 2, as "" does on d and f.
TEST_F(ZvTest, TallyKeepsValuesWholeInFirstAppearanceOrder) {
  SetCards({{"a", "Red"}, {"b", "red"}, {"c", "Red "}, {"d", ""}, {"e", "Red"}, {"f", ""}}, "Abc");
  zv::GraphTable t = zv::CountFieldValues(2);
  EXPECT_EQ(t.catCount, 4);
  EXPECT_EQ(Labels(t), (QStringList{"Red", "red", "Red ", ""}));
  EXPECT_EQ(Counts(t), (QList<double>{2, 1, 1, 2}));
  zv::FindMaxCount(t);
  EXPECT_EQ(t.graphMax, 2);
}

TEST_F(ZvTest, CategoriesSortAsTextOrNumbersByFieldKindAndMode) {
  struct Case {
    const char* type;
    bool showAll;
    QStringList labels;
    QList<double> counts;
  };
  // "9" appears on two cards and "10" on one. Type "123" orders them as numbers (9 < 10). Type
  // "Abc" orders them as text, so "10" sorts before "9".
  const Case cases[] = {
      {"123", false, {"9", "10"}, {2, 1}},
      {"Abc", false, {"10", "9"}, {1, 2}},
      // One category per card, labelled with field 1, in text order of those labels.
      {"123", true, {"Zed", "ant", "bee"}, {10, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.showAll ? " all" : " groups"));
    SetCards({{"bee", "9"}, {"Zed", "10"}, {"ant", "9"}}, c.type);
    // With showAll each card stays its own entry, holding its value, instead of being tallied.
    zv::GraphTable t = c.showAll ? zv::LoadCardValues(2) : zv::CountFieldValues(2);
    zv::FindMaxCount(t);
    zv::SortGraphCategories(t, 2, c.showAll);
    EXPECT_EQ(Labels(t), c.labels);
    EXPECT_EQ(Counts(t), c.counts);
  }
}

TEST_F(ZvTest, EqualNumberLabelsKeepTheirOrderAndTheLargestStartsFromTheFirstValue) {
  SetCards({{"a", "05"}, {"b", "x"}, {"c", "5"}, {"d", "-3"}}, "123");
  zv::GraphTable t = zv::CountFieldValues(2);
  zv::SortGraphCategories(t, 2, false);
  // Numerically "x" is 0, so the order is -3, 0, 5, 5. "05" and "5" are equal and stay in the
  // order they first appeared.
  EXPECT_EQ(Labels(t), (QStringList{"-3", "x", "05", "5"}));  // "x" counts as 0
  // Values all far below zero: the largest is one of them, not a start value.
  SetCards({{"a", "-200000000"}, {"b", "-300000000"}}, "123");
  // -200000000 is above -300000000. A maximum that started from zero would wrongly report 0.
  t = zv::LoadCardValues(2);
  zv::FindMaxCount(t);
  EXPECT_EQ(t.graphMax, -200000000);
}

TEST_F(ZvTest, TallyTakesMoreThanFortyCards) {
  M.setNumFields(2);
  M.setNumCards(99);
  // c % 50 gives 1..49 on cards 1..49, 0 on card 50, then 1..49 again, so there are 50 categories.
  // Category 1 is "1", seen first on card 1.
  for (int c = 1; c <= 99; ++c) M.setCardData(c, 2, QString::number(c % 50));
  const zv::GraphTable t = zv::CountFieldValues(2);
  EXPECT_EQ(t.catCount, 50);
  EXPECT_EQ(t.graphCounts[1], 2);  // "1" on cards 1 and 51
}
