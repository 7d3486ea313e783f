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

// Why a member may not be unpacked into a folder: a name that is absolute,
// starts with a drive letter, holds ".." or is empty; a symbolic link whose
// target is absolute or leads out of the folder; a hard link to such a name.
// The empty text when the member is safe. `name` may use "/" or "\".
QString UnsafeMemberReason(const QString& name, const QString& symlinkTarget, const QString& hardlinkTarget);

// Unpacks `archive` into `destination` (created with its parents; an earlier
// folder of that name is replaced whole). Tutorial programs get their execute
// bit. False with a description for the user on any failure.
bool UnpackTutorialArchive(const QString& archive, const QString& destination, QString* error);

}  // namespace zv
