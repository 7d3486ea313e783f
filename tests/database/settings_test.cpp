// The settings file "zorvane.ini": its readers' defaults and the INI rules.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <functional>

#include "database/settings.h"
#include "database/teachersettings.h"
#include "support/test_support.h"

using namespace zv;

class SettingsTest : public zvtest::ZvTest {
 protected:
  QString ini() const { return tempPath(QStringLiteral("home/zorvane.ini")); }
  // Settings a hand could have written ([Keys] Value=Q, [Clue] Status=1),
  // followed by line ends up to `size` bytes.
  static QByteArray SettingsOfSize(qint64 size) {
    QByteArray bytes = zvtest::CrLf({"[Keys]", "Value=Q", "[Clue]", "Status=1"});
    bytes.append(qsizetype(size - bytes.size()), '\n');
    return bytes;
  }
};

TEST_F(SettingsTest, TheFileLivesInTheProgramFolder) {
  EXPECT_EQ(ProgramFolder(), QDir::cleanPath(tempPath(QStringLiteral("home"))));
  EXPECT_EQ(IniFilePath(), ini());
}

TEST_F(SettingsTest, ProgramFolderThatCannotBeWrittenSendsTheFileToTheConfigurationFolder) {
  zvtest::WriteBytes(tempPath(QStringLiteral("notafolder")), "x");
  qputenv("ZORVANE_HOME", QFile::encodeName(tempPath(QStringLiteral("notafolder"))));
  const QString path = IniFilePath();
  EXPECT_FALSE(path.startsWith(tempPath(QStringLiteral("notafolder"))));
  EXPECT_TRUE(path.endsWith(QStringLiteral("/zorvane.ini")));
  // the test main keeps HOME and the configuration folder in a temporary folder
  EXPECT_TRUE(path.startsWith(QDir::homePath())) << path.toStdString();
}

TEST_F(SettingsTest, WithoutAFileEveryReaderGetsTheTableDefault) {
  struct Case {
    const IniKey& key;
    const char* value;
    const char* teacherValue;
  } cases[] = {
      {ini::LastDbPath, "", ""},
      {ini::DatabaseStatus, "RW", "RW"},
      {ini::ROStatus, "RW", "RW"},
      {ini::WorkingDirPath, "MyDocs", "MyDocs"},
      {ini::SaveDirPath, "", ""},
      {ini::UpLevelStatus, "False", "False"},
      {ini::StartupState, "False", "False"},
      {ini::RefreshVisible, "", ""},
      {ini::CardsColour, "0", "0"},
      {ini::BorderColour, "0", "0"},
      {ini::BackgroundColour, "&H8000000F", "&H8000000F"},
      {ini::KeysValue, "T", "T"},
      {ini::CaseSensStatus, "False", "False"},
      {ini::SoundStatus, "0", "0"},
      {ini::LockDBStatus, "0", "0"},
      {ini::ClueStatus, "0", "0"},
      {ini::DeleteCardRandom, "1", "1"},
      {ini::RemindStatus, "0", "0"},
      {ini::NotePadOpt1, "False", "0"},
      {ini::NotePadOpt2, "False", "0"},
      {ini::NotePadOpt3, "False", "0"},
      {ini::ReportOpt, "False", "0"},
      {ini::PrinterName, "-1", "-1"},
      {ini::PrinterDeviceName, "", ""},
      {ini::ClipartBrowserpath, "Not specified", "Not specified"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini::Read(c.key), QString::fromLatin1(c.value)) << c.key.section << " " << c.key.key;
    EXPECT_EQ(ini::ReadForTeacher(c.key), QString::fromLatin1(c.teacherValue)) << c.key.section;
  }
  EXPECT_FALSE(QFile::exists(ini()));  // reading creates nothing

  // every key written once reads back what was written
  for (const Case& c : cases) ASSERT_TRUE(ini::Write(c.key, QStringLiteral("v-") + c.key.key));
  for (const Case& c : cases) EXPECT_EQ(ini::Read(c.key), QStringLiteral("v-") + c.key.key) << c.key.section;
  EXPECT_EQ(ini::Read(ini::NotePadOpt2), "v-Opt2");
}

TEST_F(SettingsTest, WrittenFileHasSectionsKeysAndCrLf) {
  EXPECT_TRUE(WriteIni(ini(), QStringLiteral("Last DB"), QStringLiteral("Path"), QStringLiteral("/home/pupil/Pets")));
  EXPECT_TRUE(WriteIni(ini(), QStringLiteral("Keys"), QStringLiteral("Value"), QStringLiteral("Q")));
  EXPECT_TRUE(WriteIni(ini(), QStringLiteral("Last DB"), QStringLiteral("Other"), QStringLiteral("x")));
  EXPECT_TRUE(WriteIni(ini(), QStringLiteral("LAST db"), QStringLiteral("PATH"), QStringLiteral("/home/pupil/Zoo")));
  EXPECT_EQ(zvtest::ReadBytes(ini()),
            zvtest::CrLf({"[Last DB]", "PATH=/home/pupil/Zoo", "Other=x", "[Keys]", "Value=Q"}));
}

TEST_F(SettingsTest, SectionsAndKeysMatchWithoutRegardToCase) {
  zvtest::WriteBytes(ini(), zvtest::CrLf({"[last db]", "path = /x/y ", "[KEYS]", "VALUE=R"}));
  EXPECT_EQ(ReadIni(ini(), QStringLiteral("Last DB"), QStringLiteral("Path"), QStringLiteral("d")), "/x/y");
  EXPECT_EQ(ini::Read(ini::KeysValue), "R");
  EXPECT_EQ(ReadIni(ini(), QStringLiteral("Keys"), QStringLiteral("Other"), QStringLiteral("d")), "d");
  EXPECT_EQ(ReadIni(ini(), QStringLiteral("Nothing"), QStringLiteral("Value"), QStringLiteral("d")), "d");
}

TEST_F(SettingsTest, EmptyValueIsEmptyNotTheDefault) {
  zvtest::WriteBytes(ini(), zvtest::CrLf({"[Refresh]", "Visible=", "[Printer]", "Name=\"3\""}));
  const QString v = ReadIni(ini(), QStringLiteral("Refresh"), QStringLiteral("Visible"), QStringLiteral("1"));
  EXPECT_TRUE(v.isEmpty());
  EXPECT_FALSE(v.isNull());
  EXPECT_EQ(ini::Read(ini::PrinterName), "3");  // quotes round a value go, as the system's reader does
}

TEST_F(SettingsTest, ValuesAreCutTo199Characters) {
  const QString longFolder = QStringLiteral("/") + QString(249, QLatin1Char('a'));
  ASSERT_EQ(longFolder.size(), 250);
  EXPECT_TRUE(ini::Write(ini::LastDbPath, longFolder));
  EXPECT_EQ(ini::Read(ini::LastDbPath), longFolder.left(199));
  EXPECT_EQ(ReadIni(ini(), QStringLiteral("x"), QStringLiteral("y"), QString(300, QLatin1Char('d'))).size(), 199);
}

TEST_F(SettingsTest, WriteKeepsTheRestOfTheFileAsItIs) {
  const QByteArray before =
      "; written by hand\r\n[Cards]\r\nColour=255\r\n\r\n[Odd Section]\nkeep = this \n\n[Background]\r\nColour=0\r\n";
  zvtest::WriteBytes(ini(), before);
  EXPECT_TRUE(ini::Write(ini::CardsColour, QStringLiteral("65280")));
  EXPECT_TRUE(ini::Write(ini::BorderColour, QStringLiteral("16711680")));
  EXPECT_TRUE(ini::Write(ini::RefreshVisible,
                         QStringLiteral("1")));
  EXPECT_TRUE(WriteIni(ini(), QStringLiteral("Cards"), QStringLiteral("Size"), QStringLiteral("big")));
  EXPECT_EQ(zvtest::ReadBytes(ini()),
            QByteArray("; written by hand\r\n[Cards]\r\nColour=65280\r\nSize=big\r\n\r\n[Odd Section]\nkeep = this \n\n"
                       "[Background]\r\nColour=0\r\n[Border]\r\nColour=16711680\r\n[Refresh]\r\nVisible=1\r\n"));
}

TEST_F(SettingsTest, TextIsWindows1252AndDamagedFilesNeverCrash) {
  EXPECT_TRUE(ini::Write(ini::LastDbPath, QStringLiteral("/home/Jos\u00e9/Caf\u00e9")));
  EXPECT_TRUE(zvtest::ReadBytes(ini()).contains("Path=/home/Jos\xe9/Caf\xe9\r\n"));
  EXPECT_EQ(ini::Read(ini::LastDbPath), QStringLiteral("/home/Jos\u00e9/Caf\u00e9"));

  zvtest::WriteBytes(ini(), QByteArray("[\x00\xff]]\r\n=\r\n[Keys\r\nValue=Z\r\n[\r\n", 29));
  EXPECT_EQ(ini::Read(ini::KeysValue), "Z");  // an unclosed section name still counts
  EXPECT_EQ(ini::Read(ini::ClueStatus), "0");
  EXPECT_TRUE(ini::Write(ini::ClueStatus, QStringLiteral("1")));
  EXPECT_EQ(ini::Read(ini::ClueStatus), "1");
}

TEST_F(SettingsTest, ValuesThatWouldWriteAnotherEntryAreRefused) {
  EXPECT_FALSE(ini::Write(ini::LastDbPath, QStringLiteral("/x\r\n[Keys]\r\nValue=A")));
  EXPECT_FALSE(WriteIni(ini(), QStringLiteral("Keys]x"), QStringLiteral("Value"), QStringLiteral("A")));
  EXPECT_FALSE(WriteIni(ini(), QStringLiteral("Keys"), QStringLiteral("Va=lue"), QStringLiteral("A")));
  EXPECT_FALSE(WriteIni(ini(), QString(), QStringLiteral("Value"), QStringLiteral("A")));
  EXPECT_EQ(ini::Read(ini::KeysValue), "T");
  EXPECT_FALSE(QFile::exists(ini()));
}

// A section or key that a read would find under another name (blanks taken
// off, a comment line, a section line) is refused, not written to be lost.
TEST_F(SettingsTest, NamesThatAReadWouldTakeForOthersAreRefused) {
  const char* names[][2] = {{" Keys", "Value"}, {"Keys\t", "Value"}, {"Keys", " Value"},
                            {"Keys", "Value "}, {"Keys", ";Value"},  {"Keys", "[Value"}};
  for (const auto& n : names) {
    const Result written = WriteIni(ini(), QString::fromLatin1(n[0]), QString::fromLatin1(n[1]), QStringLiteral("A"));
    EXPECT_FALSE(written) << "[" << n[0] << "] " << n[1];
    EXPECT_FALSE(written.message.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(ini()));
}

// A value with blanks at either end, or in a pair of quotes, reads back as it
// was written (the read takes off blanks, then one pair of quotes).
TEST_F(SettingsTest, AValueWithBlanksAroundItOrInQuotesReadsBackAsWritten) {
  const QString values[] = {QStringLiteral(" /home/pupil"), QStringLiteral("/home/My Pets "), QStringLiteral(" "),
                            QStringLiteral("\"Laser\""),    QStringLiteral("'3'"),            QStringLiteral("\"x'"),
                            QStringLiteral("\""),           QStringLiteral("\u00a0x"),        QStringLiteral("a \"b\"")};
  for (const QString& v : values) {
    ASSERT_TRUE(ini::Write(ini::PrinterDeviceName, v)) << v.toStdString();
    EXPECT_EQ(ini::Read(ini::PrinterDeviceName), v);
  }
  EXPECT_TRUE(ini::Write(ini::PrinterDeviceName, QStringLiteral("Laser")));
  EXPECT_TRUE(zvtest::ReadBytes(ini()).contains("\r\nDevice Name=Laser\r\n")) << "a plain value goes as it is";
}

TEST_F(SettingsTest, WriteThatCannotBeDoneKeepsTheOldFileAndTellsItsCallerWhy) {
  zvtest::WriteBytes(tempPath(QStringLiteral("afile")), "x");
  const QString file = tempPath(QStringLiteral("afile/zorvane.ini"));
  const Result written = WriteIni(file, QStringLiteral("Keys"), QStringLiteral("Value"), QStringLiteral("A"));
  EXPECT_FALSE(written);
  EXPECT_TRUE(written.message.contains(QDir::toNativeSeparators(file))) << written.message.toStdString();
  // The caller decides how to tell it: nothing is shown here.
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(zvtest::ReadBytes(tempPath(QStringLiteral("afile"))), "x");
}

// The teacher settings the windows mirror: reading them again tells each
// value that changed, once, and always asks the windows to read the rest.
TEST_F(SettingsTest, ReadingTheTeacherSettingsAgainTellsWhatChanged) {
  TeacherSettings& s = teacherSettings();
  s.readAtStart();
  QStringList heard;
  QObject listener;
  QObject::connect(&s, &TeacherSettings::colTextChanged, &listener, [&](const QString& t) { heard << "title " + t; });
  QObject::connect(&s, &TeacherSettings::borderColourChanged, &listener,
                   [&](const QString& t) { heard << "border " + t; });
  QObject::connect(&s, &TeacherSettings::bColChanged, &listener, [&](const QString& t) { heard << "background " + t; });
  QObject::connect(&s, &TeacherSettings::caseSensitiveChanged, &listener,
                   [&](bool on) { heard << QStringLiteral("case %1").arg(on); });
  QObject::connect(&s, &TeacherSettings::rereadAsked, &listener, [&] { heard << "reread"; });

  s.readAgain();  // nothing stored since
  EXPECT_EQ(heard, QStringList{"reread"});

  heard.clear();
  ASSERT_TRUE(ini::Write(ini::CardsColour, QStringLiteral("255")));
  ASSERT_TRUE(ini::Write(ini::BackgroundColour, QStringLiteral("65280")));
  ASSERT_TRUE(ini::Write(ini::CaseSensStatus, QStringLiteral("True")));
  ASSERT_TRUE(ini::Write(ini::ClueStatus, QStringLiteral("1")));  // read by the windows' own re-reads
  s.readAgain();
  EXPECT_EQ(heard, (QStringList{"title 255", "background 65280", "case 1", "reread"}));
  EXPECT_EQ(s.ColText(), "255");
  EXPECT_EQ(s.BCol(), "65280");
  EXPECT_TRUE(s.caseSensitive());
  EXPECT_EQ(s.clueStatus(), "0");
  EXPECT_EQ(s.readClueStatus(), "1");
  EXPECT_EQ(s.clueStatus(), "1");

  // A case setting that is neither "True" nor "False" leaves it as it was.
  heard.clear();
  ASSERT_TRUE(ini::Write(ini::CaseSensStatus, QStringLiteral("true")));
  s.readAgain();
  EXPECT_EQ(heard, QStringList{"reread"});
  EXPECT_TRUE(s.caseSensitive());
}

// A file planted in the program folder, larger than the program ever writes:
// nothing of it is read, every reader gets its default, every write is
// refused with a message and the file stays byte for byte as it was. A file
// of just the largest size is still the settings file.
TEST_F(SettingsTest, AFileLargerThanAnyTheProgramWritesIsNeitherReadNorRewritten) {
  struct Case {
    qint64 size;
    bool used;
  } cases[] = {{kMaxSettingsFileBytes, true}, {kMaxSettingsFileBytes + 1, false}, {16 * 1024 * 1024, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const QByteArray planted = SettingsOfSize(c.size);
    zvtest::WriteBytes(ini(), planted);
    EXPECT_EQ(ini::Read(ini::KeysValue), c.used ? "Q" : "T");
    EXPECT_EQ(ini::Read(ini::ClueStatus), c.used ? "1" : "0");
    EXPECT_EQ(bool(CheckSettingsFile(ini())), c.used);
    if (c.used) continue;
    EXPECT_TRUE(CheckSettingsFile(ini()).message.contains(QDir::toNativeSeparators(ini())));
    EXPECT_TRUE(CheckSettingsFile(ini()).message.contains(QStringLiteral("too large")));

    const Result one = ini::Write(ini::ClueStatus, QStringLiteral("0"));
    EXPECT_FALSE(one);
    EXPECT_EQ(one.message, CheckSettingsFile(ini()).message);
    EXPECT_FALSE(ini::WriteAll({{&ini::PrinterName, QStringLiteral("1")}, {&ini::PrinterDeviceName, QStringLiteral("Laser")}}));
    EXPECT_TRUE(zvtest::ReadBytes(ini()) == planted) << "the planted file was changed";
  }
  // Within the bound a write that keeps the size goes on as before.
  zvtest::WriteBytes(ini(), SettingsOfSize(kMaxSettingsFileBytes));
  EXPECT_TRUE(ini::Write(ini::ClueStatus, QStringLiteral("0")));
  EXPECT_EQ(ini::Read(ini::ClueStatus), "0");
}

// What the program will not read back, it does not write: a hand-grown file
// near the bound keeps its settings, and a value that would push it over is
// refused.
TEST_F(SettingsTest, AWriteThatWouldGrowTheFileBeyondTheBoundIsRefusedAndTheFileKept) {
  const QByteArray nearly = SettingsOfSize(kMaxSettingsFileBytes - 20);
  zvtest::WriteBytes(ini(), nearly);
  const Result stored = ini::Write(ini::LastDbPath, QStringLiteral("/home/") + QString(100, QLatin1Char('p')));
  EXPECT_FALSE(stored);
  EXPECT_TRUE(stored.message.contains(QDir::toNativeSeparators(ini()))) << stored.message.toStdString();
  EXPECT_TRUE(zvtest::ReadBytes(ini()) == nearly) << "the file was changed";
  EXPECT_EQ(ini::Read(ini::LastDbPath), "");
  EXPECT_EQ(ini::Read(ini::KeysValue), "Q");
  EXPECT_TRUE(ini::Write(ini::KeysValue, QStringLiteral("R")));  // one that fits still goes
  EXPECT_EQ(ini::Read(ini::KeysValue), "R");
}

// A link at the settings file's name (to a file or a FIFO) or a FIFO itself is
// not opened for its settings and not written through: the read neither waits
// nor takes what lies elsewhere. A link is refused as a file too large is
// (said at start-up); a FIFO reads as no file.
TEST_F(SettingsTest, ALinkOrAFifoAtItsNameIsNeitherReadNorWrittenThrough) {
  const QString elsewhere = tempPath(QStringLiteral("elsewhere.ini"));
  const QByteArray held = zvtest::CrLf({"[Keys]", "Value=Q"});
  zvtest::WriteBytes(elsewhere, held);
  const QString fifo = tempPath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool refused;
  } cases[] = {
      {"a link to a file", [&] { zvtest::Link(elsewhere, ini()); }, true},
      {"a link to a FIFO", [&] { zvtest::Link(fifo, ini()); }, true},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(ini()).constData(), 0600), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(ini());
    c.plant();
    EXPECT_EQ(ini::Read(ini::KeysValue), "T");
    const Result check = CheckSettingsFile(ini());
    EXPECT_EQ(bool(check), !c.refused);
    if (c.refused) {
      EXPECT_TRUE(check.message.contains(QDir::toNativeSeparators(ini()))) << check.message.toStdString();
    }
    const Result written = ini::Write(ini::KeysValue, QStringLiteral("R"));
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.message.contains(QDir::toNativeSeparators(ini()))) << written.message.toStdString();
    EXPECT_EQ(zvtest::ReadBytes(elsewhere), held);
  }
  EXPECT_TRUE(QFileInfo(ini()).exists() && !QFileInfo(ini()).isFile()) << "the FIFO is still there";
}
