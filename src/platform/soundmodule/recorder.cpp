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
std::function<void(const QString&)> g_playbackFailed;
QString g_pausedFile;  // the file whose playback was paused last

// Ends a running recording and returns why its file could not be finished.
QString EndRecording() {
  QString error;
  if (g_source) {
    g_source->stop();
    delete g_source;
  }
  if (g_sink) {
    g_sink->close();
    if (!g_sink->writer.finish()) error = g_sink->writer.errorString();
    g_sink.reset();
  }
  return error;
}

QMediaPlayer* Player() {
  if (!g_player) {
    g_player = new QMediaPlayer(QCoreApplication::instance());
    g_player->setAudioOutput(new QAudioOutput(g_player));
    QObject::connect(g_player, &QMediaPlayer::errorOccurred, g_player,
                     [](QMediaPlayer::Error, const QString& why) {
                       if (g_playbackFailed) g_playbackFailed(why.isEmpty() ? QStringLiteral("The sound cannot be played.") : why);
                     });
  }
  return g_player;
}

}  // namespace

QString StartRecording(const QString& wavPath) {
  EndRecording();
  const QAudioDevice input = QMediaDevices::defaultAudioInput();
  if (input.isNull()) return QStringLiteral("No microphone was found, so nothing can be recorded.");
  QAudioFormat format;
  format.setSampleRate(22050);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!input.isFormatSupported(format))
    return QStringLiteral("The microphone cannot record at 22,050 samples a second.");

  auto sink = std::make_unique<RecordingSink>();
  if (!sink->writer.open(wavPath, WavFormat{22050, 1, 16})) return sink->writer.errorString();
  sink->open(QIODevice::WriteOnly);
  auto* source = new QAudioSource(input, format, QCoreApplication::instance());
  source->start(sink.get());
  if (source->error() != QAudio::NoError || source->state() == QAudio::StoppedState) {
    delete source;
    sink->close();
    sink->writer.finish();
    return QStringLiteral("The microphone could not be opened for recording.");
  }
  g_source = source;
  g_sink = std::move(sink);
  return {};
}

void PauseRecording() {
  if (g_source) g_source->suspend();
}

void ResumeRecording() {
  if (g_source) g_source->resume();
}

QString StopRecording() { return EndRecording(); }

QString StartPlayback(const QString& wavPath, std::function<void(const QString&)> failed) {
  if (!QFileInfo(wavPath).isFile())
    return QStringLiteral("Cannot play \"%1\": the file is not there.").arg(QDir::toNativeSeparators(wavPath));
  QMediaPlayer* player = Player();
  g_playbackFailed = std::move(failed);
  const QUrl url = QUrl::fromLocalFile(wavPath);
  if (player->playbackState() == QMediaPlayer::PausedState && g_pausedFile == wavPath && player->source() == url) {
    player->play();
    return {};
  }
  player->stop();
  player->setSource(url);
  player->play();
  return {};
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
