// Placeholder until the add-card reminder is built.
#include "teacher/teacher.h"
namespace zv {
void ShowAddCardReminder() {}
}  // namespace zv
