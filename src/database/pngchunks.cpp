#include "database/pngchunks.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace zv {

namespace {
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureBytes = 8;
}  // namespace

bool LooksLikePng(const QByteArray& head) { return head.startsWith(QByteArray(kSignature, kSignatureBytes)); }

QSize WalkPng(const uchar* p, qint64 n) {
  if (!p || n < kSignatureBytes || std::memcmp(p, kSignature, kSignatureBytes) != 0) return QSize();
  constexpr quint32 kLargest = std::numeric_limits<qint32>::max();  // no length, width or height goes past this
  QSize size;
  bool first = true;
  // Each chunk: its length (4 bytes), its type (4), its data, its check sum (4).
  // The decoder goes on to the end chunk; a file cut short within a chunk's
  // header stops it with nothing set aside.
  for (qint64 at = kSignatureBytes; n - at >= 8;) {
    const quint32 length = qFromBigEndian<quint32>(p + at);
    const uchar* type = p + at + 4;
    if (length > kLargest || qint64(length) > n - at - 8) return QSize();
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return QSize();
      const quint32 width = qFromBigEndian<quint32>(p + at + 8), height = qFromBigEndian<quint32>(p + at + 12);
      if (width > kLargest || height > kLargest) return QSize();
      size = QSize(int(width), int(height));
      first = false;
    }
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + qint64(length);
  }
  return size;
}

}  // namespace zv
