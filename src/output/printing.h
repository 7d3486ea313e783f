#pragma once
// What every print shares: one job on the program's current printer, addressed
// in twips from the top-left corner of the printable area, the sand-glass pointer
// while it runs, and the message when it fails.
//
// A job that fails at any step is aborted (nothing half-printed is sent): every
// drawing call after a failure does nothing, and end() returns false. Callers
// check end() (and may check failed() early) and then show ShowPrinterMessage().
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>

class QPrinter;

namespace zv {

enum class PageOrientation { Portrait = 1, Landscape = 2 };

// "Make sure your printer is ready !" under "Printer Problem", critical icon.
void ShowPrinterMessage();

// The sand-glass pointer from construction to destruction, however the scope is left.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

class PrintJob {
 public:
  explicit PrintJob(PageOrientation orientation);
  ~PrintJob();  // a job not ended is aborted
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Opens the document on the current printer (or the platform's PDF file). False
  // when there is no printer, the printer is unknown or cannot start.
  bool begin();
  bool failed() const { return failed_; }
  // Marks the job failed (a picture that cannot be drawn, say).
  void fail() { failed_ = true; }

  // The paper's size in whole twips for the orientation in force.
  int pageWidth() const { return pageWidth_; }
  int pageHeight() const { return pageHeight_; }
  // The printable area's size in twips.
  double printableWidth() const;
  double printableHeight() const;

  // The font of the texts that follow (points, as on screen).
  void setFont(const QString& family, double points, bool bold = false);
  const QFont& font() const { return font_; }

  // The current position, in twips. print() places a text by its top there; with a
  // line break the position goes to the left edge of the next line, without one it
  // moves right by the text's width.
  double currentX = 0;
  double currentY = 0;
  void print(const QString& text, bool lineBreak);
  // Prints `text` without a line break, laid out only as far as the paper shows
  // it: a beginning that reaches past the paper's right edge (the whole text
  // when that holds all of it). A value of any length costs what a line holds.
  void printToEdge(const QString& text);
  // A text's height (one line per line of text) and width in the current font, in twips.
  double textHeight(const QString& text) const;
  double textWidth(const QString& text) const;

  // Lines, rectangles and circles in the printer's drawing colour, not filled.
  void line(double x1, double y1, double x2, double y2);
  void lineBy(double dx, double dy);  // from the current position, which moves to the end
  void rectangle(double x, double y, double w, double h);
  void circle(double cx, double cy, double r);
  // A picture stretched into a rectangle; a null picture fails the job.
  void drawImage(const QRectF& twips, const QImage& image);

  // A new page; false (and the job failed) when the printer refuses it.
  bool newPage();
  // Ends the document; no blank page is added at the end. False when the job failed
  // at any step (it is then aborted).
  bool end();

  // For drawing routines of their own (the graph): the painter in device units and
  // the conversion of a twips rectangle to them.
  QPainter& painter() { return painter_; }
  QRectF toDevice(const QRectF& twips) const;
  double deviceUnitsPerTwip() const { return scale_; }

 private:
  bool usable() const { return begun_ && !failed_ && !ended_; }
  void checkState();

  PageOrientation orientation_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QFont font_;
  double scale_ = 1;  // device units per twip
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  bool begun_ = false;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace zv
