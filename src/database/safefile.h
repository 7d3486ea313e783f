#pragma once
// Reading and writing the files of a database folder that other pupils (or
// other programs) share: only regular files are opened, symbolic links are
// neither read nor written through, and nothing larger than its kind allows
// is read at all.
#include <QByteArray>
#include <QString>

#include <functional>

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
// What is done to a file of the database folder: a save writes it anew, a
// removal takes it away. Each refusal below is worded for the one refused.
enum class FileChange { Write, Remove };
// The refusal when the name is a symbolic link: "Cannot write "…": it is a
// link to another place, not a file of this database." ("Cannot remove" for a
// removal).
QString LinkRefusedMessage(const QString& path, FileChange change = FileChange::Write);
// The refusal when the name is no regular file (a folder, a FIFO, a device):
// "Cannot write "…": it is not an ordinary file." ("Cannot remove").
QString NotAFileRefusedMessage(const QString& path, FileChange change = FileChange::Write);
// The refusal for a file that is read-only, writable by nobody:
// "Cannot write "…": the file is read-only, so it cannot be changed." /
// "Cannot remove "…": the file is read-only, so it cannot be removed."
QString ReadOnlyRefusedMessage(const QString& path, FileChange change = FileChange::Write);
// The refusal for a file that others may change but this user may not
// (another pupil's file in a class folder), or that the system lets nobody
// change (marked unchangeable):
// "Cannot write "…": you are not allowed to change this file." /
// "Cannot remove "…": you are not allowed to remove this file."
QString NotAllowedRefusedMessage(const QString& path, FileChange change = FileChange::Write);
// The refusal for a file on a disc or share mounted read-only:
// "Cannot write "…": it is on a disc or share that is read-only, so it cannot be changed." /
// "Cannot remove "…": it is on a disc or share that is read-only, so it cannot be removed."
QString ReadOnlyDiscRefusedMessage(const QString& path, FileChange change = FileChange::Write);
// Asks the system whether this process may write the file at nativePath (a
// path in the file system's encoding), not following a link: 0 when it may,
// else the errno it answered. Where the question itself is refused (EPERM or
// ENOSYS, as some sandboxes answer the newer system call) the checks below
// find out by opening the file for writing instead. Tests may replace it.
extern int (*FileWriteAccess)(const QByteArray& nativePath);
// Whether WriteDbFileWhole(path, ...) may replace what lies at path, with the
// refusal it would make: Ok for a regular file this user may write and for a
// missing file (it is made); refused for a symbolic link, anything but a
// regular file, a file this user may not write (read-only, another user's,
// on a read-only disc), each with the sentence above. WriteDbFileWhole makes
// this very check first.
Result CheckMayReplace(const QString& path);
// The same check worded for a removal (RemoveDbFile makes it first): Ok for
// a regular file this user may write and for a missing file.
Result CheckMayRemove(const QString& path);
// Asked right before a save or a removal takes away the file that lies at
// its name, after every check: whether the file still holds what the caller
// read from it. One that does not stays as it is.
using StillAsRead = std::function<bool()>;
// The refusal when the file at the name is no longer what the caller read:
// "Cannot write "…": it has changed since it was read, so it is kept as it
// is." ("Cannot remove" for a removal).
QString ChangedSinceReadMessage(const QString& path, FileChange change = FileChange::Write);
// Removes a file of the database folder, only when CheckMayRemove lets it: a
// link, anything but a regular file and a file this user may not write stay,
// refused with its sentence. With `stillAsRead`, a file that no longer holds
// what the caller read stays too (ChangedSinceReadMessage). A file already
// gone counts as removed.
Result RemoveDbFile(const QString& path, const StillAsRead& stillAsRead = {});
// True for the name of the temporary file a save writes first
// (".zorvane-save-" and twelve letters or digits): hidden, and of a form no
// person would choose.
bool IsSaveTemporaryName(const QString& fileName);
// Writes a file of the database folder whole: a temporary file of its own in
// the same folder (IsSaveTemporaryName, made exclusively, no link followed),
// every byte flushed to the disc, then renamed onto the name, keeping the old
// file's permissions. A path that is a symbolic link, anything but a regular
// file, or a file this user may not write is refused as CheckMayReplace
// refuses it; with `stillAsRead`, so is a file that no longer holds what the
// caller read (ChangedSinceReadMessage). On any failure the old file stays as
// it was and the temporary file goes.
Result WriteDbFileWhole(const QString& path, const QByteArray& bytes, const StillAsRead& stillAsRead = {});
// Makes a file of the database folder that is not there yet, holding `bytes`
// (a file that is made only when it is missing). It is created exclusively
// (O_CREAT | O_EXCL, no link followed): whatever another program put at the
// name since the caller found none there (a file, a link, a folder) stays as
// it is, and *existed (when given) is set. On any other failure (a folder
// this user may not write, a full disc) nothing of it is left at the name.
Result CreateDbFile(const QString& path, const QByteArray& bytes, bool* existed = nullptr);
// Called with the path as WriteDbFileWhole and CreateDbFile begin, before
// either looks at the name: the moment after a caller found the file missing
// and before this program writes it. It does nothing; tests replace it to
// put another program's file there in that very moment.
extern void (*AboutToWriteDbFile)(const QString& path);

}  // namespace zv
