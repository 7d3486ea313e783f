// Card picture files as a database folder holds them (a card's ".bmp", the
// map picture), read as opening a database reads them: the size the header
// claims, which decides whether the picture is decoded on the window's thread,
// and the guarded decode. The input is the file.
//
// A picture the decoder makes is never larger than the readers allow, nor
// than its header claimed; a refusal always says why. Every input must be
// read quickly and without setting aside much memory (a card picture is at
// most 4096 x 4096 pixels): run it with a time limit of two seconds, no
// single allocation of 256 MB or more, and files up to the size of a card
// picture the program writes. The replay holds it to 512 MB at the peak.
//
//   build-fuzz/fuzz/zorvane_cardpicture_fuzz corpus/cardpicture -timeout=2 -malloc_limit_mb=256 -max_len=65536
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "database/picturefile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  const QSize claimed = zv::PictureHeaderSize(bytes);

  QImage picture;
  const zv::Result decoded = zv::DecodePictureGuarded(bytes, QStringLiteral("CARD0001.bmp"), &picture);
  if (!decoded) {
    if (decoded.message.isEmpty() || !picture.isNull()) __builtin_trap();
    return 0;
  }
  if (picture.isNull() || picture.width() > zv::kMaxPictureSide || picture.height() > zv::kMaxPictureSide)
    __builtin_trap();
  // The loader decodes on the window's thread what the header says is small
  // (and what tells no size): a picture that decodes has told its size, and
  // is no larger than it told.
  if (!claimed.isValid() || qint64(picture.width()) * picture.height() > qint64(claimed.width()) * claimed.height())
    __builtin_trap();
  return 0;
}
