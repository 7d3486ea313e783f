// Card sounds through Qt Multimedia: one player, so a new sound replaces the
// one still playing. QMediaPlayer plays asynchronously and, without a sound
// device, runs to its end silently; a file it cannot decode only raises its
// error signal.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include "platform/qt_platform.h"

namespace zv {

void QtPlatform::playSound(const QString& wavPath) {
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

}  // namespace zv
