#pragma once
// The sound module's own functions, gathered into its table in module.cpp.
#include "platform/soundmodule/soundmodule.h"

class QMediaPlayer;

namespace zv::soundmodule {

// How a player stands: Idle for none.
SoundState StateOf(const QMediaPlayer* player);
// Fails, saying so in plain words, when there is no sound output to play to
// (no sound server, no loudspeaker): a player would then run to its end
// silently and tell no one.
Result CanPlay();

// cardsound.cpp
Result PlayCardSound(const QString& wavPath, std::function<void(const Result&)> failed);
SoundState CardSoundState();

// recorder.cpp
Result StartRecording(const QString& wavPath);
void PauseRecording();
void ResumeRecording();
Result StopRecording();
Result StartPlayback(const QString& wavPath, std::function<void(const Result&)> failed);
void PausePlayback();
void StopPlayback();
SoundState PlaybackState();

}  // namespace zv::soundmodule
