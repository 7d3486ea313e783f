#include "controls/showntext.h"

#include <QFontMetrics>
#include <QStringView>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <optional>

namespace zv {

namespace {

// A character that a line draws with no width of its own.
bool TakesNoRoom(QChar c) {
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

// How many characters of `text` its beginning of `room` characters that take
// room holds (ShownBeginning's count).
qsizetype BeginningLength(QStringView text, qsizetype room) {
  room = std::max<qsizetype>(room, 0);
  if (text.size() <= room) return text.size();
  const qsizetype most = room * (kUncountedPerCounted + 1);
  qsizetype counted = 0, n = 0;
  while (n < text.size() && n < most) {
    const QChar c = text.at(n);
    // A pair is counted at its first half.
    const bool counts = c.isHighSurrogate() || (!c.isLowSurrogate() && !TakesNoRoom(c));
    if (counts && counted == room) break;
    if (counts) ++counted;
    ++n;
  }
  // Never half a character.
  if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate()) ++n;
  return n;
}

// A character that ends a line wherever it stands.
bool BreaksLine(QChar c) {
  return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where a wrapped line may end: white space, but not a space that holds its
// neighbours together.
bool IsGap(QChar c) { return c.isSpace() && c.decompositionTag() != QChar::NoBreak; }

// Qt lays a text out in items of at most this many characters, and where an
// item ends in a run of spaces wider than a line, the line ends. A word is
// shortened only by whole multiples of it, so that whatever follows the word
// keeps its place in its item and is laid out in the same lines.
constexpr qsizetype kLayoutItem = 4096;

// A character that gives no place to break a line before or after it:
// Latin letters and digits (all Windows-1252 letters are), controls and marks.
bool Unbreakable(QChar c) {
  if (c.unicode() < 0x0250 && c.isLetterOrNumber()) return true;
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

// The runs a text is looked at in: words; white space that draws nothing
// and breaks no line in the font (a form feed, a carriage return); and other
// white space (spaces, tabs, line breaks).
enum class Run : char { Word, Blank, Space };

class RunKinds {
 public:
  explicit RunKinds(const QFont& font) : font_(font) {}
  Run of(QChar c) {
    if (!IsGap(c)) return Run::Word;
    if (BreaksLine(c)) return Run::Space;
    if (c.unicode() >= known_.size()) return Measured(c);
    if (!known_[c.unicode()]) known_[c.unicode()] = Measured(c);
    return *known_[c.unicode()];
  }

 private:
  // Blank when two of it between two letters lay out on one line no wider
  // than the letters alone.
  Run Measured(QChar c) const {
    const auto width = [this](const QString& text, int* lines) {
      QTextLayout layout(text, font_);
      layout.beginLayout();
      qreal w = 0;
      *lines = 0;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1 << 20);
        w += line.horizontalAdvance();
        ++*lines;
      }
      layout.endLayout();
      return w;
    };
    int lines = 0, alone = 0;
    const qreal with = width(QStringLiteral("x") + c + c + QStringLiteral("x"), &lines);
    return lines == 1 && with <= width(QStringLiteral("xx"), &alone) ? Run::Blank : Run::Space;
  }
  QFont font_;
  std::array<std::optional<Run>, 256> known_{};
};

// `text` with each word longer than a line shortened: its beginning of
// `wordHead` characters (ShownBeginning's count) kept, or of `head` where it
// may break inside, then whole multiples of kLayoutItem left out, then the
// rest of it kept. Blank white space is shortened as far as whole multiples
// of kLayoutItem allow. Stops once it holds `most` characters.
QString ShortenedWords(const QString& text, const QFont& font, qsizetype wordHead, qsizetype head, qsizetype most) {
  RunKinds kinds(font);
  QString out;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && out.size() < most) {
    const Run kind = kinds.of(text.at(i));
    qsizetype end = i + 1;
    while (end < n && kinds.of(text.at(end)) == kind) ++end;
    const QStringView run = QStringView(text).mid(i, end - i);
    i = end;
    if (kind == Run::Space) {
      out += run.left(most - out.size());
      continue;
    }
    qsizetype keep = 1;
    if (kind == Run::Word) {
      keep = BeginningLength(run, wordHead);
      if (!std::all_of(run.begin(), run.begin() + keep, Unbreakable)) keep = BeginningLength(run, head);
    }
    qsizetype drop = (run.size() - keep) / kLayoutItem * kLayoutItem;
    // Never half a character at the far end either.
    while (drop > 0 && run.at(keep + drop).isLowSurrogate()) drop -= kLayoutItem;
    out += run.left(keep);
    out += run.mid(keep + drop);
  }
  return out;
}

// Where line `index` (from 0) starts when `text` is wrapped at word
// boundaries at `width`, as an item view wraps it, if another line follows
// it; -1 if none does. Lines are laid out only up to that next one.
qsizetype LineStartBefore(QString text, int width, const QFont& font, qsizetype index) {
  // An item view draws a line feed as a line separator.
  for (QChar& c : text)
    if (c == QLatin1Char('\n')) c = QChar::LineSeparator;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qsizetype lines = 0, start = -1;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines == index) start = line.textStart();
    if (lines++ > index) break;
  }
  layout.endLayout();
  return lines > index + 1 ? start : -1;
}

}  // namespace

QString ShownBeginning(const QString& text, qsizetype room) {
  const qsizetype n = BeginningLength(text, room);
  return n >= text.size() ? text : text.left(n);
}

qsizetype RoomIn(QSize box, const QFont& font) {
  const QFontMetrics fm(font);
  const qsizetype width = std::max(box.width(), 0) + 1;
  const qsizetype lines = std::max(box.height(), 0) / std::max(fm.lineSpacing(), 1) + 2;
  return 2 * width * lines;
}

QString ShownOnOneLine(const QString& text, int width, const QFont& font) {
  width = std::max(width, 0);
  const QFontMetrics fm(font);
  QString line = ShownBeginning(text, RoomIn(QSize(width, 0), font));
  const bool cut = line.size() < text.size();
  bool breaks = false;
  for (QChar& c : line)
    if (BreaksLine(c)) {
      c = QLatin1Char(' ');  // on one line
      breaks = true;
    }
  if (!cut && !breaks && fm.horizontalAdvance(text) <= width) return text;
  const QString shown = fm.elidedText(line, Qt::ElideRight, width);
  // A beginning that fits though the text goes on (characters that take no
  // room) still ends in "…".
  return cut && shown == line ? fm.elidedText(line + QChar(0x2026), Qt::ElideRight, width) : shown;
}

QString ShownWrapped(const QString& text, QSize box, const QFont& font) {
  const QFontMetrics fm(font);
  const int width = std::max(box.width(), 1);
  // Kept: the lines the box shows (the last perhaps in part) and the one
  // after them, which tells whether the last one shown goes on. Their line
  // ends are found on a layout as wide as the box (the item view's lines are
  // narrower, so they end no later): two lines more tell those are whole.
  const qsizetype kept = std::max(box.height(), 0) / std::max(std::min(fm.height(), fm.lineSpacing()), 1) + 2;
  const qsizetype laidOut = kept + 2;
  // A word's beginning that overflows a line, or, where it may break
  // inside, fills every line laid out.
  const qsizetype wordHead = 2 * (qsizetype(width) + 1);
  const qsizetype head = wordHead * laidOut;
  if (text.size() <= head) return text;
  // A line holds no more than a head's worth of short words, a word and a
  // run of spaces as long as two items.
  const qsizetype most = laidOut * (2 * head + 2 * kLayoutItem);
  const QString shortened = ShortenedWords(text, font, wordHead, head, most);
  if (shortened.size() <= head + kLayoutItem && shortened.size() < most) return shortened;
  // A beginning, doubled from a head's worth, that lays out to all those
  // lines, cut where the first line not kept starts.
  qsizetype n = head;
  for (;;) {
    if (n >= shortened.size()) n = shortened.size();
    if (n < shortened.size() && shortened.at(n - 1).isHighSurrogate()) ++n;  // never half a character
    const qsizetype end = LineStartBefore(shortened.left(n), width, font, kept);
    if (end >= 0) return shortened.left(end);
    if (n >= shortened.size()) return shortened;
    n *= 2;
  }
}

}  // namespace zv
