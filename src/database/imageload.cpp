#include "database/imageload.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/gifframe.h"
#include "database/picturefile.h"
#include "database/pngchunks.h"
#include "database/wmf.h"

namespace zv {

void (*ImageFileBeingRead)(const QString& path, qint64 bytesRead) = nullptr;

namespace {
// Bits a pixel of the picture the decoder makes; a format it does not say
// counts as 32 bits (a GIF is always decoded to 32 bits).
int DecodedBits(QImage::Format format) {
  if (format == QImage::Format_Invalid) return 32;
  return std::max(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
}

// The size a picture is made for showing at `shownAt`: its own, unless it is
// more than four times as large each way; then as small as it gets with its
// proportions kept while still at least twice `shownAt` each way.
QSize ReducedSize(QSize size, QSize shownAt) {
  if (!shownAt.isValid() || shownAt.isEmpty()) return size;
  const double factor = std::min(double(size.width()) / (2 * shownAt.width()),
                                 double(size.height()) / (2 * shownAt.height()));
  if (factor <= 2) return size;
  return QSize(int(std::ceil(size.width() / factor)), int(std::ceil(size.height() / factor)));
}


// Each pixel of a `to`-sized picture taken from the pixel of `picture` under
// its centre, straight from the decoder's format (nothing of the large
// picture is converted).
QImage SampleDown(const QImage& picture, QSize to) {
  QImage out(to, picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out.isNull()) return out;
  std::vector<int> columns(size_t(to.width()));
  for (int x = 0; x < to.width(); ++x)
    columns[size_t(x)] = int((2 * qint64(x) + 1) * picture.width() / (2 * qint64(to.width())));
  for (int y = 0; y < to.height(); ++y) {
    const int row = int((2 * qint64(y) + 1) * picture.height() / (2 * qint64(to.height())));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < to.width(); ++x) line[x] = picture.pixel(columns[size_t(x)], row);
  }
  return out;
}

// Enough of a file's first bytes to tell its format, and a bitmap's size.
constexpr qint64 kHeadBytes = 256;

// The most the loader reads at once.
constexpr qint64 kReadPiece = 64 * 1024;

// Up to `limit` + 1 bytes of the open file (one more than the limit tells a
// file that grew past it), read a piece at a time as they are now: a file cut
// short meanwhile gives fewer. *failed tells a read that failed.
QByteArray ReadAtMost(QFile& file, qint64 limit, bool* failed) {
  QByteArray bytes;
  bytes.resize(qsizetype(std::min(std::max<qint64>(file.size(), 0), limit) + 1));
  qint64 done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > limit) break;
      bytes.resize(qsizetype(std::min(done * 2, limit + 1)));
    }
    const qint64 n = file.read(bytes.data() + done, std::min<qint64>(bytes.size() - done, kReadPiece));
    if (n < 0) *failed = true;
    if (n <= 0) break;
    if (done == 0 && ImageFileBeingRead) ImageFileBeingRead(file.fileName(), n);
    done += n;
  }
  bytes.truncate(qsizetype(done));
  return bytes;
}
}  // namespace


Result LoadImageGuarded(const QString& path, QImage* out, QSize metafileSize, QSize shownAt) {
  const QString cannot = QStringLiteral("Sorry. This file can't be opened.");
  const QString tooLarge = QStringLiteral("This picture is too large to be opened.");
  const QString fileTooLarge = QStringLiteral("This picture file is too large.");
  if (path.isEmpty() || !out) return Result::Failed(cannot);
  const QFileInfo info(path);
  if (!info.isFile()) return Result::Failed(cannot);
  if (info.size() > kMaxImageFileBytes) return Result::Failed(fileTooLarge);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Result::Failed(cannot);
  // The file is read, never mapped: a mapped file that another program cuts
  // short while it is walked stops the program with a bus error. What is
  // looked at below is what the decoder gets, whatever the file does meanwhile.
  const QByteArray head = file.peek(kHeadBytes);
  const bool wmf = LooksLikeWmf(head) || info.suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
  const PictureFormat format = wmf ? PictureFormat::Unknown : SniffPictureFormat(head);
  if (!wmf && format == PictureFormat::Unknown) return Result::Failed(cannot);
  const auto beyond = [&](QSize size) {
    return size.width() > kMaxImageSide || size.height() > kMaxImageSide ||
           qint64(size.width()) * size.height() > kMaxImagePixels;
  };
  QSize size;
  if (format == PictureFormat::Bmp) {
    // A bitmap's size is in its first bytes: one too big is refused before
    // the rest of the file is read.
    QByteArray headCopy = head;
    QBuffer headBuffer(&headCopy);
    headBuffer.open(QIODevice::ReadOnly);
    QImageReader headReader(&headBuffer);
    UseFormatOnly(headReader, format);
    size = HeaderSize(headReader);
    if (!size.isValid() || size.isEmpty()) return Result::Failed(cannot);
    if (beyond(size)) return Result::Failed(tooLarge);
  }
  const qint64 limit = wmf ? kMaxWmfBytes : kMaxImageFileBytes;
  bool readFailed = false;
  QByteArray bytes = ReadAtMost(file, limit, &readFailed);
  if (readFailed) return Result::Failed(cannot);
  if (bytes.size() > limit) return Result::Failed(fileTooLarge);
  file.close();

  if (wmf) {
    if (metafileSize.isEmpty()) metafileSize = QSize(318, 240);
    QImage picture(metafileSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (const Result played = PlayWmf(bytes, &picture); !played)
      return Result::Failed(played.message.isEmpty() ? cannot : played.message);
    *out = picture;
    return Result::Ok();
  }

  // A GIF's real size is its logical screen, which its first frame does not
  // tell; and its decoder is given the first frame alone, cut where the frame
  // is complete, so that no run of codes makes it draw on and on.
  if (format == PictureFormat::Gif) {
    const auto first = FirstGifFrame(bytes, kMaxDecodedBytes / 4);
    if (!first) return Result::Failed(cannot);
    size = first->size;
    if (first->bytes.isEmpty()) return Result::Failed(tooLarge);
    bytes = first->bytes;
  }
  // A PNG's size is in its header chunk; the decoder reads every chunk, so
  // each must lie within the file before the decoder is given it.
  if (format == PictureFormat::Png) {
    size = WalkPng(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    if (!size.isValid()) return Result::Failed(cannot);
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  UseFormatOnly(reader, format);
  reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
  // The size comes from the header; nothing is decoded for a picture too big.
  if (format == PictureFormat::Jpeg || format == PictureFormat::Bmp)
    size = reader.canRead() ? HeaderSize(reader) : QSize();
  if (!size.isValid() || size.isEmpty()) return Result::Failed(cannot);
  const qint64 pixels = qint64(size.width()) * size.height();
  if (beyond(size)) return Result::Failed(tooLarge);
  const bool jpeg = format == PictureFormat::Jpeg;
  if (jpeg) {
    // Each scan is a pass over every pixel, however small the picture comes out.
    const qint64 scans = JpegScans(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    if (pixels * std::max<qint64>(1, scans) > kMaxJpegPixelScans) return Result::Failed(tooLarge);
  }
  const QSize reduced = ReducedSize(size, shownAt);
  QSize decoded = size;
  if (jpeg && reduced != size) {
    reader.setScaledSize(reduced);
    decoded = reduced;
  } else if (pixels * DecodedBits(reader.imageFormat()) / 8 > kMaxDecodedBytes) {
    return Result::Failed(tooLarge);
  }
  QImage image = reader.read();  // a GIF gives its first frame
  if (image.isNull() || image.width() > decoded.width() || image.height() > decoded.height())
    return Result::Failed(cannot);
  // Pixels may name colours past the end of a short table: they show black.
  CompleteColourTable(image);
  if (image.width() > reduced.width() && image.height() > reduced.height()) image = SampleDown(image, reduced);
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return Result::Failed(cannot);
  *out = image;
  return Result::Ok();
}

Result PreviewImage(const QString& path, QSize box, QImage* out) {
  QImage picture;
  if (const Result loaded = LoadImageGuarded(path, &picture, box, box); !loaded) return loaded;
  *out = picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
  return Result::Ok();
}

}  // namespace zv
