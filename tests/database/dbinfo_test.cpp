// The information file "db-info.zdb": writing, reading, old versions and damage.
#include <QDir>
#include <QFile>
#include <QMap>

#include "board/windowstate.h"
#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "support/test_support.h"

using namespace zv;

namespace {

// The read-failure message text; problems() counts only messages that match it exactly, so other
// messages do not add to that count.
const char kProblem[] = "There was a problem reading your database, some of the data may be missing";

// Records what the model tells its listeners about the map picture.
class MapListener : public QObject {
 public:
  MapListener() {
    // Every path the model emits with mapPictureChanged is appended, so an empty list means the
    // loader emitted no map change.
    connect(&M, &Module1::mapPictureChanged, this, [this](const QString& path) { maps << path; });
  }
  QStringList maps;
};

// Passes only for the exact ReadOnly value; the test with access written as "ro" relies on that.
bool ReadOnly() { return M.dbAccess() == DbAccess::ReadOnly; }

// What the windows do: read, show the problem when there is one, and offer
// the Card menu's rows the access allows.
bool LoadDbInfoShown() {
  // The menus are set even when the load fails, so the Card menu follows whatever access the model
  // holds afterwards, including a value kept from before the load.
  const bool read = ShowIfFailed(LoadDbInfo());
  ApplyAccessToMenus();
  return read;
}

}  // namespace

class DbInfoTest : public zvtest::ZvTest {
 protected:
  // Each test starts with an empty Pets folder under the temporary path and the default fields, so
  // values asserted after a load either came from the file or were set by the test.
  void SetUp() override {
    ZvTest::SetUp();
    M.setDbPath(tempPath(QStringLiteral("Pets")));
    QDir().mkpath(M.dbPath());
    SetDefaultFields();
  }
  QString infoFile() const { return M.dbPath() + QStringLiteral("/db-info.zdb"); }
  void writeInfo(const QByteArray& bytes) { zvtest::WriteBytes(infoFile(), bytes); }
  // Counts messages with exactly the kProblem text. Tests compare it with the messages shown so
  // far, so it grows by one for each failed load.
  int problems() const { return sp->countMessages(QString::fromLatin1(kProblem)); }

  // The three-field database of medium cards of the worked example.
  static void FillWorkedExample() {
    // These values must match the bytes of the worked fixture file; changing any of them breaks
    // the byte-for-byte comparison.
    M.setNumFields(3);
    M.setCardSize(1);
    M.setMapPicturePath(QStringLiteral("none"));
    M.setFieldName(1, QStringLiteral("Name"));
    M.setFieldType(1, FieldKind::Abc);
    M.setFieldName(2, QStringLiteral("Age"));
    M.setFieldType(2, FieldKind::Number);
    M.setFieldName(3, QStringLiteral("Colour"));
    M.setFieldType(3, FieldKind::Abc);
    M.setFieldHasList(3, true);
    M.setPossAnswers(3, 1, QStringLiteral("Red"));
    M.setPossAnswers(3, 2, QStringLiteral("Blue"));
    M.setPossAnswers(3, 3, QStringLiteral("Green"));
    M.setDbAccess(DbAccess::ReadWrite);
  }

  // Built with the fixture, so it already hears map changes caused in SetUp and in the test body.
  MapListener view;
};

TEST_F(DbInfoTest, WorkedExampleIsWrittenByteForByteAndReadBack) {
  FillWorkedExample();
  ASSERT_TRUE(SaveDbInfo());
  EXPECT_EQ(zvtest::ReadBytes(infoFile()), zvtest::ReadBytes(zvtest::Fixture(QStringLiteral("worked/db-info.zdb"))));
  // Saving sets the model's version to the one it writes, "1.1.0".
  EXPECT_EQ(M.dbVersion(), "1.1.0");
  EXPECT_TRUE(sp->messages.isEmpty());

  // After the reset the path is set again so that the load reads the file just written, not the
  // fixture.
  ResetModule1();
  M.setDbPath(tempPath(QStringLiteral("Pets")));
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.cardSize(), 1);
  EXPECT_EQ(M.mapPicturePath(), "none");
  EXPECT_EQ(M.fieldName(1), "Name");
  EXPECT_EQ(M.fieldTypeText(2), "123");
  EXPECT_FALSE(M.fieldHasList(2));
  EXPECT_TRUE(M.fieldHasList(3));
  EXPECT_EQ(M.possAnswers(3, 1), "Red");
  EXPECT_EQ(M.possAnswers(3, 3), "Green");
  EXPECT_EQ(M.possAnswers(3, 4), "");
  EXPECT_EQ(M.dbAccessText(), "RW");
  EXPECT_EQ(M.dbVersion(), "1.1.0");
  EXPECT_EQ(W().menuState.state(CommandId::DeleteCard), MenuState::Show);
  EXPECT_FALSE(ReadOnly());
  // labels: names for the fields in use, "Fieldname" and the number above them
  EXPECT_EQ(M.fieldLabel(1), "Name");
  EXPECT_EQ(M.fieldLabel(3), "Colour");
  // Fields past the count in use are labelled "Fieldname" followed by their number, for example 4
  // gives "Fieldname4".
  EXPECT_EQ(M.fieldLabel(4), "Fieldname4");
  EXPECT_EQ(M.fieldLabel(12), "Fieldname12");
  // the map did not change ("none" both times): the background is left alone
  EXPECT_TRUE(view.maps.isEmpty());
}

TEST_F(DbInfoTest, ThreeFieldsWithoutListsWriteFourteenLinesAndTextIsNotEscaped) {
  M.setNumFields(3);
  M.setFieldName(1, QStringLiteral("Name, first"));
  M.setFieldName(2, QStringLiteral("Caf\u00e9"));
  M.setDbAccess(DbAccess::ReadOnly);
  ASSERT_TRUE(SaveDbInfo());
  const QByteArray bytes = zvtest::ReadBytes(infoFile());
  // Count, card size and map path take 3 lines, three fields of name, type and list flag take 9,
  // then access and version take 2, so 3 + 9 + 2 = 14. A field without a list writes no answers.
  EXPECT_EQ(bytes.count("\r\n"), 14);
  EXPECT_TRUE(bytes.endsWith("RO\r\nVER=\"1.1.0\"\r\n"));
  // The é is written as the single byte E9 rather than as UTF-8, and the comma inside the quotes
  // is not escaped.
  EXPECT_TRUE(bytes.contains("\"Caf\xe9\"\r\n"));

  // The defaults and RW access are set before loading, so "RO" and the names checked below can
  // only have come from the file.
  SetDefaultFields();
  M.setDbAccess(DbAccess::ReadWrite);
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_EQ(M.fieldName(1), "Name, first");  // a comma in quotes survives
  EXPECT_EQ(M.fieldName(2), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(M.dbAccessText(), "RO");
  EXPECT_EQ(W().menuState.state(CommandId::DeleteCard), MenuState::DontShow);
  EXPECT_TRUE(ReadOnly());
}

TEST_F(DbInfoTest, VersionOneFileHoldsSixAnswersAndIsSavedAsTheNewVersion) {
  zvtest::CopyFolder(zvtest::Fixture(QStringLiteral("old-version")), M.dbPath());
  // All twelve answers are filled first, so the check on answer 7 shows that an old-version file
  // replaces only the first six.
  for (int a = 1; a <= 12; ++a) M.setPossAnswers(1, a, QStringLiteral("earlier"));
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(M.dbVersion(), "1.0.0");
  EXPECT_EQ(M.numFields(), 2);
  EXPECT_EQ(M.cardSize(), 0);
  EXPECT_EQ(M.fieldName(1), "Pet");
  EXPECT_TRUE(M.fieldHasList(1));
  EXPECT_EQ(M.possAnswers(1, 1), "Cat");
  EXPECT_EQ(M.possAnswers(1, 6), "Horse");
  EXPECT_EQ(M.possAnswers(1, 7), "earlier");  // answers 7 to 12 are not in the file
  EXPECT_EQ(M.fieldName(2), "Legs");
  EXPECT_EQ(M.fieldTypeText(2), "123");
  EXPECT_EQ(M.dbAccessText(), "RW");

  for (int a = 7; a <= 12; ++a) M.setPossAnswers(1, a, QString());
  ASSERT_TRUE(SaveDbInfo());
  const QByteArray bytes = zvtest::ReadBytes(infoFile());
  // Header 3, field one with its list 3 + 12 answers, field two 3, then access and version 2,
  // giving 23. The new version always writes twelve answers for a field with a list.
  EXPECT_EQ(bytes.count("\r\n"), 3 + 3 + 12 + 3 + 2);
  EXPECT_TRUE(bytes.endsWith("VER=\"1.1.0\"\r\n"));
  ReadDbVersion();
  EXPECT_EQ(M.dbVersion(), "1.1.0");
}

// The version is taken only from a line of the exact form VER="…" in capitals. With no such line,
// or with no file, the version read is "1.0.0".
TEST_F(DbInfoTest, ReadDbVersionCases) {
  struct Case {
    QByteArray bytes;
    const char* version;
  } cases[] = {
      {"", "1.0.0"},
      {" 2 \r\nRW\r\n", "1.0.0"},
      {"RW\r\nVER=\"1.1.0\"\r\n", "1.1.0"},
      {"RW\r\nVER=\"2.0.7\"\r\n", "2.0.7"},
      {"RW\r\nver=\"1.1.0\"\r\n", "1.0.0"},         // capitals only
      {"RW\r\nVER=\"1.1.0\"\r\n\r\n", "1.1.0"},     // a blank line after it changes nothing
  };
  for (const Case& c : cases) {
    writeInfo(c.bytes);
    ReadDbVersion();
    EXPECT_EQ(M.dbVersion(), c.version) << c.bytes.toStdString();
  }
  QFile::remove(infoFile());
  ReadDbVersion();
  EXPECT_EQ(M.dbVersion(), "1.0.0");
}

TEST_F(DbInfoTest, MapPictureChangesOnlyWhenThePathDiffers) {
  FillWorkedExample();
  M.setMapPicturePath(QStringLiteral("/pictures/map.bmp"));
  ASSERT_TRUE(SaveDbInfo());
  M.setMapPicturePath(QStringLiteral("none"));
  // Cleared so that only what the loading emits is compared.
  view.maps.clear();  // what the reader tells from here on
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_EQ(M.mapPicturePath(), "/pictures/map.bmp");
  EXPECT_EQ(view.maps, QStringList{"/pictures/map.bmp"});
  // The same path read twice emits nothing the second time.
  EXPECT_TRUE(LoadDbInfoShown());  // the same database again: not reloaded
  EXPECT_EQ(view.maps.size(), 1);

  // another database without a map removes the picture
  zvtest::CopyFolder(zvtest::Fixture(QStringLiteral("worked")), tempPath(QStringLiteral("Other")));
  M.setDbPath(tempPath(QStringLiteral("Other")));
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_EQ(M.mapPicturePath(), "none");
  EXPECT_EQ(view.maps.last(), "none");
}

TEST_F(DbInfoTest, AccessInSmallLettersIsNotReadOnly) {
  writeInfo(zvtest::CrLf({" 2 ", " 0 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "False", "ro",
                          "VER=\"1.1.0\""}));
  // Hiding the row first makes the Show checked below prove that the load applied the access
  // again.
  W().menuState.set(CommandId::DeleteCard, MenuState::DontShow);
  EXPECT_TRUE(LoadDbInfoShown());
  EXPECT_EQ(M.dbAccessText(), "ro");
  EXPECT_EQ(W().menuState.state(CommandId::DeleteCard), MenuState::Show);
  EXPECT_FALSE(ReadOnly());
}

// A file that ends early: what could not be read keeps its value from before
// the load, and the problem is shown once.
TEST_F(DbInfoTest, FileEndingEarlyKeepsEarlierValuesAndReportsOnce) {
  // These values are set before the load so the test can show which of them a file that ends after
  // field two's name leaves in place.
  M.setFieldName(2, QStringLiteral("before2"));
  M.setFieldType(2, FieldKind::Number);
  M.setFieldName(3, QStringLiteral("before3"));
  M.setDbAccess(DbAccess::ReadOnly);
  writeInfo(zvtest::CrLf({" 3 ", " 1 ", "\"none\"", "\"Name\"", "\"Abc\"", "False", "\"Age\""}));
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 1);
  EXPECT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "Error");
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  // One failed load gives one critical "Error" message and one beep, not one for each item that
  // could not be read.
  EXPECT_EQ(sp->beeps, 1);
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.fieldName(1), "Name");
  EXPECT_EQ(M.fieldName(2), "Age");
  EXPECT_EQ(M.fieldTypeText(2), "123");      // not "Age"
  EXPECT_EQ(M.fieldName(3), "before3");  // not "Age"
  EXPECT_EQ(M.dbAccessText(), "RO");            // not "Age"
  // No version line was reached, so the version is "1.0.0".
  EXPECT_EQ(M.dbVersion(), "1.0.0");
  EXPECT_EQ(M.fieldLabel(3), "before3");
}

TEST_F(DbInfoTest, MissingFileIsReportedOnceAndChangesNothing) {
  FillWorkedExample();
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 1);
  EXPECT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.fieldName(3), "Colour");
  EXPECT_EQ(M.possAnswers(3, 2), "Blue");
  EXPECT_EQ(M.mapPicturePath(), "none");
  EXPECT_TRUE(view.maps.isEmpty());

  // without report: nothing shown, the result tells
  EXPECT_FALSE(LoadDbInfo());
  EXPECT_EQ(sp->messages.size(), 1);

  // no database open
  M.setDbPath(QString());
  // An empty database path fails like a missing file and adds one more problem message.
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 2);
}

// The count " three " is no number, so the held count of 3 is kept and still decides how many
// field entries are read. The list flag "maybe" is not True or False, so the false flag is kept.
TEST_F(DbInfoTest, WrongItemsKeepTheirValuesAndAreReportedOnce) {
  M.setCardSize(1);
  M.setFieldHasList(2, false);
  writeInfo(zvtest::CrLf({" three ", " 7 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "maybe",
                          "\"C\"", "\"123\"", "False", "RW", "VER=\"1.1.0\""}));
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 1);
  EXPECT_EQ(M.numFields(), 3);  // kept, and used to read the fields
  EXPECT_EQ(M.cardSize(), 1);   // 7 is no card size
  EXPECT_EQ(M.fieldName(1), "A");
  EXPECT_FALSE(M.fieldHasList(2));
  EXPECT_EQ(M.fieldName(3), "C");
  EXPECT_EQ(M.fieldTypeText(3), "123");
  EXPECT_EQ(M.dbAccessText(), "RW");
}

// Thirteen is over the limit, so it is reported and not stored. The first twelve fields are
// stored, and field thirteen with its twelve answers is read past, so the access line is still
// found.
TEST_F(DbInfoTest, FieldCountOutsideTwoToTwelveIsReportedAndStaysInTheTables) {
  // 13 fields: the tables end at 12
  QList<QByteArray> lines{" 13 ", " 0 ", "\"none\""};
  for (int f = 1; f <= 13; ++f) {
    lines << "\"F" + QByteArray::number(f) + "\"" << "\"Abc\"" << (f == 13 ? "True" : "False");
  }
  for (int a = 1; a <= 12; ++a) lines << "\"answer\"";
  lines << "RO" << "VER=\"1.1.0\"";
  writeInfo(lines.join("\r\n") + "\r\n");
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 1);
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.fieldName(12), "F12");
  EXPECT_EQ(M.dbAccessText(), "RO");  // the descriptions past the tables were passed over

  // a count that runs past the end of the file
  writeInfo(zvtest::CrLf({" 2000000000 ", " 0 ", "\"none\"", "\"X\"", "\"Abc\"", "False"}));
  // The huge count stops at the end of the file. The one field found is stored, and the count
  // stays 3.
  EXPECT_FALSE(LoadDbInfoShown());
  EXPECT_EQ(problems(), 2);
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.fieldName(1), "X");

  // Counts of 1, 0 and -5 are each below two and each reported, so the earlier 2 problems become 2
  // + 3 = 5.
  for (const char* count : {" 1 ", " 0 ", " -5 "}) {
    writeInfo(zvtest::CrLf({count, " 0 ", "\"none\"", "RW", "VER=\"1.1.0\""}));
    EXPECT_FALSE(LoadDbInfoShown()) << count;
    EXPECT_EQ(M.numFields(), 3) << count;
  }
  EXPECT_EQ(problems(), 5);
}

TEST_F(DbInfoTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  zvtest::CopyFolder(zvtest::Fixture(QStringLiteral("worked")), M.dbPath());
  const QByteArray old = zvtest::ReadBytes(infoFile());

  // the folder is gone
  M.setDbPath(tempPath(QStringLiteral("Gone")));
  // SaveDbInfo returns its failure as a message and does not show it; only ShowIfFailed shows it.
  EXPECT_FALSE(SaveDbInfo().message.isEmpty());  // told, not shown
  EXPECT_TRUE(sp->messages.isEmpty());
  ShowIfFailed(SaveDbInfo());
  EXPECT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "Error");
  EXPECT_EQ(sp->beeps, 1);

  // the folder's place is taken by a file
  zvtest::WriteBytes(tempPath(QStringLiteral("AFile")), "x");
  M.setDbPath(tempPath(QStringLiteral("AFile")));
  ShowIfFailed(SaveDbInfo());
  EXPECT_EQ(sp->messages.size(), 2);
  // The file standing where the folder should be keeps its one byte "x".
  EXPECT_EQ(zvtest::ReadBytes(tempPath(QStringLiteral("AFile"))), "x");

  M.setDbPath(tempPath(QStringLiteral("Pets")));
  // Failed saves elsewhere leave the Pets file exactly as it was copied.
  EXPECT_EQ(zvtest::ReadBytes(infoFile()), old);
}

// Damaged files of many shapes: no crash, one message at most, the tables stay in bounds.
TEST_F(DbInfoTest, DamagedFilesNeverCrashNorLeaveTheBounds) {
  QList<QByteArray> files{
      "",
      "\r\n",
      ",,,,,,,,",
      "\"",
      " 12 \r\n 2 \r\n\"none\"\r\n",
      " 5 \r\n 9999999999999999999 \r\n\"none\"\r\n\"A\"\r\n\"Abc\"\r\nTrue\r\n",
      " nan \r\n inf \r\n",
      " 1e300 \r\n -1e300 \r\n",
      QByteArray("\x00\x01\x02\xff\xfe", 5),
  };
  // The fixed seed gives the same 300 files on every run. The step wraps modulo 2^32 through
  // unsigned overflow, and the shift drops the low bits.
  quint32 seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const char pieces[][12] = {" 3 ", " 12 ", "\"x\"", "True", "False", ",", "\r\n", "\n", "\"", "RO", "VER=\"1.1.0\"", "\xff"};
  for (int i = 0; i < 300; ++i) {
    QByteArray b;
    // Each generated file joins between 0 and 59 pieces.
    const int n = int(rnd() % 60);
    for (int k = 0; k < n; ++k) b += pieces[rnd() % 12];
    files << b;
  }
  for (const QByteArray& bytes : files) {
    writeInfo(bytes);
    // The list is cleared for each file, so the check allows at most one message per load.
    sp->messages.clear();
    LoadDbInfoShown();
    EXPECT_LE(sp->messages.size(), 1);
    // However damaged the file, the field count stays within 2 to 12 and the card size within 0 to
    // 2.
    EXPECT_GE(M.numFields(), 2);
    EXPECT_LE(M.numFields(), 12);
    EXPECT_GE(M.cardSize(), 0);
    EXPECT_LE(M.cardSize(), 2);
  }
}
