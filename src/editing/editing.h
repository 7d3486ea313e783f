#pragma once
// Entry points of card editing that other windows call.
namespace zv {
void AddCard();               // "Add Card..."
void OpenCardEditor(int card);  // double-click on a card
void DesignCards();           // "Design Cards..." and the wizard's Finish
}  // namespace zv
