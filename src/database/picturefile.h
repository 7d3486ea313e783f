#pragma once
// Card pictures (and the map picture) read from a shared database folder go
// through here: the size a picture's header claims
// is checked before anything is decoded, Qt's image allocation limit is in
// force, and an indexed picture's colour table is completed so that no pixel
// index reaches past it when the picture is drawn.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

#include "database/result.h"

class QImageReader;

namespace zv {

// The widest and tallest picture decoded at all.
constexpr int kMaxPictureSide = 4096;
// The largest picture file read (a 4096 x 4096 uncompressed bitmap and then some).
constexpr qint64 kMaxPictureBytes = qint64(kMaxPictureSide) * kMaxPictureSide * 4 + 1024 * 1024;
// A JPEG card picture's pixels times its scans: twelve passes over the
// largest picture (a 640 x 480 one may then have some hundreds of scans).
constexpr qint64 kMaxCardJpegPixelScans = 12 * qint64(kMaxPictureSide) * kMaxPictureSide;

// The scans of a JPEG, counted from its markers without decoding: the
// decoder goes over the whole picture once for each (a progressive photo has
// about ten), and a file may repeat nearly empty ones thousands of times.
qint64 JpegScans(const uchar* p, qint64 n);

// Sets Qt's image allocation limit (done by every guarded load; the program
// also sets it at start).
void SetImageAllocationLimit();

// The formats a picture from a folder, an import or a drop is decoded in, as
// its first bytes tell (never its name). Anything else is not decoded at all:
// Qt's readers of other formats (icons, SVG, PPM and so on) have no guard of
// ours, and an icon may wrap a PNG the chunk walk never sees.
enum class PictureFormat { Unknown, Bmp, Gif, Jpeg, Png };
PictureFormat SniffPictureFormat(const QByteArray& head);
// Points `reader` at that format's own decoder alone: Qt guesses no other
// format from the content, so bytes the decoder cannot read fail to read.
void UseFormatOnly(QImageReader& reader, PictureFormat format);
// The refusal of a file in none of those formats, naming it.
QString NotAPictureMessage(const QString& path);

// The size a picture's header claims, without decoding it; invalid when the
// bytes are not a picture in one of the formats above, and for a PNG with a
// chunk that runs past the end of its bytes.
QSize PictureHeaderSize(const QByteArray& bytes);

// The size the header of the picture `reader` reads tells, without decoding
// it. A top-down bitmap gives its height as a negative number: its magnitude
// is the height. Invalid when the header tells no size.
QSize HeaderSize(QImageReader& reader);

// Decodes a picture from its bytes into *out (the format is found from the
// first bytes, so a GIF or JPEG named ".bmp" loads). Fails, with *out a null
// image, when the bytes are not a picture in one of the formats above, or
// when the header claims more
// than maxSide pixels across or down (refused unread), or when it is a PNG with
// a chunk that runs past the end of the bytes. `path` names the file in
// messages.
Result DecodePictureGuarded(const QByteArray& bytes, const QString& path, QImage* out, int maxSide = kMaxPictureSide);
// The same from a file: only a regular file that is not a symbolic link is
// read, and only up to kMaxPictureBytes.
Result ReadPictureGuarded(const QString& path, QImage* out, int maxSide = kMaxPictureSide);

// An indexed picture with fewer colours than its depth can index gets a full
// table (the missing entries opaque black). Other pictures are left alone.
void CompleteColourTable(QImage& image);

// The picture format the program itself writes, decoded straight into the
// image's scan lines: a 24-bit, uncompressed, bottom-up Windows bitmap with the
// plain 40-byte header. Returns false (and leaves *out alone) for anything
// else, which then goes through Qt's readers. An *out of the same size that
// no other image shares is written over in place.
bool DecodePlainBmp24(const QByteArray& bytes, QImage* out, int maxSide = kMaxPictureSide);
// Takes pixels of a picture DecodePlainBmp24 decodes straight from its bytes,
// decoding nothing else: pixel (x, y) of *out becomes the picture's pixel
// (columns[x], rows[y]), row 0 the top one, for every pixel of *out (its
// columns and rows as many as it has). Returns false, and leaves *out alone,
// for any other picture, for one of another size than `size`, and when a
// column or row lies beyond the picture.
bool SamplePlainBmp24(const QByteArray& bytes, QSize size, const std::vector<int>& columns,
                      const std::vector<int>& rows, QImage* out);
// The size of a picture DecodePlainBmp24 decodes, read from its header
// without decoding it; invalid for anything else (a file cut short too).
QSize PlainBmp24Size(const QByteArray& bytes, int maxSide = kMaxPictureSide);

}  // namespace zv
