#pragma once
// Loading a picture file that comes from outside (an import, a drop, a
// preview): the size is read from the header and a picture beyond the limits
// is refused before anything is decoded. BMP, GIF (first frame), JPEG and PNG
// go through QImageReader, each through the decoder of the format its first
// bytes tell; Windows metafiles through our own reader; any other format is
// refused unread.
#include <QImage>
#include <QSize>
#include <QString>

#include "database/result.h"

namespace zv {

// Pictures larger than this are refused unread.
constexpr qint64 kMaxImagePixels = 50'000'000;  // a 8000 x 6000 photo still loads, made smaller
constexpr int kMaxImageSide = 20000;
constexpr qint64 kMaxImageFileBytes = 200'000'000;
// The most memory a picture decoded at its full size may take (a 4096 x 2048
// picture of 32 bits a pixel); a larger one is refused unread, for decoding it
// would hold the window up. Only a JPEG photo is made smaller while it is read.
constexpr qint64 kMaxDecodedBytes = 32 * 1024 * 1024;
// A JPEG is decoded once for each of its scans: its pixels times its scans may
// be at most this (a progressive photo of 50 million pixels has ten scans).
constexpr qint64 kMaxJpegPixelScans = 12 * kMaxImagePixels;


// Loads the picture at `path` into `out` (RGB32 or ARGB32). A metafile, which
// has no size of its own, is drawn at `metafileSize` on white. On failure
// `out` is left as it was and the result says why.
// When `shownAt` is given, a picture more than four times as large each way
// comes out smaller, its proportions kept and still at least twice `shownAt`
// each way: a JPEG photo is scaled by the decoder while it reads (far
// quicker), any other picture is cut down before its pixels are converted.
Result LoadImageGuarded(const QString& path, QImage* out, QSize metafileSize = QSize(318, 240),
                        QSize shownAt = QSize());

// Called with the path when LoadImageGuarded has read the first piece of the
// file's bytes (how many it has) and before it reads on; null in the program.
// Tests change the file there, as another program may while it is read.
extern void (*ImageFileBeingRead)(const QString& path, qint64 bytesRead);

// The picture of `path` fitted into `box` (proportions kept, unsmoothed) for a
// chooser's preview pane; fails with the reason when it cannot be shown.
Result PreviewImage(const QString& path, QSize box, QImage* out);

}  // namespace zv
