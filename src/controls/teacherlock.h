#pragma once
// Adding, deleting and designing cards, and changing a card's picture, are
// refused while the teacher has locked the database (the teacher options'
// "Lock Database").
#include <QString>

namespace zv {

// What was refused.
enum class LockedChange { CardsOrDesign, CardPicture };

// The notice that says so.
QString TeacherLockText(LockedChange what = LockedChange::CardsOrDesign);

// When the teacher has locked the database: a beep and the notice, and true
// (the caller stops). False, showing nothing, when it is not locked.
bool RefusedByTeacherLock(LockedChange what = LockedChange::CardsOrDesign);

}  // namespace zv
