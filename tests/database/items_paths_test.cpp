// The item reader of the stored files and the path helpers.
#include <QStringList>

#include "database/dbfiles.h"
#include "support/test_support.h"

using namespace zv;

namespace {

// All items of a file's bytes, in order.
QStringList Items(const QByteArray& bytes) {
  ItemReader r(bytes);
  QStringList out;
  QString v;
  while (r.ReadItem(v)) out << v;
  return out;
}

// Case texts are written with "\" as the separator; the platform's stands in for it.
QString Native(const char* path) {
  QString s = QString::fromUtf8(path);
  s.replace(QLatin1Char('\\'), PathSep());
  return s;
}

}  // namespace

TEST(ReadItem, TableOfCases) {
  struct Case {
    QByteArray bytes;
    QStringList items;
  } cases[] = {
      {"\"Rex\"\r\n", {"Rex"}},
      {"\"\"\r\n", {""}},
      {" 3 \r\n 1 \r\n", {"3", "1"}},
      {"a,b\r\nc\r\n", {"a", "b", "c"}},
      {"\"a,b\"\r\n", {"a,b"}},                       // a comma inside quotes stays
      {"\"a\"b\"\r\n\"next\"\r\n", {"a", "next"}},    // a quote inside cuts the value
      {"\"x\" junk, \"y\"\r\n", {"x", "y"}},          // after the closing quote up to the comma is skipped
      {"   plain text   \r\n", {"plain text"}},      // blanks before and after go
      {"say \"hi\"\r\n", {"say \"hi\""}},            // quotes inside an unquoted item stay
      {"VER=\"1.1.0\"\r\n", {"VER=\"1.1.0\""}},
      {"True\r\nFalse\r\n", {"True", "False"}},
      {"a\nb\rc\r\n", {"a", "b", "c"}},               // LF and CR alone end lines too
      {"\r\n\r\n", {"", ""}},                         // empty lines are empty items
      {"last", {"last"}},                             // no line end at the end of the file
      {"\"unclosed\r\nnext\r\n", {"unclosed", "next"}},
      {"", {}},
      {"   ", {}},
      {"a,\r\n", {"a", ""}},
      {"\"Caf\xe9\"\r\n", {QStringLiteral("Caf\u00e9")}},  // Windows-1252
  };
  for (const Case& c : cases) EXPECT_EQ(Items(c.bytes), c.items) << c.bytes.toStdString();
}

TEST(ReadItem, ReadingPastTheEndFailsAndKeepsTheValue) {
  ItemReader r("\"only\"\r\n");
  QString v = QStringLiteral("before");
  EXPECT_TRUE(r.ReadItem(v));
  EXPECT_EQ(v, "only");
  EXPECT_TRUE(r.lastWasQuoted());
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.ReadItem(v));
  EXPECT_EQ(v, "only");
}

TEST(FixPath, TableOfCases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\\\ABCDEFGH.zcd", "C:\\ABCDEFGH.zcd"},
      {"\\\\server\\share\\\\db", "\\\\server\\share\\db"},
      {"\\\\server\\share\\db\\ABCDEFGH.zcd", "\\\\server\\share\\db\\ABCDEFGH.zcd"},
      {"C:\\Data\\\\", "C:\\Data\\"},                 // two at the end give one
      {"C:\\Data\\\\\\\\Cards", "C:\\Data\\Cards"},  // a run of any length
      {"C:\\Data\\Cards", "C:\\Data\\Cards"},
      {"\\\\\\x", "\\\\\\x"},                         // the first two characters stay
      {"ab", "ab"},                                   // shorter than 3: unchanged
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FixPath(Native(c.in)), Native(c.out)) << c.in;
  EXPECT_EQ(JoinPath(Native("C:\\"), QStringLiteral("ABCDEFGH.zcd")), Native("C:\\ABCDEFGH.zcd"));
  EXPECT_EQ(JoinPath(Native("\\home\\pupil\\Pets"), QStringLiteral("db-info.zdb")), Native("\\home\\pupil\\Pets\\db-info.zdb"));
  // A root folder already ends in its separator: no second one is added (a
  // leading pair would read as a network path).
  EXPECT_EQ(JoinPath(Native("\\"), QStringLiteral("Pets")), Native("\\Pets"));
}

TEST(GetFileName, TableOfCases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Data\\Cards", "Cards"},
      {"Cards", "Cards"},
      {"C:\\Data\\", ""},
      {"\\ABCDEFGH.zcd", "ABCDEFGH.zcd"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileName(Native(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PlainFileName, NamesThatLeaveTheirFolderAreRefused) {
  EXPECT_TRUE(IsPlainFileName(QStringLiteral("ABCDEFGH.zcd")));
  EXPECT_TRUE(IsPlainFileName(QStringLiteral("..ABCDEF.zcd")));
  EXPECT_FALSE(IsPlainFileName(QString()));
  EXPECT_FALSE(IsPlainFileName(QStringLiteral("..")));
  EXPECT_FALSE(IsPlainFileName(QStringLiteral(".")));
  EXPECT_FALSE(IsPlainFileName(QStringLiteral("../x.zcd")));
  EXPECT_FALSE(IsPlainFileName(QStringLiteral("a/b")));
  EXPECT_FALSE(IsPlainFileName(QStringLiteral("a\\b")));
}
