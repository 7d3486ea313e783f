#pragma once
// GIF files as Qt's decoder reads them, found out before anything is decoded.
//
// The size QImageReader reports for a GIF is a guess from the first frame, but
// the decoder makes a picture of the file's logical screen, which may be far
// larger; and it decodes the first frame's data to its end, however many
// pixels a short run of codes expands to. FirstGifFrame walks the blocks up
// to the first frame and counts the pixels its codes make (nothing is
// decoded into a picture), so that a caller can check the real size and hand
// the decoder only the first frame, its data cut where the frame is complete.
#include <QByteArray>
#include <QSize>

#include <optional>

namespace zv {

// True when the bytes begin like a GIF ("GIF87a" or "GIF89a").
bool LooksLikeGif(const QByteArray& head);

struct GifFirstFrame {
  QSize size;        // the picture the decoder makes: the logical screen
  QSize frame;       // the first frame's own width and height
  QByteArray bytes;  // the file with the first frame alone, its data cut where the frame is complete
};

// The first frame of a GIF, or nothing when the bytes are not a GIF with a
// frame (Qt's decoder could not read those either). When the screen or the
// frame has more than `maxPixels` pixels, the sizes are given and `bytes` is
// left empty: nothing of the data is looked at.
std::optional<GifFirstFrame> FirstGifFrame(const QByteArray& bytes, qint64 maxPixels);

}  // namespace zv
