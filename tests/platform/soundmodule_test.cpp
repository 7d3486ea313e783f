// Sound support is a module loaded at the first sound: the program runs
// without the sound libraries until then, and without the module at all it
// says why no sound plays or records.
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include "platform/qt_platform.h"
#include "support/test_support.h"

using testing::HasSubstr;
using zv::QtPlatform;
using zv::Result;
using zvtest::ZvTest;

namespace {

// The real seam with its messages taken down instead of shown.
class QuietQtPlatform : public QtPlatform {
 public:
  zv::MsgAnswer messageBox(const QString& text, const QString&, zv::MsgIcon, zv::MsgButtons) override {
    messages << text;
    return zv::MsgAnswer::Ok;
  }
  QStringList messages;
};

bool Mapped(const QByteArray& name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

}  // namespace

TEST_F(ZvTest, TheSoundLibrariesComeOnlyWithTheSoundModule) {
  // Once the module is loaded (by an earlier test in this process) both are there.
  if (!Mapped("zorvane_sound")) {
    EXPECT_FALSE(Mapped("libQt6Multimedia")) << "the program links Qt Multimedia itself";
  }
  QtPlatform real;
  // Whether it is heard does not matter: playing loads the module.
  (void)real.playSound(zvtest::Fixture("pets_small/CATSKXQA.snd"), {});
  EXPECT_TRUE(Mapped("zorvane_sound"));
  EXPECT_TRUE(Mapped("libQt6Multimedia"));
  real.stopPlayback();
}

TEST_F(ZvTest, WithoutItsSoundModuleNoSoundPlaysOrRecordsAndEachSaysWhy) {
  struct Case {
    const char* what;
    QByteArray file;  // the module's file in the folder, if any
  };
  for (const Case& c : {Case{"no module", {}}, Case{"a damaged module", "not a library"}}) {
    SCOPED_TRACE(c.what);
    const QString folder = tempPath(QString::fromLatin1(c.what));
    QDir().mkpath(folder);
    if (!c.file.isEmpty()) zvtest::WriteBytes(folder + QStringLiteral("/" ZV_SOUND_MODULE_NAME ".so"), c.file);
    QtPlatform::setSoundModuleFolder(folder);
    QuietQtPlatform p;

    // Each card sound fails with the reason, for the window to show; the
    // card goes on working without.
    for (int i = 0; i < 2; ++i) {
      const Result played = p.playSound(zvtest::Fixture("pets_small/CATSKXQA.snd"), {});
      EXPECT_FALSE(played);
      EXPECT_THAT(played.message.toStdString(), HasSubstr("Card sounds cannot be played"));
      EXPECT_THAT(played.message.toStdString(), HasSubstr("\"zorvane_sound\""));
    }
    EXPECT_TRUE(p.messages.isEmpty()) << "the seam showed a message itself";
    EXPECT_EQ(QtPlatform::cardSoundState(), QtPlatform::SoundState::Idle);

    // Recording and playing back refuse to start, with the reason.
    const QString wav = tempPath("recording.wav");
    const Result recording = p.startRecording(wav);
    EXPECT_FALSE(recording);
    EXPECT_THAT(recording.message.toStdString(), HasSubstr("Nothing can be recorded"));
    EXPECT_FALSE(QFile::exists(wav));
    p.pauseRecording();
    p.resumeRecording();
    EXPECT_TRUE(p.stopRecording());
    bool failedLater = false;
    const Result playing =
        p.startPlayback(zvtest::Fixture("pets_small/CATSKXQA.snd"), [&](const Result&) { failedLater = true; });
    EXPECT_FALSE(playing);
    EXPECT_THAT(playing.message.toStdString(), HasSubstr("The sound cannot be played"));
    p.pausePlayback();
    p.stopPlayback();
    EXPECT_EQ(QtPlatform::playbackState(), QtPlatform::SoundState::Idle);
    EXPECT_FALSE(failedLater);
  }
  QtPlatform::setSoundModuleFolder(QString());
}
