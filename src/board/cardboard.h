#pragma once
// The main window's face to the subsystems that arrange, edit, print and graph
// the cards. The card board is the card view: every card image's place, size,
// stacking and visibility, the card area, the selection outline; its overlay
// layer holds what an arrangement draws over the cards (group labels, search
// titles, the Venn shapes). It draws a card image, reloads the cards and keeps
// the card picture buffer the card editor works on.
//
// The main window implements it (src/mainwindow) and registers how it is made
// and found; the subsystems include this header, never the main window's.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QWidget;

namespace zv {

class Chart;
struct ChartGraph;
class OverlayLayer;

class CardBoard {
 public:
  CardBoard(const CardBoard&) = delete;
  CardBoard& operator=(const CardBoard&) = delete;

  // How the one main window is made and found, registered by the main window
  // (once, before anything asks).
  struct Registration {
    // The board of the main window, which is made (and loaded) when there is none.
    CardBoard* (*instance)() = nullptr;
    // The board if the main window exists, else nullptr.
    CardBoard* (*existing)() = nullptr;
    // The main window itself, nullptr when none exists.
    QWidget* (*window)() = nullptr;
  };
  static void registerMainWindow(const Registration& registration);

  // The board of the one main window, made (and loaded) on first use.
  static CardBoard& instance();
  // The board if the main window exists, else nullptr.
  static CardBoard* existing();
  // The main window (the owner of its dialogs), nullptr when none exists.
  static QWidget* mainWindow();

  // ---- the card picture buffer (kPictureWidth x kPictureHeight) ----
  // The picture of the card being shown or edited: what the card editor shows
  // and edits, what MakeCardThumbnail draws from, what the editor's OK saves.
  // It is there with or without the main window; a fresh state holds a blank one.
  static const QImage& cardPicture();
  static void setCardPicture(const QImage& picture);

  // ---- the card area (pixels inside the window) ----
  virtual int areaWidth() const = 0;
  virtual int areaHeight() const = 0;
  // The top of the card area below the menu band (the groove's white line).
  virtual int bandBottom() const = 0;

  // ---- card images: 0 is the corner every arrangement starts from (never
  // shown), 1..kCardSlots-1 the cards. A number out of range reads as an
  // empty place and changes nothing. ----
  virtual double left(int card) const = 0;
  virtual double top(int card) const = 0;
  virtual QSize size(int card) const = 0;
  // Left and top as kept (fractions of a pixel), width and height.
  virtual QRectF place(int card) const = 0;
  virtual void move(int card, double left, double top) = 0;
  // A random free place in the card area (see Form1::PlaceCardRandomly).
  virtual void placeRandomly(int card) = 0;
  virtual bool isShown(int card) const = 0;
  virtual void setShown(int card, bool shown) = 0;
  // The image the card shows (its thumbnail with the title).
  virtual QImage picture(int card) const = 0;

  // ---- drawing and storing one card ----
  // Draws the card's image from the card picture buffer and its first field's
  // value, at the drawing surface's size.
  virtual void MakeCardThumbnail(int card) = 0;
  // The drawing surface card images are composed on becomes that size (white).
  virtual void setDrawingSurfaceSize(QSize size) = 0;
  // The card's position item (cardData 0) takes the place its image stands
  // at, as a drag leaves it: the place is this pupil's until the card is saved.
  virtual void StoreCardPosition(int card) = 0;
  // Plays the card's sound, when it has one; says why when it cannot be played.
  virtual void PlayCardSound(int card) = 0;
  // Reloads every card of the open database; false, changing nothing, when
  // its folder cannot be listed.
  virtual bool LoadAllCards() = 0;
  // The card editor wrote or removed the sound of the card with that name at
  // once, or told the pupil of another pupil's: the sound as it lies now is
  // known here, so deleting the card does not ask about it as another pupil's.
  virtual void noteSoundSeen(const QString& cardName) = 0;

  // ---- stacking ----
  // In front of everything on the card view; the panels stay in front.
  virtual void bringToFront(int card) = 0;
  // Just in front of the other card images, behind labels and panels.
  virtual void raiseAmongCards(int card) = 0;
  // Behind every card image.
  virtual void sendToBack(int card) = 0;
  // Puts the bin, the table, the graph and an open menu back in front.
  virtual void keepPanelsInFront() = 0;

  // ---- the card view ----
  // The selection outline round that card / hidden.
  virtual void showSelection(int card) = 0;
  virtual void hideSelection() = 0;
  // Gives every card image the size of the card size setting and draws it again.
  virtual void applyCardSize() = 0;
  // Lays the cards out in a grid from the top left.
  virtual void tile() = 0;
  // Presses the card-view button and switches to the card view (overlays cleared).
  virtual void showCardView() = 0;
  // Hides the overlays of the last arrangement (see OverlayLayer::clear); a
  // background setting that is not a colour number is reported.
  virtual void clearOverlays() = 0;
  virtual OverlayLayer& overlays() = 0;
  // The card area's background colour from the BCol setting (teacherSettings()).
  virtual void SetBackColourFromBCol() = 0;

  // ---- the automatic refresh ----
  // Held while cards glide: stops the refresh tick; true when it was running.
  virtual bool pauseRefresh() = 0;
  virtual void resumeRefresh() = 0;
  // SetAutoRefresh "Off": the tick stops and the "Refresh Database" box is
  // cleared, until the pupil ticks it again.
  virtual void switchAutoRefreshOff() = 0;

  // ---- the graph over the cards ----
  // Shows that graph in the chart, with the "Copy Graph" button.
  virtual void showGraph(const ChartGraph& graph) = 0;
  // The chart (nullptr with no window); read only.
  virtual const Chart* chart() const = 0;

 protected:
  CardBoard() = default;
  ~CardBoard() = default;
};

// The card picture buffer back to a blank picture (a fresh state).
void ResetCardPicture();

}  // namespace zv
