// Writes the seeds of zorvane_wmf_fuzz into the folder named: metafiles that
// hold every kind of record the player draws, text and bitmaps of every depth
// among them, each after the byte that chooses the picture it is played on.
//
//   cmake --build build --target zorvane_wmf_seeds
//   build/fuzz/zorvane_wmf_seeds corpus/wmf
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRect>

#include <cstdio>
#include <functional>

#include "support/wmf_bytes.h"

namespace {

using zvtest::WmfWriter;

// A device-independent bitmap of w x h at `bits` per pixel (1, 4, 8: a
// palette of grey steps; 16, 24, 32: colours), bottom-up, uncompressed, or
// (4 and 8 bits) run-length coded; `core`: the old 12-byte header.
QByteArray Dib(int w, int h, int bits, int compression = 0, bool core = false) {
  QByteArray d;
  const int colours = bits <= 8 ? 1 << bits : 0;
  if (core) {
    WmfWriter::put32(d, 12);
    WmfWriter::put16(d, quint16(w));
    WmfWriter::put16(d, quint16(h));
    WmfWriter::put16(d, 1);
    WmfWriter::put16(d, quint16(bits));
  } else {
    WmfWriter::put32(d, 40);
    WmfWriter::put32(d, quint32(w));
    WmfWriter::put32(d, quint32(h));
    WmfWriter::put16(d, 1);
    WmfWriter::put16(d, quint16(bits));
    WmfWriter::put32(d, quint32(compression));
    for (int i = 0; i < 3; ++i) WmfWriter::put32(d, 0);
    WmfWriter::put32(d, quint32(colours));
    WmfWriter::put32(d, 0);
  }
  for (int c = 0; c < colours; ++c) {
    const char grey = char(c * 255 / (colours - 1));
    d.append(grey).append(char(255 - grey)).append(grey);
    if (!core) d.append('\0');
  }
  if (compression == 3) {  // the masks of 32 bits: red, green, blue
    WmfWriter::put32(d, 0x00FF0000);
    WmfWriter::put32(d, 0x0000FF00);
    WmfWriter::put32(d, 0x000000FF);
  }
  if (compression == 1 || compression == 2) {
    // Runs of two pixels of alternating colours on each row, then the row's end.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; x += 2) d.append(char(std::min(2, w - x))).append(char(compression == 1 ? (x + y) % 256 : 0x1F));
      d.append('\0').append('\0');
    }
    d.append('\0').append('\1');  // the bitmap's end
    return d;
  }
  const int stride = ((w * bits + 31) / 32) * 4;
  for (int y = 0; y < h; ++y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const int v = (x * 7 + y * 3) & 0xFF;
      switch (bits) {
        case 1: if (v & 1) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8))); break;
        case 4: row[x / 2] = char(row[x / 2] | ((v & 0xF) << (x % 2 ? 0 : 4))); break;
        case 8: row[x] = char(v); break;
        case 16: row[2 * x] = char(v); row[2 * x + 1] = char(v >> 1); break;
        case 24: row[3 * x] = char(v); row[3 * x + 1] = char(255 - v); row[3 * x + 2] = char(y * 9); break;
        case 32: row[4 * x] = char(v); row[4 * x + 1] = char(255 - v); row[4 * x + 2] = char(y * 9); break;
      }
    }
    d += row;
  }
  return d;
}

// A StretchDIB record's parameters around a bitmap, from src onto dest.
QByteArray StretchDibParams(QRect dest, QRect src, const QByteArray& dib) {
  QByteArray p;
  WmfWriter::put32(p, 0x00CC0020);  // SRCCOPY
  WmfWriter::put16(p, 0);           // colours used: RGB
  for (int v : {src.height(), src.width(), src.y(), src.x(), dest.height(), dest.width(), dest.y(), dest.x()})
    WmfWriter::put16(p, quint16(v));
  return p + dib;
}

// A DIBStretchBlt record's parameters: no colour-use word.
QByteArray DibStretchBltParams(QRect dest, QRect src, const QByteArray& dib) {
  QByteArray p;
  WmfWriter::put32(p, 0x00CC0020);
  for (int v : {src.height(), src.width(), src.y(), src.x(), dest.height(), dest.width(), dest.y(), dest.x()})
    WmfWriter::put16(p, quint16(v));
  return p + dib;
}

// A DIBBitBlt record's parameters: the source's size is the destination's.
QByteArray DibBitBltParams(QPoint dest, QPoint src, QSize size, const QByteArray& dib) {
  QByteArray p;
  WmfWriter::put32(p, 0x00CC0020);
  for (int v : {src.y(), src.x(), size.height(), size.width(), dest.y(), dest.x()}) WmfWriter::put16(p, quint16(v));
  return p + dib;
}

QByteArray Text(const QByteArray& s, int x, int y) {
  QByteArray p;
  WmfWriter::put16(p, quint16(s.size()));
  p += s;
  if (s.size() % 2) p.append('\0');
  WmfWriter::put16(p, quint16(y));
  WmfWriter::put16(p, quint16(x));
  return p;
}

QByteArray ExtText(const QByteArray& s, int x, int y, int options, QRect r = QRect()) {
  QByteArray p;
  for (int v : {y, x, int(s.size()), options}) WmfWriter::put16(p, quint16(v));
  if (options & 6)
    for (int v : {r.left(), r.top(), r.right(), r.bottom()}) WmfWriter::put16(p, quint16(v));
  return p + s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  int written = 0;
  const auto seed = [&](const char* name, char picture, const QByteArray& file) {
    QFile out(folder + QLatin1Char('/') + QLatin1String(name));
    if (out.open(QIODevice::WriteOnly) && out.write(QByteArray(1, picture) + file) == file.size() + 1) ++written;
  };
  const QRect bounds(0, 0, 318, 240);

  {
    WmfWriter w;
    w.window(0, 0, 318, 240).font(24, "Arial").select(0).words(0x0209, {0x00FF, 0x0000});  // red text
    w.raw(0x0521, Text("Tiger", 10, 10));
    w.words(0x012E, {6}).words(0x0102, {1});  // centred, transparent
    w.raw(0x0521, Text("Rex the dog", 159, 60));
    w.words(0x0201, {0xFF00, 0x00FF}).words(0x012E, {24 + 2});  // on a coloured ground, from the right and the baseline
    w.raw(0x0A32, ExtText("opaque", 300, 120, 0x0002, QRect(150, 100, 310, 130)));
    w.raw(0x0A32, ExtText("clipped to a box", 20, 180, 0x0004, QRect(20, 170, 80, 200)));
    w.raw(0x0A32, ExtText("both", 20, 220, 0x0006, QRect(10, 205, 120, 235)));
    w.words(0x012E, {8});
    w.raw(0x0A32, ExtText("\xC4pfel \x80 caf\xE9", 100, 230, 0));
    w.raw(0x02FB, [] {  // a bold, italic, underlined, struck-out font of no face
      QByteArray p;
      for (int v : {-40, 0, 0, 0, 700}) WmfWriter::put16(p, quint16(v));
      p.append(char(1)).append(char(1)).append(char(1));
      p.append(QByteArray(5, '\0'));
      return p;
    }());
    w.select(1).raw(0x0521, Text("Big", 200, 10));
    seed("text-records", 0, w.file(true, bounds));
    seed("text-records-preview", 1, w.file(true, bounds));
    seed("text-records-plain-header", 2, w.file(false));
  }
  {
    const auto colour = [](int x, int y) { return qRgb(x * 16, y * 16, 128); };
    WmfWriter w;
    w.window(0, 0, 318, 240);
    w.stretchDib(QRect(0, 0, 100, 80), 16, 16, colour);
    w.raw(0x0F43, StretchDibParams(QRect(110, 0, 100, 80), QRect(0, 0, 16, 16), Dib(16, 16, 8)));
    w.raw(0x0F43, StretchDibParams(QRect(220, 0, 90, 80), QRect(0, 0, 20, 10), Dib(20, 10, 4)));
    w.raw(0x0F43, StretchDibParams(QRect(0, 90, 100, 60), QRect(0, 0, 33, 9), Dib(33, 9, 1)));
    w.raw(0x0F43, StretchDibParams(QRect(110, 90, 100, 60), QRect(0, 0, 12, 12), Dib(12, 12, 16)));
    w.raw(0x0F43, StretchDibParams(QRect(220, 90, 90, 60), QRect(0, 0, 12, 12), Dib(12, 12, 32, 3)));
    w.raw(0x0B41, DibStretchBltParams(QRect(0, 160, 100, 70), QRect(2, 2, 8, 8), Dib(12, 12, 24)));
    // Mirrored both ways: a negative width and height.
    w.raw(0x0B41, DibStretchBltParams(QRect(210, 230, -100, -70), QRect(0, 0, 12, 12), Dib(12, 12, 8)));
    w.raw(0x0940, DibBitBltParams(QPoint(220, 160), QPoint(0, 0), QSize(30, 30), Dib(30, 30, 24)));
    w.raw(0x0940, DibBitBltParams(QPoint(260, 160), QPoint(0, 0), QSize(30, 30), Dib(30, 30, 1, 0, true)));
    seed("bitmap-records", 0, w.file(true, bounds));
    seed("bitmap-records-card", 2, w.file(true, bounds));
  }
  {
    WmfWriter w;
    w.window(0, 0, 318, 240);
    w.raw(0x0F43, StretchDibParams(QRect(0, 0, 150, 120), QRect(0, 0, 40, 30), Dib(40, 30, 8, 1)));
    w.raw(0x0F43, StretchDibParams(QRect(160, 0, 150, 120), QRect(0, 0, 40, 30), Dib(40, 30, 4, 2)));
    // A pattern fill without a bitmap, and a bitmap of the old kind.
    w.words(0x0940, {0x0020, 0x00CC, 0, 0, 20, 20, 130, 10});
    w.raw(0x0F43, StretchDibParams(QRect(0, 130, 150, 100), QRect(0, 0, 8, 8), Dib(8, 8, 8, 0, true)));
    seed("bitmap-records-run-length", 0, w.file(true, bounds));
  }
  {
    WmfWriter w;
    w.window(-100, -100, 2000, 1500);
    w.pen(1, 0, qRgb(200, 0, 0)).pen(2 | 0x0100, 9, qRgb(0, 200, 0)).pen(3 | 0x2200, 30, qRgb(0, 0, 200));
    w.brush(0, qRgb(250, 200, 0)).brush(2, qRgb(0, 0, 0), 3).brush(1, 0);
    w.select(0).select(3).rect(0, 0, 600, 400).select(1).select(4).ellipse(700, 0, 1500, 600);
    w.words(0x0106, {2}).select(2).select(5);
    w.poly(0x0324, {{0, 700}, {500, 1400}, {900, 800}, {100, 1200}});
    w.poly(0x0325, {{1000, 700}, {1800, 1400}, {1200, 900}});
    w.polys({{{1000, 1000}, {1400, 1000}, {1400, 1400}}, {{1100, 1100}, {1300, 1100}, {1300, 1300}}});
    w.words(0x0214, {1400, 0}).words(0x0213, {1400, 1800}).words(0x01F0, {2}).words(0x00F7, {}).words(0x06FF, {});
    seed("shapes-pens-brushes", 0, w.file(true, QRect(-100, -100, 2000, 1500)));
  }
  std::fprintf(stderr, "%d seeds written to %s\n", written, argv[1]);
  return written == 7 ? 0 : 1;
}
