// Picture files from outside, as "Import Image...", a drop on the picture
// editor's canvas and the import chooser's preview pane read them. The first
// byte chooses the file's name (.bmp, .gif, .jpg, .png or .wmf) and whether it
// is read for the canvas or for the preview; the rest is the file. A picture
// read for the canvas is stretched into the canvas the import makes.
//
// Every picture the loader accepts must become the canvas quickly, so run it
// with a time limit of one second. Fontconfig keeps a little memory for good
// the first time a metafile's text is drawn; the suppressions file names it:
//
//   export LSAN_OPTIONS=suppressions=fuzz/lsan-suppressions.txt
//   build-fuzz/fuzz/zorvane_picture_fuzz corpus/picture -timeout=1 -max_len=65536
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "database/imageload.h"
#include "editing/picedit.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  if (size < 1) return 0;
  static const char* const kExtensions[] = {"bmp", "gif", "jpg", "png", "wmf"};
  const QString path = zv::fuzz::ScratchFolder() + QStringLiteral("/picture.") +
                       QLatin1String(kExtensions[data[0] % std::size(kExtensions)]);
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
  }

  const QSize canvas(zv::kCanvasWidth, zv::kCanvasHeight);
  QImage picture;
  if ((data[0] / std::size(kExtensions)) % 2 == 0) {
    if (const zv::Result loaded = zv::LoadImageGuarded(path, &picture, canvas, canvas)) {
      if (zv::StretchOverCanvas(picture).size() != canvas) __builtin_trap();
    } else if (loaded.message.isEmpty()) {
      __builtin_trap();  // a refusal always says why
    }
  } else {
    const QSize box(196, 156);
    const bool shown = zv::PreviewImage(path, box, &picture).ok;
    if (shown && (picture.width() > box.width() || picture.height() > box.height())) __builtin_trap();
  }
  return 0;
}
