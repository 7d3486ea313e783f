#pragma once
// The teacher settings the windows mirror, as last read from the settings
// file: the colours of the card titles, the selection outline and the card
// area, whether the cards are scattered after a deletion, the database lock,
// the teacher options' hot key, case sensitivity, and whether the refresh box
// and the clue button show. One instance, reached as teacherSettings().
//
// The main window reads them when it is made. After the teacher options are
// stored, readAgain() reads again what acts at once and tells each change;
// then it asks the windows to read the rest again (rereadAsked), which the
// main window does through its own one-shot timers.
#include <QObject>
#include <QString>

namespace zv {

class TeacherSettings : public QObject {
  Q_OBJECT
 public:
  TeacherSettings() { reset(); }

  // ---- the values as last read (set* tells no one) ----
  // [Cards] Colour: the colour of the card titles on card images.
  const QString& ColText() const { return colText_; }
  void setColText(const QString& text) { colText_ = text; }
  // [Border] Colour: the colour of the selection outline.
  const QString& borderColour() const { return borderColour_; }
  // [Background] Colour: the card area's background colour.
  const QString& BCol() const { return bCol_; }
  void setBCol(const QString& text) { bCol_ = text; }
  // [DeleteCard] Random: exactly "1" scatters the cards left after a deletion.
  const QString& txtDelRandomCard() const { return txtDelRandomCard_; }
  void setTxtDelRandomCard(const QString& text) { txtDelRandomCard_ = text; }
  // [LockDB] Status.
  const QString& txtDBLock() const { return txtDBLock_; }
  // The letter of the teacher options' hot key ([Keys] Value).
  const QString& teacherKey() const { return teacherKey_; }
  // [CaseSens] Status: find, sort and group compare texts with case.
  bool caseSensitive() const { return caseSensitive_; }
  void setCaseSensitive(bool on) { caseSensitive_ = on; }
  // [Refresh] Visible: exactly "1" hides the refresh box and its picture.
  const QString& refreshVisible() const { return refreshVisible_; }
  // [Clue] Status: "1" shows the clue button, "0" hides it.
  const QString& clueStatus() const { return clueStatus_; }

  // ---- reading the settings file ----
  // What the main window reads when it is made: every value but
  // txtDelRandomCard (its timer reads that just after). Tells no one: the
  // window applies what it reads.
  void readAtStart();
  // After the teacher options stored the settings: the card title colour,
  // the border and background colours and case sensitivity are read again
  // and each one that changed is told; then rereadAsked.
  void readAgain();
  // One setting read again (by the main window's one-shot timers): kept and returned.
  QString readRefreshVisible();
  QString readClueStatus();
  QString readDelRandomCard();
  QString readDBLock();

  // Back to the values of a program that has just been loaded (the values
  // before anything is read).
  void reset();

 signals:
  void colTextChanged(const QString& text);
  void borderColourChanged(const QString& text);
  void bColChanged(const QString& text);
  void caseSensitiveChanged(bool on);
  // readAgain() has read what acts at once: the windows read again what they
  // mirror on their own.
  void rereadAsked();

 private:
  // [CaseSens] Status: exactly "True" or "False" sets it; anything else leaves it.
  void readCaseSensitive();

  // Their values before anything is read: see reset().
  QString colText_;
  QString borderColour_;
  QString bCol_;
  QString txtDelRandomCard_;
  QString txtDBLock_;
  QString teacherKey_;
  bool caseSensitive_ = false;
  QString refreshVisible_;
  QString clueStatus_;
};

TeacherSettings& teacherSettings();

// Whether the teacher has locked the database: [LockDB] Status, as the
// settings file holds it now, is exactly "1". Then the card editor saves
// nothing, no card is added or deleted and the design is not changed.
// *status (when given) takes the value read.
bool DatabaseLockedByTeacher(QString* status = nullptr);

}  // namespace zv
