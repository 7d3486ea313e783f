// The tutorial archive unpacked through libarchive, and the installer window.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <archive.h>
#include <archive_entry.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
  bool unpack(const QString& archive, QString* error, const UnpackLimits& limits = {}) {
    const Result unpacked = UnpackTutorialArchive(archive, dest(), limits);
    *error = unpacked.message;
    return unpacked.ok;
  }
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

// Every entry below a folder with what a change to it would show: its type and
// mode, its link count (a hard link made to it), a link's target, a file's bytes.
std::map<std::string, std::string> Snapshot(const QString& folder) {
  std::map<std::string, std::string> out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    QString what = QStringLiteral("mode %1 links %2").arg(st.st_mode, 0, 8).arg(st.st_nlink);
    if (S_ISLNK(st.st_mode)) what += QStringLiteral(" to ") + QFile::symLinkTarget(path);
    if (S_ISREG(st.st_mode)) what += QStringLiteral(" bytes ") + QString::fromLatin1(ReadBytes(path).toHex());
    out[QDir(folder).relativeFilePath(path).toStdString()] = what.toStdString();
  }
  return out;
}

// Links are refused whatever they point at: a chain of them ("x" to ".", "y"
// to "x/..") leads anywhere while every target on its own looks harmless, and
// the tutorials need none. Nothing outside the videos folder may change, nor
// the earlier install.
TEST_F(TutorialArchiveTest, LinksOfEveryKindAreRefusedAndNothingOutsideChanges) {
  using K = LinkMember::Kind;
  const QString rar = tempPath(QStringLiteral("Videos.rar"));
  WriteBytes(rar, Rar4({{"Oview.exe", "first"}}));
  QString error;
  ASSERT_TRUE(unpack(rar, &error)) << error.toStdString();
  // What a chain reaches from the temporary folder beside the videos folder,
  // and from the folder above that.
  for (const QString& outside :
       {tempPath(QStringLiteral("user data/private.sh")), tempPath(QStringLiteral("private.sh"))}) {
    WriteBytes(outside, "#!/bin/sh\necho private\n");
    QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  const char* const link = "which is a link";
  const struct {
    const char* what;
    bool zip;
    QList<LinkMember> members;
    const char* named;   // the member the message names
    const char* reason;  // words of the reason
  } cases[] = {
      {"a chain of links to the folder above", false,
       {{"x", K::Symlink, "."}, {"y", K::Symlink, "x/.."}, {"Oview.exe", K::Symlink, "y/private.sh"}}, "x", link},
      {"a longer chain", false,
       {{"x", K::Symlink, "."},
        {"y", K::Symlink, "x/.."},
        {"z", K::Symlink, "y/.."},
        {"Oview.exe", K::Symlink, "z/private.sh"}},
       "x", link},
      {"a chain in a zip", true,
       {{"x", K::Symlink, "."}, {"y", K::Symlink, "x/.."}, {"Oview.exe", K::Symlink, "y/private.sh"}}, "x", link},
      {"a file written through a chain", false,
       {{"x", K::Symlink, "."}, {"y", K::Symlink, "x/.."}, {"y/private.sh", K::File, "evil"}}, "x", link},
      {"a hard link through a chain", false,
       {{"x", K::Symlink, "."}, {"y", K::Symlink, "x/.."}, {"Oview.exe", K::Hardlink, "y/private.sh"}}, "x", link},
      {"a hard link out of the folder", false, {{"Oview.exe", K::Hardlink, "../private.sh"}}, "Oview.exe", link},
      {"a hard link inside", false, {{"Oview.exe", K::File, "program"}, {"Newdb.exe", K::Hardlink, "Oview.exe"}},
       "Newdb.exe", link},
      {"a link inside", false, {{"Oview.exe", K::File, "program"}, {"inside", K::Symlink, "Oview.exe"}}, "inside",
       link},
      {"a link inside, in a zip", true, {{"Oview.exe", K::File, "program"}, {"inside", K::Symlink, "Oview.exe"}},
       "inside", link},
      {"an absolute link", false, {{"abs", K::Symlink, "/etc/passwd"}}, "abs", link},
      {"an absolute link in a zip", true, {{"abs", K::Symlink, "/etc/passwd"}}, "abs", link},
      {"a named pipe", false, {{"Oview.exe", K::File, "program"}, {"pipe", K::Fifo, ""}}, "pipe",
       "which is neither a file nor a folder"},
  };
  for (const auto& c : cases) {
    const QString path = tempPath(c.zip ? QStringLiteral("links.zip") : QStringLiteral("links.tar"));
    WriteLinkArchive(path, c.zip, c.members);
    const auto before = Snapshot(tempPath());
    error.clear();
    EXPECT_FALSE(unpack(path, &error)) << c.what;
    EXPECT_TRUE(error.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.named))) &&
                error.contains(QLatin1String(c.reason)))
        << c.what << ": " << error.toStdString();
    EXPECT_EQ(Snapshot(tempPath()), before) << c.what;
  }
  EXPECT_EQ(FilesBelow(dest()), QStringList{"Oview.exe"});
  EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/Oview.exe")), QByteArray("first"));
}

// A small disk over `folder`: a 1 MiB file system of the test's own where the
// test may mount one (as root in CI, in a process whose mounts are private).
// Where the sandbox refuses the mount, the same 1 MiB limits every file the
// process writes (RLIMIT_FSIZE) while `run` works. Either way the system
// writes part of a block and refuses the rest.
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    QDir().mkpath(folder);
    mounted_ = WhyNoPrivateMounts().empty() &&
               ::mount("zorvane-test", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
    if (mounted_) ExpectMountUnseenOutside(folder);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // The system's reason for the refused write.
  QString refusal() const { return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG)); }
  bool run(const std::function<bool()>& work) {
    if (mounted_) return work();
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1 << 20;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool result = work();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
  }

 private:
  QByteArray folder_;
  bool mounted_ = false;
};

TEST_F(TutorialArchiveTest, AFullDiskFailsTheInstallAndKeepsTheEarlierOne) {
  if (RanWithPrivateMounts()) return;
  SmallDisk disk(tempPath(QStringLiteral("user data")));
  const QString rar = tempPath(QStringLiteral("Videos.rar"));  // not on the small disk
  const QByteArray clip(300 * 1024, 'c');
  WriteBytes(rar, Rar4({{"Oview.exe", "first"}, {"clip.avi", clip}}));
  QString error;
  ASSERT_TRUE(disk.run([&] { return unpack(rar, &error); })) << error.toStdString();

  WriteBytes(rar, Rar4({{"Oview.exe", "second"}, {"Newdb.exe", QByteArray(3 << 20, 'n')}}));
  error.clear();
  EXPECT_FALSE(disk.run([&] { return unpack(rar, &error); }));
  EXPECT_TRUE(error.contains(QStringLiteral("\"Newdb.exe\" could not be written")) && error.contains(disk.refusal()))
      << error.toStdString();
  EXPECT_EQ(FilesBelow(dest()), (QStringList{"Oview.exe", "clip.avi"}));
  EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/Oview.exe")), QByteArray("first"));
  EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/clip.avi")), clip);
  EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();
}

// A zip whose member is stored as it is, its data then changed after the check
// sum was taken: libarchive reads it all and only warns at the end.
QByteArray ZipWithDamagedData() {
  std::vector<char> buffer(64 * 1024);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_format_option(a, "zip", "compression", "store");
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "Newdb.exe");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_size(e, 7);
  archive_write_header(a, e);
  archive_write_data(a, "program", 7);
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);
  QByteArray zip(buffer.data(), qsizetype(used));
  EXPECT_EQ(zip.count("program"), 1);
  return zip.replace("program", "pr0gram");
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
      {"a member whose data fails its check", ZipWithDamagedData(), true},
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

// An archive written by libarchive: its format and filter by libarchive's
// names ("pax", "zip"; "gzip", or none), its members added by `add`.
QByteArray WrittenArchive(const char* format, const char* filter, const std::function<void(archive*)>& add) {
  std::vector<char> buffer(4 << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_by_name(a, format);
  if (filter) archive_write_add_filter_by_name(a, filter);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  add(a);
  EXPECT_EQ(archive_write_close(a), ARCHIVE_OK) << archive_error_string(a);
  archive_write_free(a);
  return QByteArray(buffer.data(), qsizetype(used));
}

// A file member of `size` bytes: zeros, or with `sparse` a hole and then 4096
// bytes at its end. Its header declares its size unless `declared` is false.
void AddFile(archive* a, const char* name, qint64 size, bool declared = true, bool sparse = false) {
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name);
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  if (declared) archive_entry_set_size(e, size);
  if (sparse) archive_entry_sparse_add_entry(e, size - 4096, 4096);
  EXPECT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
  const std::vector<char> zeros(64 * 1024, '\0');
  for (qint64 left = sparse ? 4096 : size; left > 0; left -= qint64(zeros.size()))
    archive_write_data(a, zeros.data(), size_t(std::min<qint64>(left, qint64(zeros.size()))));
  archive_entry_free(e);
}

// Archives that unpack to far more than ten short tutorial programs: each is
// refused with a message that says what was refused, the earlier install
// stays as it was and nothing is left behind; within limits large enough for
// them the same archives install. With the program's own limits: a 7 KB tar
// whose sparse member is a terabyte, and one member more than allowed. With
// limits of a megabyte (the program's would take a large file of zeros):
// zeros that a small gzip or zip unpacks to, the zip's member declaring no size.
TEST_F(TutorialArchiveTest, AnArchivePastTheLimitsIsRefusedAndTheEarlierInstallStays) {
  const QString rar = tempPath(QStringLiteral("Videos.rar"));
  WriteBytes(rar, Rar4({{"Oview.exe", "first"}}));
  QString error;
  ASSERT_TRUE(unpack(rar, &error)) << error.toStdString();

  const qint64 mb = 1024 * 1024;
  QByteArray zip = WrittenArchive("zip", nullptr, [](archive* a) { AddFile(a, "zeros.avi", 2 * mb, false); });
  // Its directory, which tells the sizes, unfound: the end record that points
  // to it is spoilt. The member's own header declares none.
  ASSERT_GT(zip.lastIndexOf("PK\x05\x06"), 0);
  zip[zip.lastIndexOf("PK\x05\x06") + 3] = '\x07';
  const struct {
    const char* what;
    QByteArray bytes;
    UnpackLimits limits;
    const char* says;
    std::optional<UnpackLimits> fits;  // limits within which it installs
  } cases[] = {
      {"a sparse member of a terabyte",
       WrittenArchive("pax", nullptr, [](archive* a) { AddFile(a, "big.avi", qint64(1) << 40, true, true); }), {},
       "more than 512 MB of files", std::nullopt},  // not every disk takes a file of a terabyte
      {"one member too many",
       WrittenArchive("pax", nullptr,
                      [](archive* a) {
                        for (int i = 0; i <= kMaxTutorialMembers; ++i)
                          AddFile(a, QByteArray::number(i).constData(), 0);
                      }),
       {}, "more than 4096 files and folders", UnpackLimits{kMaxTutorialBytes, kMaxTutorialMembers + 1}},
      {"a gzip of zeros", WrittenArchive("pax", "gzip", [](archive* a) { AddFile(a, "zeros.avi", 2 * mb); }),
       {mb, 10}, "more than 1 MB of files", UnpackLimits{2 * mb, 10}},
      {"a zip of zeros whose member declares no size", zip, {mb, 10}, "more than 1 MB of files", UnpackLimits{2 * mb, 10}},
  };
  ASSERT_LT(cases[0].bytes.size(), 10 * 1024);
  for (const auto& c : cases) {
    const QString path = tempPath(QStringLiteral("past.archive"));
    WriteBytes(path, c.bytes);
    error.clear();
    EXPECT_FALSE(unpack(path, &error, c.limits)) << c.what;
    EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
    EXPECT_EQ(FilesBelow(dest()), QStringList{"Oview.exe"}) << c.what;
    EXPECT_EQ(ReadBytes(dest() + QStringLiteral("/Oview.exe")), QByteArray("first")) << c.what;
    EXPECT_TRUE(leftOvers().isEmpty()) << c.what << " " << leftOvers().join(',').toStdString();
  }
  for (const auto& c : cases) {
    if (!c.fits) continue;
    const QString path = tempPath(QStringLiteral("within.archive"));
    WriteBytes(path, c.bytes);
    EXPECT_TRUE(unpack(path, &error, *c.fits)) << c.what << ": " << error.toStdString();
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
      shownText = Child<QLabel>(w, "Label1")->text();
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
