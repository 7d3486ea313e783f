// Recording from the default sound input into a WAV file, and playing a
// recording back. The recording is read with QAudioSource and written by our
// own WAV writer, so that the file is complete the moment stopRecording
// returns. The playback is a media player of its own, apart from the card
// sounds' player. Everything is made on first use.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <memory>

#include "platform/soundmodule/parts.h"
#include "platform/wavfile.h"

namespace zv::soundmodule {

namespace {

// Takes what the sound input delivers and hands it to the WAV writer.
class RecordingSink : public QIODevice {
 public:
  WavWriter writer;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    writer.write(data, size);  // a failure is kept by the writer and reported at the stop
    return size;
  }
};

QPointer<QAudioSource> g_source;
std::unique_ptr<RecordingSink> g_sink;

QPointer<QMediaPlayer> g_player;
std::function<void(const Result&)> g_playbackFailed;
QString g_pausedFile;  // the file whose playback was paused last

// Ends a running recording; fails with why its file could not be finished.
Result EndRecording() {
  Result ended = Result::Ok();
  if (g_source) {
    g_source->stop();
    delete g_source;
  }
  if (g_sink) {
    g_sink->close();
    if (!g_sink->writer.finish()) ended = Result::Failed(g_sink->writer.errorString());
    g_sink.reset();
  }
  return ended;
}

QMediaPlayer* Player() {
  if (!g_player) {
    g_player = new QMediaPlayer(QCoreApplication::instance());
    g_player->setAudioOutput(new QAudioOutput(g_player));
    QObject::connect(g_player, &QMediaPlayer::errorOccurred, g_player, [](QMediaPlayer::Error, const QString& why) {
      if (g_playbackFailed)
        g_playbackFailed(Result::Failed(why.isEmpty() ? QStringLiteral("The sound cannot be played.") : why));
    });
  }
  return g_player;
}

}  // namespace

Result StartRecording(const QString& wavPath) {
  (void)EndRecording();  // a recording still running is replaced
  const QAudioDevice input = QMediaDevices::defaultAudioInput();
  if (input.isNull()) return Result::Failed(QStringLiteral("No microphone was found, so nothing can be recorded."));
  QAudioFormat format;
  format.setSampleRate(22050);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!input.isFormatSupported(format))
    return Result::Failed(QStringLiteral("The microphone cannot record at 22,050 samples a second."));

  auto sink = std::make_unique<RecordingSink>();
  if (!sink->writer.open(wavPath, WavFormat{22050, 1, 16})) return Result::Failed(sink->writer.errorString());
  sink->open(QIODevice::WriteOnly);
  auto* source = new QAudioSource(input, format, QCoreApplication::instance());
  source->start(sink.get());
  if (source->error() != QAudio::NoError || source->state() == QAudio::StoppedState) {
    delete source;
    sink->close();
    sink->writer.finish();
    return Result::Failed(QStringLiteral("The microphone could not be opened for recording."));
  }
  g_source = source;
  g_sink = std::move(sink);
  return Result::Ok();
}

void PauseRecording() {
  if (g_source) g_source->suspend();
}

void ResumeRecording() {
  if (g_source) g_source->resume();
}

Result StopRecording() { return EndRecording(); }

Result StartPlayback(const QString& wavPath, std::function<void(const Result&)> failed) {
  if (!QFileInfo(wavPath).isFile())
    return Result::Failed(
        QStringLiteral("Cannot play \"%1\": the file is not there.").arg(QDir::toNativeSeparators(wavPath)));
  if (const Result can = CanPlay(); !can) return can;
  QMediaPlayer* player = Player();
  g_playbackFailed = std::move(failed);
  const QUrl url = QUrl::fromLocalFile(wavPath);
  if (player->playbackState() == QMediaPlayer::PausedState && g_pausedFile == wavPath && player->source() == url) {
    player->play();
    return Result::Ok();
  }
  player->stop();
  player->setSource(url);
  player->play();
  return Result::Ok();
}

void PausePlayback() {
  if (!g_player) return;
  g_player->pause();
  g_pausedFile = g_player->source().toLocalFile();
}

void StopPlayback() {
  g_pausedFile.clear();
  if (!g_player) return;
  g_player->stop();
  g_player->setSource(QUrl());
}

SoundState PlaybackState() { return StateOf(g_player); }

}  // namespace zv::soundmodule
