#pragma once
// Telling the pupil why a typed character was not taken: a beep and a short
// tip under the box, once per typing run (until the box takes a change or
// loses the focus), so a held key does not beep on and on.
#include <QString>

class QWidget;

namespace zv {

enum class Refusal { DoubleQuote, Character };

QString RefusalText(Refusal why);
// A typed character was refused in `box`.
void TellRefused(QWidget* box, Refusal why);
// The box took a change: the next refusal is told again.
void EndRefusalRun(QWidget* box);

}  // namespace zv
