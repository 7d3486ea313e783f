#pragma once
// The system's shell as the windows ask it: opening a document and naming a
// special folder, through the platform seam.
#include <QString>

namespace zv {

// Opens a document or program with the system's "Open" action.
int ShellOpen(const QString& path);
// The path of a system folder by its shell folder code followed by the
// separator; code 5 is the user's documents folder. Empty when unknown.
QString GetSpecialFolderPath(int folderCode);

}  // namespace zv
