// Importing a small metafile of one line zigzagging 65,535 times between the
// corners of the whole coordinate range, as "Import Image..." and a drop on
// the canvas read it: with a dashed or dotted pen a pixel or two wide, whether
// the picture shows all of the line or hardly any of it, and with a solid pen
// for comparison. Wanted: no slower than the solid pen's.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "database/imageload.h"
#include "editing/picedit.h"
#include "support/wmf_bytes.h"

namespace {

// `style` and `width` of the pen record; `ownWindow`: the picture's own 318 x
// 240 units, else the whole range.
void ImportZigzag(benchmark::State& state, int style, int width, bool ownWindow) {
  zvtest::WmfWriter w;
  if (ownWindow) w.window(0, 0, zv::kCanvasWidth, zv::kCanvasHeight);
  w.pen(style, width, qRgb(0, 0, 255)).brush(1, qRgb(255, 255, 255)).select(0).select(1);
  w.poly(0x0325, zvtest::Zigzag(65535));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("zigzag.wmf"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(w.file(true, zvtest::WholeRange())) < 0) {
      state.SkipWithError("the metafile was not written");
      return;
    }
  }
  const QSize canvas(zv::kCanvasWidth, zv::kCanvasHeight);
  for (auto _ : state) {
    QImage picture;
    if (!zv::LoadImageGuarded(path, &picture, canvas, canvas)) {
      state.SkipWithError("the metafile did not load");
      break;
    }
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void BM_ImportDashedZigzagAllInThePicture(benchmark::State& state) { ImportZigzag(state, 1, 300, false); }
BENCHMARK(BM_ImportDashedZigzagAllInThePicture)->Unit(benchmark::kMillisecond);

void BM_ImportDottedZigzagAllInThePicture(benchmark::State& state) { ImportZigzag(state, 2, 210, false); }
BENCHMARK(BM_ImportDottedZigzagAllInThePicture)->Unit(benchmark::kMillisecond);

void BM_ImportDashedZigzagMostlyBeyondThePicture(benchmark::State& state) { ImportZigzag(state, 1, 2, true); }
BENCHMARK(BM_ImportDashedZigzagMostlyBeyondThePicture)->Unit(benchmark::kMillisecond);

void BM_ImportSolidZigzagAllInThePicture(benchmark::State& state) { ImportZigzag(state, 0, 300, false); }
BENCHMARK(BM_ImportSolidZigzagAllInThePicture)->Unit(benchmark::kMillisecond);

}  // namespace
