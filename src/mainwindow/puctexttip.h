#pragma once
// The text tip: a tooltip-coloured balloon with rounded corners that shows a
// short help text, optionally with a small picture at its left. A text too tall
// for the balloon is shown in a scrolling, read-only text box instead.
#include <QFont>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace zv {

class PucTextTip : public QWidget {
  Q_OBJECT
 public:
  // A new instance shows its own name until a text is set.
  explicit PucTextTip(const QString& name, QWidget* parent = nullptr);

  // The stored text keeps its line breaks as "<B>"; "<B>" and "<CR>" both break lines.
  QString text() const { return text_; }
  void setText(const QString& t);
  QPixmap picture() const { return picture_; }
  void setPicture(const QPixmap& picture);
  QFont tipFont() const { return font_; }
  // A font object; none (nullptr) is refused with "Cannot set Font to Nothing"
  // (returned; empty on success) and the old font stays.
  QString setTipFont(const QFont* font);
  void Refresh();

  // The left edge of the text: 8 without a picture, else its width + 16.
  int textLeft() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void UserControl_Resize();
  QString text_;
  QPixmap picture_;
  QFont font_;
  // The text as a label, the same in a scrolling box when too tall, the picture.
  QLabel* lblTip = nullptr;
  QPlainTextEdit* txtTip = nullptr;
  QLabel* imgPicture = nullptr;
};

}  // namespace zv
