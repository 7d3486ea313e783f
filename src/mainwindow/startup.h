#pragma once
// Start-up and shutdown.
#include <QString>
#include <QWidget>

namespace zv {

// The program's entry point: logo, main window, defaults, start chooser.
int Main();
// Start-up up to and including showing the main window (everything before the
// start chooser).
void RunStartup();
void InitScreenMetrics();
void InitDefaults();
// The start chooser, shown modally once the main window is up.
void ShowStartChooser();

}  // namespace zv
