#pragma once
// The real seams: Qt message boxes, the system beep, a seeded generator, the clock.
#include <QRandomGenerator>

#include <memory>

class QMediaPlayer;
class QAudioOutput;

#include "platform/platform.h"

namespace zv {

class QtPlatform : public Platform {
 public:
  MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                       MsgButtons buttons) override;
  void notice(const QString& title, const QString& text) override;
  void beep() override;
  double random() override { return gen_.generateDouble(); }
  void seedRandom(quint32 seed) override { gen_.seed(seed); }
  QDateTime now() override { return QDateTime::currentDateTime(); }
  void playSound(const QString& wavPath) override;

  QtPlatform();
  ~QtPlatform() override;

 private:
  // Card sounds: one player, so a new sound replaces the one still playing.
  // (the output is declared first so that the player goes first)
  std::unique_ptr<QAudioOutput> audioOut_;
  std::unique_ptr<QMediaPlayer> player_;
  QRandomGenerator gen_{1};
};

}  // namespace zv
