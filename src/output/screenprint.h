#pragma once
// The three prints of the print dialog: the card view as arranged, one card
// with its picture and values, and a picture (the graph). Each is one page on
// the current printer; a failure at any step aborts the job and shows the
// printer message.
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace zv {

class PrintJob;

// The page set-up of a print, in twips (the reference size in pixels of the
// main window's card area; only the screen print sets it). Each print returns
// its own; a print that failed before its set-up returns it empty.
struct PrintPageSetup {
  double printMargin = 0;
  double printWidth = 0;
  double printHeight = 0;
  double printRefWidth = 0;
  double printRefHeight = 0;
};

// The card view as arranged: every card at its place (hidden ones too), the
// Venn diagram while it is shown, the visible titles and the group captions.
PrintPageSetup PrintCardScreen();
// One card: its picture (none for a card without one) and one row per field.
PrintPageSetup PrintCards(int card);
// A drawing of the given proportion on a landscape page, at the top-left
// margin, as large as the page allows. `draw` paints into the rectangle (twips)
// it is given on the job; a size without area fails the print.
PrintPageSetup PrintPicture(const QSizeF& size, const std::function<void(PrintJob&, const QRectF&)>& draw);

}  // namespace zv
