// Placeholders until finding and arranging are built.
#include "arranging/arranging.h"
namespace zv {
void FindCards() {}
void ArrangeCards() {}
}  // namespace zv
