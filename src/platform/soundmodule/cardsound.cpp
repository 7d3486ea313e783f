// Card sounds through Qt Multimedia: one player, so a new sound replaces the
// one still playing. QMediaPlayer plays asynchronously and, without a sound
// device, runs to its end silently; a file it cannot decode only raises its
// error signal.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include "platform/soundmodule/parts.h"

namespace zv::soundmodule {

namespace {

// Made on first use and owned by the application object, so it goes when the
// application does.
QPointer<QMediaPlayer> g_cardPlayer;

}  // namespace

void PlayCardSound(const QString& wavPath) {
  if (!g_cardPlayer) {
    g_cardPlayer = new QMediaPlayer(QCoreApplication::instance());
    g_cardPlayer->setAudioOutput(new QAudioOutput(g_cardPlayer));
  }
  g_cardPlayer->stop();
  g_cardPlayer->setSource(QUrl::fromLocalFile(wavPath));
  g_cardPlayer->play();
}

SoundState StateOf(const QMediaPlayer* player) {
  if (!player) return SoundState::Idle;
  if (player->error() != QMediaPlayer::NoError) return SoundState::Failed;
  if (player->mediaStatus() == QMediaPlayer::EndOfMedia) return SoundState::Ended;
  switch (player->playbackState()) {
    case QMediaPlayer::PlayingState: return SoundState::Playing;
    case QMediaPlayer::PausedState: return SoundState::Paused;
    default: return SoundState::Idle;
  }
}

SoundState CardSoundState() { return StateOf(g_cardPlayer); }

}  // namespace zv::soundmodule
