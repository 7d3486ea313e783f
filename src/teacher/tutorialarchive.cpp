#include "teacher/tutorialarchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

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

// Whether a link at `member` pointing to the relative `target` stays inside the folder.
bool LinkStaysInside(const QString& member, const QString& target) {
  QStringList place = CleanMemberPath(member).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (!place.isEmpty()) place.removeLast();  // the link's own folder
  for (const QString& p : Slashed(target).split(QLatin1Char('/'))) {
    if (p.isEmpty() || p == QLatin1String(".")) continue;
    if (p == QLatin1String("..")) {
      if (place.isEmpty()) return false;
      place.removeLast();
    } else {
      place.append(p);
    }
  }
  return true;
}

QString EntryText(const char* utf8, const char* local) {
  if (utf8) return QString::fromUtf8(utf8);
  if (local) return QString::fromLocal8Bit(local);
  return {};
}

struct ReadCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
  void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReadCloser>;
using Writer = std::unique_ptr<archive, WriteCloser>;

Reader OpenArchive(const QString& path, QString* error) {
  Reader r(archive_read_new());
  archive_read_support_format_all(r.get());
  archive_read_support_filter_all(r.get());
  if (archive_read_open_filename(r.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
    *error = QString::fromLocal8Bit(archive_error_string(r.get()));
    return nullptr;
  }
  return r;
}

QString ArchiveError(archive* a, const QString& fallback) {
  const char* s = archive_error_string(a);
  return s && *s ? QString::fromLocal8Bit(s) : fallback;
}

// A name in the destination's parent folder that nothing uses yet.
QString FreeSiblingName(const QDir& parent, const QString& stem) {
  for (;;) {
    const QString name = QStringLiteral(".%1-%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!QFileInfo::exists(parent.filePath(name))) return parent.filePath(name);
  }
}

// Reads every header once: refuses the archive on the first unsafe member or
// on damage found on the way.
bool CheckMembers(const QString& path, QString* error) {
  QString openError;
  Reader r = OpenArchive(path, &openError);
  if (!r) {
    *error = openError;
    return false;
  }
  archive_entry* e = nullptr;
  for (;;) {
    const int rc = archive_read_next_header(r.get(), &e);
    if (rc == ARCHIVE_EOF) return true;
    if (rc < ARCHIVE_WARN) {
      *error = ArchiveError(r.get(), QStringLiteral("The archive is damaged."));
      return false;
    }
    const QString name = EntryText(archive_entry_pathname_utf8(e), archive_entry_pathname(e));
    const QString reason = UnsafeMemberReason(name, EntryText(archive_entry_symlink_utf8(e), archive_entry_symlink(e)),
                                              EntryText(archive_entry_hardlink_utf8(e), archive_entry_hardlink(e)));
    if (!reason.isEmpty()) {
      *error = reason;
      return false;
    }
    if (archive_read_data_skip(r.get()) < ARCHIVE_WARN) {
      *error = ArchiveError(r.get(), QStringLiteral("The archive is damaged."));
      return false;
    }
  }
}

bool ExtractInto(const QString& path, const QString& folder, QString* error) {
  QString openError;
  Reader r = OpenArchive(path, &openError);
  if (!r) {
    *error = openError;
    return false;
  }
  Writer w(archive_write_disk_new());
  archive_write_disk_set_options(w.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                              ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  archive_write_disk_set_standard_lookup(w.get());
  archive_entry* e = nullptr;
  for (;;) {
    int rc = archive_read_next_header(r.get(), &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) {
      *error = ArchiveError(r.get(), QStringLiteral("The archive is damaged."));
      return false;
    }
    const QString name = CleanMemberPath(EntryText(archive_entry_pathname_utf8(e), archive_entry_pathname(e)));
    if (name.isEmpty()) continue;  // the folder itself
    archive_entry_set_pathname_utf8(e, (folder + QLatin1Char('/') + name).toUtf8().constData());
    const QString hard = EntryText(archive_entry_hardlink_utf8(e), archive_entry_hardlink(e));
    if (!hard.isEmpty())
      archive_entry_set_hardlink_utf8(e, (folder + QLatin1Char('/') + CleanMemberPath(hard)).toUtf8().constData());
    if (archive_write_header(w.get(), e) < ARCHIVE_WARN) {
      *error = ArchiveError(w.get(), QStringLiteral("A file could not be written."));
      return false;
    }
    if (archive_entry_filetype(e) == AE_IFREG && hard.isEmpty()) {
      const void* buf = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      for (;;) {
        rc = archive_read_data_block(r.get(), &buf, &size, &offset);
        if (rc == ARCHIVE_EOF) break;
        if (rc < ARCHIVE_WARN) {
          *error = ArchiveError(r.get(), QStringLiteral("The archive is damaged."));
          return false;
        }
        if (archive_write_data_block(w.get(), buf, size, offset) < ARCHIVE_WARN) {
          *error = ArchiveError(w.get(), QStringLiteral("A file could not be written."));
          return false;
        }
      }
    }
    if (archive_write_finish_entry(w.get()) < ARCHIVE_WARN) {
      *error = ArchiveError(w.get(), QStringLiteral("A file could not be written."));
      return false;
    }
  }
  if (archive_write_close(w.get()) < ARCHIVE_WARN) {
    *error = ArchiveError(w.get(), QStringLiteral("A file could not be written."));
    return false;
  }
  return true;
}

// RAR members made on Windows carry no execute bit: the tutorial programs get one.
void MarkProgramsRunnable(const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
    if (!TutorialProgramNames().contains(fi.fileName(), Qt::CaseInsensitive)) continue;
    QFile::setPermissions(fi.filePath(), fi.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
}

}  // namespace

QString UnsafeMemberReason(const QString& name, const QString& symlinkTarget, const QString& hardlinkTarget) {
  const auto refuse = [&](const QString& why) {
    return QStringLiteral("The archive holds \"%1\", %2. Nothing was installed.").arg(name, why);
  };
  const QString n = Slashed(name);
  if (n.isEmpty()) return refuse(QStringLiteral("which names no file"));
  if (IsAbsoluteOrDrive(n) || HoldsDotDot(n)) return refuse(QStringLiteral("whose place lies outside the videos folder"));
  if (!symlinkTarget.isEmpty()) {
    const QString t = Slashed(symlinkTarget);
    if (IsAbsoluteOrDrive(t) || !LinkStaysInside(n, t))
      return refuse(QStringLiteral("a link that points outside the videos folder"));
  }
  if (!hardlinkTarget.isEmpty()) {
    const QString t = Slashed(hardlinkTarget);
    if (IsAbsoluteOrDrive(t) || HoldsDotDot(t) || CleanMemberPath(t).isEmpty())
      return refuse(QStringLiteral("a link that points outside the videos folder"));
  }
  return {};
}

bool UnpackTutorialArchive(const QString& archive, const QString& destination, QString* error) {
  QString why;
  if (!QFileInfo(archive).isFile()) {
    *error = QStringLiteral("The video tutorials archive was not found:\n%1").arg(QDir::toNativeSeparators(archive));
    return false;
  }
  if (!CheckMembers(archive, &why)) {
    *error = QStringLiteral("The video tutorials could not be installed.\n%1").arg(why);
    return false;
  }
  const QFileInfo destInfo(destination);
  QDir parent = destInfo.dir();
  if (!parent.mkpath(QStringLiteral("."))) {
    *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(parent.path()));
    return false;
  }
  // Unpacked beside the destination, so that the rename below stays on one file system.
  const QString staging = FreeSiblingName(parent, destInfo.fileName());
  if (!parent.mkdir(QFileInfo(staging).fileName())) {
    *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(staging));
    return false;
  }
  const QString real = QFileInfo(staging).canonicalFilePath();
  const auto dropStaging = [&] { QDir(staging).removeRecursively(); };
  if (real.isEmpty() || !ExtractInto(archive, real, &why)) {
    dropStaging();
    *error = QStringLiteral("The video tutorials could not be installed.\n%1").arg(why);
    return false;
  }
  MarkProgramsRunnable(staging);

  // The new install replaces an earlier one whole.
  QString old;
  if (destInfo.exists() || destInfo.isSymLink()) {
    old = FreeSiblingName(parent, destInfo.fileName() + QStringLiteral("-old"));
    if (!QDir().rename(destination, old)) {
      dropStaging();
      *error = QStringLiteral("The video tutorials could not be installed: the folder %1 could not be replaced.")
                   .arg(QDir::toNativeSeparators(destination));
      return false;
    }
  }
  if (!QDir().rename(staging, destination)) {
    if (!old.isEmpty()) QDir().rename(old, destination);
    dropStaging();
    *error = QStringLiteral("The video tutorials could not be installed: the folder %1 could not be made.")
                 .arg(QDir::toNativeSeparators(destination));
    return false;
  }
  if (!old.isEmpty()) {
    if (QFileInfo(old).isSymLink() || QFileInfo(old).isFile())
      QFile::remove(old);
    else
      QDir(old).removeRecursively();
  }
  return true;
}

}  // namespace zv
