#include "database/picturefile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

#include "database/gifframe.h"
#include "database/pngchunks.h"
#include "database/safefile.h"

namespace zv {

namespace {
// Enough for one 4096 x 4096 picture at 32 bits a pixel, with room to convert it.
constexpr int kAllocationLimitMb = 160;

quint32 U32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 U16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

QString InvalidPicture(const QString& path) {
  return QStringLiteral("Invalid picture: \"%1\"").arg(QDir::toNativeSeparators(path));
}

}  // namespace

void SetImageAllocationLimit() {
  static const bool once = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)once;
}

qint64 JpegScans(const uchar* p, qint64 n) {
  qint64 scans = 0;
  qint64 at = 2;  // after the start-of-image marker
  while (at + 1 < n) {
    const void* mark = std::memchr(p + at, 0xFF, size_t(n - at));
    if (!mark) break;
    at = static_cast<const uchar*>(mark) - p + 1;
    while (at < n && p[at] == 0xFF) ++at;  // fill bytes
    if (at >= n) break;
    const uchar marker = p[at++];
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // data, restarts
    if (marker == 0xD9) break;                                                             // end of image
    if (marker == 0xDA) ++scans;
    if (at + 1 >= n) break;
    at += (p[at] << 8 | p[at + 1]);  // the segment; a scan's data follows its header
  }
  return scans;
}

PictureFormat SniffPictureFormat(const QByteArray& head) {
  if (LooksLikePng(head)) return PictureFormat::Png;
  if (LooksLikeGif(head)) return PictureFormat::Gif;
  if (head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8) return PictureFormat::Jpeg;
  if (head.startsWith("BM")) return PictureFormat::Bmp;
  return PictureFormat::Unknown;
}

void UseFormatOnly(QImageReader& reader, PictureFormat format) {
  static const char* const kQtNames[] = {"", "bmp", "gif", "jpeg", "png"};
  // With detection off and no name (Unknown), no decoder is chosen at all.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  reader.setFormat(kQtNames[int(format)]);
}

QString NotAPictureMessage(const QString& path) {
  return QStringLiteral("The file \"%1\" is not a picture Zorvane can read.").arg(QDir::toNativeSeparators(path));
}

QSize PictureHeaderSize(const QByteArray& bytes) {
  SetImageAllocationLimit();
  const PictureFormat format = SniffPictureFormat(bytes);
  if (format == PictureFormat::Unknown) return QSize();
  if (format == PictureFormat::Gif) {
    const auto first = FirstGifFrame(bytes, 0);  // the sizes alone
    return first ? first->size : QSize();
  }
  // Even the header of a PNG is read chunk by chunk: walked first.
  if (format == PictureFormat::Png) return WalkPng(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
  QByteArray copy = bytes;  // QBuffer needs a non-const array; the copy shares the data
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  UseFormatOnly(reader, format);
  if (!reader.canRead()) return QSize();
  return HeaderSize(reader);
}

QSize HeaderSize(QImageReader& reader) {
  const QSize s = reader.size();
  if (s == QSize()) return s;
  const auto magnitude = [](int v) { return int(std::min<qint64>(qAbs(qint64(v)), std::numeric_limits<int>::max())); };
  return QSize(magnitude(s.width()), magnitude(s.height()));
}

void CompleteColourTable(QImage& image) {
  const int depth = image.depth();
  if (image.isNull() || depth > 8 || image.format() == QImage::Format_Alpha8 ||
      image.format() == QImage::Format_Grayscale8)
    return;
  const int full = 1 << depth;
  QList<QRgb> table = image.colorTable();
  if (table.size() >= full) return;
  while (table.size() < full) table.append(qRgb(0, 0, 0));
  image.setColorTable(table);
}

Result DecodePictureGuarded(const QByteArray& bytes, const QString& path, QImage* out, int maxSide) {
  SetImageAllocationLimit();
  *out = QImage();
  if (DecodePlainBmp24(bytes, out, maxSide)) return Result::Ok();  // the program's own pictures
  const PictureFormat format = SniffPictureFormat(bytes);
  if (format == PictureFormat::Unknown) return Result::Failed(NotAPictureMessage(path));
  QByteArray copy = bytes;
  QSize size;
  bool tooBig = false;
  if (format == PictureFormat::Gif) {
    // The decoder makes a picture of the logical screen, whatever the first
    // frame says, and gets that frame alone, cut where it is complete.
    const auto first = FirstGifFrame(bytes, qint64(maxSide) * maxSide);
    if (first) {
      size = first->size;
      tooBig = first->bytes.isEmpty();
      if (tooBig && first->frame.width() * qint64(first->frame.height()) > qint64(size.width()) * size.height())
        size = first->frame;
      copy = first->bytes;
    } else {
      copy.clear();
    }
  } else if (format == PictureFormat::Png) {
    // Its chunks are walked before the decoder reads even its header.
    size = WalkPng(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    if (!size.isValid()) return Result::Failed(InvalidPicture(path));
  }
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  UseFormatOnly(reader, format);  // the format the first bytes tell, whatever the name says
  if (size.isEmpty()) size = reader.canRead() ? HeaderSize(reader) : QSize();
  if (!size.isValid() || size.isEmpty()) return Result::Failed(InvalidPicture(path));
  if (tooBig || size.width() > maxSide || size.height() > maxSide)
    return Result::Failed(
        QStringLiteral("The picture \"%1\" is %2 x %3 pixels: too big to load (pictures up to %4 x %4 "
                       "pixels can be loaded).")
            .arg(QDir::toNativeSeparators(path))
            .arg(size.width())
            .arg(size.height())
            .arg(maxSide));
  // A JPEG is decoded once for each of its scans: a card picture may take as
  // many passes as a progressive picture of the largest size, no more.
  if (format == PictureFormat::Jpeg) {
    const qint64 scans = JpegScans(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    if (qint64(size.width()) * size.height() * std::max<qint64>(1, scans) > kMaxCardJpegPixelScans)
      return Result::Failed(QStringLiteral("The picture \"%1\" is stored in too many passes to load.")
                                .arg(QDir::toNativeSeparators(path)));
  }
  QImage image = reader.read();
  if (image.isNull() || image.width() > maxSide || image.height() > maxSide)
    return Result::Failed(InvalidPicture(path));
  CompleteColourTable(image);
  *out = image;
  return Result::Ok();
}

Result ReadPictureGuarded(const QString& path, QImage* out, int maxSide) {
  QByteArray bytes;
  if (const Result read = ReadRegularFile(path, kMaxPictureBytes, &bytes); !read) {
    *out = QImage();
    return read;
  }
  return DecodePictureGuarded(bytes, path, out, maxSide);
}

namespace {
struct PlainBmp24 {
  qint32 width = 0, height = 0;
  quint32 offset = 0;
  qint64 stride = 0;
};

bool ReadPlainBmp24Header(const QByteArray& bytes, int maxSide, PlainBmp24* h) {
  constexpr int kFileHeader = 14, kInfoHeader = 40;
  if (bytes.size() < kFileHeader + kInfoHeader) return false;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  if (p[0] != 'B' || p[1] != 'M') return false;
  h->offset = U32(p + 10);
  const uchar* info = p + kFileHeader;
  if (U32(info) != kInfoHeader) return false;
  h->width = qint32(U32(info + 4));
  h->height = qint32(U32(info + 8));  // positive: bottom-up
  if (U16(info + 12) != 1 || U16(info + 14) != 24 || U32(info + 16) != 0) return false;
  if (h->width <= 0 || h->height <= 0 || h->width > maxSide || h->height > maxSide) return false;
  h->stride = (qint64(h->width) * 3 + 3) & ~qint64(3);
  return h->offset >= quint32(kFileHeader + kInfoHeader) && qint64(h->offset) + h->stride * h->height <= bytes.size();
}
}  // namespace

QSize PlainBmp24Size(const QByteArray& bytes, int maxSide) {
  PlainBmp24 h;
  return ReadPlainBmp24Header(bytes, maxSide, &h) ? QSize(h.width, h.height) : QSize();
}

bool DecodePlainBmp24(const QByteArray& bytes, QImage* out, int maxSide) {
  PlainBmp24 h;
  if (!ReadPlainBmp24Header(bytes, maxSide, &h)) return false;
  const qint32 width = h.width, height = h.height;
  const qint64 stride = h.stride;
  const quint32 offset = h.offset;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  // An image of that size that nobody else holds is written over in place.
  if (out->size() != QSize(width, height) || out->format() != QImage::Format_RGB32 || !out->isDetached())
    *out = QImage(width, height, QImage::Format_RGB32);
  if (out->isNull()) return false;
  const uchar* rows = p + offset;
  uchar* const bits = out->bits();
  const qsizetype lineBytes = out->bytesPerLine();
  for (int y = 0; y < height; ++y) {
    const uchar* s = rows + stride * (height - 1 - y);
    auto* d = reinterpret_cast<QRgb*>(bits + lineBytes * y);
    int x = 0;
    // Four pixels (blue, green, red each) from three little-endian words.
    for (; x + 4 <= width; x += 4, s += 12) {
      const quint32 a = qFromLittleEndian<quint32>(s), b = qFromLittleEndian<quint32>(s + 4),
                    c = qFromLittleEndian<quint32>(s + 8);
      d[x] = 0xff000000u | (a & 0xffffffu);
      d[x + 1] = 0xff000000u | a >> 24 | (b & 0xffffu) << 8;
      d[x + 2] = 0xff000000u | b >> 16 | (c & 0xffu) << 16;
      d[x + 3] = 0xff000000u | c >> 8;
    }
    for (; x < width; ++x, s += 3) d[x] = 0xff000000u | quint32(s[2]) << 16 | quint32(s[1]) << 8 | s[0];
  }
  return true;
}

bool SamplePlainBmp24(const QByteArray& bytes, QSize size, const std::vector<int>& columns,
                      const std::vector<int>& rows, QImage* out) {
  PlainBmp24 h;
  if (!ReadPlainBmp24Header(bytes, kMaxPictureSide, &h) || QSize(h.width, h.height) != size) return false;
  if (out->isNull() || out->format() != QImage::Format_RGB32 || qsizetype(columns.size()) != out->width() ||
      qsizetype(rows.size()) != out->height())
    return false;
  for (const int x : columns)
    if (x < 0 || x >= h.width) return false;
  for (const int y : rows)
    if (y < 0 || y >= h.height) return false;
  const uchar* pixels = reinterpret_cast<const uchar*>(bytes.constData()) + h.offset;
  const int width = out->width(), height = out->height();
  // Where each column's pixel starts in a stored line; one that leaves room
  // after it in its line is read as one word (its three bytes and one more).
  std::vector<qint64> at(columns.size());
  bool room = true;
  for (size_t x = 0; x < columns.size(); ++x) {
    at[x] = 3 * qint64(columns[x]);
    room = room && at[x] + 4 <= h.stride;
  }
  for (int y = 0; y < height; ++y) {
    const uchar* line = pixels + h.stride * (h.height - 1 - rows[size_t(y)]);  // stored bottom-up
    auto* d = reinterpret_cast<QRgb*>(out->scanLine(y));
    if (room) {
      for (int x = 0; x < width; ++x)  // blue, green, red
        d[x] = 0xff000000u | (qFromLittleEndian<quint32>(line + at[size_t(x)]) & 0xffffffu);
    } else {
      for (int x = 0; x < width; ++x) {
        const uchar* s = line + at[size_t(x)];
        d[x] = 0xff000000u | quint32(s[2]) << 16 | quint32(s[1]) << 8 | s[0];
      }
    }
  }
  return true;
}

}  // namespace zv
