// Placeholders until the guard notices are built.
#include "output/output.h"
namespace zv {
void MsgNoCardsReports() {}
void MsgNoCardsGraphs() {}
void MsgNoCardsStatistics() {}
void MsgTooManyCardsForGraph() {}
}  // namespace zv
