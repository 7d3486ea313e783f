// "Print Graph": the chart on show drawn straight onto the page in its own
// proportion; its picture is left on the clipboard, as "Copy Graph" leaves it.
#include "output/frmprint.h"

#include "board/cardboard.h"
#include "controls/chart.h"
#include "output/output.h"
#include "output/printing.h"
#include "output/screenprint.h"
#include "platform/platform.h"

namespace zv {

bool GraphPrintable() { return GraphOnShow(); }

PrintPageSetup PrintGraph() {
  const CardBoard* board = CardBoard::existing();
  const Chart* chart = board ? board->chart() : nullptr;
  if (!chart || !chart->hasGraph()) {
    ShowPrinterMessage();
    return {};
  }
  const QImage picture = chart->picture();
  platform().clearClipboard();
  platform().setClipboardImage(picture);
  const QSizeF size = picture.isNull() ? QSizeF(chart->size()) : QSizeF(picture.size());
  return PrintPicture(size, [chart](PrintJob& job, const QRectF& twips) { chart->render(job.painter(), job.toDevice(twips)); });
}

}  // namespace zv

