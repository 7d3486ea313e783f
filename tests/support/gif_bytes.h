#pragma once
// GIF files written byte by byte for the tests and benchmarks: pictures whose
// codes a reader of its own must bound.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zvtest {

inline void Put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

// Writes codes of changing widths, lowest bit first.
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

// Codes that fill the table with ever longer runs of colour 0, then name its
// last entry (a run of 4091 pixels) `repeats` times.
inline QByteArray BombCodes(int repeats) {
  CodeWriter w;
  int width = 3, next = 6, widthGrowsAt = 8;
  w.put(4, width);
  w.put(0, width);
  for (; next < 4096; ++next) {
    w.put(next, width);
    if (next + 1 >= widthGrowsAt && widthGrowsAt < 4096) {
      widthGrowsAt *= 2;
      ++width;
    }
  }
  for (int i = 0; i < repeats; ++i) w.put(4095, 12);
  w.put(5, 12);
  return w.data();
}

struct Frame {
  QRect place;  // left, top, width, height
  bool interlaced = false;
};

// A GIF of four colours (black, red, green, blue): its logical screen, the
// blocks before the frame (`extensions`), the frame and its codes.
inline QByteArray Gif(QSize screen, Frame frame, const QByteArray& codes, const QByteArray& extensions = {}) {
  QByteArray g("GIF89a");
  Put16(g, screen.width());
  Put16(g, screen.height());
  g.append(char(0x81)).append('\0').append('\0');
  g.append(QByteArray::fromHex("000000ff000000ff000000ff"));
  g += extensions;
  g.append(',');
  Put16(g, frame.place.x());
  Put16(g, frame.place.y());
  Put16(g, frame.place.width());
  Put16(g, frame.place.height());
  g.append(char(frame.interlaced ? 0x40 : 0));
  g.append(char(2));
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray block = codes.mid(at, 255);
    g.append(char(block.size())).append(block);
  }
  g.append('\0').append(';');
  return g;
}

}  // namespace zvtest
