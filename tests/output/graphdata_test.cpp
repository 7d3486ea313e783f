// The category table behind graphs and the statistics' tally.
#include "database/module1.h"
#include "output/graphdata.h"
#include "support/test_support.h"

using zv::M;
using zvtest::ZvTest;

namespace {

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

QStringList Labels() { return QStringList(zv::GD.graphLabels.begin() + 1, zv::GD.graphLabels.end()); }
QList<double> Counts() { return QList<double>(zv::GD.graphCounts.begin() + 1, zv::GD.graphCounts.end()); }

}  // namespace

TEST_F(ZvTest, TallyKeepsValuesWholeInFirstAppearanceOrder) {
  SetCards({{"a", "Red"}, {"b", "red"}, {"c", "Red "}, {"d", ""}, {"e", "Red"}, {"f", ""}}, "Abc");
  zv::CountFieldValues(2);
  EXPECT_EQ(zv::GD.catCount, 4);
  EXPECT_EQ(Labels(), (QStringList{"Red", "red", "Red ", ""}));
  EXPECT_EQ(Counts(), (QList<double>{2, 1, 1, 2}));
  zv::FindMaxCount();
  EXPECT_EQ(zv::GD.graphMax, 2);
}

TEST_F(ZvTest, CategoriesSortAsTextOrNumbersByFieldKindAndMode) {
  struct Case {
    const char* type;
    bool showAll;
    QStringList labels;
    QList<double> counts;
  };
  const Case cases[] = {
      {"123", false, {"9", "10"}, {2, 1}},
      {"Abc", false, {"10", "9"}, {1, 2}},
      // One category per card, labelled with field 1, in text order of those labels.
      {"123", true, {"Zed", "ant", "bee"}, {10, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.showAll ? " all" : " groups"));
    SetCards({{"bee", "9"}, {"Zed", "10"}, {"ant", "9"}}, c.type);
    if (c.showAll)
      zv::LoadCardValues(2);
    else
      zv::CountFieldValues(2);
    zv::FindMaxCount();
    zv::SortGraphCategories(2, c.showAll);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(Counts(), c.counts);
  }
}

TEST_F(ZvTest, EqualNumberLabelsKeepTheirOrderAndTheLargestStartsFromTheFirstValue) {
  SetCards({{"a", "05"}, {"b", "x"}, {"c", "5"}, {"d", "-3"}}, "123");
  zv::CountFieldValues(2);
  zv::SortGraphCategories(2, false);
  EXPECT_EQ(Labels(), (QStringList{"-3", "x", "05", "5"}));  // "x" counts as 0
  // Values all far below zero: the largest is one of them, not a start value.
  SetCards({{"a", "-200000000"}, {"b", "-300000000"}}, "123");
  zv::LoadCardValues(2);
  zv::FindMaxCount();
  EXPECT_EQ(zv::GD.graphMax, -200000000);
}

TEST_F(ZvTest, TallyTakesMoreThanFortyCards) {
  M.setNumFields(2);
  M.setNumCards(99);
  for (int c = 1; c <= 99; ++c) M.setCardData(c, 2, QString::number(c % 50));
  zv::CountFieldValues(2);
  EXPECT_EQ(zv::GD.catCount, 50);
  EXPECT_EQ(zv::GD.graphCounts[1], 2);  // "1" on cards 1 and 51
}
