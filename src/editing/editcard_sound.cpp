// The card editor's sound page: a ready-made WAV file copied to the card's
// sound file, or a recording made with the microphone that OK keeps as the
// card's sound. A card's sound is the file "<NAME>.snd" in the database folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/safefile.h"
#include "database/textutil.h"
#include "editing/editcard.h"
#include "editing/editing.h"
#include "platform/platform.h"
#include "platform/wavfile.h"

namespace zv {

namespace {

int Px(int twips) { return (twips + 7) / 15; }
QRect Twips(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// Copies a sound to a card's sound file. The file is written under another
// name and then put in place, so a copy that fails leaves the old sound; a
// link in the sound file's place is refused, not written through.
Result CopySound(const QString& from, const QString& to) {
  QByteArray bytes;
  if (const Result read = ReadFileWhole(from, &bytes); !read) return read;
  return WriteDbFileWhole(to, bytes);
}

// Reads the file the pupil chose as a sound. It is opened without waiting (a
// FIFO would wait for a writer for ever) and only when it is an ordinary file
// no larger than a card's sound may be; a larger one is refused unread. A link
// the pupil chose is followed to its file, as opening it anywhere would.
Result ReadChosenSound(const QString& chosen, QByteArray* bytes) {
  const QString target = QFileInfo(chosen).canonicalFilePath();
  FileRead kind = FileRead::Ok;
  const Result read = ReadRegularFile(target.isEmpty() ? chosen : target, kMaxCardSoundBytes, bytes, nullptr, &kind);
  const QString shown = QDir::toNativeSeparators(chosen);
  switch (kind) {
    case FileRead::Ok: return read;
    case FileRead::TooBig:
      return Result::Failed(QStringLiteral("\"%1\" is too big to be a card's sound. A card's sound can be up to %2 MB: "
                                           "%3 minutes of a recording made here.")
                                .arg(shown)
                                .arg(kMaxCardSoundBytes / 1'000'000)
                                .arg(kMaxCardSoundMinutes));
    case FileRead::NotAFile:
      return Result::Failed(
          QStringLiteral("\"%1\" is not an ordinary file, so it cannot be the card's sound.").arg(shown));
    case FileRead::Link:  // what the link named has gone
      return Result::Failed(FileReadMessage(FileRead::Missing, chosen));
    default: return Result::Failed(FileReadMessage(kind, chosen));
  }
}

// The main window knows the card's sound as it lies now: one this editor
// wrote or removed, or told the pupil of, is no other pupil's news there.
void SoundSeen(const QString& cardName) {
  if (CardBoard* board = CardBoard::existing()) board->noteSoundSeen(cardName);
}

}  // namespace

void editCard::buildSoundPage() {
  QFont font(QStringLiteral("Arial"), 9);
  font.setBold(false);  // set, so the bold of the frame's title is not passed on
  QFont bold = font;
  bold.setBold(true);
  Cover->setFont(font);

  soundFrame = new QGroupBox(QStringLiteral("Sound"), Cover);
  soundFrame->setObjectName(QStringLiteral("soundFrame"));
  soundFrame->setFont(bold);
  soundFrame->setGeometry(Twips(240, 120, 7950, 3720));

  Option1 = new QRadioButton(QStringLiteral("Add Pre-Recorded Sound"), soundFrame);
  Option2 = new QRadioButton(QStringLiteral("Record Your Own Sound"), soundFrame);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2->setObjectName(QStringLiteral("Option2"));
  Option1->setGeometry(Twips(240, 360, 3600, 360));
  Option2->setGeometry(Twips(4050, 360, 3660, 360));
  Option1->setChecked(true);

  F1 = new QGroupBox(soundFrame);
  F1->setGeometry(Twips(240, 840, 3600, 2640));
  F2 = new QGroupBox(soundFrame);
  F1->setObjectName(QStringLiteral("F1"));
  F2->setObjectName(QStringLiteral("F2"));
  F2->setGeometry(Twips(4050, 840, 3660, 2640));

  auto button = [&](QGroupBox* frame, const char* name, const char* caption, const char* tip, QRect place) {
    auto* b = new QPushButton(QString::fromLatin1(caption), frame);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    b->setGeometry(place);
    b->setToolTip(QString::fromLatin1(tip));
    b->setAutoDefault(false);  // Enter keeps confirming the card
    return b;
  };
  BtnImport = button(F1, "BtnImport", "Add Sound...", "Add Sound", Twips(360, 360, 2880, 555));
  BtnDelSnd = button(F1, "BtnDelSnd", "Remove Sound", "Remove Sound", Twips(360, 1080, 2880, 555));
  soundBut = button(F1, "soundBut", "Play Sound", "Play Sound", Twips(360, 1800, 2880, 555));
  BtnRec = button(F2, "BtnRec", "Record", "Record Sound", Twips(180, 360, 1620, 555));
  BtnPauseRec = button(F2, "BtnPauseRec", "Pause Recording", "Pause Recording", Twips(180, 1080, 1620, 555));
  BtnStopRec = button(F2, "BtnStopRec", "Stop Recording", "Stop Recording", Twips(180, 1800, 1620, 555));
  BtnPlay = button(F2, "BtnPlay", "Play", "Play Back Sound", Twips(1860, 360, 1620, 555));
  BtnPause = button(F2, "BtnPause", "Pause ", "Pause", Twips(1860, 1080, 1620, 555));
  BtnStop = button(F2, "BtnStop", "Stop", "Stop", Twips(1860, 1800, 1620, 555));

  // The recording source starts disabled.
  F2->setEnabled(false);
  for (QPushButton* b : {BtnRec, BtnPauseRec, BtnStopRec, BtnPlay, BtnPause, BtnStop}) b->setEnabled(false);

  connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
  connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
  connect(BtnImport, &QPushButton::clicked, this, &editCard::BtnImport_Click);
  connect(BtnDelSnd, &QPushButton::clicked, this, &editCard::BtnDelSnd_Click);
  connect(soundBut, &QPushButton::clicked, this, &editCard::soundBut_Click);
  connect(BtnRec, &QPushButton::clicked, this, &editCard::BtnRec_Click);
  connect(BtnPauseRec, &QPushButton::clicked, this, &editCard::BtnPauseRec_Click);
  connect(BtnStopRec, &QPushButton::clicked, this, &editCard::BtnStopRec_Click);
  connect(BtnPlay, &QPushButton::clicked, this, &editCard::BtnPlay_Click);
  connect(BtnPause, &QPushButton::clicked, this, &editCard::BtnPause_Click);
  connect(BtnStop, &QPushButton::clicked, this, &editCard::BtnStop_Click);
}

void editCard::ReadSoundRecord() {
  const QString sound = FindCardSound(soundCardName_);
  QByteArray bytes;
  FileStamp stamp;
  FileRead kind = FileRead::Missing;
  if (!sound.isEmpty()) (void)ReadRegularFile(sound, kMaxCardSoundBytes, &bytes, &stamp, &kind);  // the kind tells
  soundRead_ = ReadRecord::After(kind, bytes, stamp);
}

bool editCard::MayReplaceSound(const QString& target) {
  if (!soundRead_.changedAt(target, kMaxCardSoundBytes)) return true;
  const bool keepMine = KeepMineOverTheirs(TheirWork::Sound);
  if (!keepMine) {
    // Their sound is what the card has now; the pupil has been told of it.
    ReadSoundRecord();
    soundFileExists_ = !FindCardSound(soundCardName_).isEmpty();
    SoundSeen(soundCardName_);
  }
  return keepMine;
}

QString editCard::recordingBuffer() const { return buffer_ ? buffer_->fileName() : QString(); }

void editCard::ShowSoundButtons() {
  BtnImport->setEnabled(true);
  BtnDelSnd->setEnabled(soundFileExists_);
  soundBut->setEnabled(soundFileExists_);
}

// ---------------------------------------------------------------- the source

void editCard::Option1_Click() {
  // A recording still running is ended here, since its buttons go.
  if (recording_) FinishRecording();
  platform().stopPlayback();
  F2->setEnabled(false);
  for (QPushButton* b : {BtnRec, BtnPauseRec, BtnStopRec, BtnPlay, BtnPause, BtnStop}) b->setEnabled(false);
  F1->setEnabled(true);
  BtnImport->setEnabled(true);
  BtnDelSnd->setEnabled(false);
  soundBut->setEnabled(false);
}

void editCard::Option2_Click() {
  F1->setEnabled(false);
  BtnImport->setEnabled(false);
  BtnDelSnd->setEnabled(false);
  soundBut->setEnabled(false);
  F2->setEnabled(true);
  BtnRec->setEnabled(true);
}

// ---------------------------------------------------------------- a ready-made sound

void editCard::BtnImport_Click() {
  OpenFileRequest request;
  request.title = QStringLiteral("Add Sound");
  request.filter = QStringLiteral("Sound Files (*.wav)");
  request.startFolder = platform().documentsFolder();
  const QString chosen = platform().chooseOpenFile(request);
  if (chosen.isEmpty()) return;  // cancelled: nothing changes
  QByteArray sound;
  if (!ShowIfFailed(ReadChosenSound(chosen, &sound))) return;
  // The filter can be passed by typing a name: only a WAV file is taken.
  if (!IsRiffWave(sound)) {
    ShowIfFailed(Result::Failed(QStringLiteral("\"%1\" is not a WAV sound file, so it cannot be the card's sound.")
                                    .arg(QDir::toNativeSeparators(chosen))));
    return;
  }
  const QString target = CardSoundTarget(soundCardName_);
  if (target.isEmpty()) return;  // no database or no card name: there is nowhere to put it
  if (!MayReplaceSound(target)) {
    soundBut->setEnabled(soundFileExists_);
    BtnDelSnd->setEnabled(soundFileExists_);
    return;
  }
  if (!ShowIfFailed(WriteDbFileWhole(target, sound))) return;  // the old sound, if any, stays
  soundRead_ = ReadRecord::Of(&sound);
  SoundSeen(soundCardName_);
  soundFileExists_ = true;
  soundBut->setEnabled(true);
  BtnDelSnd->setEnabled(true);
}

void editCard::BtnDelSnd_Click() {
  platform().beep();
  if (platform().messageBox(QStringLiteral("Are you sure you want to remove sound?"), QStringLiteral("Confirm"),
                            MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  // A sound another pupil saved since this editor read it is theirs: it goes
  // only when this pupil says so, and Enter keeps it.
  const QString sound = FindCardSound(soundCardName_);
  if (!sound.isEmpty() && soundRead_.changedAt(sound, kMaxCardSoundBytes) &&
      !RemoveTheirChange(TheirWork::Sound, SinceOpened())) {
    ReadSoundRecord();  // theirs is what the card has now
    SoundSeen(soundCardName_);
    return;
  }
  // A sound this user may not change (read-only) stays, as a save of it would.
  if (!ShowIfFailed(DeleteCardSound(soundCardName_))) return;
  soundRead_ = ReadRecord::Of(nullptr);
  SoundSeen(soundCardName_);
  soundFileExists_ = false;
  soundBut->setEnabled(false);
  BtnDelSnd->setEnabled(false);
  platform().beep();
  platform().messageBox(QStringLiteral("Sound file removed."), QStringLiteral("Information"), MsgIcon::Information,
                        MsgButtons::Ok);
}

void editCard::soundBut_Click() { CardBoard::instance().PlayCardSound(W().currentCard); }

// ---------------------------------------------------------------- recording

void editCard::BtnRec_Click() {
  platform().stopPlayback();
  if (recording_) {
    (void)platform().stopRecording();  // replaced by the new one: how it ended does not matter
    recording_ = false;
  }
  // A new recording replaces the one before.
  buffer_.reset();
  recordingMade_ = false;
  recordPaused_ = false;
  for (QPushButton* b : {BtnPauseRec, BtnStopRec, BtnPlay, BtnPause, BtnStop}) b->setEnabled(false);

  // The buffer is a file of this user's own (only they may read it), with a name no one else uses.
  auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zorvane-recording-XXXXXX.wav"));
  if (!file->open()) {
    ShowIfFailed(Result::Failed(QStringLiteral("No room for a recording could be made: %1").arg(file->errorString())));
    return;
  }
  file->close();
  if (!ShowIfFailed(platform().startRecording(file->fileName()))) return;
  buffer_ = std::move(file);
  recording_ = true;
  BtnPauseRec->setEnabled(true);
  BtnStopRec->setEnabled(true);
}

void editCard::BtnPauseRec_Click() {
  if (!recording_) return;
  // A second press goes on with the recording.
  if (recordPaused_)
    platform().resumeRecording();
  else
    platform().pauseRecording();
  recordPaused_ = !recordPaused_;
}

bool editCard::FinishRecording() {
  if (!recording_) return true;
  const Result stopped = platform().stopRecording();
  recording_ = false;
  recordPaused_ = false;
  BtnPauseRec->setEnabled(false);
  BtnStopRec->setEnabled(false);
  if (!stopped) {
    buffer_.reset();
    recordingMade_ = false;
    ShowIfFailed(stopped);
    return false;
  }
  recordingMade_ = true;
  return true;
}

void editCard::BtnStopRec_Click() {
  if (!recording_) return;
  if (!FinishRecording()) return;
  // The file is complete now: it may be played back.
  BtnPlay->setEnabled(true);
  BtnPause->setEnabled(true);
  BtnStop->setEnabled(true);
}

// ---------------------------------------------------------------- playing back

void editCard::BtnPlay_Click() {
  if (recording_ || !recordingMade_ || !buffer_) return;
  QPointer<editCard> self(this);
  ShowIfFailed(platform().startPlayback(buffer_->fileName(), [self](const Result& failure) {
    if (self) ShowIfFailed(failure);
  }));
}

void editCard::BtnPause_Click() { platform().pausePlayback(); }

void editCard::BtnStop_Click() { platform().stopPlayback(); }

// ---------------------------------------------------------------- OK and closing

editCard::PartSave editCard::SaveRecording() {
  if (!Option2->isChecked() || recordingKept_) return PartSave::Nothing;
  if (recording_ && !FinishRecording()) return PartSave::Failed;  // told already
  // Only a recording made in this editor is kept; without one the card keeps its sound.
  if (!recordingMade_ || !buffer_) return PartSave::Nothing;
  platform().stopPlayback();
  const QString target = CardSoundTarget(soundCardName_);
  if (target.isEmpty()) return PartSave::Nothing;
  // Their sound kept: the recording is dropped; the rest of the card is saved all the same.
  if (!MayReplaceSound(target)) return PartSave::TheirsKept;
  if (const Result copied = CopySound(buffer_->fileName(), target); !copied) {
    failures_.append(copied.message);
    return PartSave::Failed;
  }
  recordingKept_ = true;
  ReadSoundRecord();
  SoundSeen(soundCardName_);
  return PartSave::Saved;
}

void editCard::EndSounds() {
  if (recording_ || buffer_) platform().stopPlayback();
  if (recording_) (void)platform().stopRecording();  // the buffer goes with it
  recording_ = false;
  recordPaused_ = false;
  recordingMade_ = false;
  buffer_.reset();  // deletes the buffer file
}

}  // namespace zv
