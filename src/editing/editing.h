#pragma once
// Entry points of card editing that other windows call.
namespace zv {
void AddCard();               // "Add Card..."
// The card editor on one card (a double-click on a card; `newCard` for one
// Add Card has just made, which has no card file yet); true when its OK
// saved the card. *valuesSaved (when given): whether an OK saved the card's
// values, also one that left the editor open because another part failed.
bool OpenCardEditor(int card, bool newCard = false, bool* valuesSaved = nullptr);
void DesignCards();           // "Design Cards..." and the wizard's Finish
struct Result;
// A card that could not be saved: "Your card could not be saved." and, under
// it, the reason. Returns whether the save worked.
bool ShowIfCardNotSaved(const Result& result);
}  // namespace zv
