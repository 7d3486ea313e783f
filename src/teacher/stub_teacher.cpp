// Placeholders until the teacher options, help and clues are built.
#include "teacher/teacher.h"
namespace zv {
void ShowHelp() {}
void ShowVideoInstaller() {}
void ShowClues() {}
}  // namespace zv
