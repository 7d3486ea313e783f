#pragma once
// A small, bounded reader of Windows metafiles (.wmf): it plays the common
// records (placeable header, window origin and extent, pens, brushes, fonts,
// polygons, polylines, rectangles, ellipses, text, device-independent
// bitmaps) onto a picture without smoothing and skips the records it does not
// know. Every length, count and object index is checked against the record
// and the file; a file that breaks one fails with a reason, never a crash.
// A dashed outline costs what the picture shows of it, and a file's dashes
// are counted.
#include <QByteArray>
#include <QImage>
#include <QString>

#include "database/result.h"

namespace zv {

constexpr qint64 kMaxWmfBytes = 16 * 1024 * 1024;
constexpr int kMaxWmfRecords = 50000;        // records played, so a file cannot freeze us
constexpr int kMaxWmfObjects = 4096;         // pens, brushes and fonts at once
constexpr qint64 kMaxWmfBitmapPixels = 16'000'000;
constexpr qint64 kMaxWmfDashes = 20000;       // dashes of dashed outlines in all; the rest are drawn solid

// True when `bytes` start like a metafile (placeable or plain header).
bool LooksLikeWmf(const QByteArray& bytes);

// Plays the metafile onto `target` (which keeps its size; its contents are
// drawn over). Fails with the reason when the file is not a metafile or is
// damaged; `target` may then hold what was drawn before the fault.
Result PlayWmf(const QByteArray& bytes, QImage* target);

}  // namespace zv
