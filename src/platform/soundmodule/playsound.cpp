// Card sounds through Qt Multimedia, built as a module of its own: the program
// loads it (and the sound libraries it brings) when a sound first plays, not
// at start. One player, so a new sound replaces the one still playing.
// QMediaPlayer plays asynchronously and, without a sound device, runs to its
// end silently; a file it cannot decode only raises its error signal.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include "platform/soundmodule/playsound.h"

extern "C" ZV_SOUND_EXPORT void zv_play_sound(const QString& wavPath) {
  // Owned by the application object, so it goes when the application does.
  static QPointer<QMediaPlayer> player;
  if (!player) {
    player = new QMediaPlayer(QCoreApplication::instance());
    player->setAudioOutput(new QAudioOutput(player));
  }
  player->stop();
  player->setSource(QUrl::fromLocalFile(wavPath));
  player->play();
}
