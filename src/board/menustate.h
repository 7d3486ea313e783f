#pragma once
// The commands of the main window's menu bar by id, and whether each row is
// offered. The menu table (mainwindow/commands.cpp) gives every id its
// caption, icon, place on the bar and entry point.
#include <array>
#include <cstddef>

namespace zv {

// One id per command. A new command gets an id here and one line in the menu
// table; the compiler then checks the table lists every id in this order.
enum class CommandId {
  // File
  New,
  Open,
  Print,
  Exit,
  // Card
  AddCard,
  DeleteCard,
  DesignCards,
  ArrangeCards,
  Find,
  // Data
  Sort,
  Group,
  MakeGraph,
  Report,
  Statistics,
  // Help
  Help,
  // Known to the dispatcher, on no row of the bar.
  DataMap,
  Save,
  SaveAs,
  Undo,
  Cut,
  Copy,
  Paste,
  SelectAll,
};
constexpr int kCommandCount = int(CommandId::SelectAll) + 1;

// The state of a row: only Show offers it; the others show it greyed (it
// stays listed). IfSelect is Print's state while no database is open,
// DontShow is Delete Card's in a read-only database.
enum class MenuState { DontShow, Show, IfSelect };

// The state of every command's row, by id. Every row is greyed until the menu
// table is filled at start-up.
class MenuStates {
 public:
  MenuState state(CommandId id) const { return states_[std::size_t(id)]; }
  void set(CommandId id, MenuState s) { states_[std::size_t(id)] = s; }
  void setAll(MenuState s) { states_.fill(s); }
  bool shown(CommandId id) const { return state(id) == MenuState::Show; }

 private:
  std::array<MenuState, kCommandCount> states_{};  // DontShow
};

}  // namespace zv
