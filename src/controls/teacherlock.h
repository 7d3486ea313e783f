#pragma once
// Adding, deleting and designing cards are refused while the teacher has
// locked the database (the teacher options' "Lock Database").
#include <QString>

namespace zv {

// The notice that says so.
QString TeacherLockText();

// When the teacher has locked the database: a beep and the notice, and true
// (the caller stops). False, showing nothing, when it is not locked.
bool RefusedByTeacherLock();

}  // namespace zv
