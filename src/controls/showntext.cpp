#include "controls/showntext.h"

#include <QFontMetrics>

#include <algorithm>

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

}  // namespace

QString ShownBeginning(const QString& text, qsizetype room) {
  room = std::max<qsizetype>(room, 0);
  if (text.size() <= room) return text;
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
  return n >= text.size() ? text : text.left(n);
}

qsizetype RoomIn(QSize box, const QFont& font) {
  const QFontMetrics fm(font);
  const qsizetype width = std::max(box.width(), 0) + 1;
  const qsizetype lines = std::max(box.height(), 0) / std::max(fm.lineSpacing(), 1) + 2;
  return 2 * width * lines;
}

}  // namespace zv
