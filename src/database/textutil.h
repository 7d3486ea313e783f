#pragma once
// Text conventions of the stored files: Windows-1252 with CR LF line ends,
// the number value of a field's text, colour numbers, whole-file writes.
#include <QByteArray>
#include <QColor>
#include <QString>

#include "database/result.h"

namespace zv {

QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// Whether every character of `text` has a place in Windows-1252.
bool FitsCp1252(const QString& text);

// The notes of a database ("Questions.txt") as the jotter shows them: the text
// without the one CR LF the program writes after the last line, each CR LF or
// lone CR a line feed.
QString NotesFromFile(QByteArray bytes);
// The jotter's notes as "Questions.txt" holds them: each line end (LF, CR LF or
// a lone CR) a CR LF, and one CR LF after the last line. NotesFromFile reads
// back the same notes, for notes read from any file.
QByteArray NotesFileBytes(QString notes);

// The number a field's text begins with: blanks, tabs and line feeds skipped,
// then sign, digits, one ".", an exponent (E or D); "&H"/"&O" read hex/octal.
// A text without digits is 0. Never throws; overflow saturates.
double NumberValue(const QString& text);

// A number as the program shows it to a pupil: the shortest general form with up
// to 15 significant digits, the user's decimal sign (QLocale()), no group
// separators ("2,5" in German, "1234567" not "1,234,567"). Infinity and NaN, which
// a saturated sum might give, are shown as the largest finite number.
QString FormatNumber(double value);

// A colour number as stored in settings: decimal, or hexadecimal after "&H".
// Returns false (and leaves *out alone) when the text is not such a number.
bool ParseColourNumber(const QString& text, qint64* out);
// The colour of a colour number: red in the low byte, then green, then blue;
// &H80000000 + n is system colour n, taken from the application palette.
QColor ColourFromNumber(qint64 number);
// Parses and converts; `fallback` when the text is not a colour number.
QColor ColourFromText(const QString& text, const QColor& fallback);

// Replaces a file whole (QSaveFile): on failure the old file stays and the
// result says why. For the user's own files (the settings file); QSaveFile
// follows a link at the name, so the files of a database folder are written
// with WriteDbFileWhole (database/safefile.h).
Result WriteFileWhole(const QString& path, const QByteArray& bytes);
// Reads a file whole into *bytes (left as it was on failure).
Result ReadFileWhole(const QString& path, QByteArray* bytes);

}  // namespace zv
