#include "mainwindow/form1.h"

#include <QDir>
#include <QPainter>

#include <cmath>

#include "database/dbfiles.h"
#include "database/textutil.h"
#include "platform/platform.h"

namespace zv {

namespace {
Form1* g_form1 = nullptr;

// cardPosition: each coordinate's integer part (rounded down), padded in front
// with zeros up to four characters.
QString PadPosition(double v) {
  QString s = QString::number(qint64(std::floor(v)));
  if (s.size() < 4) s = QStringLiteral("0000").left(4 - s.size()) + s;
  return s;
}
}  // namespace

QString ReleaseSuffix() {
  return QStringLiteral(" Release %1.%2 (Build %3)")
      .arg(ZORVANE_VERSION_MAJOR)
      .arg(ZORVANE_VERSION_MINOR)
      .arg(ZORVANE_VERSION_REVISION);
}

Form1* Form1::instance() {
  if (!g_form1) {
    g_form1 = new Form1();
    g_form1->Form_Load();
  }
  return g_form1;
}

Form1* Form1::existing() { return g_form1; }

void Form1::destroyInstance() {
  delete g_form1;
  g_form1 = nullptr;
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(800, 600);
  for (int i = 0; i < kCardSlots; ++i) {
    box_[i] = new CardImage(i, this);
    box_[i]->setPos(0, 0);
  }
  box_[0]->setPos(4, 40);
  selectBox_ = new QWidget(this);
  selectBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  selectBox_->hide();
  for (int i = 0; i < kGroupLabels; ++i) {
    GroupLabel[i] = new QLabel(this);
    GroupLabel[i]->setTextFormat(Qt::PlainText);
    GroupLabel[i]->hide();
  }
  searchTitle = new QLabel(this);
  searchTitle->setTextFormat(Qt::PlainText);
  searchTitle->hide();
  otherTitle = new QLabel(this);
  otherTitle->setTextFormat(Qt::PlainText);
  otherTitle->hide();
  refreshTimer = new QTimer(this);
  refreshTimer->setInterval(2000);
  connect(refreshTimer, &QTimer::timeout, this, [this] { LoadAllCards(); });
  surface_ = QImage(M.cardWidth, M.cardHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  M.view = this;
}

Form1::~Form1() {
  if (M.view == this) M.view = nullptr;
  if (g_form1 == this) g_form1 = nullptr;
}

void Form1::Form_Load() { setWindowTitle(QStringLiteral("[No Database] - Zorvane") + ReleaseSuffix()); }

void Form1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!mapPicture_.isNull()) p.drawImage(0, 0, mapPicture_);
}

void Form1::setCardHoverText(int card, const QString& text) {
  if (card >= 0 && card < kCardSlots) box_[card]->setHoverText(text);
}

void Form1::setMapPicture(const QString& path) {
  mapPicture_ = path == QLatin1String("none") ? QImage() : QImage(path);
  update();
}

// ---------------------------------------------------------------- card images

void Form1::MakeCardThumbnail(int card) {
  if (card < 0 || card >= kCardSlots) return;
  const QString title = M.cardData[card][1];
  QPainter p(&surface_);
  QFont font(QStringLiteral("Comic Sans MS"), 10);
  font.setBold(true);
  p.setFont(font);
  const QRect r(0, 0, surface_.width(), surface_.height());
  if (M.cardSize == 2) {
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(1, 1, r.width(), r.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
  } else {
    p.drawImage(r, M.cardPicture);
    p.setPen(Qt::black);
    p.drawText(QRect(1, 1, r.width(), r.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    p.setPen(ColourFromText(ColText, Qt::black));
    p.drawText(QRect(0, 0, r.width(), r.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
  }
  p.end();
  CardImage* b = box_[card];
  b->setHoverText(title);
  b->resize(surface_.size());
  b->setPicture(surface_.copy());
}

void Form1::StoreCardPosition(int card) {
  CardImage* b = box_[card];
  M.cardData[card][0] = PadPosition(b->left()) + PadPosition(b->top());
}

void Form1::PlaceCardFromData(int card) {
  const QString pos = M.cardData[card][0];
  box_[card]->setPos(NumberValue(pos.left(4)), NumberValue(pos.mid(4)));
}

void Form1::PlaceCardRandomly(int card) {
  CardImage* b = box_[card];
  const double w = b->width(), h = b->height();
  auto draw = [&] {
    double left = platform().random() * (areaWidth() - 2.5 * w) + w / 2;
    double top = platform().random() * (areaHeight() - 100 - 1.5 * h) + 100;
    b->setPos(left, top);
  };
  draw();
  for (int pass = 0; pass < 20; ++pass)
    if (CardOverlaps(card)) draw();
}

bool Form1::CardOverlaps(int card) {
  CardImage* c = box_[card];
  for (int j = 1; j <= M.numCards && j < kCardSlots; ++j) {
    if (j == card || !box_[j]->isVisibleTo(this)) continue;
    if (std::abs(box_[j]->left() - c->left()) < c->width() &&
        std::abs(box_[j]->top() - c->top()) < c->height())
      return true;
  }
  return false;
}

void Form1::ApplyCardSize() {
  switch (M.cardSize) {
    case 0: M.cardWidth = 40; M.cardHeight = 30; break;
    case 1: M.cardWidth = 80; M.cardHeight = 60; break;
    case 2: M.cardWidth = 80; M.cardHeight = 24; break;
    default: break;
  }
  surface_ = QImage(M.cardWidth, M.cardHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  box_[0]->resize(M.cardWidth, M.cardHeight);
  for (int i = 1; i <= M.numCards && i < kCardSlots; ++i) box_[i]->resize(M.cardWidth, M.cardHeight);
  for (int i = 1; i <= M.numCards && i < kCardSlots; ++i) {
    LoadCardPicture(i);
    MakeCardThumbnail(i);
  }
}

void Form1::ShowSelectBox(int card) {
  CardImage* b = box_[card];
  selectBox_->setGeometry(int(std::floor(b->left())) - 2, int(std::floor(b->top())) - 2, b->width() + 4,
                          b->height() + 4);
  selectBox_->show();
  selectBox_->raise();
}

void Form1::TileCards() {
  if (M.numCards <= 0) return;
  const int columns = int(std::sqrt(double(M.numCards)) + 0.5);
  double cellW = double(areaWidth()) / (columns + 1);
  double cellH = double(areaHeight()) / (columns + 2);
  if (cellW > box_[1]->width() + 10) cellW = box_[1]->width() + 10;
  if (cellH > box_[1]->height() + 10) cellH = box_[1]->height() + 10;
  int x = 0, y = 0;
  for (int i = 1; i <= M.numCards && i < kCardSlots; ++i) {
    box_[i]->setPos(15 + cellW * x, 40 + cellH * y);
    box_[i]->raise();
    if (++x == columns) {
      x = 0;
      ++y;
    }
  }
}

// ---------------------------------------------------------------- database

void Form1::ClearAllCards() {
  ClearAllCardTables();
  for (int i = 1; i <= M.maxCards && i < kCardSlots; ++i) {
    box_[i]->setPicture(QImage());
    box_[i]->hide();
    box_[i]->resize(M.cardWidth, M.cardHeight);
  }
  box_[0]->resize(M.cardWidth, M.cardHeight);
}

void Form1::ClearDatabase() {
  ClearOverlays();
  SetDefaultFields();
  ClearAllCards();
}

void Form1::LoadAllCards() {
  QDir dir(M.dbPath);
  const QStringList files = dir.entryList({QStringLiteral("*.zcd")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  LoadDbInfo();
  M.numCards = int(std::min<qsizetype>(files.size(), 100));
  for (int i = 1; i <= M.numCards; ++i) {
    M.cardName[i] = files[i - 1].left(8);
    LoadCardFile(i);
    if (box_[i]->isHidden()) {
      PlaceCardFromData(i);
      box_[i]->show();
    }
    LoadCardPicture(i);
    MakeCardThumbnail(i);
    if (box_[i]->left() < 1 && box_[i]->top() < 32) {
      PlaceCardRandomly(i);
      ShowSelectBox(i);
    }
  }
  for (int j = M.numCards + 1; j <= M.maxCards; ++j) {
    box_[j]->hide();
    ClearCardData(j);
    M.cardName[j].clear();
  }
  UpdateTitle();
}

void Form1::SetAutoRefresh(const QString& onOff) {
  if (onOff.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) {
    LoadAllCards();
    refreshTimer->start();
  } else {
    refreshTimer->stop();
  }
}

void Form1::UpdateTitle() {
  setWindowTitle(QStringLiteral("[") + M.dbPath + QStringLiteral(" - ") + QString::number(M.numCards) +
                 QStringLiteral(" Card(s)] - Zorvane") + ReleaseSuffix());
}

void Form1::SetNoDatabaseTitle() { setWindowTitle(QStringLiteral("[No Database] - Zorvane") + ReleaseSuffix()); }

// ---------------------------------------------------------------- views

void Form1::SwitchView(const QString& mode) {
  ClearOverlays();
  Q_UNUSED(mode);
}

void Form1::ShowCardView() { SwitchView(QStringLiteral("card")); }

void Form1::ClearOverlays() {
  for (QLabel* l : GroupLabel) l->hide();
  searchTitle->hide();
  otherTitle->hide();
}

}  // namespace zv
