// Placeholder until the start chooser is built.
#include "mainwindow/startup.h"

namespace zv {
void ShowStartChooser() {}
}  // namespace zv
