// Placeholders until graphs are built.
#include "database/module1.h"
#include "output/output.h"
namespace zv {
// The graph command refuses an empty database before anything else; the
// graph wizard itself is still to come.
void MakeGraph() {
  if (M.numCards <= 0) MsgNoCardsGraphs();
}
}  // namespace zv
