// Placeholders until the teacher options are built.
#include "teacher/teacher.h"
namespace zv {
void ShowTeacherOptions() {}
}  // namespace zv
