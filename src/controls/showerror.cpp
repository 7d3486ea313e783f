/*
 * Reports a failed Result with a beep and a critical message box; a failure without a message
 * stays silent.
 */
#include "controls/showerror.h"

#include "platform/platform.h"

namespace zv {

bool ShowIfFailed(const Result& result) {
  if (result.ok) return true;
  if (result.message.isEmpty()) return false;
  platform().beep();
  platform().messageBox(result.message, QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
  return false;
}

}  // namespace zv
