#pragma once
// The start chooser: the first choice after start-up (a new database, an
// existing one, the overview tutorial, or the last database).
#include <QDialog>

#include "controls/firstuse.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {

class frmNewDoc : public QDialog, public FirstUse<frmNewDoc> {
  Q_OBJECT
 public:
  // FirstUse: existing() is the chooser while it is open, else nullptr.

  // What the chooser left to do once it has closed.
  enum class Then { Nothing, NewDatabase, OpenDatabase, OpenLastDatabase };
  // Shows a fresh chooser modally over `parent` (its Form_Load reads the last
  // database) and returns what was chosen: Nothing after Cancel, Esc or the
  // close box.
  static Then ask(QWidget* parent);

 public slots:
  void BtnOK_Click();
  void Btncancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  explicit frmNewDoc(QWidget* parent = nullptr);
  void Form_Load();

  QRadioButton* Option1 = nullptr;  // "Start a new Database"
  QRadioButton* Option2 = nullptr;  // "Open an existing Database"
  QRadioButton* Option3 = nullptr;  // "Watch a video on how to make a Database"
  QRadioButton* Option4 = nullptr;  // "Open last Database"
  QLabel* lblPath = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* Btncancel = nullptr;
  QString TxtPath;  // [Last DB] Path as read when the window loaded
  Then then_ = Then::Nothing;
};

}  // namespace zv
