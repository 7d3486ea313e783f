#pragma once
// The menu table: every command of the drawn menu bar listed once, with its
// id, caption, icon, place on the bar and entry point. The bar draws its rows
// from it, the dispatcher runs commands by id through it.
//
// Adding a command: give it an id in board/menustate.h, then one line in
// kCommands (commands.cpp) in the same order: caption, icon, column and row
// (or kNoPlace), whether it keeps the arranged screen, and its entry point.
#include <QString>

#include <span>

#include "board/menustate.h"

namespace zv {

class Form1;

struct Command {
  CommandId id;
  const char* caption;  // the row's text, exactly as shown
  int icon;             // the picture :/menu/icon<N>.svg; -1 for none
  int column;           // 0 File, 1 Card, 2 Data, 3 Help; kNoPlace: on no row
  int row;              // 0.. from the top of the column's panel
  bool keepsOverlays;   // the arranged screen (group labels, titles, Venn) stays
  void (*run)(Form1& form);  // nullptr: the command does nothing
};
constexpr int kNoPlace = -1;
constexpr int kPanelRows = 6;  // rows the drop-down panel can show

// Every command, in id order.
std::span<const Command> Commands();
const Command& CommandOf(CommandId id);
// The command on a row of a column, or nullptr for a row no command holds.
const Command* CommandAt(int column, int row);
// The caption on a row of a column ("" for a row no command holds).
QString menuText(int column, int row);
// The last row of a column (0 for a column without rows).
int menuLast(int column);

// Runs a command's entry point (what follows the menu's common steps). A
// failure the entry point lets through is shown by the common handler.
void RunCommand(Form1& form, CommandId id);

}  // namespace zv
