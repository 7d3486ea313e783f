#pragma once
// Entry points of the teacher side and help that other windows call.
namespace zv {
void ShowHelp();             // "Help"
void ShowTeacherOptions();   // Ctrl+Shift and the teacher's letter
void ShowVideoInstaller();   // after Yes to installing the tutorials
void ShowAddCardReminder();  // after the card design dialog's OK
void ShowClues();            // the main window's clue button
}  // namespace zv
