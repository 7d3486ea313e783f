#include "teacher/tutorialarchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zv {

const QStringList& TutorialProgramNames() {
  static const QStringList names = {
      QStringLiteral("Oview.exe"),          QStringLiteral("Using Databases.exe"),
      QStringLiteral("Newdb.exe"),          QStringLiteral("Finding Cards.exe"),
      QStringLiteral("Grouping Cards.exe"), QStringLiteral("Looking at Statistics.exe"),
      QStringLiteral("Entering Data.exe"),  QStringLiteral("Making a report.exe"),
      QStringLiteral("Making Graphs.exe"),  QStringLiteral("Sorting Data.exe")};
  return names;
}

namespace {

QString Slashed(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool IsAbsoluteOrDrive(const QString& slashed) {
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  return slashed.startsWith(QLatin1Char('/')) || drive.match(slashed).hasMatch();
}

bool HoldsDotDot(const QString& slashed) {
  const QStringList parts = slashed.split(QLatin1Char('/'));
  return parts.contains(QStringLiteral(".."));
}

// The member's place inside the folder with "." and empty parts dropped.
QString CleanMemberPath(const QString& name) {
  QStringList kept;
  for (const QString& p : Slashed(name).split(QLatin1Char('/')))
    if (!p.isEmpty() && p != QLatin1String(".")) kept.append(p);
  return kept.join(QLatin1Char('/'));
}

QString EntryText(const char* utf8, const char* local) {
  if (utf8) return QString::fromUtf8(utf8);
  if (local) return QString::fromLocal8Bit(local);
  return {};
}

QString MemberName(archive_entry* e) {
  return EntryText(archive_entry_pathname_utf8(e), archive_entry_pathname(e));
}

// What a member makes on disk. A link of either kind is told by its target as
// well as by its type: the disk writer makes a link whenever a target is set.
MemberKind KindOf(archive_entry* e) {
  if (archive_entry_symlink(e) || archive_entry_symlink_w(e) || archive_entry_hardlink(e) ||
      archive_entry_hardlink_w(e))
    return MemberKind::Link;
  switch (archive_entry_filetype(e)) {
    case AE_IFREG:
      return MemberKind::File;
    case AE_IFDIR:
      return MemberKind::Folder;
    case AE_IFLNK:
      return MemberKind::Link;
    default:
      return MemberKind::Other;
  }
}

struct ReadCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFreer {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using Reader = std::unique_ptr<archive, ReadCloser>;
using Writer = std::unique_ptr<archive, WriteCloser>;
using Entry = std::unique_ptr<archive_entry, EntryFreer>;

// Opens the archive for reading into *r.
Result OpenArchive(const QString& path, Reader* r) {
  r->reset(archive_read_new());
  archive_read_support_format_all(r->get());
  archive_read_support_filter_all(r->get());
  if (archive_read_open_filename(r->get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
    const Result failed = Result::Failed(QString::fromLocal8Bit(archive_error_string(r->get())));
    r->reset();
    return failed;
  }
  return Result::Ok();
}

QString ArchiveError(archive* a, const QString& fallback) {
  const char* s = archive_error_string(a);
  return s && *s ? QString::fromLocal8Bit(s) : fallback;
}

// The reason a file could not be written, for the user: the system's own when
// libarchive has one ("No space left on device"), with the member's name.
QString WriteError(archive* w, const QString& member) {
  const int code = archive_errno(w);
  const QString why = code > 0 ? QString::fromLocal8Bit(std::strerror(code))
                               : ArchiveError(w, QStringLiteral("the file could not be written whole"));
  return QStringLiteral("\"%1\" could not be written: %2.").arg(member, why);
}

// A name in the destination's parent folder that nothing uses yet.
QString FreeSiblingName(const QDir& parent, const QString& stem) {
  for (;;) {
    const QString name = QStringLiteral(".%1-%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!QFileInfo::exists(parent.filePath(name))) return parent.filePath(name);
  }
}

// Counts an archive's members, and the bytes its files take, against the
// limits. A file takes the size its header declares, or as far as its data
// reaches when that is further: a header may declare no size, or less than
// its data holds, and a sparse member's data may start a terabyte out.
class UnpackTally {
 public:
  explicit UnpackTally(const UnpackLimits& limits) : limits_(limits) {}

  // The next member, with the size its header declares when it declares one.
  Result member(archive_entry* e) {
    done_ += current_;
    current_ = 0;
    if (++members_ > limits_.members)
      return Result::Failed(QStringLiteral("The archive holds more than %1 files and folders, far more than the video "
                                           "tutorials have. Nothing was installed.")
                                .arg(limits_.members));
    return archive_entry_size_is_set(e) ? reach(archive_entry_size(e)) : Result::Ok();
  }

  // A block of the member's data: `size` bytes at `offset` in its file.
  Result data(la_int64_t offset, size_t size) {
    const qint64 start = std::max<qint64>(0, offset);
    if (start > limits_.bytes || size > size_t(limits_.bytes)) return tooLarge();
    return reach(start + qint64(size));
  }

 private:
  // The member's file reaches at least to `end`.
  Result reach(qint64 end) {
    if (end > limits_.bytes - done_) return tooLarge();
    current_ = std::max(current_, end);
    return Result::Ok();
  }
  Result tooLarge() const {
    return Result::Failed(QStringLiteral("The archive would unpack to more than %1 MB of files, far more than the "
                                         "video tutorials need. Nothing was installed.")
                              .arg(limits_.bytes / (1024 * 1024)));
  }

  UnpackLimits limits_;
  int members_ = 0;
  qint64 done_ = 0;     // the bytes of the members before this one
  qint64 current_ = 0;  // this member's
};

// Reads a member's data through the tally, writing it to `w` when one is given.
// Any warning of the disk writer counts: it is how libarchive reports a write
// that failed or stopped short (a full disk).
Result CopyData(archive* r, archive* w, const QString& member, UnpackTally* tally) {
  const void* buf = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    const int rc = archive_read_data_block(r, &buf, &size, &offset);
    if (rc == ARCHIVE_EOF) return Result::Ok();
    if (rc != ARCHIVE_OK)
      return Result::Failed(QStringLiteral("\"%1\" is damaged: %2")
                                .arg(member, ArchiveError(r, QStringLiteral("its data cannot be read."))));
    if (const Result counted = tally->data(offset, size); !counted) return counted;
    if (w && archive_write_data_block(w, buf, size, offset) < ARCHIVE_OK) return Result::Failed(WriteError(w, member));
  }
}

// Reads every header once: refuses the archive on the first unsafe member, on
// one past the limits, or on damage found on the way. The data of a member
// whose header declares no size is read and counted, not skipped: skipping it
// would unpack it all the same.
Result CheckMembers(const QString& path, const UnpackLimits& limits) {
  Reader r;
  if (const Result opened = OpenArchive(path, &r); !opened) return opened;
  UnpackTally tally(limits);
  archive_entry* e = nullptr;
  for (;;) {
    const int rc = archive_read_next_header(r.get(), &e);
    if (rc == ARCHIVE_EOF) return Result::Ok();
    if (rc < ARCHIVE_WARN) return Result::Failed(ArchiveError(r.get(), QStringLiteral("The archive is damaged.")));
    const QString name = MemberName(e);
    const MemberKind kind = KindOf(e);
    if (const Result safe = CheckArchiveMember(name, kind); !safe) return safe;
    if (const Result counted = tally.member(e); !counted) return counted;
    if (kind == MemberKind::File && !archive_entry_size_is_set(e)) {
      if (const Result read = CopyData(r.get(), nullptr, name, &tally); !read) return read;
    } else if (archive_read_data_skip(r.get()) < ARCHIVE_WARN) {
      return Result::Failed(ArchiveError(r.get(), QStringLiteral("The archive is damaged.")));
    }
  }
}

Result ExtractInto(const QString& path, const QString& folder, const UnpackLimits& limits) {
  Reader r;
  if (const Result opened = OpenArchive(path, &r); !opened) return opened;
  UnpackTally tally(limits);
  Writer w(archive_write_disk_new());
  archive_write_disk_set_options(w.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                              ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  archive_entry* e = nullptr;
  for (;;) {
    const int rc = archive_read_next_header(r.get(), &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) return Result::Failed(ArchiveError(r.get(), QStringLiteral("The archive is damaged.")));
    // Checked again here: the file may have changed since the first reading.
    const QString raw = MemberName(e);
    const MemberKind kind = KindOf(e);
    if (const Result safe = CheckArchiveMember(raw, kind); !safe) return safe;
    if (const Result counted = tally.member(e); !counted) return counted;
    const QString name = CleanMemberPath(raw);
    if (name.isEmpty()) continue;  // the folder itself
    // Only what a plain file or folder needs goes to the disk: no link
    // target, owner, special bits or extended attributes from the archive.
    Entry out(archive_entry_new());
    archive_entry_copy_pathname(out.get(), QFile::encodeName(folder + QLatin1Char('/') + name).constData());
    if (kind == MemberKind::Folder) {
      archive_entry_set_filetype(out.get(), AE_IFDIR);
      archive_entry_set_perm(out.get(), 0755);
    } else {
      archive_entry_set_filetype(out.get(), AE_IFREG);
      archive_entry_set_perm(out.get(), (archive_entry_perm(e) & 0755) | 0644);
      if (archive_entry_size_is_set(e)) archive_entry_set_size(out.get(), archive_entry_size(e));
    }
    if (archive_entry_mtime_is_set(e))
      archive_entry_set_mtime(out.get(), archive_entry_mtime(e), archive_entry_mtime_nsec(e));
    if (archive_write_header(w.get(), out.get()) != ARCHIVE_OK) return Result::Failed(WriteError(w.get(), name));
    if (kind == MemberKind::File)
      if (const Result copied = CopyData(r.get(), w.get(), name, &tally); !copied) return copied;
    if (archive_write_finish_entry(w.get()) != ARCHIVE_OK) return Result::Failed(WriteError(w.get(), name));
  }
  if (archive_write_close(w.get()) != ARCHIVE_OK)
    return Result::Failed(WriteError(w.get(), QFileInfo(folder).fileName()));
  return Result::Ok();
}

// RAR members made on Windows carry no execute bit: the tutorial programs get one.
void MarkProgramsRunnable(const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
    if (!TutorialProgramNames().contains(fi.fileName(), Qt::CaseInsensitive)) continue;
    QFile::setPermissions(fi.filePath(), fi.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
}

}  // namespace

Result CheckArchiveMember(const QString& name, MemberKind kind) {
  const auto refuse = [&](const QString& why) {
    return Result::Failed(QStringLiteral("The archive holds \"%1\", %2. Nothing was installed.").arg(name, why));
  };
  const QString n = Slashed(name);
  if (n.isEmpty()) return refuse(QStringLiteral("which names no file"));
  if (IsAbsoluteOrDrive(n) || HoldsDotDot(n)) return refuse(QStringLiteral("whose place lies outside the videos folder"));
  switch (kind) {
    case MemberKind::File:
      if (CleanMemberPath(n).isEmpty()) return refuse(QStringLiteral("which names no file"));
      return Result::Ok();
    case MemberKind::Folder:
      return Result::Ok();
    case MemberKind::Link:
      return refuse(QStringLiteral("which is a link (the video tutorials hold none)"));
    case MemberKind::Other:
      break;
  }
  return refuse(QStringLiteral("which is neither a file nor a folder"));
}

Result UnpackTutorialArchive(const QString& archive, const QString& destination, const UnpackLimits& limits) {
  const auto notInstalled = [](const Result& why) {
    return Result::Failed(QStringLiteral("The video tutorials could not be installed.\n%1").arg(why.message));
  };
  if (!QFileInfo(archive).isFile())
    return Result::Failed(
        QStringLiteral("The video tutorials archive was not found:\n%1").arg(QDir::toNativeSeparators(archive)));
  if (const Result checked = CheckMembers(archive, limits); !checked) return notInstalled(checked);
  const QFileInfo destInfo(destination);
  QDir parent = destInfo.dir();
  if (!parent.mkpath(QStringLiteral(".")))
    return Result::Failed(
        QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(parent.path())));
  // Unpacked beside the destination, so that the rename below stays on one file system.
  const QString staging = FreeSiblingName(parent, destInfo.fileName());
  if (!parent.mkdir(QFileInfo(staging).fileName()))
    return Result::Failed(QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(staging)));
  const QString real = QFileInfo(staging).canonicalFilePath();
  const auto dropStaging = [&] { QDir(staging).removeRecursively(); };
  const Result extracted = real.isEmpty() ? Result::Failed(QString()) : ExtractInto(archive, real, limits);
  if (!extracted) {
    dropStaging();
    return notInstalled(extracted);
  }
  MarkProgramsRunnable(staging);

  // The new install replaces an earlier one whole.
  QString old;
  if (destInfo.exists() || destInfo.isSymLink()) {
    old = FreeSiblingName(parent, destInfo.fileName() + QStringLiteral("-old"));
    if (!QDir().rename(destination, old)) {
      dropStaging();
      return Result::Failed(
          QStringLiteral("The video tutorials could not be installed: the folder %1 could not be replaced.")
              .arg(QDir::toNativeSeparators(destination)));
    }
  }
  if (!QDir().rename(staging, destination)) {
    if (!old.isEmpty()) QDir().rename(old, destination);
    dropStaging();
    return Result::Failed(QStringLiteral("The video tutorials could not be installed: the folder %1 could not be made.")
                              .arg(QDir::toNativeSeparators(destination)));
  }
  if (!old.isEmpty()) {
    if (QFileInfo(old).isSymLink() || QFileInfo(old).isFile())
      QFile::remove(old);
    else
      QDir(old).removeRecursively();
  }
  return Result::Ok();
}

}  // namespace zv
