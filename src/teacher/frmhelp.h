#pragma once
// The help window: the release notes, the user guide and the tutorial programs.
#include <QAbstractButton>
#include <QRadioButton>

#include "controls/okcancel.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zv {

// A strip of picture buttons under a page caption; a click reports the
// button's number, from 1.
class HelpButtonStrip : public QWidget {
  Q_OBJECT
 public:
  HelpButtonStrip(const QString& caption, const QStringList& buttons, QWidget* parent);
  QAbstractButton* button(int n) const { return buttons_.value(n - 1); }
  int count() const { return int(buttons_.size()); }

 signals:
  void ButtonClick(int n);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString caption_;
  QList<QAbstractButton*> buttons_;
};

class FrmHelp : public ZDialog {
  Q_OBJECT
 public:
  explicit FrmHelp(QWidget* parent = nullptr);

  // The file a choice starts: the guide's path for Option1, a tutorial's
  // file name for the others.
  static QString ProgramOf(int option);

 public slots:
  void Form_Load();
  void TB1_ButtonClick(int n);
  void YesBut_Click() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  HelpButtonStrip* TB1 = nullptr;
  QFrame* F1 = nullptr;
  QPlainTextEdit* RTFNew = nullptr;
  QLabel* Label1 = nullptr;  // "Videos:"
  // Option[1..12]; Option[5] does not exist.
  QRadioButton* Option[13] = {};
  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
};

}  // namespace zv
