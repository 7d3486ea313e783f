#pragma once
// Unpacking the tutorial archive: every member is checked before anything is
// written, the members go into a temporary folder beside the destination, and
// that folder replaces the destination whole only once every member is
// written. A failure leaves the destination as it was.
#include <QString>
#include <QStringList>

#include "database/result.h"

namespace zv {

// The file names of the tutorial programs the help window and the other
// windows start.
const QStringList& TutorialProgramNames();

// What an archive member would make on disk.
enum class MemberKind { File, Folder, Link, Other };

// Whether a member may be unpacked into a folder. It fails, saying why, for a
// name that is absolute, starts with a drive letter, holds ".." or is empty;
// a link of either kind (symbolic or hard: the tutorials need none, and a
// chain of links can lead anywhere); anything that is neither a file nor a
// folder. `name` may use "/" or "\".
Result CheckArchiveMember(const QString& name, MemberKind kind);

// The most one install unpacks. The sizes of the ten tutorial programs are not
// known here; they are short recorded lessons of some megabytes each, shipped
// with perhaps a few files beside them. These limits lie far above all of that
// and still low enough that an archive past them (a small file of zeros that
// unpacks to gigabytes, a sparse member of a terabyte, a hundred thousand
// empty members) is refused before it fills the disk or holds the window up
// for more than a few seconds.
constexpr qint64 kMaxTutorialBytes = qint64(512) * 1024 * 1024;  // the files' sizes together
constexpr int kMaxTutorialMembers = 4096;                        // files and folders

struct UnpackLimits {
  qint64 bytes = kMaxTutorialBytes;
  int members = kMaxTutorialMembers;
};

// Unpacks `archive` into `destination` (created with its parents; an earlier
// folder of that name is replaced whole). Tutorial programs get their execute
// bit. Fails with a description for the user on any failure, a write that
// failed or stopped short (a full disk) among them, and for an archive with
// more members or more bytes than `limits` allow, whatever its headers claim;
// the earlier folder then stays as it was.
Result UnpackTutorialArchive(const QString& archive, const QString& destination, const UnpackLimits& limits = {});

}  // namespace zv
