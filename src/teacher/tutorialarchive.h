#pragma once
// Unpacking the tutorial archive: every member is checked before anything is
// written, the members go into a temporary folder beside the destination, and
// that folder replaces the destination whole only once every member is
// written. A failure leaves the destination as it was.
#include <QString>
#include <QStringList>

namespace zv {

// The file names of the tutorial programs the help window and the other
// windows start.
const QStringList& TutorialProgramNames();

// What an archive member would make on disk.
enum class MemberKind { File, Folder, Link, Other };

// Why a member may not be unpacked into a folder: a name that is absolute,
// starts with a drive letter, holds ".." or is empty; a link of either kind
// (symbolic or hard: the tutorials need none, and a chain of links can lead
// anywhere); anything that is neither a file nor a folder. The empty text when
// the member is safe. `name` may use "/" or "\".
QString UnsafeMemberReason(const QString& name, MemberKind kind);

// Unpacks `archive` into `destination` (created with its parents; an earlier
// folder of that name is replaced whole). Tutorial programs get their execute
// bit. False with a description for the user on any failure, a write that
// failed or stopped short (a full disk) among them; the earlier folder then
// stays as it was.
bool UnpackTutorialArchive(const QString& archive, const QString& destination, QString* error);

}  // namespace zv
