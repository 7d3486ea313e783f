#pragma once
// Starting the tutorial programs: the one routine behind every window's video
// choice (help window, start chooser, new-database wizard).
#include <QString>

namespace zv {

// Where the installer puts the tutorials: the user's own data folder, as the
// program folder may not be writable.
QString TutorialInstallFolder();
// The archive the tutorials are installed from: "Videos/Videos.rar" of the
// program folder, or beside the executable when the program folder has none.
QString TutorialArchive();
// The tutorial program of that file name: the user's installed copy first,
// then the "Videos" folder the program shipped (see ShippedFile). Empty when
// none holds it.
QString FindTutorial(const QString& exeName);

// Starts a tutorial program with the switch /shc, without waiting, and says
// whether it started. A missing tutorial: a beep and the question whether to
// install the tutorials, Yes runs the tutorial installer. A tutorial that is
// there but cannot be started: a beep and a message naming it.
bool HelpVideoButton(const QString& exeName);

}  // namespace zv
