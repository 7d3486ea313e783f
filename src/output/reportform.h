#pragma once
// The report window "Reports": a template merged with every card ("Design
// Report", "View Report") and the jotter of questions kept with the database
// ("Jotter", saved as "Questions.txt" and "Qa.txt"). Loaded afresh at each
// opening and unloaded by OK, Cancel or its close box.
#include <QString>
#include <QStringList>

#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "database/dbfiles.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zv {

class HoverTip;
class PictureButton;

class reportForm : public ZDialog, public FirstUse<reportForm> {
  Q_OBJECT
 public:
  QString TxtDate;
  // The teacher's locks as read: [NotePad] Opt1..Opt3, [Report] Opt.
  QString NP1, NP2, NP3, NP4;

  // Fills the field list with the names, the first chosen.
  void offerFields(const QStringList& names);
  // Reads the four locks from the settings file again and applies them (the
  // teacher options call this when the window is open).
  void readLocks();
  // Rebuilds the report from the template and every card.
  void BuildReport();
  // The text the report's print button last handed to the text print.
  const QString& printText() const { return printText_; }

 public slots:
  void insertBut_Click();
  void repTab_Click(int index);
  void RepBox_Change();
  void copyBut_Click();
  void PrintCommand_Click();
  void BtnSave_Click();
  void BtnPrt_Click();
  void YesBut_Click() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend void ShowReportForm();
  explicit reportForm(QWidget* parent);
  void Form_Load();
  QString notesPath(const char* name) const;
  bool mayReplaceNotes();

  QTabWidget* repTab = nullptr;
  // "Design Report"
  QPlainTextEdit* design = nullptr;
  QComboBox* fieldCombo = nullptr;
  QPushButton* insertBut = nullptr;
  // "View Report"
  QLabel* reportLabel = nullptr;
  QPlainTextEdit* RepBox = nullptr;
  PictureButton* PrintCommand = nullptr;
  PictureButton* copyBut = nullptr;
  QLabel* cutNote = nullptr;  // says when the report shown was cut
  // "Jotter"
  QLabel* jotterLabel = nullptr;
  QPlainTextEdit* RTF1 = nullptr;
  PictureButton* BtnSave = nullptr;
  PictureButton* BtnPrt = nullptr;

  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
  HoverTip* TTP1 = nullptr;
  QString printText_;
  // The notes files were there when the window opened but could not be read.
  bool notesUnread_ = false;
  // What "Questions.txt" and "Qa.txt" held when this window read them (or
  // last saved them): its Save is compared with these alone.
  ReadRecord questionsRead_, qaRead_;
};

// The most letters a report holds: far more than a class's 99 cards with a
// few lines each need (over 600 letters a card), and no more than the report
// box lays out at once even when they make one long word, which it wraps in
// a time that grows with the square of the word's length.
constexpr qsizetype kMaxReportLetters = 64 * 1024;

// A report as merged: its text and whether it was cut.
struct MergedReport {
  QString text;
  int cards = 0;       // the cards merged (numCards, at most 100)
  int cardsWhole = 0;  // the cards whose blocks the text holds whole
  bool cut = false;    // it holds less than every card's block
};

// The template merged with cards 1..numCards: per card the template with each
// "<<field name>>" (exact, with case) replaced by the card's value, one blank,
// CR LF. Values go in as they are and are never searched for placeholders.
// A report longer than maxLetters is cut after the last card's block that
// fits whole (within the first card's block when not even that fits), and
// no more than that is ever built.
MergedReport MergeReport(const QString& templateText, qsizetype maxLetters = kMaxReportLetters);
// What the report window says under a report that was cut.
QString ReportCutSentence(const MergedReport& report);

}  // namespace zv
