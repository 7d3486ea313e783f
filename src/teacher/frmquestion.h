#pragma once
// The clues viewer: the database's questions in a small window at the top
// left of the screen that stays above the others while the pupils work.
#include <QDialog>

#include "controls/firstuse.h"

class QPlainTextEdit;
class QPushButton;

namespace zv {

class frmQuestion : public QDialog, public FirstUse<frmQuestion> {
  Q_OBJECT
  friend FirstUse<frmQuestion>;
  static frmQuestion* make();
 public:
  // Brings the open viewer forward, or creates, loads and shows a new one.
  static frmQuestion* showViewer();

 public slots:
  void Form_Load();
  void Form_Resize();
  void cmdOK_Click();
  void done(int r) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // The window manager's frame, which the layout counts in, is known only once it has placed the window.
  void moveEvent(QMoveEvent* e) override;

 private:
  explicit frmQuestion(QWidget* parent = nullptr);

  QPlainTextEdit* RTF1 = nullptr;
  QPushButton* cmdOK = nullptr;
};

}  // namespace zv
