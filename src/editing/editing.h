#pragma once
// Entry points of card editing that other windows call.
namespace zv {
void AddCard();               // "Add Card..."
// The card editor on one card (a double-click on a card); true when its OK
// saved the card.
bool OpenCardEditor(int card);
void DesignCards();           // "Design Cards..." and the wizard's Finish
}  // namespace zv
