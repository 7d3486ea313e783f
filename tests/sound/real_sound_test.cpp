// Sounds through the real seams and a private PulseAudio daemon (started by
// the test run): a null sink as the output and a named pipe as the microphone.
// A daemon that cannot be reached fails these tests with its own message.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "editing/editing_support.h"
#include "platform/qt_platform.h"
#include "platform/wavfile.h"

using namespace zv;

namespace {

constexpr double kAmplitude = 12000;
constexpr int kPipeRate = 44100;

// What the daemon's start noted: the server's address and the input pipe, or why it failed.
struct Daemon {
  QString server, input, error;
};

Daemon ReadDaemon() {
  Daemon d;
  QFile f(QStringLiteral(ZV_SOUND_STATE));
  if (!f.open(QIODevice::ReadOnly)) {
    d.error = QStringLiteral("no private PulseAudio daemon was started (its start is a CTest fixture: run through ctest)");
    return d;
  }
  for (const QByteArray& line : f.readAll().split('\n')) {
    const int eq = line.indexOf('=');
    if (eq < 0) continue;
    const QString key = QString::fromUtf8(line.left(eq)), value = QString::fromUtf8(line.mid(eq + 1));
    if (key == QLatin1String("server")) d.server = value;
    if (key == QLatin1String("input")) d.input = value;
    if (key == QLatin1String("error")) d.error = QStringLiteral("the private PulseAudio daemon could not start: ") + value;
  }
  if (d.error.isEmpty() && (d.server.isEmpty() || d.input.isEmpty()))
    d.error = QStringLiteral("the private PulseAudio daemon's state file is incomplete");
  return d;
}

// Writes a 440 Hz sine into the daemon's input pipe as time passes (an idle
// pipe delivers nothing), until it is destroyed.
class SineFeeder {
 public:
  explicit SineFeeder(const QString& pipe) {
    fd_ = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
  }
  ~SineFeeder() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void feed() {
    if (!clock_.isValid()) clock_.start();  // the sound begins with the first feed
    // keep about 50 ms ahead of the clock
    const qint64 due = (clock_.elapsed() + 50) * kPipeRate / 1000;
    // A microphone does not catch up after the feeding thread was held up
    // (a busy machine, the sound support loading): what was not fed in time
    // is skipped, not sent in one burst the recorder would take as extra time.
    written_ = std::max(written_, due - 100 * kPipeRate / 1000);
    QByteArray chunk;
    for (; written_ < due; ++written_) {
      const qint16 v = qint16(std::lround(kAmplitude * std::sin(2 * M_PI * 440.0 * double(written_) / kPipeRate)));
      char b[2];
      qToLittleEndian(v, b);
      chunk.append(b, 2);
    }
    if (!chunk.isEmpty() && fd_ >= 0) {
      const ssize_t n = ::write(fd_, chunk.constData(), size_t(chunk.size()));
      if (n < chunk.size()) written_ -= (chunk.size() - std::max<ssize_t>(n, 0)) / 2;  // the pipe was full
    }
  }

 private:
  int fd_ = -1;
  qint64 written_ = 0;
  QElapsedTimer clock_;
};

// What reaches the daemon's output: parec on the null sink's monitor (s16le,
// mono, at the pipe's rate), from before a sound starts until after it ends.
class SinkTap {
 public:
  explicit SinkTap(const QString& server) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server);
    parec_.setProcessEnvironment(env);
    parec_.start(QStringLiteral("parec"), {QStringLiteral("--device=zorvane_null.monitor"), QStringLiteral("--raw"),
                                           QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kPipeRate),
                                           QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
  }
  ~SinkTap() {
    parec_.kill();
    parec_.waitForFinished(2000);
  }
  // Whether the monitor delivers (silence while nothing plays), within 5 s.
  bool listening() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && parec_.state() != QProcess::NotRunning) {
      parec_.waitForReadyRead(100);
      heard_ += parec_.readAllStandardOutput();
      if (heard_.size() > kPipeRate / 10) return true;
    }
    why_ = QString::fromLocal8Bit(parec_.readAllStandardError()) + parec_.errorString();
    return false;
  }
  QString why() const { return why_; }
  // Everything heard, after listening `ms` milliseconds more.
  QByteArray heard(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      parec_.waitForReadyRead(20);
      heard_ += parec_.readAllStandardOutput();
    }
    return heard_;
  }

 private:
  QProcess parec_;
  QByteArray heard_;
  QString why_;
};

// The sound in 16-bit samples: how long it is above a whisper, its loudest
// sample and its pitch (from the sign changes while it sounds).
struct Heard {
  double seconds = 0, peak = 0, hertz = 0;
};
Heard Analyse(const QByteArray& data, int rate) {
  const qsizetype n = data.size() / 2;
  auto at = [&](qsizetype i) { return double(qFromLittleEndian<qint16>(data.constData() + 2 * i)); };
  qsizetype first = -1, last = -1;
  Heard h;
  for (qsizetype i = 0; i < n; ++i) {
    const double v = std::abs(at(i));
    h.peak = std::max(h.peak, v);
    if (v > 1000) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return h;
  h.seconds = double(last - first + 1) / rate;
  int changes = 0;
  for (qsizetype i = first + 1; i <= last; ++i)
    if ((at(i - 1) < 0) != (at(i) < 0)) ++changes;
  h.hertz = changes / 2.0 / h.seconds;
  return h;
}

// A WAV file of a 440 Hz tone.
void WriteTone(const QString& path, double seconds) {
  WavWriter w;
  ASSERT_TRUE(w.open(path, WavFormat{22050, 1, 16}));
  QByteArray samples;
  for (int i = 0; i < int(seconds * 22050); ++i) {
    char b[2];
    qToLittleEndian(qint16(std::lround(kAmplitude * std::sin(2 * M_PI * 440.0 * i / 22050))), b);
    samples.append(b, 2);
  }
  ASSERT_TRUE(w.write(samples.constData(), samples.size()));
  ASSERT_TRUE(w.finish());
}

// Runs events and feeds the pipe for `ms` milliseconds.
void Listen(SineFeeder& feeder, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    feeder.feed();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

// Waits until `state` says the sound has ended (or failed), at most `ms`.
QtPlatform::SoundState WaitForEnd(QtPlatform::SoundState (*state)(), int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    const auto s = state();
    if (s == QtPlatform::SoundState::Ended || s == QtPlatform::SoundState::Failed) return s;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return state();
}

// The peak and the root mean square of a 16-bit WAV file's samples.
void Measure(const QString& path, const WavInfo& info, double* peak, double* rms) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  f.seek(info.dataOffset);
  const QByteArray data = f.read(info.dataLength);
  double sum = 0;
  *peak = 0;
  const qsizetype n = data.size() / 2;
  // the first tenth of a second may still be the input starting up
  const qsizetype from = std::min<qsizetype>(n, info.format.sampleRate / 10);
  for (qsizetype i = from; i < n; ++i) {
    const double v = qFromLittleEndian<qint16>(data.constData() + 2 * i);
    *peak = std::max(*peak, std::abs(v));
    sum += v * v;
  }
  *rms = n > from ? std::sqrt(sum / double(n - from)) : 0;
}

class RealSoundTest : public zvtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    daemon = ReadDaemon();
    ASSERT_TRUE(daemon.error.isEmpty()) << daemon.error.toStdString();
    // before anything asks for a sound device
    qputenv("PULSE_SERVER", daemon.server.toLocal8Bit());
  }
  Daemon daemon;
};

// The scripted platform, but recording and playing back through the real seam.
class RealRecorder : public ScriptedPlatform {
 public:
  Result startRecording(const QString& p) override { return real.startRecording(p); }
  void pauseRecording() override { real.pauseRecording(); }
  void resumeRecording() override { real.resumeRecording(); }
  Result stopRecording() override { return real.stopRecording(); }
  Result startPlayback(const QString& p, std::function<void(const Result&)> f) override {
    return real.startPlayback(p, std::move(f));
  }
  void pausePlayback() override { real.pausePlayback(); }
  void stopPlayback() override { real.stopPlayback(); }
  QtPlatform real;
};

}  // namespace

TEST_F(RealSoundTest, ARecordingIsACompleteWavOfWhatTheMicrophoneHeard) {
  SineFeeder feeder(daemon.input);
  ASSERT_TRUE(feeder.ok()) << "the daemon's input pipe cannot be written";
  QtPlatform real;
  const QString path = tempPath("recording.wav");
  feeder.feed();
  ASSERT_TRUE(real.startRecording(path));
  QElapsedTimer ran;
  ran.start();
  Listen(feeder, 1000);
  const double seconds = ran.elapsed() / 1000.0;
  ASSERT_TRUE(real.stopRecording());

  // read at once: the file is complete when stop returns
  const WavInfo info = ReadWavInfo(path);
  ASSERT_TRUE(info.valid);
  EXPECT_EQ(info.format, (WavFormat{22050, 1, 16}));
  const qint64 size = QFileInfo(path).size();
  EXPECT_EQ(qint64(info.riffLength), size - 8);
  EXPECT_EQ(info.dataOffset + info.dataLength + info.dataLength % 2, size);
  const double recorded = info.dataLength / 2.0 / 22050.0;
  EXPECT_NEAR(recorded, seconds, 0.35) << "recorded " << recorded << " s in " << seconds << " s";
  double peak = 0, rms = 0;
  Measure(path, info, &peak, &rms);
  EXPECT_NEAR(peak, kAmplitude, 0.2 * kAmplitude);
  EXPECT_NEAR(rms, kAmplitude / std::sqrt(2.0), 0.25 * kAmplitude);
}

TEST_F(RealSoundTest, ACardSoundIsHeardWholeAndEnds) {
  const QString tone = tempPath("TONE.snd");
  WriteTone(tone, 0.4);
  SinkTap tap(daemon.server);
  ASSERT_TRUE(tap.listening()) << "parec cannot listen to the daemon: " << tap.why().toStdString();
  QtPlatform real;
  bool failed = false;
  ASSERT_TRUE(real.playSound(tone, [&](const Result&) { failed = true; }));
  EXPECT_EQ(WaitForEnd(&QtPlatform::cardSoundState, 10000), QtPlatform::SoundState::Ended);
  EXPECT_FALSE(failed);
  const Heard h = Analyse(tap.heard(300), kPipeRate);
  EXPECT_NEAR(h.seconds, 0.4, 0.1);
  EXPECT_NEAR(h.hertz, 440, 20);
  EXPECT_NEAR(h.peak, kAmplitude, 0.25 * kAmplitude);
}

// The sound page with the real recorder: a recording made, heard through
// "Play" to its end as the tone that was recorded, and kept by OK as the
// card's sound.
TEST_F(RealSoundTest, TheSoundPageRecordsPlaysBackAndKeepsARecording) {
  SineFeeder feeder(daemon.input);
  ASSERT_TRUE(feeder.ok());
  SinkTap tap(daemon.server);
  ASSERT_TRUE(tap.listening()) << "parec cannot listen to the daemon: " << tap.why().toStdString();
  RealRecorder rec;
  setPlatform(&rec);
  Setting("Sound", "Status", "1");
  OpenPets();
  QString buffer;
  zvtest::OnEditor([&](editCard& ed) {
    zvtest::Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
    zvtest::ClickOn(ed, "Option2");
    zvtest::ClickOn(ed, "BtnRec");
    ASSERT_TRUE(ed.recording()) << rec.messages.value(0).text.toStdString();
    buffer = ed.recordingBuffer();
    Listen(feeder, 700);
    zvtest::ClickOn(ed, "BtnStopRec");
    ASSERT_TRUE(ed.recordingMade());
    zvtest::ClickOn(ed, "BtnPlay");
    EXPECT_EQ(WaitForEnd(&QtPlatform::playbackState, 10000), QtPlatform::SoundState::Ended);
    // What "Play" sent out is the tone the microphone heard.
    const Heard h = Analyse(tap.heard(300), kPipeRate);
    EXPECT_NEAR(h.seconds, 0.7, 0.35);
    EXPECT_NEAR(h.hertz, 440, 20);
    EXPECT_NEAR(h.peak, kAmplitude, 0.25 * kAmplitude);
    zvtest::ClickOn(ed, "ok_but");
  });
  const bool saved = OpenCardEditor(1);
  setPlatform(sp);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.value(0).text.toStdString();
  EXPECT_FALSE(QFile::exists(buffer));  // the buffer goes with the editor
  const QString sound = File("AAAAAAAA.snd");
  const WavInfo info = ReadWavInfo(sound);
  ASSERT_TRUE(info.valid);
  EXPECT_NEAR(info.dataLength / 2.0 / 22050.0, 0.7, 0.35);
  double peak = 0, rms = 0;
  Measure(sound, info, &peak, &rms);
  EXPECT_NEAR(peak, kAmplitude, 0.2 * kAmplitude);
}

// A card sound the player cannot play is told once, in plain words, though
// the player reports it twice; the next sound plays with no word of it.
TEST_F(RealSoundTest, ACardSoundThatCannotBePlayedIsToldOnce) {
  const QString damaged = tempPath("DAMAGED.snd");
  zvtest::WriteBytes(damaged, "RIFF\x10\x10\x10\x10WAVEjunkjunkjunk");
  QtPlatform real;
  QStringList told;
  ASSERT_TRUE(real.playSound(damaged, [&](const Result& failure) { told << failure.message; }));
  EXPECT_EQ(WaitForEnd(&QtPlatform::cardSoundState, 10000), QtPlatform::SoundState::Failed);
  QTest::qWait(200);  // the player's second report
  EXPECT_EQ(told, QStringList{QStringLiteral("The card's sound could not be played: its file \"%1\" may be damaged, "
                                             "or may not be a WAV sound.")
                                  .arg(damaged)});
  const QString tone = tempPath("TONE.snd");
  WriteTone(tone, 0.2);
  ASSERT_TRUE(real.playSound(tone, [&](const Result& failure) { told << failure.message; }));
  EXPECT_EQ(WaitForEnd(&QtPlatform::cardSoundState, 10000), QtPlatform::SoundState::Ended);
  EXPECT_EQ(told.size(), 1);
}

// With no sound server to reach, Qt Multimedia lists no sound output, and its
// player would play on to the end in silence without an error: a card sound
// and playing back a recording fail at once, saying why. The sound output is
// looked for once in a process, so this runs in a process of its own, started
// with PULSE_SERVER at a socket that does not exist.
TEST(NoSoundServer, PlayingFailsAtOnceSayingNoLoudspeakerWasFound) {
  const QString kNoLoudspeaker = QStringLiteral("No loudspeaker or headphones were found, so no sound can be played.");
  const QString sound = zvtest::Fixture("pets_small/CATSKXQA.snd");
  if (qEnvironmentVariableIsSet("ZV_TEST_NO_SOUND_SERVER")) {
    QtPlatform real;
    bool failedLater = false;
    const Result card = real.playSound(sound, [&](const Result&) { failedLater = true; });
    EXPECT_FALSE(card);
    EXPECT_EQ(card.message, kNoLoudspeaker);
    const Result back = real.startPlayback(sound, [&](const Result&) { failedLater = true; });
    EXPECT_FALSE(back);
    EXPECT_EQ(back.message, kNoLoudspeaker);
    QTest::qWait(300);
    EXPECT_FALSE(failedLater);
    EXPECT_EQ(QtPlatform::cardSoundState(), QtPlatform::SoundState::Idle);
    return;
  }
  QProcess self;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZV_TEST_NO_SOUND_SERVER"), QStringLiteral("1"));
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent-zorvane-sound-server/native"));
  self.setProcessEnvironment(env);
  self.setProcessChannelMode(QProcess::MergedChannels);
  self.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=NoSoundServer.PlayingFailsAtOnceSayingNoLoudspeakerWasFound")});
  ASSERT_TRUE(self.waitForFinished(60000)) << self.errorString().toStdString();
  const QString out = QString::fromLocal8Bit(self.readAll());
  EXPECT_EQ(self.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(self.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}
