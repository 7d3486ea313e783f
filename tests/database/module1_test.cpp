#include "database/module1.h"
#include "support/test_support.h"

using namespace zv;

class Module1Test : public zvtest::ZvTest {};

TEST_F(Module1Test, ClearingRoutinesResetWhatTheirTableSays) {
  M.setNumCards(100);
  for (int i = 1; i <= 100; ++i) {
    M.setCardName(i, QStringLiteral("ABCDEFGH"));
    for (int f = 0; f <= 12; ++f) M.setCardData(i, f, QStringLiteral("v"));
  }
  ClearCardData(5);
  EXPECT_EQ(M.cardData(5, 0), "v");  // the position stays
  EXPECT_EQ(M.cardName(5), "ABCDEFGH");
  for (int f = 1; f <= 12; ++f) EXPECT_TRUE(M.cardData(5, f).isEmpty());

  ClearAllCardTables();
  for (int i = 1; i <= 99; ++i) {
    EXPECT_TRUE(M.cardName(i).isEmpty());
    for (int f = 0; f <= 12; ++f) EXPECT_TRUE(M.cardData(i, f).isEmpty());
  }
  // slot 100 lies beyond maxCards and survives
  EXPECT_EQ(M.cardName(100), "ABCDEFGH");
  EXPECT_EQ(M.cardData(100, 3), "v");
  EXPECT_EQ(M.numCards(), 100);

  SetDefaultFields();
  EXPECT_EQ(M.fieldName(1), "fieldname1");
  EXPECT_EQ(M.fieldName(12), "fieldname12");
  EXPECT_EQ(M.fieldTypeText(7), "Abc");
  EXPECT_FALSE(M.fieldHasList(3));
  EXPECT_TRUE(M.fieldName(0).isEmpty());
}
