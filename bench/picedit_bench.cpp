// The picture editor's two costly steps: a fill of the whole canvas (one
// press of the paint pot, wanted well under a 16 ms frame) and the import of
// a 4000 x 3000 photo (wanted under half a second).
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "database/imageload.h"
#include "editing/picedit.h"

namespace {

// Fills at the canvas's middle, red and white by turns, so that every fill
// paints the whole area again: the blank canvas (white, as the editor clears
// it), or the area inside an outline drawn with the thin pen (an ellipse
// nearly as large as the canvas, a zigzag across it).
void FillAgainAndAgain(benchmark::State& state, QImage canvas) {
  bool red = false;
  for (auto _ : state) {
    red = !red;
    if (!zv::FloodFill(canvas, 159, 120, red ? qRgb(192, 0, 0) : qRgb(255, 255, 255))) {
      state.SkipWithError("the fill painted nothing");
      break;
    }
    benchmark::DoNotOptimize(canvas.constBits());
  }
}

QImage WhiteCanvas() {
  QImage canvas(zv::kCanvasWidth, zv::kCanvasHeight, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  return canvas;
}

void BM_FillWholeCanvas(benchmark::State& state) { FillAgainAndAgain(state, WhiteCanvas()); }
BENCHMARK(BM_FillWholeCanvas)->Unit(benchmark::kMillisecond);

void BM_FillInsideOutline(benchmark::State& state) {
  QImage canvas = WhiteCanvas();
  QPainter p(&canvas);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRect(4, 4, zv::kCanvasWidth - 8, zv::kCanvasHeight - 8));
  QPolygon zigzag;
  for (int x = 40; x <= 280; x += 20) zigzag << QPoint(x, (x / 20) % 2 ? 60 : 100);
  p.drawPolyline(zigzag);
  p.end();
  FillAgainAndAgain(state, canvas);
}
BENCHMARK(BM_FillInsideOutline)->Unit(benchmark::kMillisecond);

// Loads a 4000 x 3000 JPEG (a photo-like gradient with noise) and stretches
// it over the canvas, as "Import Image..." does.
void BM_ImportPhoto(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.jpg"));
  {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < photo.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int n = int(seed >> 28);
        line[x] = qRgb((x / 16 + n) & 0xFF, (y / 12 + n) & 0xFF, ((x + y) / 28) & 0xFF);
      }
    }
    photo.save(path, "JPEG", 85);
  }
  for (auto _ : state) {
    QImage picture;
    const QSize size(zv::kCanvasWidth, zv::kCanvasHeight);
    if (!zv::LoadImageGuarded(path, &picture, size, size)) state.SkipWithError("the photo did not load");
    QImage canvas(zv::kCanvasWidth, zv::kCanvasHeight, QImage::Format_RGB32);
    QPainter p(&canvas);
    p.drawImage(QRect(0, 0, zv::kCanvasWidth, zv::kCanvasHeight), picture);
    p.end();
    benchmark::DoNotOptimize(canvas.constBits());
  }
}
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
