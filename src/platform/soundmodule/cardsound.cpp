// Card sounds through Qt Multimedia: one player, so a new sound replaces the
// one still playing. QMediaPlayer plays asynchronously and, without a sound
// device, runs to its end silently, so the sound output is looked for first;
// a file it cannot decode only raises its error signal, which is passed on.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include "platform/soundmodule/parts.h"

namespace zv::soundmodule {

namespace {

// Made on first use and owned by the application object, so it goes when the
// application does.
QPointer<QMediaPlayer> g_cardPlayer;
// Told when the sound playing now fails; once, as the player may say so twice.
std::function<void(const Result&)> g_cardFailed;

}  // namespace

Result CanPlay() {
  if (QMediaDevices::defaultAudioOutput().isNull())
    return Result::Failed(QStringLiteral("No loudspeaker or headphones were found, so no sound can be played."));
  return Result::Ok();
}

Result PlayCardSound(const QString& wavPath, std::function<void(const Result&)> failed) {
  if (const Result can = CanPlay(); !can) return can;
  if (!g_cardPlayer) {
    g_cardPlayer = new QMediaPlayer(QCoreApplication::instance());
    g_cardPlayer->setAudioOutput(new QAudioOutput(g_cardPlayer));
    QObject::connect(g_cardPlayer, &QMediaPlayer::errorOccurred, g_cardPlayer, [] {
      const auto failedNow = std::move(g_cardFailed);
      g_cardFailed = nullptr;
      if (failedNow && g_cardPlayer)
        failedNow(Result::Failed(QStringLiteral("The card's sound could not be played: its file \"%1\" may be "
                                                "damaged, or may not be a WAV sound.")
                                     .arg(QDir::toNativeSeparators(g_cardPlayer->source().toLocalFile()))));
    });
  }
  g_cardFailed = nullptr;  // the sound it was for is replaced
  g_cardPlayer->stop();
  g_cardFailed = std::move(failed);
  g_cardPlayer->setSource(QUrl::fromLocalFile(wavPath));
  g_cardPlayer->play();
  return Result::Ok();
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
