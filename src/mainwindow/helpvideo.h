#pragma once
// The video button of a window: starts one tutorial program of the program
// folder's Videos folder and offers to install the tutorials when it is missing.
#include <QString>

namespace zv {

// Starts "<program folder>/Videos/<exeName>" with the switch /shc without
// waiting. When it cannot be started: a beep, the question whether to install
// the tutorials, and on Yes the tutorial installer.
void HelpVideoButton(const QString& exeName);

}  // namespace zv
