/*
 * Finds a tutorial program and starts it with the /shc switch. It looks first in the user's
 * writable data folder, then among the shipped files. When the tutorial is missing, it asks
 * whether to run the tutorial installer.
 */
#include "teacher/helpvideo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "controls/showerror.h"
#include "database/settings.h"
#include "platform/platform.h"
#include "platform/shell.h"
#include "teacher/teacher.h"

namespace zv {

QString TutorialInstallFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Videos");
}

QString TutorialArchive() { return ShippedFile(QStringLiteral("Videos/Videos.rar")); }

QString FindTutorial(const QString& exeName) {
  for (const QString& path : {QDir(TutorialInstallFolder()).filePath(exeName),
                              ShippedFile(QStringLiteral("Videos/") + exeName)}) {
    // isFile rejects folders and missing paths, so a folder that bears the program's name is not
    // taken for the program.
    if (QFileInfo(path).isFile()) return QDir::toNativeSeparators(path);
  }
  return {};
}

bool HelpVideoButton(const QString& exeName) {
  const QString program = FindTutorial(exeName);
  if (program.isEmpty()) {
    platform().beep();
    const MsgAnswer a = platform().messageBox(
        QStringLiteral("It appears you have not installed the Video Tutorials.\nWould you like to install them now?"),
        QStringLiteral("Confirm"), MsgIcon::Question, MsgButtons::YesNo);
    if (a == MsgAnswer::Yes) ShowVideoInstaller();
    // Returns false even when the installer ran, because no tutorial was started.
    return false;
  }
  // The path goes as one argument and /shc as another: blanks in a name
  // (most of the tutorials have one) cannot split or redirect the command.
  if (platform().startProgram(program, {QStringLiteral("/shc")})) return true;
  ShowIfFailed(Result::Failed(QStringLiteral("The video tutorial \"%1\" could not be started.").arg(program)));
  return false;
}

}  // namespace zv
