/*
 * Holds the one WindowState in a function-local static, resets it together with the card picture,
 * and sets the Card menu's rows from the open database's access.
 */
#include "board/windowstate.h"

#include "board/cardboard.h"

namespace zv {

WindowState& W() {
  static WindowState state;
  return state;
}

void ResetWindowState() {
  W() = WindowState{};
  ResetCardPicture();
}

void ApplyAccessToMenus() {
  const bool writable = M.folderWritable();
  const auto offered = [](bool on) { return on ? MenuState::Show : MenuState::DontShow; };
  // Both conditions are needed for Delete Card; Add and Design need only a writable folder.
  W().menuState.set(CommandId::DeleteCard, offered(writable && M.dbAccess() != DbAccess::ReadOnly));
  W().menuState.set(CommandId::AddCard, offered(writable));
  W().menuState.set(CommandId::DesignCards, offered(writable));
}

}  // namespace zv
