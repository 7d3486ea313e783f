// Card sounds, recording and playing a recording back, through the sound
// module (soundmodule/): it is loaded when a sound is first played or
// recorded, so the program starts without the sound libraries. It is looked
// for beside the program and, for a build that is not installed, in the build
// folder. Without it nothing crashes: card sounds, recording and playing back
// say why they cannot start.
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#include "platform/qt_platform.h"
#include "platform/soundmodule/soundmodule.h"

namespace zv {

namespace {

struct SoundModule {
  bool looked = false;
  const SoundModuleApi* api = nullptr;
  QString folder;  // where to look; empty: the usual places
};

SoundModule& Module() {
  static SoundModule m;
  return m;
}

QStringList Places() {
  if (!Module().folder.isEmpty()) return {Module().folder};
  QStringList places{QCoreApplication::applicationDirPath()};
#ifdef ZV_SOUND_MODULE_DIR
  places << QStringLiteral(ZV_SOUND_MODULE_DIR);
#endif
  return places;
}

// The module's table, loaded at the first call; null when it cannot be loaded.
const SoundModuleApi* Sound() {
  SoundModule& m = Module();
  if (m.looked) return m.api;
  m.looked = true;
  QStringList why;
  for (const QString& dir : Places()) {
    // Never unloaded: its players live as long as the application.
    QLibrary library(dir + QLatin1Char('/') + QStringLiteral(ZV_SOUND_MODULE_NAME));
    auto entry = reinterpret_cast<SoundModuleEntry>(library.resolve(ZV_SOUND_ENTRY));
    if (!entry) {
      why << library.errorString();
      continue;
    }
    const SoundModuleApi* api = entry();
    if (api && api->version == SoundModuleApi::kVersion && api->size == int(sizeof(SoundModuleApi))) {
      m.api = api;
      return api;
    }
    why << QStringLiteral("%1 belongs to another version of the program").arg(library.fileName());
  }
  qWarning("Zorvane: the sound module could not be loaded (%s)", qPrintable(why.join(QStringLiteral("; "))));
  return nullptr;
}

Result Missing(const QString& what) {
  return Result::Failed(
      QStringLiteral("%1: Zorvane's sound support (the file \"%2\" beside the program) is missing or cannot be "
                     "loaded. Installing Zorvane again puts it back.")
          .arg(what, QStringLiteral(ZV_SOUND_MODULE_NAME)));
}

}  // namespace

void QtPlatform::setSoundModuleFolder(const QString& folder) {
  SoundModule& m = Module();
  m.folder = folder;
  m.looked = false;
  m.api = nullptr;
}

Result QtPlatform::playSound(const QString& wavPath, std::function<void(const Result&)> failed) {
  const SoundModuleApi* api = Sound();
  return api ? api->playCardSound(wavPath, std::move(failed)) : Missing(QStringLiteral("Card sounds cannot be played"));
}

QtPlatform::SoundState QtPlatform::cardSoundState() {
  const SoundModuleApi* api = Module().api;
  return api ? api->cardSoundState() : SoundState::Idle;
}

Result QtPlatform::startRecording(const QString& wavPath) {
  const SoundModuleApi* api = Sound();
  return api ? api->startRecording(wavPath) : Missing(QStringLiteral("Nothing can be recorded"));
}

void QtPlatform::pauseRecording() {
  if (const SoundModuleApi* api = Module().api) api->pauseRecording();
}

void QtPlatform::resumeRecording() {
  if (const SoundModuleApi* api = Module().api) api->resumeRecording();
}

Result QtPlatform::stopRecording() {
  const SoundModuleApi* api = Module().api;
  return api ? api->stopRecording() : Result::Ok();
}

Result QtPlatform::startPlayback(const QString& wavPath, std::function<void(const Result&)> failed) {
  const SoundModuleApi* api = Sound();
  return api ? api->startPlayback(wavPath, std::move(failed)) : Missing(QStringLiteral("The sound cannot be played"));
}

void QtPlatform::pausePlayback() {
  if (const SoundModuleApi* api = Module().api) api->pausePlayback();
}

void QtPlatform::stopPlayback() {
  if (const SoundModuleApi* api = Module().api) api->stopPlayback();
}

QtPlatform::SoundState QtPlatform::playbackState() {
  const SoundModuleApi* api = Module().api;
  return api ? api->playbackState() : SoundState::Idle;
}

}  // namespace zv
