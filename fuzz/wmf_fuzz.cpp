// The metafile player fed directly: a Windows metafile (.wmf) played onto a
// picture, as importing, dropping or previewing one plays it. The first byte
// chooses the picture (the picture editor's canvas, the import chooser's
// preview, a card's picture area or a single pixel); the rest is the file.
// Fed through a picture file, libFuzzer seldom gets past the file's header to
// the records that draw text and bitmaps: the kept inputs here hold them.
//
// Every file plays or fails with a reason, and the picture keeps its size and
// kind. Drawing a file costs what it shows, within its record limits: a
// dashed outline as wide as the picture that zigzags across it up to the
// file's dashes takes a fifth of a second, and up to a second under the
// sanitizers. Run it with a time limit of two seconds. Fontconfig keeps a
// little memory for good the first time a text is drawn; the suppressions
// file names it:
//
//   export LSAN_OPTIONS=suppressions=fuzz/lsan-suppressions.txt
//   build-fuzz/fuzz/zorvane_wmf_fuzz corpus/wmf -timeout=2 -max_len=65536
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "database/wmf.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  if (size < 1) return 0;
  static const QSize kPictures[] = {QSize(318, 240), QSize(196, 156), QSize(80, 60), QSize(1, 1)};
  const QSize picture = kPictures[data[0] % std::size(kPictures)];
  const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  QImage target(picture, QImage::Format_RGB32);
  target.fill(Qt::white);
  const zv::Result played = zv::PlayWmf(file, &target);
  if (!played && played.message.isEmpty()) __builtin_trap();  // a refusal always says why
  if (target.size() != picture || target.format() != QImage::Format_RGB32) __builtin_trap();
  // What looks like a metafile is played as one; what does not is refused.
  if (!zv::LooksLikeWmf(file) && played) __builtin_trap();
  return 0;
}
