#pragma once
// The main window's notices that an action cannot be done now ("Making
// Reports", "Making Graphs", "Making Statistics") and the find result count
// ("Find Results"): a beep, then the notice.
#include <QString>

namespace zv {

void CustomMsgBox(const QString& title, const QString& text);

}  // namespace zv
