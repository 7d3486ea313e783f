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

namespace {

// Codes of changing widths, lowest bit first.
class CodeWriter {
 public:
  void put(int code, int width) {
    acc_ |= quint64(code) << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      data_.append(char(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  QByteArray data() const { return bits_ > 0 ? data_ + char(acc_ & 0xFF) : data_; }

 private:
  QByteArray data_;
  quint64 acc_ = 0;
  int bits_ = 0;
};

void Put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

// Four colours; the code table is filled with ever longer runs of colour 0,
// then its last entry is named `repeats` times.
QByteArray BombGif(int repeats) {
  CodeWriter w;
  int width = 3, widthGrowsAt = 8;
  w.put(4, width);
  w.put(0, width);
  for (int next = 6; next < 4096; ++next) {
    w.put(next, width);
    if (next + 1 >= widthGrowsAt && widthGrowsAt < 4096) {
      widthGrowsAt *= 2;
      ++width;
    }
  }
  for (int i = 0; i < repeats; ++i) w.put(4095, 12);
  w.put(5, 12);
  const QByteArray codes = w.data();

  QByteArray g("GIF89a");
  Put16(g, 16);
  Put16(g, 16);
  g.append(char(0x81)).append('\0').append('\0');
  g.append(QByteArray::fromHex("000000ff000000ff000000ff"));
  g.append(',');
  for (int v : {0, 0, 16, 16}) Put16(g, v);
  g.append('\0').append(char(2));
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray block = codes.mid(at, 255);
    g.append(char(block.size())).append(block);
  }
  g.append('\0').append(';');
  return g;
}

void BM_ImportGifWhoseCodesRunOnBeyondItsFrame(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bomb.gif"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BombGif(3'000'000)) < 0) {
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
