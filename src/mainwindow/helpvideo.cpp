/*
 * Starts the named tutorial program from the Videos folder beside the program, passing "/shc". If
 * it cannot be started, the user hears a beep and is asked whether to install the tutorials; Yes
 * opens the video installer.
 */
#include "mainwindow/helpvideo.h"

#include <QDir>

#include "database/dbfiles.h"
#include "database/settings.h"
#include "platform/platform.h"
#include "teacher/teacher.h"

namespace zv {

void HelpVideoButton(const QString& exeName) {
  const QString program = JoinPath(JoinPath(ProgramFolder(), QStringLiteral("Videos")), exeName);
  if (platform().startProgram(program, {QStringLiteral("/shc")})) return;
  platform().beep();
  const MsgAnswer a = platform().messageBox(
      QStringLiteral("It appears you have not installed the Video Tutorials.\nWould you like to install them now?"),
      QStringLiteral("Confirm"), MsgIcon::Question, MsgButtons::YesNo);
  if (a == MsgAnswer::Yes) ShowVideoInstaller();
}

}  // namespace zv
