#pragma once
// Entry points of card arranging that the dispatcher calls.
namespace zv {
void SortCommand();   // "Sort..."
void GroupCommand();  // "Group..."
void FindCards();     // "Find..."
void ArrangeCards();  // "Arrange Cards..."
}  // namespace zv
