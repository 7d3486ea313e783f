#pragma once
// One rule for every box whose text goes to a file or the clipboard. What a
// change brings in (typed, pasted, dropped) keeps only the characters
// Windows-1252 can hold, and no double quote where the database's files cannot
// keep one; a box with a length takes no more letters than it holds. What is
// left out is told with a beep and a tip under the box (refusaltip.h). Text the
// program puts into a box is taken as it is.
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

#include <limits>

#include "controls/refusaltip.h"

class QLineEdit;
class QMimeData;

namespace zv {

struct StorableRule {
  bool refuseDoubleQuote = false;
  // The letters the box holds; 0: no limit. In a text area, the bytes its text
  // may take in its file (Measure::SavedBytes), where a line end counts two.
  int maxLength = 0;
};

// How the room of a box is counted: in the letters of its text, or in the
// bytes the text takes in its file (Windows-1252, a byte a letter, each line
// end saved as CR LF).
enum class Measure { Letters, SavedBytes };
constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

// What a box takes of a text brought in, and what it tells about the rest.
struct StorableTake {
  QString kept;
  bool refused = false;  // characters were left out because no file can keep them
  Refusal why = Refusal::Character;  // a double quote is named before other signs
  bool cut = false;      // characters it could keep were left out for want of room
};
// The characters of `added` a box may take, in their order: those it cannot
// keep are left out first, and then what is left is cut to `room` (none when
// room is 0 or less). A surrogate pair is taken or left whole. Once the room is
// full, the characters are looked at only up to the next one it could keep
// (which tells that the text was cut), so that a huge paste costs about as
// much as what is kept of it.
StorableTake TakeStorable(QStringView added, bool refuseDoubleQuote, qsizetype room = kNoLimit,
                          Measure measure = Measure::Letters);
// What a text takes of a room counted in bytes as saved (Measure::SavedBytes).
qsizetype SavedSize(QStringView text);

// What a change did to a text: the characters it kept in front and behind,
// and what lies between them in the new text (what it brought in).
struct TextChange {
  qsizetype front = 0;
  qsizetype back = 0;
  QString added;
};
TextChange ChangeBetween(const QString& before, const QString& now);

// Puts the rule on a one-line box (as its validator) or on a text area.
void KeepStorable(QLineEdit* box, StorableRule rule = {});
void KeepStorable(QPlainTextEdit* box);

class AreaRule;

// A text area under the rule whose text has a limit: what is pasted or dropped
// is made storable and cut to the room left before it reaches the text, for
// laying out a long text is slow, so that a paste costs no more than what the
// area keeps of it.
class StorableArea : public QPlainTextEdit {
 public:
  explicit StorableArea(QWidget* parent, StorableRule rule);

 protected:
  void insertFromMimeData(const QMimeData* source) override;

 private:
  AreaRule* rule_;
};

}  // namespace zv
