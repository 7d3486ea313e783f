#pragma once
// Start-up and shutdown, and the small shared routines that go with them.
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

// Keeps a window above all others, or takes that state away.
void SetTopMost(QWidget* window, bool onTop);
// Opens a document or program with the system's "Open" action.
int ShellOpen(const QString& path);
// The path of a system folder by its shell folder code followed by the
// separator; code 5 is the user's documents folder. Empty when unknown.
QString GetSpecialFolderPath(int folderCode);

}  // namespace zv
