#pragma once
// The card editor: one card's values, its picture and (when the teacher allows
// sounds) its sound page. Always modal, always on the card W().currentCard.
// Created on first use by OpenCardEditor and destroyed when it closes, so each
// opening starts from the designed state.
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <memory>

#include "board/windowstate.h"
#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "database/dbfiles.h"
#include "database/module1.h"

class QScrollArea;


namespace zv {

// The card picture area: shows the card picture buffer
// (CardBoard::cardPicture) and takes picture files dropped on it.
class CardPictureBox : public QFrame {
  Q_OBJECT
 public:
  explicit CardPictureBox(QWidget* parent);

 signals:
  void clicked();
  void fileDropped(const QString& path);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

class editCard : public ZDialog, public FirstUse<editCard> {
  Q_OBJECT
 public:
  // FirstUse: existing() is the open editor, or nullptr.
  ~editCard() override;

  // Fills the window for card `card` (steps before showing it).
  void Fill(int card);
  void SetupEditCardFields();
  // True once OK has saved the card file and the picture.
  bool confirmed() const { return confirmed_; }

  // The mirror of the teacher's lock setting, read once the window is filled.
  const QString& txtDBLock() const { return txtDBLock_; }
  // The number of the field the answer list serves, 0 for none.
  int answerTag() const { return answerTag_; }

  // Whether the card's picture file was loaded when the editor opened, and
  // whether the pupil has changed the picture since.
  bool pictureLoaded() const { return pictureLoaded_; }
  bool pictureChanged() const { return pictureChanged_; }

  // The width of a value box in pixels; a text as wide or wider does not fit.
  int dataBoxWidth() const;

  // The recording buffer (empty when no recording was started in this editor),
  // whether a recording is running (paused or not), whether it is paused, and
  // whether a finished recording waits in the buffer.
  QString recordingBuffer() const;
  bool recording() const { return recording_; }
  bool recordingPaused() const { return recordPaused_; }
  bool recordingMade() const { return recordingMade_; }

 public slots:
  void DataBox_Change(int index);
  void pullDownBut_Click(int index);
  void possAnswer_Click(int index);
  void possAnswer_MouseMove(int index);
  void Form_Click();
  void Picture1_Click();
  void Picture1_OLEDragDrop(const QString& path);
  void FTab1_Click(int tab);
  void Timer2_Timer();
  void Option1_Click();
  void Option2_Click();
  void BtnImport_Click();
  void BtnDelSnd_Click();
  void soundBut_Click();
  void BtnRec_Click();
  void BtnPauseRec_Click();
  void BtnStopRec_Click();
  void BtnPlay_Click();
  void BtnPause_Click();
  void BtnStop_Click();
  void ok_but_Click();
  void cancel_but_Click();
  void YesBut_Click() override { ok_but_Click(); }
  void NoBut_Click() override { cancel_but_Click(); }

 protected:
  friend bool OpenCardEditor(int card, bool newCard, bool* valuesSaved);
  explicit editCard(QWidget* parent = nullptr);
  void Form_Load();
  // The field labels' captions from the model.
  void ShowFieldLabels();
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void applyTextRules(int index, bool typed);
  void buildSoundPage();
  // The sound buttons as the editor opens on a card with or without a sound.
  void ShowSoundButtons();
  // Ends a running recording; false when its file could not be finished (reported).
  bool FinishRecording();

  // What OK did with one part of the card (its values, picture or sound).
  enum class PartSave {
    Nothing,     // nothing of it to save
    Saved,
    TheirsKept,  // another pupil's kept, as this pupil chose
    Failed,      // not saved; the reason is in failures_
    CardGone,    // the card stays deleted, as this pupil chose
  };
  // The three saves of OK, each with its own check.
  PartSave SaveValues(int card);
  // Whether an earlier OK saved the values and nothing of them changed since:
  // not the boxes, not the place, not the card file.
  bool ValuesSavedBefore(int card) const;
  PartSave SavePicture(int card);
  // A recording made here becomes the card's sound.
  PartSave SaveRecording();
  // Stops the playback and the recording and throws the recording away.
  void EndSounds();
  // Records what the card's sound file holds now (the sound page is shown).
  void ReadSoundRecord();
  // Before the card's sound is replaced: true when the sound is as the editor
  // read it, or when the pupil chose to save theirs over another pupil's.
  bool MayReplaceSound(const QString& target);

  // ---- controls (index 1..12; slot 0 unused) ----
  std::array<QLabel*, kFieldSlots> fieldName{};
  std::array<QLineEdit*, kFieldSlots> DataBox{};
  std::array<QToolButton*, kFieldSlots> pullDownBut{};
  QFrame* AnswerHolder = nullptr;
  QScrollArea* answerScroller = nullptr;
  std::array<QLabel*, kFieldSlots> possAnswer{};
  CardPictureBox* Picture1 = nullptr;
  QTabBar* FTab1 = nullptr;
  QFrame* Cover = nullptr;
  QFrame* divider = nullptr;
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;
  QTimer* Timer2 = nullptr;

  // ---- the sound page, on Cover (editcard_sound.cpp) ----
  QGroupBox* soundFrame = nullptr;
  QRadioButton* Option1 = nullptr;  // "Add Pre-Recorded Sound"
  QRadioButton* Option2 = nullptr;  // "Record Your Own Sound"
  QGroupBox* F1 = nullptr;
  QPushButton* BtnImport = nullptr;
  QPushButton* BtnDelSnd = nullptr;
  QPushButton* soundBut = nullptr;
  QGroupBox* F2 = nullptr;
  QPushButton* BtnRec = nullptr;
  QPushButton* BtnPauseRec = nullptr;
  QPushButton* BtnStopRec = nullptr;
  QPushButton* BtnPlay = nullptr;
  QPushButton* BtnPause = nullptr;
  QPushButton* BtnStop = nullptr;

  QString txtDBLock_;
  int answerTag_ = 0;
  bool confirmed_ = false;
  bool pictureLoaded_ = false;
  bool pictureChanged_ = false;
  bool soundFileExists_ = false;
  // The base name of the card the editor was opened for; its sound goes there.
  QString soundCardName_;
  std::unique_ptr<QTemporaryFile> buffer_;
  bool recording_ = false;
  bool recordPaused_ = false;
  bool recordingMade_ = false;
  bool firstFocus_ = false;
  // The field names' type, before a long name makes it smaller.
  QFont labelFont_;
  // Each value box's text after its rules last ran.
  std::array<QString, kFieldSlots> shownText_{};
  // What the card's file, picture and sound held when this editor read them
  // (or last wrote them): its saves are compared with these alone.
  ReadRecord cardRead_, pictureRead_, soundRead_;
  // What the editor opened on: the card's items as it showed them (the
  // values its save is merged against), then the values past the field count
  // (which its save keeps where the file has lost them since), and what the
  // card file was then.
  enum class Opened { Read, Damaged, Missing, Refused };
  CardValues base_{};
  Opened opened_ = Opened::Read;
  // How many fields the design had when the editor opened.
  int fieldsOpened_ = 0;
  // Each value box's text as the editor filled it.
  std::array<QString, kFieldSlots> openedText_{};
  // A card Add Card has just made: it has no card file yet.
  bool newCard_ = false;
  // This OK puts back a card another pupil deleted.
  bool putBack_ = false;
  // A recording already made the card's sound by an earlier OK.
  bool recordingKept_ = false;
  // An OK saved the card's values, and its picture (a failing part keeps the
  // editor open for another OK).
  bool valuesSaved_ = false;
  bool pictureSaved_ = false;
  // Why the parts of this OK that failed were not saved.
  QStringList failures_;
};

}  // namespace zv
