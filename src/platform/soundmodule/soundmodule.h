#pragma once
// What the sound module offers the program. Sound support (Qt Multimedia and
// the many libraries it brings) is built as a module of its own, beside the
// program, and loaded when a sound is first played or recorded: the program
// starts without it. The module exports one function, named by
// ZV_SOUND_ENTRY, that returns its table of entry points.
#include <QString>
#include <QtGlobal>

#include <functional>

#include "database/result.h"

// The module's file name without the system's prefix and suffix.
#define ZV_SOUND_MODULE_NAME "zorvane_sound"
// The name of the function the module exports: const zv::SoundModuleApi* ().
#define ZV_SOUND_ENTRY "zv_sound_module_api"

namespace zv {

// How a card sound or the playback of a recording stands.
enum class SoundState { Idle, Playing, Paused, Ended, Failed };

struct SoundModuleApi {
  // Raised whenever the table changes, so a module of another build is refused.
  static constexpr int kVersion = 3;
  int version;
  int size;  // sizeof(SoundModuleApi) in the module

  // Card sounds: one player, a new sound replaces the one still playing.
  // As the Platform's playSound describes.
  Result (*playCardSound)(const QString& wavPath, std::function<void(const Result&)> failed);
  SoundState (*cardSoundState)();

  // Recording into a WAV file and playing the recording back, as the
  // Platform's functions of the same names describe.
  Result (*startRecording)(const QString& wavPath);
  void (*pauseRecording)();
  void (*resumeRecording)();
  Result (*stopRecording)();
  Result (*startPlayback)(const QString& wavPath, std::function<void(const Result&)> failed);
  void (*pausePlayback)();
  void (*stopPlayback)();
  SoundState (*playbackState)();
};

using SoundModuleEntry = const SoundModuleApi* (*)();

}  // namespace zv
