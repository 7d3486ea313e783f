// Placeholders until printing is built.
#include "database/module1.h"
#include "output/output.h"
namespace zv {
void PrintCommand() {}
}  // namespace zv
