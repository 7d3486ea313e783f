#pragma once
// PNG files as Qt's decoder reads them, walked before anything is decoded.
//
// The decoder reads a PNG chunk by chunk, those after the picture's data too,
// and sets aside room for a text chunk's data as its length field declares: a
// file of a few hundred bytes whose chunk declares a thousand million bytes
// makes it take a gigabyte, and seconds, before it finds the file too short.
// WalkPng steps from chunk to chunk the way the decoder does, looking at
// nothing but their lengths and types, so that a caller can refuse such a
// file, or a picture too large, before the decoder sees it.
#include <QByteArray>
#include <QSize>

namespace zv {

// True when the bytes begin with the eight bytes every PNG begins with.
bool LooksLikePng(const QByteArray& head);

// The size the header chunk of the PNG in `p` (n bytes) gives, when every
// chunk up to the end chunk (or the end of the file) lies within the file.
// Invalid when a chunk's data runs past the end of the file, or when the bytes
// are not a PNG that starts with its header chunk.
QSize WalkPng(const uchar* p, qint64 n);

}  // namespace zv
