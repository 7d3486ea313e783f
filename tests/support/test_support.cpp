/*
 * Test helpers that touch the system directly: they read and write file bytes, count folder opens
 * through inotify, drop a thread's capabilities, map a file, and cap file sizes. The RAII types
 * (FolderOpens, AsAnOrdinaryUser, MappedFile, StampClockJustAfter, FileSizeLimit) take a process
 * or thread setting in their constructor and give it back in their destructor.
 * RanWithPrivateMounts runs the current test again under unshare and passes the parent's mount
 * namespace in an environment variable. In that child, MountsArePrivate sees a different
 * namespace, so the test goes on there. GifOf encodes a picture as GIF by hand, sending a clear
 * code before every two pixels.
 */
#include "support/test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "database/module1.h"

namespace zvtest {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Parent folders are made first. If opening fails, ASSERT_TRUE returns from this void function, so
// nothing is written.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFileInfo(path).dir().mkpath(QStringLiteral("."));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// For example, {"a", "b"} gives "a\r\nb\r\n".
QByteArray CrLf(std::initializer_list<const char*> lines) {
  QByteArray out;
  for (const char* l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Integer division rounds down, so 2047 kilobytes reports 1.
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

FolderOpens::FolderOpens(const QString& folder) {
  // The descriptor is non-blocking so that count() can drain the queue and stop. If adding the
  // watch fails, fd_ goes back to -1 and count() returns -1.
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ONLYDIR) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderOpens::~FolderOpens() {
  if (fd_ >= 0) ::close(fd_);
}

// Each call reads every queued event, and opens_ keeps growing from one call to the next.
int FolderOpens::count() {
  if (fd_ < 0) return -1;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // On a non-blocking descriptor an empty queue makes read fail with EAGAIN, which ends the
    // loop.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // The folder itself (no name): a file opened inside it has its name.
      if ((e->mask & IN_OPEN) && e->len == 0) ++opens_;
      // Events vary in length: each is a fixed header followed by e->len bytes of name.
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  return opens_;
}

QString Fixture(const QString& name) { return QStringLiteral(ZV_FIXTURES_DIR) + QLatin1Char('/') + name; }

void Link(const QString& target, const QString& at) {
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

QString CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDir src(from);
  // Every sub-folder at every depth is copied by recursion. A failed copy is ignored, and
  // QFile::copy never overwrites an existing file.
  for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (fi.isDir())
      CopyFolder(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    else
      QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
  }
  return to;
}

void ZvTest::SetUp() {
  ASSERT_TRUE(tmp_.isValid());
  QDir(tmp_.path()).mkpath(QStringLiteral("home"));
  // ZORVANE_HOME is set before the platform is installed, so the fixture's code finds the per-test
  // home.
  qputenv("ZORVANE_HOME", QFile::encodeName(tempPath(QStringLiteral("home"))));
  // A fresh value is assigned first so no scripted state from an earlier test carries over. sp
  // then points at this fixture's own member.
  platform_ = zv::ScriptedPlatform{};
  zv::setPlatform(&platform_);
  sp = &platform_;
  zv::ResetModule1();
  zv::ResetWindowState();
}

void ZvTest::TearDown() {
  // A test that stopped early leaves no hook of its own for the next one.
  zv::AboutToTakeCardFilesShown = [](int) {};
  // The platform pointer is cleared because platform_ dies with the fixture.
  zv::setPlatform(nullptr);
  zv::ResetModule1();
  zv::ResetWindowState();
}

QString ZvTest::tempPath(const QString& name) const {
  // An empty name gives the temporary folder itself.
  return name.isEmpty() ? tmp_.path() : tmp_.path() + QLatin1Char('/') + name;
}

QByteArray BmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save is not checked and leaves the result empty.
  image.save(&buffer, "BMP");
  return bytes;
}

bool SetImmutable(const QString& path, bool on) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = false;
  // The flags are read first so every other flag survives the set. Failure of either ioctl returns
  // false, for example on a file system without the flag.
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

namespace {
// The capabilities of the calling thread alone (capset with pid 0).
__user_cap_header_struct ThisThread() { return {_LINUX_CAPABILITY_VERSION_3, 0}; }
// Version 3 uses two data structs, which is six 32-bit words, so saved_ can hold the whole capget
// result.
static_assert(sizeof(__user_cap_data_struct[2]) == sizeof(quint32[6]));
}  // namespace

AsAnOrdinaryUser::AsAnOrdinaryUser() {
  __user_cap_header_struct header = ThisThread();
  __user_cap_data_struct caps[2]{};
  // If capget fails, ok_ stays false and the destructor restores nothing.
  if (::syscall(SYS_capget, &header, caps) != 0) return;
  std::memcpy(saved_, caps, sizeof saved_);
  // caps[0] covers capabilities 0 to 31, which holds both bits. Only the effective set shrinks;
  // the permitted set still holds them, so the destructor can raise them again.
  caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  ok_ = ::syscall(SYS_capset, &header, caps) == 0;
}

AsAnOrdinaryUser::~AsAnOrdinaryUser() {
  // Capabilities are restored only if they were actually lowered.
  if (!ok_) return;
  __user_cap_header_struct header = ThisThread();
  __user_cap_data_struct caps[2]{};
  std::memcpy(caps, saved_, sizeof saved_);
  ::syscall(SYS_capset, &header, caps);
}

namespace {

// Tells a test process that RanWithPrivateMounts() started the mount
// namespace of the process that started it.
constexpr char kMountsOf[] = "ZV_TEST_MOUNTS_OF";

// The mount namespace a process is in ("mnt:[4026531832]"); empty when it
// cannot be told.
std::string MountNamespace(const QString& process) {
  char name[64];
  // readlink does not add a terminator, so exactly n bytes are used.
  const ssize_t n = ::readlink(QFile::encodeName(process + QStringLiteral("/ns/mnt")).constData(), name, sizeof name);
  return n > 0 ? std::string(name, size_t(n)) : std::string();
}

// Whether this process's mounts are its own: it was started by
// RanWithPrivateMounts() and is in another mount namespace than the process
// that started it.
bool MountsArePrivate() {
  const QByteArray outside = qgetenv(kMountsOf);
  const std::string here = MountNamespace(QStringLiteral("/proc/self"));
  // The variable is set only in the environment of a rerun child. A process started normally has
  // none, so it counts as not private.
  return !outside.isEmpty() && !here.empty() && here != outside.toStdString();
}

QString Unshare() { return QStandardPaths::findExecutable(QStringLiteral("unshare")); }
const QStringList kPrivateMounts{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};

// Why this machine does not let a process have private mounts, found out
// once by trying; empty when it does.
const std::string& PrivateMountsRefused() {
  // A function-local static runs the unshare probe once per process, the first time it is asked.
  static const std::string why = []() -> std::string {
    if (Unshare().isEmpty()) return "there is no unshare command (util-linux)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Unshare(), kPrivateMounts + QStringList{QStringLiteral("true")});
    // waitForFinished(-1) waits with no timeout.
    if (!p.waitForFinished(-1)) return "unshare could not be started: " + p.errorString().toStdString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return "unshare --mount was refused: " + p.readAll().trimmed().toStdString();
    return {};
  }();
  return why;
}

}  // namespace

bool RanWithPrivateMounts() {
  // In the rerun child MountsArePrivate is true, so this returns false and the test body goes on
  // there.
  if (MountsArePrivate() || !PrivateMountsRefused().empty()) return false;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + '.' + test->name();
  // Its temporary files go here, so they go too when it is killed.
  QTemporaryDir tmp;
  EXPECT_TRUE(tmp.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child compares its own namespace with this value.
  env.insert(QString::fromLatin1(kMountsOf), QString::fromStdString(MountNamespace(QStringLiteral("/proc/self"))));
  env.insert(QStringLiteral("TMPDIR"), tmp.path());
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Unshare(), kPrivateMounts + QStringList{QCoreApplication::applicationFilePath(),
                                                  QStringLiteral("--gtest_filter=") + QString::fromStdString(name)});
  p.waitForFinished(-1);
  const QByteArray out = p.readAll();
  const bool ended = p.exitStatus() == QProcess::NormalExit;
  // Exit code 0 is not enough on its own: a filter that matched no test also exits 0, so the OK
  // line for this test is required too.
  EXPECT_TRUE(ended && p.exitCode() == 0 && out.contains("[       OK ] " + name))
      << "run again in a process with private mounts, the test did not pass ("
      << (ended ? "it ended with " + std::to_string(p.exitCode()) : std::string("it crashed or was killed")) << "):\n"
      << out.toStdString();
  // This returns true even when the child failed. That failure has already been recorded by
  // EXPECT_TRUE, and the caller simply stops.
  return true;
}

std::string WhyNoPrivateMounts() {
  if (MountsArePrivate()) return {};
  const std::string& refused = PrivateMountsRefused();
  // This is the caller's case when private mounts are allowed here, but the test was not rerun in
  // a private-mount child.
  return refused.empty() ? "the test did not run in a process with private mounts" : refused;
}

void ExpectMountUnseenOutside(const QString& mountPoint) {
  // The table writes a space, tab, new line or backslash as an octal escape.
  QByteArray escaped;
  // Example: "/mnt/a b" is matched as "/mnt/a\040b", since a space is octal 040.
  for (const char c : QFile::encodeName(QFileInfo(mountPoint).canonicalFilePath())) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
      escaped += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
    else
      escaped += c;
  }
  // The parent is the process that started this one.
  const QString outside = QStringLiteral("/proc/%1/mountinfo").arg(::getppid());
  const QByteArray table = ReadBytes(outside);
  ASSERT_FALSE(table.isEmpty()) << "could not read " << outside.toStdString();
  for (const QByteArray& line : table.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // In mountinfo the fifth field (index 4) is the mount point.
    EXPECT_FALSE(fields.size() > 4 && fields[4] == escaped)
        << "the process that started the test sees its mount: " << line.toStdString();
  }
}

QByteArray GifOf(const QImage& image) {
  QList<QRgb> palette;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!palette.contains(image.pixel(x, y)) && palette.size() < 4) palette.append(image.pixel(x, y));
  while (palette.size() < 4) palette.append(qRgb(0, 0, 0));
  QByteArray g("GIF89a");
  auto put16 = [&g](int v) { g.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  put16(image.width());
  put16(image.height());
  // 0x81 sets the global-table flag with size field 1, which means 2^(1+1) = 4 colours.
  g.append(char(0x81)).append('\0').append('\0');  // a global table of 4 colours
  for (QRgb c : palette) g.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
  g.append(',');
  put16(0), put16(0), put16(image.width()), put16(image.height());
  g.append('\0');
  // Minimum code size 2 makes clear 4 and end 5, with codes starting at 3 bits.
  g.append(char(2));  // LZW minimum code size: codes of 3 bits
  // A clear code before every two pixels keeps the codes at 3 bits.
  QByteArray data;
  quint32 acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    acc |= quint32(c) << bits;
    bits += 3;
    while (bits >= 8) {
      data.append(char(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // After a clear, the first pixel adds no table entry and the second adds entry 6. The next
      // free entry is then 7, below 8, so the code width never grows.
      if (n++ % 2 == 0) code(4);
      code(int(palette.indexOf(image.pixel(x, y))));
    }
  code(5);
  // Any remaining bits fill a final, partly used byte.
  if (bits > 0) data.append(char(acc & 0xFF));
  // The data goes in sub-blocks of at most 255 bytes, each preceded by its length. A zero-length
  // block then ends the image data.
  for (int at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    g.append(char(block.size())).append(block);
  }
  g.append('\0').append(';');
  return g;
}

MappedFile::MappedFile(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR)) {
  struct stat st {};
  // If open or fstat fails, size_ stays 0 and nothing is mapped. An empty file is not mapped
  // either.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = size_t(st.st_size);
  // The shared mapping makes stores into bytes_ reach the file itself.
  void* at = size_ ? ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0) : MAP_FAILED;
  if (at != MAP_FAILED) bytes_ = static_cast<char*>(at);
}

MappedFile::~MappedFile() {
  if (bytes_) ::munmap(bytes_, size_);
  if (fd_ >= 0) ::close(fd_);
}

bool MappedFile::write(const QByteArray& bytes) {
  // Only same-size content fits the mapping. A missing mapping also returns false.
  if (!bytes_ || size_t(bytes.size()) != size_) return false;
  std::memcpy(bytes_, bytes.constData(), size_);
  return true;
}

namespace {
// Where the clock of the one StampClockJustAfter alive stands.
qint64 g_justAfterNs = 0;
qint64 JustAfterNs() { return g_justAfterNs; }
// StampClockNs takes a plain function pointer, which cannot capture. The time is therefore kept in
// a global, and only one instance gives a meaningful value at a time.
qint64 (*ClockJustAfter(const zv::FileStamp& written))() {
  // For stamps modified at 1000 and changed at 1200, the clock reads 1200 plus half of
  // zv::kCoarseClockNs.
  g_justAfterNs = std::max(written.modifiedNs, written.changedNs) + zv::kCoarseClockNs / 2;
  return JustAfterNs;
}
}  // namespace

StampClockJustAfter::StampClockJustAfter(const zv::FileStamp& written) : set_(ClockJustAfter(written)) {}

}  // namespace zvtest

namespace zvtest {

FileSizeLimit::FileSizeLimit(quint64 bytes) {
  rlimit now{};
  // If getrlimit fails, ok_ stays false and no limit is set.
  if (::getrlimit(RLIMIT_FSIZE, &now) != 0) return;
  was_[0] = now.rlim_cur;
  was_[1] = now.rlim_max;
  // SIGXFSZ would otherwise end the process. While it is ignored, a write past the limit fails
  // with EFBIG.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process
  rlimit small = now;
  // Only the soft limit is lowered, so it can be raised back to its old value.
  small.rlim_cur = rlim_t(bytes);
  ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  const rlimit was{rlim_t(was_[0]), rlim_t(was_[1])};
  if (ok_) ::setrlimit(RLIMIT_FSIZE, &was);
  // The previous handler is put back whether or not the limit was set.
  std::signal(SIGXFSZ, handler_);
}

}  // namespace zvtest
