#include "platform/shell.h"

#include "platform/platform.h"

namespace zv {

int ShellOpen(const QString& path) {
  platform().shellOpen(path);
  return 42;  // the system's "done" (above 32); no caller looks at it
}

QString GetSpecialFolderPath(int folderCode) {
  // Code 5: the user's personal documents folder; no caller asks for another.
  if (folderCode == 5) return platform().documentsFolder();
  return {};
}

}  // namespace zv
