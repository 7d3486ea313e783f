#pragma once
// The question window of the waste bin: the card's picture beside
// "Delete <title> ?" and the Yes and No picture buttons.
#include "controls/firstuse.h"
#include "controls/okcancel.h"

class QLabel;
class QPushButton;

namespace zv {

class warnForm : public ZDialog, public FirstUse<warnForm> {
  Q_OBJECT
  friend FirstUse<warnForm>;
  static warnForm* make();
 public:
  // FirstUse: the one question window, made on first use and hidden between uses.

  // Asks whether to delete the card whose image shows that picture at that
  // size and whose title is `title`; true when Yes was pressed.
  static bool ask(const QImage& picture, QSize pictureSize, const QString& title);

  static constexpr int kInnerHeight = 195;
  static constexpr int kMinWidthTwips = 4275;

 private:
  explicit warnForm(QWidget* parent = nullptr);
  // Fills the window for a card image's picture and size and the card's title.
  void Prepare(const QImage& picture, QSize pictureSize, const QString& title);

  QLabel* ActionPic = nullptr;
  QLabel* DiBoxCaption = nullptr;
  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
};

}  // namespace zv
