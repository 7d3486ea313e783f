#include "database/imageload.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "database/wmf.h"

namespace zv {

namespace {
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool LoadImageGuarded(const QString& path, QImage* out, QString* error, QSize metafileSize, QSize shownAt) {
  const QString cannot = QStringLiteral("Sorry. This file can't be opened.");
  if (path.isEmpty() || !out) return Fail(error, cannot);
  const QFileInfo info(path);
  if (!info.isFile()) return Fail(error, cannot);
  if (info.size() > kMaxImageFileBytes) return Fail(error, QStringLiteral("This picture file is too large."));

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, cannot);
  const QByteArray head = file.peek(32);
  if (LooksLikeWmf(head) || info.suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0) {
    if (info.size() > kMaxWmfBytes) return Fail(error, QStringLiteral("This picture file is too large."));
    const QByteArray bytes = file.readAll();
    if (metafileSize.isEmpty()) metafileSize = QSize(318, 240);
    QImage picture(metafileSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QString why;
    if (!PlayWmf(bytes, &picture, &why)) return Fail(error, why.isEmpty() ? cannot : why);
    *out = picture;
    return true;
  }

  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
  const QByteArray format = reader.format().toLower();
  static const QList<QByteArray> kFormats = {"bmp", "gif", "jpeg", "jpg", "png"};
  if (!kFormats.contains(format)) return Fail(error, cannot);
  // The size comes from the header; nothing is decoded for a picture too big.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return Fail(error, cannot);
  if (size.width() > kMaxImageSide || size.height() > kMaxImageSide ||
      qint64(size.width()) * size.height() > kMaxImagePixels)
    return Fail(error, QStringLiteral("This picture is too large to be opened."));
  if (format == "jpeg" && shownAt.isValid() && !shownAt.isEmpty() && size.width() > 4 * shownAt.width() &&
      size.height() > 4 * shownAt.height())
    reader.setScaledSize(shownAt * 2);
  QImage image = reader.read();  // a GIF gives its first frame
  if (image.isNull()) return Fail(error, cannot);
  if (image.format() == QImage::Format_Indexed8 && image.colorCount() < 256) {
    // Pixels may name colours past the end of a short table: they show black.
    QList<QRgb> table = image.colorTable();
    while (table.size() < 256) table.append(qRgb(0, 0, 0));
    image.setColorTable(table);
  }
  *out = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return true;
}

bool PreviewImage(const QString& path, QSize box, QImage* out, QString* error) {
  QImage picture;
  if (!LoadImageGuarded(path, &picture, error, box, box)) return false;
  *out = picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
  return true;
}

}  // namespace zv
