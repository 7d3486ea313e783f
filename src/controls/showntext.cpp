#include "controls/showntext.h"

#include <QFontMetrics>
#include <QStringView>
#include <QTextBoundaryFinder>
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

// A Latin letter or a digit (all Windows-1252 letters are such letters).
bool LetterOrDigit(QChar c) { return c.unicode() < 0x0250 && c.isLetterOrNumber(); }

// Whether `left` and then `right`, the beginning and the end of a part of a
// word that gives no place to break a line, give none where they meet either
// (a shortened "\u20ac\u20ac" may break where "\u20ac\u00df" does not).
bool JoinsWithoutBreak(QStringView left, QStringView right) {
  constexpr qsizetype kContext = 16, kNear = 4;
  const QString joined = left.right(kContext).toString() + right.left(kContext).toString();
  const qsizetype at = std::min(left.size(), kContext);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, joined);
  for (qsizetype p = std::max<qsizetype>(at - kNear, 1); p <= std::min(at + kNear, joined.size() - 1); ++p) {
    breaks.setPosition(p);
    if (breaks.isAtBoundary()) return false;
  }
  return true;
}

// `part` of a word, whose characters give no place to break a line between
// them: its beginning of `wordHead` characters (ShownBeginning's count) kept
// where whole multiples of kLayoutItem follow it, as many of those left out
// as can be with the rest joined to the beginning as they stood (else none),
// the rest kept. Still wider than a line, it has a line of its own as before.
// (Blank white space, which breaks no line however it is joined, is not
// looked at for breaks.)
void AppendShortened(QString* out, QStringView part, qsizetype wordHead, bool blank = false) {
  const qsizetype keep = BeginningLength(part, wordHead);
  qsizetype drop = (part.size() - keep) / kLayoutItem * kLayoutItem;
  for (; drop > 0; drop -= kLayoutItem) {
    // Never half a character at the far end either.
    if (keep + drop < part.size() && part.at(keep + drop).isLowSurrogate()) continue;
    if (blank || JoinsWithoutBreak(part.left(keep), part.mid(keep + drop))) break;
  }
  out->append(part.left(keep));
  out->append(part.mid(keep + drop));
}

// `text` with each word longer than a line shortened: each of its parts
// between places where a line may break (after a hyphen, at a soft hyphen,
// ...) that is longer than `wordHead` characters and a layout item keeps its
// beginning and its end (AppendShortened); whatever may break is kept. Blank
// white space is shortened as far as whole multiples of kLayoutItem allow.
// Stops once it holds `most` characters.
QString ShortenedWords(const QString& text, const QFont& font, qsizetype wordHead, qsizetype most) {
  RunKinds kinds(font);
  // Where a line may break, found over the whole text as a layout finds them,
  // once a word needs them.
  std::optional<QTextBoundaryFinder> breaks;
  QString out;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && out.size() < most) {
    const Run kind = kinds.of(text.at(i));
    qsizetype end = i + 1;
    while (end < n && kinds.of(text.at(end)) == kind) ++end;
    const QStringView run = QStringView(text).mid(i, end - i);
    const qsizetype from = i;
    i = end;
    if (kind == Run::Space || run.size() <= wordHead + kLayoutItem) {
      out += run.left(most - out.size());
      continue;
    }
    if (kind == Run::Blank) {
      AppendShortened(&out, run, 1, true);
      continue;
    }
    // Letters and digits give no place to break between them: such a word
    // is one part, without looking for places in it.
    if (std::all_of(run.begin(), run.end(), LetterOrDigit)) {
      AppendShortened(&out, run, wordHead);
      continue;
    }
    if (!breaks) breaks.emplace(QTextBoundaryFinder::Line, text);
    breaks->setPosition(from);
    qsizetype partFrom = from;
    while (partFrom < end && out.size() < most) {
      qsizetype next = breaks->toNextBoundary();
      if (next < 0 || next > end) next = end;
      AppendShortened(&out, QStringView(text).mid(partFrom, next - partFrom), wordHead);
      partFrom = next;
    }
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
  const qsizetype width = qsizetype(std::max(box.width(), 0)) + 1;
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
  // The beginning of a word's part (between places a line may break) that
  // overflows a line; a head's worth of characters fills every line laid out.
  const qsizetype wordHead = 2 * (qsizetype(width) + 1);
  const qsizetype head = wordHead * laidOut;
  if (text.size() <= head) return text;
  // A line holds no more than a head's worth of short words, a word and a
  // run of spaces as long as two items.
  const qsizetype most = laidOut * (2 * head + 2 * kLayoutItem);
  const QString shortened = ShortenedWords(text, font, wordHead, most);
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
