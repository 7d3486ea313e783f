/*
 * Lays out a rounded tip balloon: an optional picture at the top left and, to its right, a
 * word-wrapped label or a scrolling read-only box in the same rectangle, whichever the text's
 * wrapped height allows. A resize or a new picture re-runs UserControl_Resize, which repositions
 * everything and re-applies the text; Refresh rebuilds the rounded mask and repaints.
 */
#include "mainwindow/puctexttip.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QToolTip>

#include <cmath>

namespace zv {

PucTextTip::PucTextTip(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  QPalette tipPal = palette();
  // Both text views take the tooltip colours so they match the balloon painted behind them.
  tipPal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
  tipPal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
  tipPal.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  tipPal.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));

  imgPicture = new QLabel(this);
  imgPicture->setObjectName(QStringLiteral("imgPicture"));
  imgPicture->hide();
  lblTip = new QLabel(this);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  lblTip->setTextFormat(Qt::PlainText);
  lblTip->setWordWrap(true);
  lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblTip->setAutoFillBackground(true);
  lblTip->setPalette(tipPal);
  lblTip->hide();
  txtTip = new QPlainTextEdit(this);
  txtTip->setObjectName(QStringLiteral("txtTip"));
  txtTip->setReadOnly(true);
  txtTip->setFocusPolicy(Qt::NoFocus);
  txtTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtTip->setFrameShape(QFrame::NoFrame);
  txtTip->setPalette(tipPal);
  txtTip->hide();
  font_ = parent ? parent->font() : font();
  lblTip->setFont(font_);
  txtTip->setFont(font_);
  // Starts at 232 by 90 pixels; setText(name) then makes the name the first text.
  resize(3480 / 15, 1350 / 15);
  setText(name);
}

int PucTextTip::textLeft() const {
  if (picture_.isNull()) return 8;
  // A 32-pixel-wide picture puts the text at 48.
  return int(std::nearbyint(double(picture_.width()) + 16));
}

void PucTextTip::setPicture(const QPixmap& picture) {
  picture_ = picture;
  imgPicture->setPixmap(picture);
  imgPicture->resize(picture.size());
  imgPicture->setVisible(!picture.isNull());
  UserControl_Resize();
}

QString PucTextTip::setTipFont(const QFont* font) {
  if (!font) return QStringLiteral("Cannot set Font to Nothing");
  font_ = *font;
  lblTip->setFont(font_);
  txtTip->setFont(font_);
  Refresh();
  return {};
}

void PucTextTip::setText(const QString& t) {
  // "<CR>" is stored as "<B>", so text() returns "<B>" for both; only the shown copy turns "<B>"
  // into line breaks.
  text_ = QString(t).replace(QLatin1String("<CR>"), QLatin1String("<B>"));
  QString shown = text_;
  shown.replace(QLatin1String("<B>"), QLatin1String("\n"));
  lblTip->setText(shown);
  txtTip->setPlainText(shown);
  const int left = textLeft();
  const int w = std::max(1, width() - (left + 8));
  lblTip->setFixedWidth(w);
  txtTip->setFixedWidth(w);
  // Automatic size: the label's height follows its text at that width.
  const int needed = QFontMetrics(font_).boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, shown).height();
  lblTip->setFixedHeight(needed);
  if (needed > height() - 12) {
    txtTip->show();
    lblTip->hide();
  } else {
    lblTip->show();
    txtTip->hide();
  }
}

void PucTextTip::UserControl_Resize() {
  const int left = textLeft();
  imgPicture->move(8, 6);
  lblTip->move(left, 6);
  lblTip->setFixedSize(std::max(1, width() - left - 8), std::max(1, height() - 12));
  txtTip->setGeometry(left, 6, std::max(1, width() - left - 8), std::max(1, height() - 12));
  // Fixing the size pins the box to the inner rectangle until the next resize.
  txtTip->setFixedSize(txtTip->size());
  // Re-applying the text makes the label-or-box choice follow the new width and height.
  setText(text_);
  Refresh();
}

void PucTextTip::Refresh() {
  // The balloon's shape is also the window's mask: the corners let the
  // window behind show through.
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter p(&mask);
  p.setBrush(Qt::color1);
  p.setPen(Qt::color1);
  p.drawRoundedRect(QRectF(0, 0, width(), height()), 10, 10);
  p.end();
  setMask(mask);
  update();
}

void PucTextTip::resizeEvent(QResizeEvent*) { UserControl_Resize(); }

void PucTextTip::showEvent(QShowEvent*) { Refresh(); }

void PucTextTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QToolTip::palette().color(QPalette::ToolTipBase));
  p.setPen(QPen(palette().color(QPalette::WindowText), 1));
  // The outline is inset half a pixel so its one-pixel line falls inside the mask Refresh draws.
  p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 10, 10);
}

}  // namespace zv
