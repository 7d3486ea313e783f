#pragma once
// Reading and writing the files of a database folder that other pupils (or
// other programs) share: only regular files are opened, symbolic links are
// neither read nor written through, and nothing larger than its kind allows
// is read at all.
#include <QByteArray>
#include <QString>

#include "database/result.h"

namespace zv {

// The largest card file and information file read: real ones hold a few
// hundred bytes; anything beyond is treated as damaged. The notes files of a
// database ("Questions.txt") have the same limit, and the jotter saves no more.
constexpr qint64 kMaxTextFileBytes = 256 * 1024;

// What a file looked like when it was read: enough to notice another program
// replacing it. A file that is missing has size -1.
struct FileStamp {
  qint64 size = -1;
  qint64 modifiedNs = 0;  // modification time, nanoseconds since the epoch
  qint64 changedNs = 0;   // status change time (a rename or a rewrite in place)
  quint64 inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file written this close to a moment may be written again within the same
// tick of a coarse file system clock, its stamp unchanged: only a file whose
// times lie further back than this from when it was read has a stamp that
// tells every later rewrite.
constexpr qint64 kCoarseClockNs = 2'000'000'000;
// The clock stamps are held against: nanoseconds since the epoch. Tests may
// set it ahead, so that files written just now count as written long ago.
extern qint64 (*StampClockNs)();
// True when the stamp, taken at atNs (StampClockNs), is too recent to tell a
// later rewrite of its file.
bool TooRecentToTell(const FileStamp& s, qint64 atNs);

// What kind of failure a read met, for callers that treat one kind apart
// (a missing file, say); the sentence to show is in the read's Result.
enum class FileRead { Ok, Missing, Link, NotAFile, TooBig, Failed };

// Reads a whole file with one open and (usually) one read. Refuses a symbolic
// link (Link), anything but a regular file - a FIFO, a device, a socket, a
// folder - (NotAFile), and a file larger than maxBytes (TooBig) before reading
// a byte of it; a failure names the file. *stamp (when given) describes the
// file that was read, *kind (when given) what the read met.
Result ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, FileStamp* stamp = nullptr,
                       FileRead* kind = nullptr);
// A text file of the database folder that the pupil is shown (the notes), read
// as ReadRegularFile reads it with kMaxTextFileBytes; a file beyond that
// fails with TooLargeToShowMessage.
Result ReadTextToShow(const QString& path, QByteArray* bytes, FileRead* kind = nullptr);
// The stamp of the file at path without reading it (not following a link);
// size -1 when there is no such file.
FileStamp StampOf(const QString& path);
// The same for a path already in the file system's encoding (QFile::encodeName).
FileStamp StampOfNative(const QByteArray& nativePath);
// The sentence a failed read shows, naming the file (the message of the read's Result).
QString FileReadMessage(FileRead result, const QString& path);
// The sentence shown instead of a text file that is larger than its kind
// allows (nothing of it was read), naming the file.
QString TooLargeToShowMessage(const QString& path);
// True when path names a regular file that is not a symbolic link.
bool IsPlainFile(const QString& path);
// True when path names a symbolic link (whether or not its target exists).
bool IsSymbolicLink(const QString& path);
// The refusal shown when a save would go through a symbolic link.
QString LinkRefusedMessage(const QString& path);
// The refusal shown when a save would replace a file this program may not
// change (a read-only file).
QString ReadOnlyRefusedMessage(const QString& path);
// True for the name of the temporary file a save writes first
// (".zorvane-save-" and twelve letters or digits): hidden, and of a form no
// person would choose.
bool IsSaveTemporaryName(const QString& fileName);
// Writes a file of the database folder whole: a temporary file of its own in
// the same folder (IsSaveTemporaryName, made exclusively, no link followed),
// every byte flushed to the disc, then renamed onto the name, keeping the old
// file's permissions. A path that is a symbolic link, anything but a regular
// file, or a file this process may not write (read-only) is refused with a
// message; on any failure the old file stays as it was and the temporary
// file goes.
Result WriteDbFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace zv
