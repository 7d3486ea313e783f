// How long a hostile GIF takes to import: a 16 x 16 frame whose 4.5 MB of
// codes name a run of 4091 pixels three million times. Given the frame alone,
// cut where it is complete, the decoder draws 256 pixels (wanted: a few
// milliseconds, the file's reading included); given the whole data it would
// step through twelve thousand million.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "database/imageload.h"
#include "support/gif_bytes.h"

namespace {

// A 16 x 16 frame whose last table entry, a run of 4091 pixels, is named three
// million times.
QByteArray BombGif() {
  return zvtest::Gif(QSize(16, 16), {QRect(0, 0, 16, 16)}, zvtest::BombCodes(3'000'000));
}

void BM_ImportGifWhoseCodesRunOnBeyondItsFrame(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bomb.gif"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BombGif()) < 0) {
      state.SkipWithError("the picture could not be written");
      return;
    }
  }
  for (auto _ : state) {
    QImage picture;
    if (!zv::LoadImageGuarded(path, &picture, QSize(318, 240), QSize(318, 240)) || picture.size() != QSize(16, 16)) {
      state.SkipWithError("the picture did not load");
      break;
    }
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_ImportGifWhoseCodesRunOnBeyondItsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
