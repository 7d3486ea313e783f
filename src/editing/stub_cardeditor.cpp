// Placeholders until the card editor is built.
#include "editing/editing.h"
namespace zv {
void AddCard() {}
void OpenCardEditor(int) {}
}  // namespace zv
