#pragma once
// What the windows share among themselves while the program runs: the
// current card, the menu bar's state, the arrangement in progress, the last
// sort, group and graph, and the screen's measures. None of it is the
// database (that is the model, `M`). One instance, reached as W(); tests
// start each case from ResetWindowState().
#include <array>

#include "board/menustate.h"
#include "database/module1.h"

namespace zv {

// The order of the last sort: "ABC" (A to Z, small to large) or "CBA".
enum class SortOrder { Abc, Cba };

struct WindowState {
  // The card the commands act on (the selection outline's card).
  int currentCard = 0;

  // --- dialogs, menus, arrangements ---
  SortOrder sortOrder = SortOrder::Abc;
  int openMenu = -1;
  // The rows offered on the menu bar, by command (captions: mainwindow/commands.h).
  MenuStates menuState;
  int graphMode = 0;
  // Group labels 1..numGroups carry the values of the last grouping.
  int numGroups = 0;
  // True while cards glide in an arrangement: commands, drags, double-clicks,
  // view buttons, the waste bin and the refresh box then do nothing.
  bool arrangementRunning = false;
  // Windows opened for one card (the bin's questions, the card editor, Add
  // Card) that are open now: while any is, the refresh tick reads nothing, so
  // no reading of the folder renumbers the cards under such a window, which
  // acts on its card by that card's number when it closes. (Such a window
  // reads the folder itself where it must, and finds its card again by name.)
  int cardWindowsOpen = 0;
  double animationStep = 1;
  double marginFactor = 0.08;

  // --- card arranging: glides, sort, group ---
  // The step last chosen on the speed panel, or the one saved by Pause.
  double savedStep = 0;
  // The stop flag: while set every glide ends at once and places nothing.
  bool animationSkip = false;
  // Cards that reached their place in the last sort (or Venn view).
  std::array<bool, kCardSlots> cardPlaced{};

  // --- screen ---
  double twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
  double dragX = 0;
  double dragY = 0;
};

// The one window state.
WindowState& W();

// Held for as long as a window opened for one card is open (cardWindowsOpen).
class CardWindowOpen {
 public:
  CardWindowOpen() { ++W().cardWindowsOpen; }
  ~CardWindowOpen() {
    if (W().cardWindowsOpen > 0) --W().cardWindowsOpen;
  }
  CardWindowOpen(const CardWindowOpen&) = delete;
  CardWindowOpen& operator=(const CardWindowOpen&) = delete;
};

// Back to the state of a program that has just been loaded: the window state
// and the card picture buffer (see CardBoard::cardPicture).
void ResetWindowState();

// The Card menu offers what the open database allows: "Delete Card" only when
// it is not marked read-only and its folder can be written, "Add Card..." and
// "Design Cards..." only when its folder can be written. Whoever reads the
// information file or finds out whether the folder can be written calls it.
void ApplyAccessToMenus();

}  // namespace zv
