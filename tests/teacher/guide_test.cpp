// The release notes and the user guide built beside the program.
#include <QProcess>
#include <QRegularExpression>

#include "support/test_support.h"

namespace zvtest {
namespace {

// Folder where the build places the program and the files it ships, fixed at compile time.
const QString kBuilt = QStringLiteral(ZV_BUILT_PROGRAM_DIR);

// Runs a tool and returns its standard output as UTF-8. If the tool cannot start within 5 s, the
// result is empty and a non-fatal failure is recorded, so the calling test carries on and its own
// checks then fail. A run longer than 20 s or a nonzero exit code is reported together with the
// tool's error output.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(5000)) {
    ADD_FAILURE() << program.toStdString() << " cannot be started: " << p.errorString().toStdString();
    return {};
  }
  EXPECT_TRUE(p.waitForFinished(20000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(BuiltFiles, TheUserGuideHasItsPagesAndHeadings) {
  const QString pdf = kBuilt + QStringLiteral("/Uguide/Usersguide.pdf");
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(QRegularExpression(QStringLiteral("Title:\\s+Zorvane User Guide\n")).match(info).hasMatch())
      << info.toStdString();
  // The first number after "Pages:" is captured; the guide must have at least three pages.
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  EXPECT_GE(pages.captured(1).toInt(), 3);
  // simplified() joins the lines and collapses runs of whitespace, so a heading broken across
  // lines in the PDF text still matches.
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
  for (const char* heading : {"Zorvane User Guide", "Starting Zorvane", "Making a new database", "Working with cards",
                              "Investigating the cards", "Getting help", "Clues", "For teachers"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
  // Pupils read it too: the letter itself stays out.
  EXPECT_TRUE(text.contains(QStringLiteral("pressing the teacher letter"))) << text.toStdString();
}

TEST(BuiltFiles, TheReleaseNotesNameThisRelease) {
  const QByteArray notes = ReadBytes(kBuilt + QStringLiteral("/Version.txt"));
  ASSERT_FALSE(notes.isEmpty());
  EXPECT_TRUE(notes.startsWith("Zorvane " ZV_RELEASE)) << notes.left(40).toStdString();
  // The counts are equal only when every newline is preceded by a carriage return. For example,
  // "a\r\nb\n" gives 1 against 2 and fails.
  EXPECT_EQ(notes.count("\r\n"), notes.count('\n'));  // Windows line ends throughout
}

}  // namespace
}  // namespace zvtest
