// The card editor's sound page driven as a pupil drives it, with the scripted
// recorder, player and file chooser: the buttons through each flow, a
// ready-made sound added and removed, a recording made, played back and kept
// by OK, and what Cancel and the close box leave.
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "database/safefile.h"
#include "editing/editing_support.h"
#include "platform/wavfile.h"

using namespace zv;
using zvtest::Child;
using zvtest::ClickOn;
using zvtest::DataBox;
using zvtest::OnEditor;
using zvtest::ReadBytes;
using zvtest::WriteBytes;

namespace {

using zvtest::Wav;

// Makes a file impossible to delete or replace, also for root, while it lives.
class Undeletable {
 public:
  explicit Undeletable(const QString& path) : path_(path) {
    immutable_ = zvtest::SetImmutable(path, true);
    if (!immutable_) {  // not root: a folder without write access does it
      folder_ = QFileInfo(path).absolutePath();
      ::chmod(QFile::encodeName(folder_).constData(), 0555);
    }
  }
  ~Undeletable() {
    if (immutable_) zvtest::SetImmutable(path_, false);
    if (!folder_.isEmpty()) ::chmod(QFile::encodeName(folder_).constData(), 0755);
  }

 private:
  QString path_, folder_;
  bool immutable_ = false;
};

class SoundPageTest : public zvtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    Setting("Sound", "Status", "1");
    OpenPets();
  }
  // Opens the editor on card 1, on its sound page, runs `act` and closes it with Cancel.
  void OnSoundPage(std::function<void(editCard&)> act, int card = 1) {
    OnEditor([act](editCard& ed) {
      Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
      act(ed);
    });
    saved = OpenCardEditor(card);
  }
  bool saved = false;  // whether the last OnSoundPage saved the card
  QStringList SoundFiles() const {
    return QDir(db).entryList({QStringLiteral("*.snd"), QStringLiteral("*.SND")}, QDir::Files, QDir::Name);
  }
};

// Which of the page's controls are enabled: the two frames, then "Add Sound...",
// "Remove Sound", "Play Sound", then the six recording buttons.
std::string States(const editCard& ed) {
  auto on = [&ed](const char* name) {
    return Child<QWidget>(&ed, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
  };
  QString s;
  for (const char* frame : {"F1", "F2"}) s += on(frame);
  s += QLatin1Char(' ');
  for (const char* button : {"BtnImport", "BtnDelSnd", "soundBut"}) s += on(button);
  s += QLatin1Char(' ');
  for (const char* button : {"BtnRec", "BtnPauseRec", "BtnStopRec", "BtnPlay", "BtnPause", "BtnStop"}) s += on(button);
  return s.toStdString();
}

}  // namespace

TEST_F(SoundPageTest, ButtonsThroughEachFlow) {
  for (const bool withSound : {true, false}) {
    SCOPED_TRACE(withSound ? "a card with a sound" : "a card without one");
    if (withSound) WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
    else QFile::remove(File("AAAAAAAA.snd"));
    sp->recorderCalls.clear();
    OnSoundPage([&](editCard& ed) {
      EXPECT_TRUE(Child<QWidget>(&ed, "Cover")->isVisible());
      EXPECT_TRUE(Child<QRadioButton>(&ed, "Option1")->isChecked());
      const std::string opened = withSound ? "10 111 000000" : "10 100 000000";
      EXPECT_EQ(States(ed), opened);
      struct Step {
        const char* button;  // null: choose "Record Your Own Sound"
        const char* states;
        const char* call;  // the recorder's call it makes, if any
      };
      const Step steps[] = {
          {nullptr, "01 000 100000", nullptr},
          {"BtnRec", "01 000 111000", "record"},
          {"BtnPauseRec", "01 000 111000", "pause recording"},
          {"BtnPauseRec", "01 000 111000", "resume recording"},
          {"BtnStopRec", "01 000 100111", "stop recording"},
          {"BtnPlay", "01 000 100111", "play"},
          {"BtnPause", "01 000 100111", "pause playback"},
          {"BtnStop", "01 000 100111", "stop playback"},
          {"BtnRec", "01 000 111000", "record"},  // a new recording: no playing back meanwhile
      };
      for (const Step& step : steps) {
        const qsizetype calls = sp->recorderCalls.size();
        if (step.button)
          QTest::mouseClick(Child<QPushButton>(&ed, step.button), Qt::LeftButton);
        else
          ClickOn(ed, "Option2");
        EXPECT_EQ(States(ed), step.states) << (step.call ? step.call : "Option2");
        if (step.call) {
          ASSERT_GT(sp->recorderCalls.size(), calls) << step.call;
          EXPECT_TRUE(sp->recorderCalls.last().startsWith(step.call)) << sp->recorderCalls.join(", ").toStdString();
        }
      }
      // back to the ready-made source: the recording stops, and the play and
      // remove buttons are off even for a card with a sound
      ClickOn(ed, "Option1");
      EXPECT_FALSE(ed.recording());
      EXPECT_TRUE(sp->recorderCalls.contains("stop recording"));
      EXPECT_EQ(States(ed), "10 100 000000");
      ClickOn(ed, "Option2");
      EXPECT_EQ(States(ed), "01 000 100000");
    });
    EXPECT_TRUE(sp->messages.isEmpty());
  }
  // reopening shows the card's sound again
  WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
  OnSoundPage([&](editCard& ed) { EXPECT_EQ(States(ed), "10 111 000000"); });
}

TEST_F(SoundPageTest, TipsAndCaptions) {
  OnSoundPage([&](editCard& ed) {
    const struct {
      const char* button;
      const char* caption;
      const char* tip;
    } cases[] = {
        {"BtnImport", "Add Sound...", "Add Sound"},          {"BtnDelSnd", "Remove Sound", "Remove Sound"},
        {"soundBut", "Play Sound", "Play Sound"},            {"BtnRec", "Record", "Record Sound"},
        {"BtnPauseRec", "Pause Recording", "Pause Recording"}, {"BtnStopRec", "Stop Recording", "Stop Recording"},
        {"BtnPlay", "Play", "Play Back Sound"},              {"BtnPause", "Pause ", "Pause"},
        {"BtnStop", "Stop", "Stop"},
    };
    for (const auto& c : cases) {
      const QAbstractButton* button = Child<QAbstractButton>(&ed, c.button);
      EXPECT_EQ(button->text(), c.caption);
      EXPECT_EQ(button->toolTip(), c.tip) << c.caption;
    }
    EXPECT_EQ(Child<QRadioButton>(&ed, "Option1")->text(), "Add Pre-Recorded Sound");
    EXPECT_EQ(Child<QRadioButton>(&ed, "Option2")->text(), "Record Your Own Sound");
    EXPECT_EQ(Child<QGroupBox>(&ed, "soundFrame")->title(), "Sound");
    // the tab strip's first tab hides the page again
    Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(0);
    EXPECT_FALSE(Child<QWidget>(&ed, "Cover")->isVisible());
  });
}

TEST_F(SoundPageTest, AddSoundReplacesTheCardsOneSoundWhateverItsCase) {
  sp->documents = tempPath("Documents") + QLatin1Char('/');
  const QString chosen = tempPath("bark.wav");
  WriteBytes(chosen, Wav('b'));
  for (const char* existing : {"", "AAAAAAAA.snd", "AAAAAAAA.SND"}) {
    SCOPED_TRACE(existing);
    for (const QString& f : SoundFiles()) QFile::remove(File(f));
    if (*existing) WriteBytes(File(existing), Wav('a'));
    sp->openFileAnswers = {chosen};
    sp->openFileRequests.clear();
    OnSoundPage([&](editCard& ed) {
      ClickOn(ed, "BtnImport");
      EXPECT_EQ(States(ed), "10 111 000000");
    });
    ASSERT_EQ(sp->openFileRequests.size(), 1);
    EXPECT_EQ(sp->openFileRequests[0].title, "Add Sound");
    EXPECT_EQ(sp->openFileRequests[0].filter, "Sound Files (*.wav)");
    EXPECT_EQ(sp->openFileRequests[0].startFolder, sp->documents) << "the chooser opens in the documents folder";
    const QString kept = *existing ? existing : "AAAAAAAA.snd";
    EXPECT_EQ(SoundFiles(), QStringList{kept});
    EXPECT_EQ(ReadBytes(File(kept)), Wav('b'));  // Cancel did not undo it
    EXPECT_TRUE(sp->messages.isEmpty());
  }
}

TEST_F(SoundPageTest, AddSoundCancelledRefusedOrFailingKeepsTheOldSound) {
  const QString text = tempPath("notes.wav");
  WriteBytes(text, "This is not a sound.");
  const QString good = tempPath("bark.wav");
  WriteBytes(good, Wav('b'));
  const struct {
    const char* name;
    QString answer;
    bool failWrite;
    int errors;
  } cases[] = {
      {"cancelled", QString(), false, 0},
      {"not a WAV file", text, false, 1},
      {"the copy fails", good, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool withSound : {true, false}) {
      if (withSound) WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
      else QFile::remove(File("AAAAAAAA.snd"));
      if (c.failWrite && !withSound) continue;  // a copy that fails over an old sound is the case
      sp->messages.clear();
      sp->beeps = 0;
      sp->openFileAnswers = {c.answer};
      std::unique_ptr<Undeletable> lock;
      if (c.failWrite) lock = std::make_unique<Undeletable>(File("AAAAAAAA.snd"));
      OnSoundPage([&](editCard& ed) {
        const std::string before = States(ed);
        ClickOn(ed, "BtnImport");
        EXPECT_EQ(States(ed), before);
      });
      lock.reset();
      EXPECT_EQ(sp->messages.size(), c.errors);
      EXPECT_EQ(sp->beeps, c.errors);
      if (c.errors) {
        EXPECT_EQ(sp->messages[0].title, "Error");
        EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
      }
      EXPECT_EQ(SoundFiles(), withSound ? QStringList{"AAAAAAAA.snd"} : QStringList{});
      if (withSound) { EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), Wav('a')); }
    }
  }
}

// The chosen file is opened without waiting and read only when it is an
// ordinary file no larger than a card's sound may be.
TEST_F(SoundPageTest, AddSoundRefusesAFifoAndAFileTooBigAtOnceWithoutReadingThem) {
  const QString fifo = tempPath("pipe.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Past the limit by a byte, begun as a WAV file is, and sparse: it takes no room.
  const QString huge = tempPath("huge.wav");
  WriteBytes(huge, Wav('h'));
  ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), kMaxCardSoundBytes + 1), 0);
  // Its last access set long ago: reading any of it would move that on.
  const struct timespec times[2] = {{1'000'000'000, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(huge).constData(), times, 0), 0);
  const struct {
    const char* name;
    QString answer;
    QString says;
  } cases[] = {
      {"a FIFO, which no one writes", fifo,
       "\"" + fifo + "\" is not an ordinary file, so it cannot be the card's sound."},
      {"a file past the limit", huge,
       "\"" + huge + "\" is too big to be a card's sound. A card's sound can be up to 26 MB: 10 minutes of a "
       "recording made here."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
    sp->messages.clear();
    sp->openFileAnswers = {c.answer};
    OnSoundPage([&](editCard& ed) {
      ClickOn(ed, "BtnImport");
      EXPECT_EQ(States(ed), "10 111 000000");
    });
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, c.says);
    EXPECT_EQ(SoundFiles(), QStringList{"AAAAAAAA.snd"});
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), Wav('a'));
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(huge).constData(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, 1'000'000'000) << "the file past the limit was read";
}

// A file of just the largest size is taken whole, also when the pupil chose a link to it.
TEST_F(SoundPageTest, AddSoundTakesAFileOfTheLargestSizeAlsoThroughALink) {
  const QString longest = tempPath("longest.wav");
  WriteBytes(longest, Wav('l'));
  ASSERT_EQ(::truncate(QFile::encodeName(longest).constData(), kMaxCardSoundBytes), 0);
  const QString link = tempPath("link.wav");
  ASSERT_EQ(::symlink(QFile::encodeName(longest).constData(), QFile::encodeName(link).constData()), 0);
  sp->openFileAnswers = {link};
  OnSoundPage([&](editCard& ed) { ClickOn(ed, "BtnImport"); });
  EXPECT_TRUE(sp->messages.isEmpty()) << sp->messages.value(0).text.toStdString();
  EXPECT_FALSE(IsSymbolicLink(File("AAAAAAAA.snd")));
  const QByteArray kept = ReadBytes(File("AAAAAAAA.snd"));
  EXPECT_EQ(kept.size(), kMaxCardSoundBytes);
  EXPECT_TRUE(kept.startsWith(Wav('l')));
}

// Remove Sound asks "Are you sure", then removes the card's sound; one
// another pupil saved since the editor opened goes only when the pupil says so
// again (Enter keeps it), and one this user may not change stays, told why.
TEST_F(SoundPageTest, RemoveSound) {
  const QString at = File("AAAAAAAA.SND");
  const struct {
    const char* name;
    std::vector<MsgAnswer> answers;
    bool goneBefore;   // the file went while the editor was open
    bool undeletable;
    bool theirsMeanwhile;  // another pupil saved a sound while the editor was open
    bool readOnly;         // 0444, and this pupil is an ordinary user
    const char* statesAfter;
    bool fileAfter;
    QStringList messages;  // texts; "Error" for an error, the title for the question about theirs
  } cases[] = {
      {"Yes", {MsgAnswer::Yes}, false, false, false, false, "10 100 000000", false,
       {"Are you sure you want to remove sound?", "Sound file removed."}},
      {"No", {MsgAnswer::No}, false, false, false, false, "10 111 000000", true,
       {"Are you sure you want to remove sound?"}},
      {"already gone", {MsgAnswer::Yes}, true, false, false, false, "10 100 000000", false,
       {"Are you sure you want to remove sound?", "Sound file removed."}},
      {"cannot be deleted", {MsgAnswer::Yes}, false, true, false, false, "10 111 000000", true,
       {"Are you sure you want to remove sound?", "Error"}},
      {"another pupil's sound, Enter", {MsgAnswer::Yes}, false, false, true, false, "10 111 000000", true,
       {"Are you sure you want to remove sound?", "This sound has changed"}},
      {"another pupil's sound, Yes", {MsgAnswer::Yes, MsgAnswer::Yes}, false, false, true, false, "10 100 000000",
       false, {"Are you sure you want to remove sound?", "This sound has changed", "Sound file removed."}},
      {"read-only", {MsgAnswer::Yes}, false, false, false, true, "10 111 000000", true,
       {"Are you sure you want to remove sound?", "Error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(at, Wav('a'));
    ::chmod(QFile::encodeName(at).constData(), c.readOnly ? 0444 : 0644);
    sp->messages.clear();
    sp->beeps = 0;
    sp->answers = {c.answers.begin(), c.answers.end()};
    std::unique_ptr<Undeletable> lock;
    if (c.undeletable) lock = std::make_unique<Undeletable>(at);
    std::unique_ptr<zvtest::AsAnOrdinaryUser> pupil;
    if (c.readOnly) {
      pupil = std::make_unique<zvtest::AsAnOrdinaryUser>();
      ASSERT_TRUE(pupil->ok());
    }
    OnSoundPage([&](editCard& ed) {
      if (c.goneBefore) QFile::remove(at);
      if (c.theirsMeanwhile) WriteBytes(at, Wav('t'));
      ClickOn(ed, "BtnDelSnd");
      EXPECT_EQ(States(ed), c.statesAfter);
    });
    pupil.reset();
    lock.reset();
    ::chmod(QFile::encodeName(at).constData(), 0644);
    EXPECT_EQ(QFile::exists(at), c.fileAfter);
    if (c.theirsMeanwhile && c.fileAfter) { EXPECT_EQ(ReadBytes(at), Wav('t')); }
    QStringList shown;
    int questions = 0;
    for (const ShownMessage& m : sp->messages) {
      const bool aboutTheirs = m.buttons == MsgButtons::YesNoKeepTheirs;
      questions += aboutTheirs;
      shown << (m.title == "Error" || aboutTheirs ? m.title : m.text);
    }
    EXPECT_EQ(shown, c.messages);
    ASSERT_FALSE(sp->messages.isEmpty());
    EXPECT_EQ(sp->messages[0].title, "Confirm");
    EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sp->beeps, c.messages.size() - questions);  // a beep before each, but the question about theirs
    if (c.messages.size() >= 2 && c.messages.last() == "Sound file removed.") {
      EXPECT_EQ(sp->messages.last().title, "Information");
    }
    if (c.readOnly) { EXPECT_EQ(sp->messages[1].text, ReadOnlyRefusedMessage(at, FileChange::Remove)); }
  }
}

// A link that another program left in the place of the card's sound, to a
// sound outside the folder or to nothing: a sound added or recorded is refused
// with the usual sentence instead of going through it, and removing the
// card's sound never removes the file outside.
TEST_F(SoundPageTest, ALinkInTheSoundsPlaceIsNeitherWrittenNorRemovedThrough) {
  const QString chosen = tempPath("bark.wav");
  WriteBytes(chosen, Wav('b'));
  sp->recordedSound = Wav('r');
  enum class Act { AddSound, KeepARecording, RemoveSound };
  const struct {
    const char* what;
    Act act;
  } cases[] = {
      {"Add Sound...", Act::AddSound},
      {"OK after recording", Act::KeepARecording},
      {"Remove Sound", Act::RemoveSound},
  };
  const QString outside = tempPath("outside.wav");
  const QString at = File("AAAAAAAA.snd");
  auto plantLink = [&] {
    QFile::remove(at);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(at).constData()), 0);
  };
  for (const auto& c : cases) {
    for (const bool toAFile : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (toAFile ? ", to a file" : ", to nothing"));
      QFile::remove(outside);
      if (toAFile) WriteBytes(outside, Wav('o'));
      sp->messages.clear();
      sp->openFileAnswers = {chosen};
      sp->answers = {MsgAnswer::Yes};
      // Remove Sound is offered for a card with a sound: the link takes its place meanwhile.
      QFile::remove(at);
      if (c.act == Act::RemoveSound) WriteBytes(at, Wav('a'));
      else plantLink();
      OnSoundPage([&](editCard& ed) {
        switch (c.act) {
          case Act::AddSound:
            ClickOn(ed, "BtnImport");
            EXPECT_FALSE(Child<QPushButton>(&ed, "soundBut")->isEnabled());
            break;
          case Act::KeepARecording:
            ClickOn(ed, "Option2");
            ClickOn(ed, "BtnRec");
            ClickOn(ed, "BtnStopRec");
            ClickOn(ed, "ok_but");
            EXPECT_TRUE(ed.isVisible()) << "the recording was not kept, so the editor stays";
            break;
          case Act::RemoveSound:
            plantLink();
            ClickOn(ed, "BtnDelSnd");
            break;
        }
      });
      // A recording refused at OK: the pupil's line says what was saved and
      // what was not, the reason under it.
      const QString refused = c.act == Act::KeepARecording
                                  ? QStringLiteral("Your card's values were saved, but its sound could not be saved.\n\n") +
                                        LinkRefusedMessage(at)
                                  : LinkRefusedMessage(at);
      if (c.act != Act::RemoveSound) { EXPECT_EQ(sp->countMessages(refused), 1); }
      EXPECT_EQ(QFile::exists(outside), toAFile);
      if (toAFile) { EXPECT_EQ(ReadBytes(outside), Wav('o')); }
      EXPECT_TRUE(IsSymbolicLink(at));
    }
  }
}

TEST_F(SoundPageTest, PlaySoundPlaysTheCardsSoundWhateverItsCase) {
  WriteBytes(File("AAAAAAAA.SND"), Wav('a'));
  OnSoundPage([&](editCard& ed) { ClickOn(ed, "soundBut"); });
  EXPECT_EQ(sp->soundsPlayed, QStringList{File("AAAAAAAA.SND")});
  // the main window's right button finds it too
  Form1::instance()->PlayCardSound(1);
  EXPECT_EQ(sp->soundsPlayed.size(), 2);
}

// "Play Sound" and the main window's right button tell the pupil why nothing
// is heard: at once (no loudspeaker) or when the player gives up later.
TEST_F(SoundPageTest, PlayingACardsSoundSaysWhyNothingIsHeard) {
  WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
  const QString noLoudspeaker = "No loudspeaker or headphones were found, so no sound can be played.";
  const QString damaged = "The card's sound could not be played: its file may be damaged.";
  const struct {
    const char* where;
    std::function<void()> play;
  } entries[] = {
      {"Play Sound", [this] { OnSoundPage([](editCard& ed) { ClickOn(ed, "soundBut"); }); }},
      {"the right button",
       [] {
         Form1::instance()->box_MouseDown(1, 2, 0, 10, 10);
         Form1::instance()->box_MouseUp(1, 2, 0, 10, 10);
       }},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.where);
    sp->messages.clear();
    sp->beeps = 0;
    sp->soundRefusal = noLoudspeaker;
    e.play();
    sp->soundRefusal.clear();
    e.play();
    ASSERT_TRUE(sp->soundFailed);
    sp->soundFailed(Result::Failed(damaged));
    ASSERT_EQ(sp->messages.size(), 2);
    EXPECT_EQ(sp->messages[0].text, noLoudspeaker);
    EXPECT_EQ(sp->messages[1].text, damaged);
    for (const ShownMessage& m : sp->messages) {
      EXPECT_EQ(m.title, "Error");
      EXPECT_EQ(m.icon, MsgIcon::Critical);
    }
    EXPECT_EQ(sp->beeps, 2);
    EXPECT_EQ(sp->soundsPlayed.last(), File("AAAAAAAA.snd"));
  }
}

TEST_F(SoundPageTest, OkKeepsARecordingMadeInThisEditorOnly) {
  sp->recordedSound = Wav('r');
  const struct {
    const char* name;
    bool record, stop, backToOption1;
    QByteArray soundAfter;
  } cases[] = {
      {"recorded and stopped", true, true, false, Wav('r')},
      {"still recording at OK", true, false, false, Wav('r')},
      {"none made: the card keeps its sound", false, false, false, Wav('a')},
      {"recorded, then the ready-made source chosen", true, true, true, Wav('a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
    sp->recorderCalls.clear();
    QString buffer;
    OnSoundPage([&](editCard& ed) {
      ClickOn(ed, "Option2");
      if (c.record) ClickOn(ed, "BtnRec");
      buffer = ed.recordingBuffer();
      if (c.stop) ClickOn(ed, "BtnStopRec");
      if (c.backToOption1) ClickOn(ed, "Option1");
      ClickOn(ed, "ok_but");
      EXPECT_FALSE(ed.isVisible());
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), c.soundAfter);
    if (c.record) {
      EXPECT_TRUE(sp->recorderCalls.contains("stop recording"));
      EXPECT_FALSE(buffer.isEmpty());
      EXPECT_FALSE(QFile::exists(buffer));
    }
    EXPECT_TRUE(sp->messages.isEmpty());
  }
}

TEST_F(SoundPageTest, TheRecordingBufferIsPrivateAndNewForEachRecording) {
  OnSoundPage([&](editCard& ed) {
    ClickOn(ed, "Option2");
    ClickOn(ed, "BtnRec");
    const QString first = ed.recordingBuffer();
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_EQ(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(first.startsWith(qEnvironmentVariable("ZORVANE_HOME")));
    ClickOn(ed, "BtnStopRec");
    ClickOn(ed, "BtnRec");
    EXPECT_NE(ed.recordingBuffer(), first);
    EXPECT_FALSE(QFile::exists(first));
  });
}

TEST_F(SoundPageTest, CancelAndTheCloseBoxStopAndDiscardARecording) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
    sp->recorderCalls.clear();
    QString buffer;
    OnSoundPage([&](editCard& ed) {
      ClickOn(ed, "Option2");
      ClickOn(ed, "BtnRec");
      ClickOn(ed, "BtnPauseRec");
      buffer = ed.recordingBuffer();
      if (closeBox)
        ed.close();
      else
        ClickOn(ed, "cancel_but");
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(sp->recorderCalls.contains("stop recording"));
    EXPECT_TRUE(sp->recordingPath.isEmpty());
    EXPECT_FALSE(QFile::exists(buffer));
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), Wav('a'));
  }
}

TEST_F(SoundPageTest, FailuresOfRecordingAndPlayingBackAreReported) {
  const struct {
    const char* name;
    std::function<void(ScriptedPlatform&)> script;
    bool laterPlaybackFailure;
    const char* statesAfter;
  } cases[] = {
      {"no input device", [](ScriptedPlatform& p) { p.recordRefusal = "No microphone was found."; }, false,
       "01 000 100000"},
      {"the recording cannot be finished", [](ScriptedPlatform& p) { p.stopFailure = "The disc is full."; }, false,
       "01 000 100000"},
      {"playing back cannot start", [](ScriptedPlatform& p) { p.playbackRefusal = "No sound device."; }, false,
       "01 000 100111"},
      {"playing back fails later", [](ScriptedPlatform&) {}, true, "01 000 100111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform fresh;
    *sp = fresh;
    c.script(*sp);
    OnSoundPage([&](editCard& ed) {
      ClickOn(ed, "Option2");
      ClickOn(ed, "BtnRec");
      ClickOn(ed, "BtnStopRec");
      ClickOn(ed, "BtnPlay");
      if (c.laterPlaybackFailure) {
        ASSERT_TRUE(sp->playbackFailed);
        sp->playbackFailed(Result::Failed(QStringLiteral("The sound device went away.")));
      }
      EXPECT_EQ(States(ed), c.statesAfter);
    });
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Error");
    EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(sp->beeps, 1);
  }
}

TEST_F(SoundPageTest, AFailedCopyAtOkIsReportedAndTheEditorStaysOpen) {
  WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
  sp->recordedSound = Wav('r');
  auto lock = std::make_unique<Undeletable>(File("AAAAAAAA.snd"));
  OnSoundPage([&](editCard& ed) {
    ClickOn(ed, "Option2");
    ClickOn(ed, "BtnRec");
    ClickOn(ed, "BtnStopRec");
    ClickOn(ed, "ok_but");
    EXPECT_TRUE(ed.isVisible());
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Error");
    // once the file may be written again, OK keeps the recording
    lock.reset();
    ClickOn(ed, "ok_but");
    EXPECT_FALSE(ed.isVisible());
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), Wav('r'));
}

TEST_F(SoundPageTest, ANewCardGetsItsRecordingAndLeavesNoSoundWhenCancelled) {
  sp->recordedSound = Wav('r');
  // "ABBBBBBB": opened as card 3, it is card 2 after the reload at OK, and
  // card 3 is then "BBBBBBBB"
  sp->randoms.push_back(0.5 / 26);
  for (int k = 1; k < 8; ++k) sp->randoms.push_back(1.5 / 26);
  OnEditor([&](editCard& ed) {
    Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
    QTest::keyClicks(DataBox(ed, 1), "Tweety");
    ClickOn(ed, "Option2");
    ClickOn(ed, "BtnRec");
    ClickOn(ed, "BtnStopRec");
    ClickOn(ed, "ok_but");
  });
  WriteBytes(File("AAAAAAAA.snd"), Wav('a'));
  AddCard();
  ASSERT_EQ(M.numCards(), 3);  // kept
  EXPECT_EQ(M.cardName(2), "ABBBBBBB");
  EXPECT_EQ(SoundFiles(), QStringList({"AAAAAAAA.snd", "ABBBBBBB.snd"}));
  EXPECT_EQ(ReadBytes(File("ABBBBBBB.snd")), Wav('r'));
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.snd")), Wav('a'));

  // a new card cancelled after "Add Sound..." leaves no sound behind
  const QString chosen = tempPath("bark.wav");
  WriteBytes(chosen, Wav('b'));
  sp->openFileAnswers = {chosen};
  const QStringList before = QDir(db).entryList(QDir::Files, QDir::Name);
  OnEditor([&](editCard& ed) {
    Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
    ClickOn(ed, "BtnImport");
    EXPECT_EQ(SoundFiles().size(), 3);
  });
  AddCard();
  EXPECT_EQ(M.numCards(), 3);  // removed again
  EXPECT_EQ(QDir(db).entryList(QDir::Files, QDir::Name), before);
}
