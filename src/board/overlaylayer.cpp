/*
 * Owns the card view's overlays: the group labels and two titles, made hidden on the window at
 * construction, and the three Venn shapes, made on first use. A group label shows only what fits
 * on one line, while groupValue_ keeps the whole caption and groupCard_ a card number per label.
 * Bringing something forward ends with the keepPanelsInFront callback, so the panels stay above
 * the overlays.
 */
#include "board/overlaylayer.h"

#include <QLabel>
#include <QPalette>

#include "board/vennshape.h"
#include "controls/showntext.h"

namespace zv {

namespace {
// Indexed by int(VennPart), so this order must match Box, LeftCircle, RightCircle; these are the
// object names the shapes are found by.
const char* const kVennNames[3] = {"VennBox", "VennLeftCircle", "VennRightCircle"};

QLabel* HiddenLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->hide();
  return l;
}

// The look of a group label: a bold caption centred in a framed strip.
void StyleGroupLabel(QLabel* l) {
  l->setTextFormat(Qt::PlainText);
  QFont font(QStringLiteral("Arial"), 9);
  font.setBold(true);
  l->setFont(font);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Box);
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 225));
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
}
}  // namespace

OverlayLayer::OverlayLayer(QWidget* window, void (*keepPanelsInFront)(QWidget*))
    : window_(window), keepPanelsInFront_(keepPanelsInFront) {
  for (int i = 0; i < kGroupLabels; ++i)
    groupLabel_[i] = HiddenLabel(window, QStringLiteral("GroupLabel%1").arg(i));
  searchTitle_ = HiddenLabel(window, QStringLiteral("searchTitle"));
  otherTitle_ = HiddenLabel(window, QStringLiteral("otherTitle"));
}

// Out of range gives nullptr, and the group-label methods check it, so a bad number reads as empty
// and changes nothing.
QLabel* OverlayLayer::label(int g) const { return g >= 0 && g < kGroupLabels ? groupLabel_[g] : nullptr; }

QLabel* OverlayLayer::title(Title t) const { return t == Title::Search ? searchTitle_ : otherTitle_; }

void OverlayLayer::toFront(QWidget* w) {
  w->show();
  w->raise();
  if (keepPanelsInFront_) keepPanelsInFront_(window_);
}

// ---------------------------------------------------------------- group labels

void OverlayLayer::showGroupLabel(int g, const QString& caption, const QRect& place) {
  QLabel* l = label(g);
  if (!l) return;
  StyleGroupLabel(l);
  l->setGeometry(place);
  groupValue_[g] = caption;
  // The whole caption is stored before shortening, so groupLabelValue returns it in full; the
  // width is read after setGeometry, so the text fits the new place.
  l->setText(ShownOnOneLine(caption, l->contentsRect().width(), l->font()));
  toFront(l);
}

QString OverlayLayer::groupLabelText(int g) const {
  const QLabel* l = label(g);
  return l ? l->text() : QString();
}

QString OverlayLayer::groupLabelValue(int g) const { return label(g) ? groupValue_[g] : QString(); }

QRect OverlayLayer::groupLabelPlace(int g) const {
  const QLabel* l = label(g);
  return l ? l->geometry() : QRect();
}

bool OverlayLayer::groupLabelShown(int g) const {
  const QLabel* l = label(g);
  return l && !l->isHidden();
}

QFont OverlayLayer::groupLabelFont(int g) const {
  const QLabel* l = label(g);
  return l ? l->font() : QFont();
}

int OverlayLayer::groupLabelCard(int g) const { return g >= 0 && g < kGroupLabels ? groupCard_[g] : 0; }

void OverlayLayer::setGroupLabelCard(int g, int card) {
  if (g >= 0 && g < kGroupLabels) groupCard_[g] = card;
}

// ---------------------------------------------------------------- titles

void OverlayLayer::setTitle(Title t, const QString& text, int areaWidth) {
  // title() never gives nullptr, so the title methods need no check.
  QLabel* l = title(t);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9.75);
  f.setBold(true);
  f.setUnderline(true);
  l->setFont(f);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(false);
  l->setText(text);
  l->adjustSize();
  // Only when the text is wider than the area does it wrap, to the area's width and the height
  // that needs; an areaWidth of 0 or less leaves it on one line.
  if (l->width() > areaWidth && areaWidth > 0) {
    l->setWordWrap(true);
    l->resize(areaWidth, l->heightForWidth(areaWidth));
  }
}

void OverlayLayer::moveTitle(Title t, const QPoint& topLeft) { title(t)->move(topLeft); }

void OverlayLayer::showTitle(Title t) { toFront(title(t)); }

QString OverlayLayer::titleText(Title t) const { return title(t)->text(); }

QRect OverlayLayer::titlePlace(Title t) const { return title(t)->geometry(); }

bool OverlayLayer::titleShown(Title t) const { return !title(t)->isHidden(); }

QFont OverlayLayer::titleFont(Title t) const { return title(t)->font(); }

QList<QWidget*> OverlayLayer::titleWidgets() const { return {searchTitle_, otherTitle_}; }

// ---------------------------------------------------------------- Venn view

QWidget* OverlayLayer::existingVenn(VennPart p) const {
  // Searches all descendants, not only direct children; nullptr while the shape is not made yet.
  return window_->findChild<QWidget*>(QString::fromLatin1(kVennNames[int(p)]));
}

QWidget* OverlayLayer::venn(VennPart p) {
  if (QWidget* s = existingVenn(p)) return s;
  VennShape* s = nullptr;
  // Both circles start at the same design place until placeVenn moves them.
  if (p == VennPart::Box) {
    s = new VennShape(VennShape::Rectangle, Qt::black, 1, window_);
    s->setGeometry(8, 44, 100, 100);  // 120, 660 twips
  } else {
    s = new VennShape(VennShape::Circle, Qt::red, 2, window_);
    s->setGeometry(132, 117, 100, 100);  // left 1980 twips
  }
  s->setObjectName(QString::fromLatin1(kVennNames[int(p)]));
  return s;
}

QRect OverlayLayer::vennPlace(VennPart p) { return venn(p)->geometry(); }

void OverlayLayer::placeVenn(VennPart p, const QRect& place) { venn(p)->setGeometry(place); }

void OverlayLayer::showVenn() {
  // The box is raised last, so it stands in front of both circles.
  for (VennPart p : {VennPart::LeftCircle, VennPart::RightCircle, VennPart::Box}) {
    QWidget* s = venn(p);
    s->show();
    s->raise();
  }
  if (keepPanelsInFront_) keepPanelsInFront_(window_);
}

bool OverlayLayer::vennShown() const {
  // Only the box is checked, and through existingVenn, so asking never makes a shape.
  const QWidget* box = existingVenn(VennPart::Box);
  return box && !box->isHidden();
}

// ---------------------------------------------------------------- clearing

void OverlayLayer::clear(int numGroups) {
  // Starts at 1: label 0 is only hidden below, its caption kept; groupCard_ is left as it is.
  for (int i = 1; i <= numGroups && i < kGroupLabels; ++i) {
    groupLabel_[i]->setText(QStringLiteral("Group Label"));
    groupValue_[i] = groupLabel_[i]->text();
    groupLabel_[i]->hide();
  }
  searchTitle_->hide();
  otherTitle_->hide();
  for (VennPart p : {VennPart::LeftCircle, VennPart::RightCircle, VennPart::Box})
    if (QWidget* s = existingVenn(p)) s->hide();
  groupLabel_[0]->hide();
}

}  // namespace zv
