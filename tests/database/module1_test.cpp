/*
 * Tests the shared Module1 state `M` through its setters, the clearing routines and ResetModule1.
 * The first test fills 100 cards and checks which slots ClearCardData, ClearAllCardTables and
 * SetDefaultFields reset. The second records every signal a run of changes emits. The third checks
 * that field kinds and database access are parsed from their stored text while that text is kept
 * as written.
 */
#include "database/module1.h"
#include "support/test_support.h"

using namespace zv;

class Module1Test : public zvtest::ZvTest {};

TEST_F(Module1Test, ClearingRoutinesResetWhatTheirTableSays) {
  // Every card gets a name and all 13 fields (0 to 12), so any slot a clearing routine skips still
  // reads back as "v".
  M.setNumCards(100);
  for (int i = 1; i <= 100; ++i) {
    M.setCardName(i, QStringLiteral("ABCDEFGH"));
    for (int f = 0; f <= 12; ++f) M.setCardData(i, f, QStringLiteral("v"));
  }
  // ClearCardData empties only fields 1 to 12 of card 5; field 0 and the card's name are left.
  ClearCardData(5);
  EXPECT_EQ(M.cardData(5, 0), "v");  // the position stays
  EXPECT_EQ(M.cardName(5), "ABCDEFGH");
  for (int f = 1; f <= 12; ++f) EXPECT_TRUE(M.cardData(5, f).isEmpty());

  // Only slots 1 to 99 are cleared here; the name count set above is not reset either.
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

// Each change reaches the listeners once, under the signal for what changed;
// writing the value a slot already holds tells nothing, and a reset is quiet.
TEST_F(Module1Test, ListenersHearWhatChanged) {
  // The listener is the connections' context, so they are dropped when it goes out of scope.
  QObject listener;
  QStringList heard;
  QObject::connect(&M, &Module1::cardsChanged, &listener, [&] { heard << QStringLiteral("cards"); });
  QObject::connect(&M, &Module1::cardChanged, &listener, [&](int c) { heard << QStringLiteral("card %1").arg(c); });
  QObject::connect(&M, &Module1::designChanged, &listener, [&] { heard << QStringLiteral("design"); });
  QObject::connect(&M, &Module1::mapPictureChanged, &listener, [&](const QString& p) { heard << p; });

  // The repeated setNumCards, setFieldName and setMapPicturePath calls emit nothing, giving eight
  // signals: "cards" once, card 2 twice (name, then data), card 1 from the clear, "design" three
  // times (name, type, size), and the path once.
  M.setNumCards(2);
  M.setNumCards(2);
  M.setCardName(2, QStringLiteral("ABCDEFGH"));
  M.setCardData(2, 1, QStringLiteral("Rex"));
  ClearCardData(1);
  M.setFieldName(1, QStringLiteral("Name"));
  M.setFieldName(1, QStringLiteral("Name"));
  M.setFieldType(2, FieldKind::Number);
  M.setCardSize(1);
  M.setMapPicturePath(QStringLiteral("/pictures/map.bmp"));
  M.setMapPicturePath(QStringLiteral("/pictures/map.bmp"));
  EXPECT_EQ(heard, (QStringList{"cards", "card 2", "card 2", "card 1", "design", "design", "design",
                                "/pictures/map.bmp"}));

  heard.clear();
  ResetModule1();
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_EQ(M.numCards(), 0);
  EXPECT_EQ(M.cardName(2), "");
  EXPECT_EQ(M.mapPicturePath(), "none");
  // out of the tables' bounds: nothing is written, slot 0 is read
  M.setCardData(101, 1, QStringLiteral("x"));
  M.setFieldName(13, QStringLiteral("x"));
  EXPECT_EQ(M.cardData(101, 1), "");
  EXPECT_EQ(M.fieldName(-1), "");
  EXPECT_TRUE(heard.isEmpty());
}

// Kinds and access are read once from their stored text and keep that text.
TEST_F(Module1Test, KindsAndAccessKeepTheirStoredText) {
  struct Case {
    const char* stored;
    FieldKind kind;
  } kinds[] = {{"Abc", FieldKind::Abc}, {"123", FieldKind::Number}, {"", FieldKind::Abc}, {"Date", FieldKind::Number},
               {"abc", FieldKind::Number}};
  // Only "Abc" and the empty text read as Abc; "Date" and lowercase "abc" read as Number.
  for (const Case& c : kinds) {
    M.setFieldTypeText(3, QString::fromLatin1(c.stored));
    EXPECT_EQ(M.fieldType(3), c.kind) << c.stored;
    EXPECT_EQ(M.fieldTypeText(3), QString::fromLatin1(c.stored));
  }
  // Setting the kind rewrites the stored text to "123" or "Abc".
  M.setFieldType(3, FieldKind::Number);
  EXPECT_EQ(M.fieldTypeText(3), "123");
  M.setFieldType(3, FieldKind::Abc);
  EXPECT_EQ(M.fieldTypeText(3), "Abc");

  // Only the exact text "RO" means ReadOnly; "ro" and "XX" read as ReadWrite but keep their text.
  for (const char* stored : {"RO", "RW", "ro", "XX"}) {
    M.setDbAccessText(QString::fromLatin1(stored));
    EXPECT_EQ(M.dbAccess(), QByteArray(stored) == "RO" ? DbAccess::ReadOnly : DbAccess::ReadWrite) << stored;
    EXPECT_EQ(M.dbAccessText(), QString::fromLatin1(stored));
  }
  M.setDbAccess(DbAccess::ReadOnly);
  EXPECT_EQ(M.dbAccessText(), "RO");
}
