#include "controls/storabletext.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <bitset>
#include <functional>

#include "database/textutil.h"

namespace zv {

namespace {

// A line end, as typed or pasted ("\r\n" is one) or as a text area holds it.
bool IsLineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
         c == QChar::LineSeparator;
}

bool IsDoubleQuote(QStringView piece) { return piece == QLatin1String("\""); }

// The characters Windows-1252 holds, found once: a paste of a million letters
// is looked at letter by letter, and asking the encoder about each one costs
// far more than looking it up.
const std::bitset<0x10000>& Cp1252Characters() {
  static const std::bitset<0x10000> set = [] {
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) bytes[b] = char(b);
    std::bitset<0x10000> fits;
    for (const QChar c : FromCp1252(bytes))
      if (FitsCp1252(QString(c))) fits.set(c.unicode());
    return fits;
  }();
  return set;
}

// Whether a box may take this character (one, a surrogate pair or "\r\n").
bool Storable(QStringView piece, bool refuseDoubleQuote) {
  if (IsDoubleQuote(piece)) return !refuseDoubleQuote;
  if (IsLineBreak(piece[0])) return true;
  return piece.size() == 1 && Cp1252Characters().test(piece[0].unicode());
}

// The length of the character at `k`: a surrogate pair and "\r\n" are one.
qsizetype PieceAt(QStringView text, qsizetype k) {
  if (k + 1 >= text.size()) return 1;
  if (text[k].isHighSurrogate() && text[k + 1].isLowSurrogate()) return 2;
  if (text[k] == QLatin1Char('\r') && text[k + 1] == QLatin1Char('\n')) return 2;
  return 1;
}

qsizetype SizeOf(QStringView piece, Measure measure) {
  if (measure == Measure::Letters) return piece.size();
  return IsLineBreak(piece[0]) ? 2 : 1;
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
    const auto [front, back, added] = ChangeBetween(before, input);

    // A stored text longer than the box may shrink, never grow.
    const qsizetype room = rule_.maxLength > 0
                               ? std::max<qsizetype>(rule_.maxLength, before.size()) - front - back
                               : kNoLimit;
    const StorableTake take = TakeStorable(added, rule_.refuseDoubleQuote, room);
    if (take.refused) TellRefused(box_, take.why);
    if (take.cut) TellCut(box_, rule_.maxLength);
    if (!take.refused && !take.cut) EndRefusalRun(box_);
    input = input.left(front) + take.kept + input.right(back);
    pos = int(front + take.kept.size());
    return Acceptable;
  }

 private:
  QLineEdit* box_;
  StorableRule rule_;
  QString before_;
};

}  // namespace

// The rule of a text area: after each change made in it, what the change
// brought in is put back as the area may take it, in the same step of the
// undo history. setPlainText clears that history, so text the program puts in
// is taken as it is. A paste that comes through StorableArea is taken before
// it reaches the text.
class AreaRule : public QObject {
 public:
  AreaRule(QPlainTextEdit* box, StorableRule rule) : QObject(box), box_(box), rule_(rule) {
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

  // Inserts what the area takes of a pasted text with `insert`, in place of
  // the selection; what is left out is told.
  void paste(const QString& text, const std::function<void(const QString&)>& insert) {
    const StorableTake take =
        TakeStorable(text, false, roomBeside(box_->textCursor().selectedText()), Measure::SavedBytes);
    busy_ = true;
    insert(take.kept);
    busy_ = false;
    tell(take);
  }

 private:
  // What a text in place of `replaced` may take of the area's limit.
  qsizetype roomBeside(const QString& replaced) const {
    if (rule_.maxLength <= 0) return kNoLimit;
    return rule_.maxLength - (SavedSize(box_->toPlainText()) - SavedSize(replaced));
  }

  void tell(const StorableTake& take) {
    if (take.refused) TellRefused(box_, take.why);
    if (take.cut) TellCut(box_, rule_.maxLength);
    if (!take.refused && !take.cut) EndRefusalRun(box_);
  }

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
    added.reserve(end - start);
    for (int p = start; p < end; ++p) added += doc->characterAt(p);
    const StorableTake take = TakeStorable(added, false, roomBeside(added), Measure::SavedBytes);
    if (take.kept.size() != added.size()) {
      // Put back at once, so the area lays the text out again only once.
      busy_ = true;
      QTextCursor c(doc);
      c.joinPreviousEditBlock();
      c.setPosition(start);
      c.setPosition(end, QTextCursor::KeepAnchor);
      c.insertText(take.kept);
      c.endEditBlock();
      busy_ = false;
    }
    tell(take);
  }

  QPlainTextEdit* box_;
  StorableRule rule_;
  bool busy_ = false;
  int start_ = -1;
  int end_ = -1;
};

StorableTake TakeStorable(QStringView added, bool refuseDoubleQuote, qsizetype room, Measure measure) {
  StorableTake take;
  qsizetype used = 0;
  bool quote = false;
  for (qsizetype k = 0; k < added.size();) {
    const QStringView piece = added.mid(k, PieceAt(added, k));
    k += piece.size();
    if (!Storable(piece, refuseDoubleQuote)) {
      take.refused = true;
      quote = quote || IsDoubleQuote(piece);
      continue;
    }
    const qsizetype size = SizeOf(piece, measure);
    if (size > room - used) {
      take.cut = true;
      break;
    }
    take.kept += piece;
    used += size;
  }
  if (take.refused) take.why = quote ? Refusal::DoubleQuote : Refusal::Character;
  return take;
}

qsizetype SavedSize(QStringView text) {
  qsizetype size = 0;
  for (qsizetype k = 0; k < text.size();) {
    const QStringView piece = text.mid(k, PieceAt(text, k));
    k += piece.size();
    size += SizeOf(piece, Measure::SavedBytes);
  }
  return size;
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

void KeepStorable(QLineEdit* box, StorableRule rule) {
  if (box) box->setValidator(new LineRule(box, rule));
}

void KeepStorable(QPlainTextEdit* box) {
  if (box) new AreaRule(box, {});
}

StorableArea::StorableArea(QWidget* parent, StorableRule rule)
    : QPlainTextEdit(parent), rule_(new AreaRule(this, rule)) {}

void StorableArea::insertFromMimeData(const QMimeData* source) {
  const QString text = source ? source->text() : QString();
  if (text.isNull()) return;  // a plain text area takes nothing else
  rule_->paste(text, [this](const QString& kept) {
    QMimeData plain;
    plain.setText(kept);
    QPlainTextEdit::insertFromMimeData(&plain);
  });
}

}  // namespace zv
