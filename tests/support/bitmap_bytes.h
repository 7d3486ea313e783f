#pragma once
// Windows bitmaps put together byte by byte, for the pictures no writer
// makes: headers that claim far more than their data holds, run-length data,
// short colour tables. Qt alone, so that the probes in bench/ use it too.
#include <QByteArray>
#include <QtGlobal>

namespace zvtest {

inline QByteArray Le32(quint32 v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
  return b;
}
inline QByteArray Le16(quint16 v) { return QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8)); }

// A Windows bitmap: its header (40-byte info header, `colours` colours used),
// then `palette` and `data` (which may be far shorter than the picture needs).
inline QByteArray Bmp(qint32 width, qint32 height, quint16 bits, quint32 compression, const QByteArray& palette,
                      const QByteArray& data, quint32 colours) {
  const quint32 offset = 14 + 40 + quint32(palette.size());
  QByteArray b = "BM" + Le32(offset + quint32(data.size())) + Le32(0) + Le32(offset);
  b += Le32(40) + Le32(quint32(width)) + Le32(quint32(height)) + Le16(1) + Le16(bits) + Le32(compression) +
       Le32(quint32(data.size())) + Le32(2835) + Le32(2835) + Le32(colours) + Le32(0);
  return b + palette + data;
}

}  // namespace zvtest
