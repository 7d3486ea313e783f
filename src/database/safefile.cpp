#include "database/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

#include "database/textutil.h"

#ifdef Q_OS_UNIX
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

#ifdef Q_OS_UNIX
FileStamp StampFromStat(const struct stat& st) {
  FileStamp s;
  s.size = qint64(st.st_size);
  s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  s.inode = quint64(st.st_ino);
  return s;
}
#else
FileStamp StampFromInfo(const QFileInfo& fi) {
  FileStamp s;
  s.size = fi.size();
  s.modifiedNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
  s.changedNs = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
  return s;
}
#endif

// The read itself; ReadRegularFile words what it met.
FileRead ReadRegular(const QString& path, qint64 maxBytes, QByteArray* bytes, FileStamp* stamp) {
  if (stamp) *stamp = FileStamp{};
  if (path.isEmpty()) return FileRead::Missing;
#ifdef Q_OS_UNIX
  // O_NOFOLLOW: a link is refused, not followed; O_NONBLOCK: opening a FIFO
  // returns at once instead of waiting for a writer (it is refused below).
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    if (errno == ELOOP) return FileRead::Link;
    if (errno == ENXIO) return FileRead::NotAFile;  // a socket
    return FileRead::Failed;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileRead::Failed;
  if (!S_ISREG(st.st_mode)) return FileRead::NotAFile;
  if (stamp) *stamp = StampFromStat(st);
  if (qint64(st.st_size) > maxBytes) return FileRead::TooBig;
  if (!bytes) return FileRead::Ok;
  // One read for the size fstat gave, one byte more to notice a file that grew.
  // The caller's array is reused when it has room (no allocation per file).
  QByteArray out = std::move(*bytes);
  out.resize(qsizetype(st.st_size) + 1);
  qint64 done = 0;
  for (;;) {
    const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes->clear();
      return FileRead::Failed;
    }
    if (n == 0) break;
    done += n;
    // A regular file gives a short read only at its end: no second read to
    // be told so, unless the file has grown since fstat.
    if (done < out.size() && done >= qint64(st.st_size)) break;
    if (done == out.size()) {
      if (done > maxBytes) {
        bytes->clear();
        return FileRead::TooBig;
      }
      out.resize(std::min<qint64>(out.size() * 2, maxBytes + 1));
    }
  }
  out.truncate(qsizetype(done));
  *bytes = std::move(out);
  return FileRead::Ok;
#else
  const QFileInfo fi(path);
  if (fi.isSymLink()) return FileRead::Link;
  if (!fi.exists()) return FileRead::Missing;
  if (!fi.isFile()) return FileRead::NotAFile;
  if (stamp) *stamp = StampFromInfo(fi);
  if (fi.size() > maxBytes) return FileRead::TooBig;
  if (!bytes) return FileRead::Ok;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return FileRead::Failed;
  QByteArray all = f.read(maxBytes + 1);
  if (f.error() != QFileDevice::NoError) return FileRead::Failed;
  if (all.size() > maxBytes) return FileRead::TooBig;
  *bytes = std::move(all);
  return FileRead::Ok;
#endif
}

}  // namespace

qint64 (*StampClockNs)() = [] { return QDateTime::currentMSecsSinceEpoch() * 1000000; };

bool TooRecentToTell(const FileStamp& s, qint64 atNs) {
  return s.size >= 0 && std::max(s.modifiedNs, s.changedNs) > atNs - kCoarseClockNs;
}

Result ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, FileStamp* stamp, FileRead* kind) {
  const FileRead read = ReadRegular(path, maxBytes, bytes, stamp);
  if (kind) *kind = read;
  return read == FileRead::Ok ? Result::Ok() : Result::Failed(FileReadMessage(read, path));
}

Result ReadTextToShow(const QString& path, QByteArray* bytes, FileRead* kind) {
  FileRead read = FileRead::Ok;
  const Result result = ReadRegularFile(path, kMaxTextFileBytes, bytes, nullptr, &read);
  if (kind) *kind = read;
  return read == FileRead::TooBig ? Result::Failed(TooLargeToShowMessage(path)) : result;
}

FileStamp StampOfNative(const QByteArray& nativePath) {
#ifdef Q_OS_UNIX
  struct stat st {};
  if (nativePath.isEmpty() || ::lstat(nativePath.constData(), &st) != 0) return FileStamp{};
  return StampFromStat(st);
#else
  return StampOf(QFile::decodeName(nativePath));
#endif
}

FileStamp StampOf(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return FileStamp{};
  return StampFromStat(st);
#else
  const QFileInfo fi(path);
  return fi.exists() || fi.isSymLink() ? StampFromInfo(fi) : FileStamp{};
#endif
}

bool IsPlainFile(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
  const QFileInfo fi(path);
  return !fi.isSymLink() && fi.isFile();
#endif
}

bool IsSymbolicLink(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
#else
  return QFileInfo(path).isSymLink();
#endif
}

QString FileReadMessage(FileRead result, const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  switch (result) {
    case FileRead::Ok: return QString();
    case FileRead::Missing: return QStringLiteral("File not found: \"%1\"").arg(shown);
    case FileRead::Link:
      return QStringLiteral("\"%1\" is a link to another place, not a file of this database, so it was not read.")
          .arg(shown);
    case FileRead::NotAFile:
      return QStringLiteral("\"%1\" is not an ordinary file, so it was not read.").arg(shown);
    case FileRead::TooBig:
      return QStringLiteral("\"%1\" is far too big to be a file of this database, so it was not read.").arg(shown);
    case FileRead::Failed: break;
  }
  return QStringLiteral("Cannot read \"%1\".").arg(shown);
}

QString TooLargeToShowMessage(const QString& path) {
  return QStringLiteral("\"%1\" is too large to show, so it was not read.").arg(QDir::toNativeSeparators(path));
}

QString LinkRefusedMessage(const QString& path) {
  return QStringLiteral("Cannot write \"%1\": it is a link to another place, not a file of this database.")
      .arg(QDir::toNativeSeparators(path));
}

QString ReadOnlyRefusedMessage(const QString& path) {
  return QStringLiteral("Cannot write \"%1\": the file is read-only, so it cannot be changed.")
      .arg(QDir::toNativeSeparators(path));
}

namespace {
// A save's temporary file: a hidden name that says whose it is, then random
// letters and digits and no extension, so that no listing of the folder takes
// it for a card, a picture or a sound and no person would choose it.
constexpr char kSaveTemporaryStem[] = ".zorvane-save-";
constexpr int kSaveTemporaryLetters = 12;
}  // namespace

bool IsSaveTemporaryName(const QString& fileName) {
  const QLatin1String stem(kSaveTemporaryStem);
  if (fileName.size() != stem.size() + kSaveTemporaryLetters || !fileName.startsWith(stem)) return false;
  for (qsizetype k = stem.size(); k < fileName.size(); ++k) {
    const char16_t c = fileName[k].unicode();
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return false;
  }
  return true;
}

#ifdef Q_OS_UNIX
namespace {

// Why a write failed: a full disc in plain words, anything else as the system says it.
QString WriteFailure(const QString& path, int error) {
  const QString why = error == ENOSPC || error == EDQUOT || error == EFBIG
                          ? QStringLiteral("there is no room left for it on the disc")
                          : QString::fromLocal8Bit(std::strerror(error));
  return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
}

// Writes every byte, through short writes and interrupted calls; false (errno
// set) when the system takes no more.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// A new file of this program's own in the target's folder, under a name of
// the form IsSaveTemporaryName knows (what RemoveSaveLeftovers clears when a
// save was killed half-way). Its length does not depend on the target's, so a
// long name saves too. Made only where nothing of that name is, a link included.
int CreateTemporary(const QByteArray& target, QByteArray* made) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray name = folder + kSaveTemporaryStem;
    for (int i = 0; i < kSaveTemporaryLetters; ++i)
      name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *made = name;
      return fd;
    }
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  return -1;
}

}  // namespace
#endif

Result WriteDbFileWhole(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return Result::Failed(QStringLiteral("No database folder is open, so nothing can be saved."));
  const QString notAFile =
      QStringLiteral("Cannot write \"%1\": it is not an ordinary file.").arg(QDir::toNativeSeparators(path));
#ifdef Q_OS_UNIX
  // The new content goes into a file of our own, which is then renamed onto
  // the name: a rename replaces whatever lies at the name, a link that another
  // program put there meanwhile too, and never writes through it. On any
  // failure the old file stays as it was.
  const QByteArray native = QFile::encodeName(path);
  struct stat old {};
  const bool existed = ::lstat(native.constData(), &old) == 0;
  if (existed && S_ISLNK(old.st_mode)) return Result::Failed(LinkRefusedMessage(path));
  if (existed && !S_ISREG(old.st_mode)) return Result::Failed(notAFile);
  // The rename would replace a file that this process may not change (made
  // read-only, say) as readily as any other: such a file is refused, as
  // opening it for writing would be. The process's own powers decide, so
  // that root may replace it, as root may write into it.
  if (existed && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) return Result::Failed(ReadOnlyRefusedMessage(path));
    // One that went meanwhile is simply written anew.
    if (errno != ENOENT) return Result::Failed(WriteFailure(path, errno));
  }
  QByteArray temporary;
  const int fd = CreateTemporary(native, &temporary);
  if (fd < 0) return Result::Failed(WriteFailure(path, errno));
  // The file keeps who may read and change it.
  const mode_t keep = old.st_mode & 0777;
  bool ok = (!existed || keep == 0 || ::fchmod(fd, keep) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && errno != EINTR && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.constData(), native.constData()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.constData());
    return Result::Failed(WriteFailure(path, error));
  }
  return Result::Ok();
#else
  // Elsewhere (Windows) QSaveFile's rename is the nearest there is; the link
  // check comes first.
  if (IsSymbolicLink(path)) return Result::Failed(LinkRefusedMessage(path));
  const QFileInfo fi(path);
  if (fi.exists() && !fi.isFile()) return Result::Failed(notAFile);
  if (fi.exists() && !fi.isWritable()) return Result::Failed(ReadOnlyRefusedMessage(path));
  return WriteFileWhole(path, bytes);
#endif
}

}  // namespace zv
