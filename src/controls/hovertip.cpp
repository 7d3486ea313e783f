#include "controls/hovertip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zv {

HoverTip::HoverTip(QWidget* owner) : QObject(owner), owner_(owner) {
  label_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setAttribute(Qt::WA_ShowWithoutActivating);
  label_->setMargin(4);
  QFont f = label_->font();
  f.setPointSize(f.pointSize() + 1);
  label_->setFont(f);
  label_->setStyleSheet(QStringLiteral(
      "QLabel { background: #fff8c4; color: #202020; border: 1px solid #8a7a2a; border-radius: 3px; }"));
}

HoverTip::~HoverTip() { delete label_; }

void HoverTip::show(const QString& text) { showAt(text, QCursor::pos()); }

void HoverTip::showAt(const QString& text, QPoint globalPos) {
  if (label_->text() != text) {
    label_->setText(text);
    label_->adjustSize();
  }
  QPoint at = globalPos + QPoint(12, 18);
  QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen && owner_) screen = owner_->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize s = label_->size();
    if (at.x() + s.width() > area.right()) at.setX(globalPos.x() - s.width() - 4);
    if (at.y() + s.height() > area.bottom()) at.setY(globalPos.y() - s.height() - 4);
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
  }
  label_->move(at);
  if (!label_->isVisible()) label_->show();
}

void HoverTip::hide() {
  if (label_->isVisible()) label_->hide();
}

bool HoverTip::isShown() const { return label_->isVisible(); }

QString HoverTip::text() const { return label_->isVisible() ? label_->text() : QString(); }

}  // namespace zv
