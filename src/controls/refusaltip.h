#pragma once
// Telling the pupil why a typed character was not taken, or why a text was cut
// short: a beep and a short tip under the box, once per typing run (until the
// box takes a change or loses the focus), so a held key does not beep on and on.
#include <QString>

class QWidget;

namespace zv {

enum class Refusal { DoubleQuote, Character };

QString RefusalText(Refusal why);
// "Only N letters fit here."
QString CutText(int letters);
// A typed character was refused in `box`.
void TellRefused(QWidget* box, Refusal why);
// What was typed or pasted into `box` was cut to the `letters` it holds. A box
// that beeps for each letter it cuts asks for the tip alone.
void TellCut(QWidget* box, int letters, bool beep = true);
// The box took a change: the next refusal is told again.
void EndRefusalRun(QWidget* box);

}  // namespace zv
