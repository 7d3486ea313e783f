#pragma once
// Windows metafiles put together record by record, for the metafile reader's
// tests and for the benchmark of drawing one. Qt alone, so that bench/ uses
// it too.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <functional>
#include <initializer_list>
#include <vector>

namespace zvtest {

// Writes metafiles record by record.
class WmfWriter {
 public:
  WmfWriter& words(quint16 function, std::initializer_list<int> params) {
    QByteArray p;
    for (int w : params) put16(p, quint16(w));
    return raw(function, p);
  }
  WmfWriter& raw(quint16 function, const QByteArray& params) {
    QByteArray r;
    put32(r, quint32(3 + (params.size() + 1) / 2));
    put16(r, function);
    r += params;
    if (params.size() % 2) r.append('\0');
    records_ += r;
    return *this;
  }
  // Helpers for the common records.
  WmfWriter& window(int x, int y, int w, int h) { return words(0x020B, {y, x}).words(0x020C, {h, w}); }
  WmfWriter& pen(int style, int width, QRgb c) {
    return words(0x02FA, {style, width, 0, int(Ref(c) & 0xFFFF), int(Ref(c) >> 16)});
  }
  WmfWriter& brush(int style, QRgb c, int hatch = 0) {
    return words(0x02FC, {style, int(Ref(c) & 0xFFFF), int(Ref(c) >> 16), hatch});
  }
  WmfWriter& select(int i) { return words(0x012D, {i}); }
  WmfWriter& rect(int l, int t, int r, int b) { return words(0x041B, {b, r, t, l}); }
  WmfWriter& ellipse(int l, int t, int r, int b) { return words(0x0418, {b, r, t, l}); }
  WmfWriter& poly(quint16 function, std::vector<QPoint> pts) {
    QByteArray p;
    put16(p, quint16(pts.size()));
    for (QPoint q : pts) put16(p, quint16(q.x())), put16(p, quint16(q.y()));
    return raw(function, p);
  }
  // Polygons in one record.
  WmfWriter& polys(const std::vector<std::vector<QPoint>>& parts) {
    QByteArray p;
    put16(p, quint16(parts.size()));
    for (const auto& part : parts) put16(p, quint16(part.size()));
    for (const auto& part : parts)
      for (QPoint q : part) put16(p, quint16(q.x())), put16(p, quint16(q.y()));
    return raw(0x0538, p);
  }
  WmfWriter& font(int height, const char* face) {
    QByteArray p;
    for (int w : {height, 0, 0, 0, 400}) put16(p, quint16(w));
    p.append(QByteArray(8, '\0'));
    p.append(face);
    p.append('\0');
    return raw(0x02FB, p);
  }
  // A 24-bit bitmap of w x h from a function of (x, y), stretched to dest.
  WmfWriter& stretchDib(QRect dest, int w, int h, std::function<QRgb(int, int)> colour) {
    QByteArray p;
    put32(p, 0x00CC0020);  // SRCCOPY
    put16(p, 0);           // colours used: RGB
    for (int v : {h, w, 0, 0, dest.height(), dest.width(), dest.y(), dest.x()}) put16(p, quint16(v));
    p += Dib(w, h, colour);
    return raw(0x0F43, p);
  }
  static QByteArray Dib(int w, int h, std::function<QRgb(int, int)> colour) {
    QByteArray d;
    put32(d, 40);
    put32(d, quint32(w));
    put32(d, quint32(h));
    put16(d, 1);
    put16(d, 24);
    for (int i = 0; i < 6; ++i) put32(d, 0);
    const int stride = ((w * 24 + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {  // bottom-up
      QByteArray row;
      for (int x = 0; x < w; ++x) {
        const QRgb c = colour(x, y);
        row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
      }
      row.append(QByteArray(stride - row.size(), '\0'));
      d += row;
    }
    return d;
  }
  QByteArray file(bool placeable = true, QRect bounds = QRect(0, 0, 318, 240), int objects = 8) const {
    QByteArray body = records_;
    put32(body, 3);
    put16(body, 0);  // end record
    QByteArray f;
    if (placeable) {
      put32(f, 0x9AC6CDD7u);
      put16(f, 0);
      for (int v : {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()})
        put16(f, quint16(v));
      put16(f, 96);
      put32(f, 0);
      put16(f, 0);
    }
    put16(f, 1);
    put16(f, 9);
    put16(f, 0x0300);
    put32(f, quint32((18 + body.size()) / 2));
    put16(f, quint16(objects));
    put32(f, 64);
    put16(f, 0);
    return f + body;
  }
  static quint32 Ref(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }
  static void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
  static void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)), put16(b, quint16(v >> 16)); }

 private:
  QByteArray records_;
};

// `count` points zigzagging between the corners of the whole 16-bit
// coordinate range: across it, along its edge, back across, along the other.
inline std::vector<QPoint> Zigzag(int count) {
  std::vector<QPoint> points;
  for (int i = 0; i < count; ++i) points.emplace_back(i % 2 ? 32767 : -32768, i % 4 < 2 ? -32768 : 32767);
  return points;
}

// The placeable bounds of a picture of the whole coordinate range.
inline QRect WholeRange() { return QRect(-32768, -32768, 65535, 65535); }

}  // namespace zvtest
