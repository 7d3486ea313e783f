#include "database/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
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

namespace {

// "Cannot write "…": " or "Cannot remove "…": ", before the reason.
QString Cannot(const QString& path, FileChange change) {
  return (change == FileChange::Remove ? QStringLiteral("Cannot remove \"%1\": ")
                                       : QStringLiteral("Cannot write \"%1\": "))
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace

QString LinkRefusedMessage(const QString& path, FileChange change) {
  return Cannot(path, change) + QStringLiteral("it is a link to another place, not a file of this database.");
}

QString NotAFileRefusedMessage(const QString& path, FileChange change) {
  return Cannot(path, change) + QStringLiteral("it is not an ordinary file.");
}

QString ReadOnlyRefusedMessage(const QString& path, FileChange change) {
  return Cannot(path, change) + (change == FileChange::Remove
                                     ? QStringLiteral("the file is read-only, so it cannot be removed.")
                                     : QStringLiteral("the file is read-only, so it cannot be changed."));
}

QString NotAllowedRefusedMessage(const QString& path, FileChange change) {
  return Cannot(path, change) + (change == FileChange::Remove
                                     ? QStringLiteral("you are not allowed to remove this file.")
                                     : QStringLiteral("you are not allowed to change this file."));
}

QString ChangedSinceReadMessage(const QString& path, FileChange change) {
  return Cannot(path, change) + QStringLiteral("it has changed since it was read, so it is kept as it is.");
}

QString ReadOnlyDiscRefusedMessage(const QString& path, FileChange change) {
  return Cannot(path, change) +
         (change == FileChange::Remove
              ? QStringLiteral("it is on a disc or share that is read-only, so it cannot be removed.")
              : QStringLiteral("it is on a disc or share that is read-only, so it cannot be changed."));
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

// Why a write or a removal failed: a full disc and a read-only one in plain
// words, anything else as the system says it.
QString ChangeFailure(const QString& path, int error, FileChange change = FileChange::Write) {
  if (error == EROFS) return ReadOnlyDiscRefusedMessage(path, change);
  const QString why = change == FileChange::Write && (error == ENOSPC || error == EDQUOT || error == EFBIG)
                          ? QStringLiteral("there is no room left for it on the disc")
                          : QString::fromLocal8Bit(std::strerror(error));
  return Cannot(path, change) + why;
}

// Whether opening the file for writing is let (0) or refused (its errno). The
// file is neither made, cut nor changed, and a link or a FIFO is not opened.
int OpensForWriting(const QByteArray& native) {
  int fd;
  do fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// The check of CheckMayReplace and CheckMayRemove. When it lets the change,
// *exists tells whether a regular file lies at the name (*st its status) or
// nothing does.
Result CheckMayChange(const QString& path, const QByteArray& native, FileChange change, struct stat* st,
                      bool* exists) {
  *exists = false;
  if (::lstat(native.constData(), st) != 0) {
    // Nothing at the name: a save makes it, a removal has nothing to do.
    if (errno == ENOENT || errno == ENOTDIR) return Result::Ok();
    return Result::Failed(ChangeFailure(path, errno, change));
  }
  if (S_ISLNK(st->st_mode)) return Result::Failed(LinkRefusedMessage(path, change));
  if (!S_ISREG(st->st_mode)) return Result::Failed(NotAFileRefusedMessage(path, change));
  // A rename replaces, and an unlink removes, a file that this user may not
  // change as readily as any other: such a file is refused, as opening it
  // for writing would be. The process's own powers decide, so that root may
  // replace it, as root may write into it.
  int refused = FileWriteAccess(native);
  // Where the question itself was refused (EPERM or ENOSYS from a sandbox
  // that knows only the older system call; EPERM for a file marked
  // unchangeable too), opening the file for writing tells.
  if (refused != 0 && refused != EACCES && refused != EROFS && refused != ENOENT) refused = OpensForWriting(native);
  switch (refused) {
    case 0:
      *exists = true;
      return Result::Ok();
    case ENOENT: return Result::Ok();  // gone meanwhile: written anew, or removed already
    case EACCES:
      // Writable by nobody (no write permission at all) is read-only;
      // writable by others (another pupil's file) is not this user's to change.
      return Result::Failed((st->st_mode & 0222) == 0 ? ReadOnlyRefusedMessage(path, change)
                                                      : NotAllowedRefusedMessage(path, change));
    case EPERM: return Result::Failed(NotAllowedRefusedMessage(path, change));
    case ELOOP: return Result::Failed(LinkRefusedMessage(path, change));  // a link put there meanwhile
    case ENXIO: return Result::Failed(NotAFileRefusedMessage(path, change));  // a FIFO put there meanwhile
    default: return Result::Failed(ChangeFailure(path, refused, change));
  }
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

int (*FileWriteAccess)(const QByteArray& nativePath) = [](const QByteArray& nativePath) {
  return ::faccessat(AT_FDCWD, nativePath.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
};
#else
int (*FileWriteAccess)(const QByteArray& nativePath) = [](const QByteArray& nativePath) {
  return QFileInfo(QFile::decodeName(nativePath)).isWritable() ? 0 : EACCES;
};

namespace {

// The check of CheckMayReplace and CheckMayRemove where a rename cannot be
// made sure of: the name's kind, then whether the file may be written (the
// read-only mark, by default).
Result CheckMayChange(const QString& path, FileChange change) {
  if (IsSymbolicLink(path)) return Result::Failed(LinkRefusedMessage(path, change));
  const QFileInfo fi(path);
  if (!fi.exists()) return Result::Ok();
  if (!fi.isFile()) return Result::Failed(NotAFileRefusedMessage(path, change));
  if (FileWriteAccess(QFile::encodeName(path)) == 0) return Result::Ok();
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  return Result::Failed(fi.permissions().testAnyFlags(writable) ? NotAllowedRefusedMessage(path, change)
                                                                 : ReadOnlyRefusedMessage(path, change));
}

}  // namespace
#endif

void (*AboutToWriteDbFile)(const QString& path) = [](const QString&) {};

Result WriteDbFileWhole(const QString& path, const QByteArray& bytes, const StillAsRead& stillAsRead) {
  if (path.isEmpty()) return Result::Failed(QStringLiteral("No database folder is open, so nothing can be saved."));
  AboutToWriteDbFile(path);
#ifdef Q_OS_UNIX
  // The new content goes into a file of our own, which is then renamed onto
  // the name: a rename replaces whatever lies at the name, a link that another
  // program put there meanwhile too, and never writes through it. On any
  // failure the old file stays as it was.
  const QByteArray native = QFile::encodeName(path);
  struct stat old {};
  bool existed = false;
  if (const Result may = CheckMayChange(path, native, FileChange::Write, &old, &existed); !may) return may;
  QByteArray temporary;
  const int fd = CreateTemporary(native, &temporary);
  if (fd < 0) return Result::Failed(ChangeFailure(path, errno));
  // The file keeps who may read and change it.
  const mode_t keep = old.st_mode & 0777;
  bool ok = (!existed || keep == 0 || ::fchmod(fd, keep) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && errno != EINTR && ok) {
    ok = false;
    error = errno;
  }
  // The last look before the name is taken over: a file changed since the
  // caller read it stays.
  if (ok && stillAsRead && !stillAsRead()) {
    ::unlink(temporary.constData());
    return Result::Failed(ChangedSinceReadMessage(path));
  }
  if (ok && ::rename(temporary.constData(), native.constData()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.constData());
    return Result::Failed(ChangeFailure(path, error));
  }
  return Result::Ok();
#else
  // Elsewhere (Windows) QSaveFile's rename is the nearest there is; the
  // checks come first.
  if (const Result may = CheckMayReplace(path); !may) return may;
  if (stillAsRead && !stillAsRead()) return Result::Failed(ChangedSinceReadMessage(path));
  return WriteFileWhole(path, bytes);
#endif
}

Result CreateDbFile(const QString& path, const QByteArray& bytes, bool* existed) {
  if (existed) *existed = false;
  if (path.isEmpty()) return Result::Failed(QStringLiteral("No database folder is open, so nothing can be saved."));
  AboutToWriteDbFile(path);
  const QString there = Cannot(path, FileChange::Write) +
                        QStringLiteral("another file of that name was made meanwhile, so it is kept as it is.");
#ifdef Q_OS_UNIX
  // O_EXCL: made only where nothing lies at the name, a link (to anything or
  // to nothing) included, which is never followed.
  const QByteArray native = QFile::encodeName(path);
  int fd;
  do fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno != EEXIST) return Result::Failed(ChangeFailure(path, errno));
    if (existed) *existed = true;
    return Result::Failed(there);
  }
  struct stat made {};
  bool ok = ::fstat(fd, &made) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && errno != EINTR && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    // What was made half goes again: only the file made here, never one that
    // another program put in its place since.
    struct stat now {};
    if (made.st_ino != 0 && ::lstat(native.constData(), &now) == 0 && now.st_ino == made.st_ino &&
        now.st_dev == made.st_dev)
      ::unlink(native.constData());
    return Result::Failed(ChangeFailure(path, error));
  }
  return Result::Ok();
#else
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (!(QFileInfo::exists(path) || IsSymbolicLink(path)))
      return Result::Failed(Cannot(path, FileChange::Write) + file.errorString());
    if (existed) *existed = true;
    return Result::Failed(there);
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString why = file.errorString();
    file.close();
    file.remove();
    return Result::Failed(Cannot(path, FileChange::Write) + why);
  }
  return Result::Ok();
#endif
}

namespace {
// The one check before a file of the database folder is replaced or removed.
Result CheckMay(const QString& path, FileChange change) {
  if (path.isEmpty())
    return Result::Failed(change == FileChange::Write
                              ? QStringLiteral("No database folder is open, so nothing can be saved.")
                              : QStringLiteral("No database folder is open, so nothing can be removed."));
#ifdef Q_OS_UNIX
  struct stat st {};
  bool exists = false;
  return CheckMayChange(path, QFile::encodeName(path), change, &st, &exists);
#else
  return CheckMayChange(path, change);
#endif
}
}  // namespace

Result CheckMayReplace(const QString& path) { return CheckMay(path, FileChange::Write); }

Result CheckMayRemove(const QString& path) { return CheckMay(path, FileChange::Remove); }

Result RemoveDbFile(const QString& path, const StillAsRead& stillAsRead) {
  if (const Result may = CheckMayRemove(path); !may) return may;
  // The last look before the file goes: one changed since the caller read it stays.
  if (stillAsRead && !stillAsRead()) return Result::Failed(ChangedSinceReadMessage(path, FileChange::Remove));
#ifdef Q_OS_UNIX
  // Whatever lies at the name now goes, never what a link there points to.
  if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return Result::Ok();
  // The folder is not this user's to change.
  if (errno == EACCES || errno == EPERM) return Result::Failed(NotAllowedRefusedMessage(path, FileChange::Remove));
  return Result::Failed(ChangeFailure(path, errno, FileChange::Remove));
#else
  QFile file(path);
  if (file.remove() || !(QFileInfo::exists(path) || IsSymbolicLink(path))) return Result::Ok();
  return Result::Failed(Cannot(path, FileChange::Remove) + file.errorString());
#endif
}

}  // namespace zv
