#include "database/imageload.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include "database/safefile.h"

namespace zv {

namespace {
// Enough for one 4096 x 4096 picture at 32 bits a pixel, with room to convert it.
constexpr int kAllocationLimitMb = 160;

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

QSize PictureHeaderSize(const QByteArray& bytes) {
  SetImageAllocationLimit();
  QByteArray copy = bytes;  // QBuffer needs a non-const array; the copy shares the data
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.canRead() ? reader.size() : QSize();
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

QImage LoadImageGuarded(const QByteArray& bytes, const QString& path, QString* error, int maxSide) {
  SetImageAllocationLimit();
  QImage image;
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);  // the format from the content, whatever the name says
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid() || size.isEmpty()) {
    if (error) *error = InvalidPicture(path);
    return QImage();
  }
  if (size.width() > maxSide || size.height() > maxSide) {
    if (error)
      *error = QStringLiteral("The picture \"%1\" is %2 x %3 pixels: too big to load (pictures up to %4 x %4 "
                              "pixels can be loaded).")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(size.width())
                   .arg(size.height())
                   .arg(maxSide);
    return QImage();
  }
  image = reader.read();
  if (image.isNull() || image.width() > maxSide || image.height() > maxSide) {
    if (error) *error = InvalidPicture(path);
    return QImage();
  }
  CompleteColourTable(image);
  return image;
}

QImage LoadImageGuarded(const QString& path, QString* error, int maxSide) {
  QByteArray bytes;
  const FileRead r = ReadRegularFile(path, kMaxPictureBytes, &bytes);
  if (r != FileRead::Ok) {
    if (error) *error = FileReadMessage(r, path);
    return QImage();
  }
  return LoadImageGuarded(bytes, path, error, maxSide);
}

}  // namespace zv
