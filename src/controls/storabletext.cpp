#include "controls/storabletext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>

#include "database/textutil.h"

namespace zv {

namespace {

bool IsLineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool IsDoubleQuote(const QString& piece) { return piece == QLatin1String("\""); }

// Whether a box may take this character (one, or a surrogate pair).
bool Storable(const QString& piece, bool refuseDoubleQuote) {
  if (IsDoubleQuote(piece)) return !refuseDoubleQuote;
  return IsLineBreak(piece[0]) || FitsCp1252(piece);
}

// The rule of a one-line box. As its validator it sees every change before the
// box shows it or tells anyone. A change made in the box goes on the box's
// undo history, while setText clears that history: so text the program puts
// in (a stored value longer than the box, a folder's name) is never cut.
class LineRule : public QValidator {
 public:
  LineRule(QLineEdit* box, StorableRule rule) : QValidator(box), box_(box), rule_(rule) {
    before_ = box->text();
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = t; });
  }

  State validate(QString& input, int& pos) const override {
    const QString before = before_;
    if (input == before || !box_->isUndoAvailable()) return Acceptable;
    auto [front, back, added] = ChangeBetween(before, input);

    bool cut = false;
    if (rule_.maxLength > 0) {
      // Cut to the room left before a letter is looked at, so that a huge
      // paste costs no more than one that fits. A stored text longer than
      // the box may shrink, never grow.
      const qsizetype room = std::max<qsizetype>(rule_.maxLength, before.size()) - front - back;
      cut = CutToRoom(added, room);
    }
    bool refused = false;
    Refusal why = Refusal::Character;
    const QString kept = StorablePart(added, rule_.refuseDoubleQuote, &refused, &why);
    if (refused) TellRefused(box_, why);
    if (cut) TellCut(box_, rule_.maxLength);
    if (!refused && !cut) EndRefusalRun(box_);
    input = input.left(front) + kept + input.right(back);
    pos = int(front + kept.size());
    return Acceptable;
  }

 private:
  QLineEdit* box_;
  StorableRule rule_;
  QString before_;
};

// The rule of a text area: after each change made in it, the characters the
// change brought in that cannot be kept are taken out again, in the same step
// of the undo history. setPlainText clears that history, so text the program
// puts in is taken as it is.
class AreaRule : public QObject {
 public:
  explicit AreaRule(QPlainTextEdit* box) : QObject(box), box_(box) {
    connect(box->document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) {
      if (busy_) return;
      if (start_ < 0) {
        start_ = at;
        end_ = at + added;
      } else {
        start_ = std::min(start_, at);
        end_ = std::max(end_, at + added);
      }
    });
    connect(box, &QPlainTextEdit::textChanged, this, &AreaRule::apply);
  }

 private:
  void apply() {
    if (busy_) return;
    QTextDocument* doc = box_->document();
    const int last = doc->characterCount() - 1;  // the document's own end mark is no text
    const int start = std::clamp(start_, 0, std::max(last, 0));
    const int end = std::clamp(end_, start, std::max(last, 0));
    start_ = end_ = -1;
    if (!doc->isUndoAvailable()) {
      EndRefusalRun(box_);
      return;
    }
    QString added;
    for (int p = start; p < end; ++p) {
      const QChar c = doc->characterAt(p);
      added += IsLineBreak(c) ? QChar(QLatin1Char('\n')) : c;
    }
    bool refused = false;
    Refusal why = Refusal::Character;
    StorablePart(added, false, &refused, &why);
    if (!refused) {
      EndRefusalRun(box_);
      return;
    }
    busy_ = true;
    QTextCursor c(doc);
    c.joinPreviousEditBlock();
    // From the end, so the places still to be taken out do not move.
    for (qsizetype k = added.size() - 1; k >= 0; --k) {
      qsizetype len = 1;
      if (added[k].isLowSurrogate() && k > 0 && added[k - 1].isHighSurrogate()) {
        len = 2;
        --k;
      }
      if (Storable(added.mid(k, len), false)) continue;
      c.setPosition(start + int(k));
      c.setPosition(start + int(k + len), QTextCursor::KeepAnchor);
      c.removeSelectedText();
    }
    c.endEditBlock();
    busy_ = false;
    TellRefused(box_, why);
  }

  QPlainTextEdit* box_;
  bool busy_ = false;
  int start_ = -1;
  int end_ = -1;
};

}  // namespace

bool CutToRoom(QString& added, qsizetype room) {
  if (added.size() <= room) return false;
  added.truncate(std::max<qsizetype>(room, 0));
  if (!added.isEmpty() && added.back().isHighSurrogate()) added.chop(1);
  return true;
}

TextChange ChangeBetween(const QString& before, const QString& now) {
  TextChange c;
  while (c.front < before.size() && c.front < now.size() && before[c.front] == now[c.front]) ++c.front;
  while (c.back < before.size() - c.front && c.back < now.size() - c.front &&
         before[before.size() - 1 - c.back] == now[now.size() - 1 - c.back])
    ++c.back;
  c.added = now.mid(c.front, now.size() - c.front - c.back);
  return c;
}

QString StorablePart(const QString& added, bool refuseDoubleQuote, bool* refused, Refusal* why) {
  QString kept;
  bool any = false;
  bool quote = false;
  for (qsizetype k = 0; k < added.size(); ++k) {
    qsizetype len = 1;
    if (added[k].isHighSurrogate() && k + 1 < added.size() && added[k + 1].isLowSurrogate()) len = 2;
    const QString piece = added.mid(k, len);
    k += len - 1;
    if (Storable(piece, refuseDoubleQuote)) {
      kept += piece;
      continue;
    }
    any = true;
    quote = quote || IsDoubleQuote(piece);
  }
  if (refused) *refused = any;
  if (why && any) *why = quote ? Refusal::DoubleQuote : Refusal::Character;
  return kept;
}

void KeepStorable(QLineEdit* box, StorableRule rule) {
  if (box) box->setValidator(new LineRule(box, rule));
}

void KeepStorable(QPlainTextEdit* box) {
  if (box) new AreaRule(box);
}

}  // namespace zv
