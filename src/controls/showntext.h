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

// The text a one-line box `width` pixels wide shows of `text`: the text itself
// when it fits (no line break in it, no wider than the box); else the
// beginning of it that fits, on one line, ended by "…" so that it is seen to
// go on. Only a beginning of RoomIn characters is laid out.
QString ShownOnOneLine(const QString& text, int width, const QFont& font);

// The text a box of `box` pixels that wraps lines at word boundaries, as an
// item view's cell does (a word longer than a line has a line of its own,
// ended at the box's edge), draws as it draws `text`: the same lines, as far as
// the box shows them and the line after them. The whole text when it is
// short. Of a word's part longer than a line, between places where a line
// may break, only a beginning that overflows the line and its end are kept,
// shortened by whole multiples of Qt's layout item so that what follows it
// is laid out as before; the rest is cut where the
// first line not needed starts. What is laid out is bounded by the box, not
// by the text; the text's characters are only looked through.
QString ShownWrapped(const QString& text, QSize box, const QFont& font);

}  // namespace zv
