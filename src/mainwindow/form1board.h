/*
 * Declares the CardBoard face that the main window gives to other parts of the program. Every
 * override is a thin forward into Form1 and holds a Form1 pointer set once at construction. The
 * calls are grouped as area size, per-card place and picture, per-card actions, stacking order,
 * whole-board actions, refresh timer and chart.
 */
#pragma once
// The main window's card board (board/cardboard.h): the face the subsystems
// see, answered from Form1's card images, outline, overlays and chart.
#include "board/cardboard.h"

namespace zv {

class Form1;

class Form1Board final : public CardBoard {
 public:
  // Made by the main window only.
  explicit Form1Board(Form1* form) : form_(form) {}

  int areaWidth() const override;
  int areaHeight() const override;
  int bandBottom() const override;

  double left(int card) const override;
  double top(int card) const override;
  QSize size(int card) const override;
  QRectF place(int card) const override;
  void move(int card, double left, double top) override;
  void placeRandomly(int card) override;
  bool isShown(int card) const override;
  void setShown(int card, bool shown) override;
  QImage picture(int card) const override;

  void MakeCardThumbnail(int card) override;
  void setDrawingSurfaceSize(QSize size) override;
  void StoreCardPosition(int card) override;
  void PlayCardSound(int card) override;
  bool LoadAllCards() override;
  void noteSoundSeen(const QString& cardName) override;

  void bringToFront(int card) override;
  void raiseAmongCards(int card) override;
  void sendToBack(int card) override;
  void keepPanelsInFront() override;

  void showSelection(int card) override;
  void hideSelection() override;
  void applyCardSize() override;
  void tile() override;
  void showCardView() override;
  void clearOverlays() override;
  OverlayLayer& overlays() override;
  void SetBackColourFromBCol() override;

  // pauseRefresh reports whether it actually stopped the timer, so the caller knows whether to
  // call resumeRefresh afterwards.
  bool pauseRefresh() override;
  void resumeRefresh() override;
  void switchAutoRefreshOff() override;

  void showGraph(const ChartGraph& graph) override;
  const Chart* chart() const override;

 private:
  // Never reassigned after construction; every call goes through it, and nothing here checks it
  // for null.
  Form1* form_;
};

}  // namespace zv
