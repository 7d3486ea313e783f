// Placeholders until sorting and grouping are built.
#include "arranging/arranging.h"
namespace zv {
void SortCommand() {}
void GroupCommand() {}
}  // namespace zv
