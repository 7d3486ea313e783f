/*
 * Checks the teacher's lock and, when it is set, beeps and shows the notice built by
 * TeacherLockText.
 */
#include "controls/teacherlock.h"

#include "database/teachersettings.h"
#include "platform/platform.h"

namespace zv {

QString TeacherLockText(LockedChange what) {
  // Only a picture change has its own wording; every other kind gets the cards-or-design notice.
  if (what == LockedChange::CardPicture)
    return QStringLiteral("Sorry! Your teacher has locked this database, so you cannot change the pictures of the cards.");
  return QStringLiteral(
      "Sorry! Your teacher has locked this database, so you cannot add cards, delete cards or change the card "
      "design.");
}

bool RefusedByTeacherLock(LockedChange what) {
  if (!DatabaseLockedByTeacher()) return false;
  platform().beep();
  platform().messageBox(TeacherLockText(what), QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
  return true;
}

}  // namespace zv
