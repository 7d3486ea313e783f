#pragma once
// One rule for every box whose text goes to a file or the clipboard. What a
// change brings in (typed, pasted, dropped) keeps only the characters
// Windows-1252 can hold, and no double quote where the database's files cannot
// keep one; a box with a length takes no more letters than it holds. What is
// left out is told with a beep and a tip under the box (refusaltip.h). Text the
// program puts into a box is taken as it is.
#include <QString>

#include "controls/refusaltip.h"

class QLineEdit;
class QPlainTextEdit;

namespace zv {

struct StorableRule {
  bool refuseDoubleQuote = false;
  int maxLength = 0;  // the letters the box holds; 0: no limit
};

// The characters of `added` a box may take, in their order. Sets *refused and
// *why when any were left out (a double quote is named before other signs). A
// surrogate pair is taken or left whole.
QString StorablePart(const QString& added, bool refuseDoubleQuote, bool* refused, Refusal* why);

// What a change did to a text: the characters it kept in front and behind,
// and what lies between them in the new text (what it brought in).
struct TextChange {
  qsizetype front = 0;
  qsizetype back = 0;
  QString added;
};
TextChange ChangeBetween(const QString& before, const QString& now);
// Cuts what a change brought in to the room a box has left for it (none when
// room is 0 or less), a surrogate pair kept or cut whole. Returns whether
// anything was cut.
bool CutToRoom(QString& added, qsizetype room);

// Puts the rule on a one-line box (as its validator) or on a text area.
void KeepStorable(QLineEdit* box, StorableRule rule = {});
void KeepStorable(QPlainTextEdit* box);

}  // namespace zv
