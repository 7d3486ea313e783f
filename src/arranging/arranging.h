#pragma once
// Entry points of card arranging that the dispatcher calls.
#include <QString>

namespace zv {
void SortCommand();   // "Sort..."
void GroupCommand();  // "Group..."
void FindCards();     // "Find..."
void ArrangeCards();  // "Arrange Cards..."

// Group label g's card number (0..12), as text: the last card (in card
// order) that went to it in the last grouping; empty before any.
QString GroupLabelTag(int g);
}  // namespace zv
