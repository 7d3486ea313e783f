// Graphs of the cards: the drawing on the main window's chart and "Copy Graph".
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "output/chart.h"
#include "output/output.h"
#include "platform/platform.h"

namespace zv {

void Form1::cmdCopyGraph_Click() {
  platform().clearClipboard();
  platform().setClipboardImage(MSChart->picture());
}

bool GraphOnShow() {
  Form1* form = Form1::existing();
  return M.graphMode == 1 && form && form->MSChart && form->MSChart->isVisible() && form->MSChart->hasGraph();
}

}  // namespace zv
