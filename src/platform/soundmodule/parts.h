#pragma once
// The sound module's own functions, gathered into its table in module.cpp.
#include "platform/soundmodule/soundmodule.h"

class QMediaPlayer;

namespace zv::soundmodule {

// How a player stands: Idle for none.
SoundState StateOf(const QMediaPlayer* player);

// cardsound.cpp
void PlayCardSound(const QString& wavPath);
SoundState CardSoundState();

// recorder.cpp
QString StartRecording(const QString& wavPath);
void PauseRecording();
void ResumeRecording();
QString StopRecording();
QString StartPlayback(const QString& wavPath, std::function<void(const QString&)> failed);
void PausePlayback();
void StopPlayback();
SoundState PlaybackState();

}  // namespace zv::soundmodule
