#pragma once
// The main window's face to the subsystems that arrange, print and graph the
// cards. The card board is the card view: every card image's place, size,
// stacking and visibility, the card area, the selection outline; its overlay
// layer holds what an arrangement draws over the cards (group labels, search
// titles, the Venn shapes). Include this header, not form1.h, to move cards
// or to show something over them.
#include <QImage>
#include <QRectF>
#include <QSize>

class QWidget;

namespace zv {

class Chart;
struct ChartGraph;
class Form1;
class OverlayLayer;

class CardBoard {
 public:
  // Made by the main window only.
  explicit CardBoard(Form1* form) : form_(form) {}
  CardBoard(const CardBoard&) = delete;
  CardBoard& operator=(const CardBoard&) = delete;

  // The board of the one main window, made (and loaded) on first use.
  static CardBoard& instance();
  // The board if the main window exists, else nullptr.
  static CardBoard* existing();
  // The main window (the owner of its dialogs), nullptr when none exists.
  static QWidget* mainWindow();

  // ---- the card area (pixels inside the window) ----
  int areaWidth() const;
  int areaHeight() const;
  // The top of the card area below the menu band (the groove's white line).
  int bandBottom() const;

  // ---- card images: 0 is the corner every arrangement starts from (never
  // shown), 1..kCardSlots-1 the cards. A number out of range reads as an
  // empty place and changes nothing. ----
  double left(int card) const;
  double top(int card) const;
  QSize size(int card) const;
  // Left and top as kept (fractions of a pixel), width and height.
  QRectF place(int card) const;
  void move(int card, double left, double top);
  // A random free place in the card area (see Form1::PlaceCardRandomly).
  void placeRandomly(int card);
  bool isShown(int card) const;
  void setShown(int card, bool shown);
  // The image the card shows (its thumbnail with the title).
  QImage picture(int card) const;

  // ---- stacking ----
  // In front of everything on the card view; the panels stay in front.
  void bringToFront(int card);
  // Just in front of the other card images, behind labels and panels.
  void raiseAmongCards(int card);
  // Behind every card image.
  void sendToBack(int card);
  // Puts the bin, the table, the graph and an open menu back in front.
  void keepPanelsInFront();

  // ---- the card view ----
  // The selection outline round that card / hidden.
  void showSelection(int card);
  void hideSelection();
  // Gives every card image the size of the card size setting and draws it again.
  void applyCardSize();
  // Lays the cards out in a grid from the top left.
  void tile();
  // Presses the card-view button and switches to the card view (overlays cleared).
  void showCardView();
  // Hides the overlays of the last arrangement (see OverlayLayer::clear); a
  // background setting that is not a colour number is reported.
  void clearOverlays();
  OverlayLayer& overlays();

  // ---- the automatic refresh, held while cards glide ----
  // Stops the refresh tick; true when it was running.
  bool pauseRefresh();
  void resumeRefresh();

  // ---- the graph over the cards ----
  // Shows that graph in the chart, with the "Copy Graph" button.
  void showGraph(const ChartGraph& graph);
  // The chart (nullptr with no window); read only.
  const Chart* chart() const;

 private:
  Form1* form_;
};

}  // namespace zv
