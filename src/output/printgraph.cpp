// "Print Graph": the chart on show, drawn onto the page.
#include "output/frmprint.h"

namespace zv {

bool GraphPrintable() { return false; }
void PrintGraph() {}

}  // namespace zv
