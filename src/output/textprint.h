#pragma once
// The text print: a text on portrait pages in "Arial" 14, wrapped to the width
// of the report window's jotter box as measured on screen. The report's print
// button hands its text and the box's width to PrintNotes.
#include <QString>

namespace zv {

class PrintJob;

// A text box's text with every line break (LF, CR or CR LF) as CR LF, as text
// leaves a box for a file, the clipboard or the printer.
QString WithCrLf(QString text);

// The jotter box's width in pixels as the report window is made.
constexpr int kJotterBoxWidth = 505;

// Prints `printText` on the current printer, wrapped to a box `boxWidth` pixels
// wide (the jotter box's). Lines end with CR LF, CR or nothing; a lone LF breaks
// nothing. A job that fails at any step is aborted and the printer message shown.
void PrintNotes(const QString& printText, int boxWidth = kJotterBoxWidth);

// Prints `text` on an open job, wrapped into boxWidth + 8 screen pixels of the
// font, from the top-left margin (8 % of the page) down to the bottom limit; the
// line that passes the limit still prints and the next one starts a new page.
// Returns false when the job failed.
bool PrintWrappedText(PrintJob& job, const QString& text, const QString& fontName, double fontSize,
                      int boxWidth);

}  // namespace zv
