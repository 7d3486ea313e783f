// The tutorial archive unpacked through libarchive, and the installer window.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include "teacher/frmvids.h"
#include "teacher/teacher.h"
#include "teacher/teacher_support.h"
#include "teacher/tutorialarchive.h"

using namespace zv;

namespace zvtest {
namespace {

class TutorialArchiveTest : public TeacherTest {
 protected:
  QString dest() const { return tempPath(QStringLiteral("user data/Videos")); }
  // Everything in the destination's parent but the destination itself: left-overs.
  QStringList leftOvers() const {
    QStringList names = QDir(tempPath(QStringLiteral("user data")))
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("Videos"));
    return names;
  }
  bool unpack(const QString& archive, QString* error) { return UnpackTutorialArchive(archive, dest(), error); }
};

TEST_F(TutorialArchiveTest, AStoredRarUnpacksWholeAndTheProgramsCanRun) {
  const QString rar = tempPath(QStringLiteral("Videos.rar"));
  WriteBytes(rar, Rar4({{"Using Databases.exe", "#!/bin/sh\n"},
                        {"Data", {}, true},
                        {"Data\\clip one.avi", "frames"},
                        {"readme.txt", "hello"}}));
  QString error;
  ASSERT_TRUE(unpack(rar, &error)) << error.toStdString();
  EXPECT_EQ(FilesBelow(dest()), (QStringList{"Data/clip one.avi", "Using Databases.exe", "readme.txt"}));
  EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/Data/clip one.avi")), QByteArray("frames"));
  EXPECT_TRUE(QFileInfo(dest() + QStringLiteral("/Using Databases.exe")).isExecutable());
  EXPECT_FALSE(QFileInfo(dest() + QStringLiteral("/readme.txt")).isExecutable());
  EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();

  // A second install replaces the first whole.
  WriteBytes(rar, Rar4({{"Oview.exe", "x"}}));
  ASSERT_TRUE(unpack(rar, &error)) << error.toStdString();
  EXPECT_EQ(FilesBelow(dest()), QStringList{"Oview.exe"});
  EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();
}

TEST_F(TutorialArchiveTest, UnsafeMembersRefuseTheWholeArchive) {
  const struct {
    const char* name;
  } cases[] = {{"../x"}, {"/abs"}, {"..\\x"}, {"C:x"}, {"Data/../../x"}, {"c:\\Windows\\x"}};
  for (const auto& c : cases) {
    const QString rar = tempPath(QStringLiteral("bad.rar"));
    // The unsafe member comes last: nothing before it may be written either.
    WriteBytes(rar, Rar4({{"Oview.exe", "good"}, {c.name, "evil"}}));
    QString error;
    EXPECT_FALSE(unpack(rar, &error)) << c.name;
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.name).replace('\\', '/')) ||
                error.contains(QString::fromLatin1(c.name)))
        << c.name << " / " << error.toStdString();
    EXPECT_EQ(FilesBelow(dest()), QStringList{"<none>"}) << c.name;
    EXPECT_TRUE(leftOvers().isEmpty()) << c.name;
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("x")))) << c.name;
  }
}

TEST_F(TutorialArchiveTest, LinksMayOnlyPointInsideTheFolder) {
  using K = LinkMember::Kind;
  const struct {
    bool zip;
    LinkMember link;
    bool installed;
  } cases[] = {
      {false, {"inside", K::Symlink, "Oview.exe"}, true},
      {false, {"sub/inside", K::Symlink, "../Oview.exe"}, true},
      {true, {"inside", K::Symlink, "Oview.exe"}, true},
      {false, {"abs", K::Symlink, "/etc/passwd"}, false},
      {false, {"up", K::Symlink, "../outside"}, false},
      {false, {"sub/up", K::Symlink, "../../outside"}, false},
      {true, {"abs", K::Symlink, "/etc/passwd"}, false},
      {true, {"up", K::Symlink, "../outside"}, false},
      {false, {"hard", K::Hardlink, "Oview.exe"}, true},
      {false, {"hard", K::Hardlink, "../outside"}, false},
      {false, {"hard", K::Hardlink, "/etc/passwd"}, false},
  };
  for (const auto& c : cases) {
    ClearInstalls();
    QDir(dest()).removeRecursively();
    const QString path = tempPath(c.zip ? QStringLiteral("links.zip") : QStringLiteral("links.tar"));
    WriteLinkArchive(path, c.zip, {{"Oview.exe", K::File, "program"}, c.link});
    QString error;
    const std::string what = c.link.name.toStdString() + " -> " + c.link.dataOrTarget.toStdString();
    EXPECT_EQ(unpack(path, &error), c.installed) << what << " " << error.toStdString();
    if (c.installed) {
      const QFileInfo link(dest() + QLatin1Char('/') + QString::fromLatin1(c.link.name));
      EXPECT_EQ(ReadBytes(link.filePath()), QByteArray("program")) << what;
      EXPECT_TRUE(link.canonicalFilePath().startsWith(QFileInfo(dest()).canonicalFilePath())) << what;
    } else {
      EXPECT_TRUE(error.contains(QString::fromLatin1(c.link.name))) << what << " " << error.toStdString();
      EXPECT_EQ(FilesBelow(dest()), QStringList{"<none>"}) << what;
    }
    EXPECT_TRUE(leftOvers().isEmpty()) << what;
  }
}

TEST_F(TutorialArchiveTest, AFailedInstallLeavesTheEarlierOneAsItWas) {
  const QString rar = tempPath(QStringLiteral("Videos.rar"));
  WriteBytes(rar, Rar4({{"Oview.exe", "first"}}));
  QString error;
  ASSERT_TRUE(unpack(rar, &error));
  const QByteArray whole = Rar4({{"Newdb.exe", QByteArray(4000, 'a')}, {"Sorting Data.exe", QByteArray(4000, 'b')}});
  const struct {
    const char* what;
    QByteArray bytes;
    bool present;
  } cases[] = {
      {"cut in the second member's data", whole.left(whole.size() - 2000), true},
      {"cut in the first header", whole.left(30), true},
      {"a header damaged", QByteArray(whole).replace("Sorting", "Sorted!"), true},
      {"not an archive", QByteArray("just some text, no archive at all"), true},
      {"missing", {}, false},
  };
  for (const auto& c : cases) {
    const QString bad = tempPath(QStringLiteral("bad.rar"));
    QFile::remove(bad);
    if (c.present) WriteBytes(bad, c.bytes);
    error.clear();
    EXPECT_FALSE(unpack(bad, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_EQ(FilesBelow(dest()), QStringList{"Oview.exe"}) << c.what;
    EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/Oview.exe")), QByteArray("first")) << c.what;
    EXPECT_TRUE(leftOvers().isEmpty()) << c.what << " " << leftOvers().join(',').toStdString();
  }
}

// ---- the installer window ----

TEST_F(TeacherTest, InstallerUnpacksIntoTheUsersFolderAndSaysSo) {
  WriteBytes(videos() + QStringLiteral("/Videos.rar"), Rar4({{"Making Graphs.exe", "#!/bin/sh\n"}}));
  // While it works: the wait window with its text, and the hourglass.
  QString shownTitle, shownText;
  Qt::CursorShape pointer = Qt::ArrowCursor;
  QTimer::singleShot(20, [&] {
    if (auto* w = qobject_cast<frmVids*>(QApplication::activeModalWidget())) {
      shownTitle = w->windowTitle();
      shownText = w->Label1->text();
      if (QApplication::overrideCursor()) pointer = QApplication::overrideCursor()->shape();
    }
  });
  ShowVideoInstaller();
  EXPECT_EQ(shownTitle, QStringLiteral("Installing Videos..."));
  EXPECT_EQ(shownText, QStringLiteral("Please wait while the videos are being installed..."));
  EXPECT_EQ(pointer, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, QStringLiteral("Videos have now been installed. Please try playing the videos again."));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(FindTutorial(QStringLiteral("Making Graphs.exe")),
            QDir::toNativeSeparators(TutorialInstallFolder() + QStringLiteral("/Making Graphs.exe")));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TeacherTest, InstallerWithoutItsArchiveSaysSoAndChangesNothing) {
  ShowVideoInstaller();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("archive was not found")));
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("Videos.rar")));
  EXPECT_FALSE(QFileInfo::exists(TutorialInstallFolder()));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zvtest
