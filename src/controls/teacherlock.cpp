#include "controls/teacherlock.h"

#include "database/teachersettings.h"
#include "platform/platform.h"

namespace zv {

QString TeacherLockText() {
  return QStringLiteral(
      "Sorry! Your teacher has locked this database, so you cannot add cards, delete cards or change the card "
      "design.");
}

bool RefusedByTeacherLock() {
  if (!DatabaseLockedByTeacher()) return false;
  platform().beep();
  platform().messageBox(TeacherLockText(), QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
  return true;
}

}  // namespace zv
