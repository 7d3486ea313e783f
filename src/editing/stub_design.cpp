// Placeholder until the card design dialog is built.
#include "editing/editing.h"
namespace zv {
void DesignCards() {}
}  // namespace zv
