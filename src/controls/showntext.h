#pragma once
// How much of a text a box shows. A card's value can be of any length; a
// window lays out only the beginning that its box can show, so that showing a
// value costs what the box's size allows, not what the value holds.
#include <QFont>
#include <QSize>
#include <QString>

namespace zv {

// At most this many characters that take no room (controls, soft hyphens,
// marks) are passed over for each one that does.
inline constexpr int kUncountedPerCounted = 8;

// The beginning of `text` that holds `room` characters taking room on a line;
// characters that take none are kept but not counted. Never half a character.
// The whole text when it holds no more than that.
QString ShownBeginning(const QString& text, qsizetype room);

// How many characters that take room a box of `box` pixels shows of a text
// in `font`, wrapped at its width or on one line: each is at least a pixel
// wide and the box holds no more lines than its height allows, so a beginning
// of this many (one line and one character more than fits, twice over for
// characters narrower than a pixel) reaches past the box's end.
qsizetype RoomIn(QSize box, const QFont& font);

}  // namespace zv
