/*
 * Beeps through the platform layer, then shows the titled notice.
 */
#include "controls/custommsgbox.h"

#include "platform/platform.h"

namespace zv {

void CustomMsgBox(const QString& title, const QString& text) {
  platform().beep();
  platform().notice(title, text);
}

}  // namespace zv
