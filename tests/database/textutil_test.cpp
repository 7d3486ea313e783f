// Number values, colour numbers and Windows-1252 text.
#include <QGuiApplication>
#include <QPalette>

#include <QLocale>
#include <QProcess>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

#include "database/textutil.h"
#include "support/test_support.h"

using namespace zv;

namespace {

// Checks the text helpers against expected values. NumberValue runs one table of inputs twice:
// once in the locale the test process starts with, and once under a locale made on the fly whose
// decimal sign is a comma. Colour numbers are parsed from text and turned into colours or palette
// roles. Text goes to and from Windows-1252 bytes, whole files are written and read, and
// FormatNumber runs under set default locales. Tests that change process-wide state (the C numeric
// locale or Qt's default locale) save it first and put it back at their end.
void CheckNumberValueCases() {
  // Overflow in either sign is expected to give the largest finite double rather than infinity, so
  // the table compares against kMax.
  const double kMax = std::numeric_limits<double>::max();
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {"  42", 42},
      {"\t\n 42", 42},
      {"-7", -7},
      {"+7", 7},
      {"3.25", 3.25},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1.2.3", 1.2},
      {"12abc", 12},
      {"12 34", 1234},          // blanks inside count for nothing
      {"1,000", 1},             // a comma ends the number
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1D2", 100},
      {"1e", 1},                // an exponent without digits is not read
      {"1e+", 1},
      {"5x1e3", 5},
      {"&HFF", 255},
      {"&hff", 255},
      {"&H1G", 1},
      {"&O17", 15},
      {"&o78", 7},
      {"&H", 0},
      {"&X12", 0},
      {"-", 0},
      {".", 0},
      {"+-3", 0},
      {"007", 7},
      {"1e400", kMax},          // overflow saturates
      {"-1e400", -kMax},
      {"1e99999999999999999999", kMax},
      {"1e-400", 0},
  };
  // Each failing case names its input. Rules read off the table: blanks anywhere are dropped ("12
  // 34" gives 1234), D works as an exponent letter like E ("1D2" gives 100), &H and &O read hex
  // and octal up to the first digit that doesn't belong ("&o78" gives 7), and an unknown & prefix
  // or a second sign gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(NumberValue(QString::fromUtf8(c.text)), c.value) << "text: \"" << c.text << "\"";
}

}  // namespace

// Runs the table in whatever numeric locale the test process starts with.
TEST(NumberValue, TableOfCases) { CheckNumberValueCases(); }

// The program runs in the user's locale (the application sets it at start); one
// whose decimal point is a comma must not turn "3.25" into 3.
using NumberValueLocaleTest = zvtest::ZvTest;

TEST_F(NumberValueLocaleTest, TheUsersDecimalCommaChangesNothing) {
  // Only a numeric part is defined: a comma (U+002C) as decimal sign and no grouping.
  const QString def = tempPath() + QStringLiteral("/comma.def");
  zvtest::WriteBytes(def, "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
  QProcess localedef;
  // localedef compiles the definition into the temp directory under the name comma; -c makes it
  // write the result even when it warns.
  localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), def, QStringLiteral("-f"),
                                                QStringLiteral("ANSI_X3.4-1968"), tempPath() + QStringLiteral("/comma")});
  // Waits up to 20 seconds; a failed build shows up in the assert below through its error output.
  localedef.waitForFinished(20000);
  // The name is copied now because the pointer setlocale returns may be overwritten by the next
  // call; it is put back at the end.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // LOCPATH makes the C library look for the named locale in the temp directory, where localedef
  // put it; it is removed once the locale is loaded.
  qputenv("LOCPATH", tempPath().toLocal8Bit());
  const bool set = std::setlocale(LC_NUMERIC, "comma") != nullptr;
  qunsetenv("LOCPATH");
  // localedef comes with the C library itself, so this can always be made.
  ASSERT_TRUE(set) << "no locale with a decimal comma could be made: "
                   << localedef.readAllStandardError().toStdString();
  // Under a comma decimal sign strtod stops at the point and reads 3, which proves the locale took
  // effect; NumberValue must still read 3.25.
  ASSERT_EQ(std::strtod("3.25", nullptr), 3.0);  // the locale is in force
  CheckNumberValueCases();
  std::setlocale(LC_NUMERIC, before.c_str());
}

// Length alone must not break NumberValue: 5000 nines and 400 hex digits (1600 bits) saturate to
// the largest double, and a 1 after 3000 zeros underflows to 0.
TEST(NumberValue, HugeInputsNeverThrow) {
  EXPECT_EQ(NumberValue(QString(5000, QLatin1Char('9'))), std::numeric_limits<double>::max());
  EXPECT_EQ(NumberValue(QStringLiteral("&H") + QString(400, QLatin1Char('F'))), std::numeric_limits<double>::max());
  EXPECT_DOUBLE_EQ(NumberValue(QStringLiteral("0.") + QString(3000, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
}

TEST(ColourNumbers, ParseTable) {
  struct Case {
    const char* text;
    bool ok;
    qint64 value;
  } cases[] = {
      {"0", true, 0},
      {"255", true, 255},
      {" 16711680 ", true, 16711680},
      {"&HFF", true, 255},
      {"&h8000000F", true, 0x8000000F},
      {"&H8000000F&", true, 0x8000000F},
      {"-2147483633", true, 0x8000000F},  // the signed form of &H8000000F
      {"4294967295", true, 0xFFFFFFFF},
      {"4294967296", false, 0},
      {"&H100000000", false, 0},
      {"", false, 0},
      {"red", false, 0},
      {"1.5", false, 0},
      {"12abc", false, 0},
      {"&H", false, 0},
      {"&HXYZ", false, 0},
      {"99999999999999999999999", false, 0},
  };
  // Accepted forms are decimal with surrounding blanks, &H hex with or without a trailing &, and
  // negatives taken as signed 32-bit: -2147483633 + 4294967296 = 2147483663 = 0x8000000F. Values
  // past 0xFFFFFFFF, fractions, trailing letters and empty hex are refused.
  for (const Case& c : cases) {
    // -1 is never a successful result, so a refused parse is seen to leave the output alone.
    qint64 v = -1;
    EXPECT_EQ(ParseColourNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, -1) << c.text;  // left alone
  }
}

TEST(ColourNumbers, RedInTheLowByteAndSystemColoursFromThePalette) {
  // The low byte is red and the third byte blue, so 255 is red and 0xFF0000 is blue.
  EXPECT_EQ(ColourFromNumber(255), QColor(255, 0, 0));
  EXPECT_EQ(ColourFromNumber(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColourFromNumber(0x00FF00), QColor(0, 255, 0));
  // A parsed 0 gives black; the fallback white is used only when the text is no colour number.
  EXPECT_EQ(ColourFromText(QStringLiteral("0"), Qt::white), QColor(Qt::black));
  const QPalette pal = QGuiApplication::palette();
  // With the top bit set, the low byte names a palette role in the active group (0x0F Button, 0x08
  // Text, 0x05 Base, 0x10 Dark, 0x14 Light), and the signed decimal spelling reaches the same
  // role.
  EXPECT_EQ(ColourFromText(QStringLiteral("&H8000000F"), Qt::red), pal.color(QPalette::Active, QPalette::Button));
  EXPECT_EQ(ColourFromText(QStringLiteral("-2147483633"), Qt::red), pal.color(QPalette::Active, QPalette::Button));
  EXPECT_EQ(ColourFromNumber(0x80000008), pal.color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(ColourFromNumber(0x80000005), pal.color(QPalette::Active, QPalette::Base));
  EXPECT_EQ(ColourFromNumber(0x80000010), pal.color(QPalette::Active, QPalette::Dark));
  EXPECT_EQ(ColourFromNumber(0x80000014), pal.color(QPalette::Active, QPalette::Light));
  EXPECT_TRUE(ColourFromNumber(0x800000FF).isValid());  // no such system colour: still a colour
  EXPECT_EQ(ColourFromText(QStringLiteral("blue"), Qt::magenta), QColor(Qt::magenta));
  // 1e9 is a number to NumberValue but not a colour number, since only integers parse, so the
  // fallback comes back.
  EXPECT_EQ(ColourFromText(QStringLiteral("1e9"), Qt::magenta), QColor(Qt::magenta));
}

TEST(Cp1252, RoundTripAndWhatFits) {
  const QString text = QStringLiteral("Caf\u00e9 \u20ac5 \u201cquoted\u201d \u2013 \u00ff");
  // One byte per character: é is 0xE9, the euro sign 0x80, the curly quotes 0x93 and 0x94, the en
  // dash 0x96 and ÿ 0xFF.
  const QByteArray bytes = ToCp1252(text);
  EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80" "5 \x93quoted\x94 \x96 \xff"));
  EXPECT_EQ(FromCp1252(bytes), text);
  EXPECT_TRUE(FitsCp1252(text));
  EXPECT_TRUE(FitsCp1252(QStringLiteral("plain ? text")));
  EXPECT_FALSE(FitsCp1252(QStringLiteral("\u4e2d")));
  EXPECT_FALSE(FitsCp1252(QStringLiteral("snow \u2603")));
  // U+0081 is below 256 yet is expected not to fit while U+00FF fits, so fitting is not a plain
  // range test on code points.
  EXPECT_FALSE(FitsCp1252(QString(QChar(0x81))));
}

class WholeFiles : public zvtest::ZvTest {};

TEST_F(WholeFiles, WriteReplacesOrLeavesTheOldFile) {
  const QString path = tempPath(QStringLiteral("a.txt"));
  ASSERT_TRUE(WriteFileWhole(path, "first"));
  ASSERT_TRUE(WriteFileWhole(path, "second"));
  EXPECT_EQ(zvtest::ReadBytes(path), "second");
  // The directory missing does not exist, so the write fails and must give a reason.
  const Result failed = WriteFileWhole(tempPath(QStringLiteral("missing/a.txt")), "x");
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.message.isEmpty());
  QByteArray got;
  // A file that isn't there gives false; got is then filled by the successful read.
  EXPECT_FALSE(ReadFileWhole(tempPath(QStringLiteral("nothing.txt")), &got));
  EXPECT_TRUE(ReadFileWhole(path, &got));
  EXPECT_EQ(got, "second");
}

TEST(FormatNumber, ShortestFormUserDecimalSignNoGroups) {
  struct Case {
    const char* locale;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"C", 2.5, "2.5"},         {"C", 1234567, "1234567"}, {"C", 0.1 + 0.2, "0.3"},
      {"C", 4, "4"},             {"C", -2.125, "-2.125"},   {"de_DE", 2.5, "2,5"},
      {"de_DE", 12345.5, "12345,5"}, {"C", -0.0, "0"},
  };
  // Qt's default locale is process-wide, so it is saved here and restored at the end.
  const QLocale before;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    // The expected forms have the locale's decimal sign and no group separators even in de_DE
    // (12345,5). They show 4 rather than 4.0, 0.1 + 0.2 as 0.3, and negative zero as 0.
    EXPECT_EQ(zv::FormatNumber(c.value), QString::fromLatin1(c.shown));
  }
  // C is set so the infinity and NaN checks don't depend on the last case's locale; infinity must
  // not print as inf, and NaN prints as 0.
  QLocale::setDefault(QLocale::c());
  EXPECT_FALSE(zv::FormatNumber(std::numeric_limits<double>::infinity()).contains(QLatin1String("inf")));
  EXPECT_EQ(zv::FormatNumber(std::nan("")), QStringLiteral("0"));
  QLocale::setDefault(before);
}
