#pragma once
// The card editor: one card's values, its picture and (when the teacher allows
// sounds) its sound page. Always modal, always on the card M.currentCard.
// Created on first use by OpenCardEditor and destroyed when it closes, so each
// opening starts from the designed state.
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>

#include "controls/okcancel.h"
#include "database/module1.h"

class QScrollArea;

namespace zv {

// The card picture area: shows the card picture buffer M.cardPicture and takes
// picture files dropped on it.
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

class editCard : public ZDialog {
  Q_OBJECT
 public:
  // The open editor, or nullptr.
  static editCard* existing();
  ~editCard() override;

  // Fills the window for card `card` (steps before showing it).
  void Fill(int card);
  void SetupEditCardFields();
  // True once OK has saved the card file and the picture.
  bool confirmed() const { return confirmed_; }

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
  QString txtDBLock;
  // The number of the field the answer list serves, 0 for none.
  int answerTag = 0;

  // Whether the card's picture file was loaded when the editor opened, and
  // whether the pupil has changed the picture since.
  bool pictureLoaded() const { return pictureLoaded_; }
  bool pictureChanged() const { return pictureChanged_; }

  // The width of a value box in pixels; a text as wide or wider does not fit.
  int dataBoxWidth() const;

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
  void ok_but_Click();
  void cancel_but_Click();
  void YesBut_Click() override { ok_but_Click(); }
  void NoBut_Click() override { cancel_but_Click(); }

 protected:
  friend void OpenCardEditor(int card);
  explicit editCard(QWidget* parent = nullptr);
  void Form_Load();
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void applyTextRules(int index, bool typed);
  bool confirmed_ = false;
  bool pictureLoaded_ = false;
  bool pictureChanged_ = false;
  bool soundFileExists_ = false;
  bool firstFocus_ = false;
  // The field names' type, before a long name makes it smaller.
  QFont labelFont_;
  // Each value box's text after its rules last ran.
  std::array<QString, kFieldSlots> shownText_{};
};

}  // namespace zv
