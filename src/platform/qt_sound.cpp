// Card sounds: the sound module is loaded at the first sound, so the program
// starts without the sound libraries. It is looked for beside the program
// (and, for a build that is not installed, in the build folder).
#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include "platform/qt_platform.h"
#include "platform/soundmodule/playsound.h"

namespace zv {

namespace {
ZvPlaySoundFn LoadSoundModule() {
  QStringList places{QCoreApplication::applicationDirPath()};
#ifdef ZV_SOUND_MODULE_DIR
  places << QStringLiteral(ZV_SOUND_MODULE_DIR);
#endif
  for (const QString& dir : places) {
    QLibrary module(dir + QStringLiteral("/") + QStringLiteral(ZV_SOUND_MODULE_NAME));
    if (auto fn = reinterpret_cast<ZvPlaySoundFn>(module.resolve(ZV_SOUND_ENTRY))) return fn;
  }
  qWarning("Zorvane: the sound module could not be loaded; card sounds are not played.");
  return nullptr;
}
}  // namespace

void QtPlatform::playSound(const QString& wavPath) {
  static const ZvPlaySoundFn play = LoadSoundModule();
  if (play) play(wavPath);
}

}  // namespace zv
