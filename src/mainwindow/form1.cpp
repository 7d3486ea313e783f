#include "mainwindow/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "controls/chart.h"
#include "controls/hovertip.h"
#include "controls/picturebutton.h"
#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/teachersettings.h"
#include "database/settings.h"
#include "database/picturefile.h"
#include "database/safefile.h"
#include "database/textutil.h"
#include "mainwindow/cardpictures.h"
#include "mainwindow/menuparts.h"
#include "mainwindow/tableview.h"
#include "platform/platform.h"
#include "output/frmprint.h"
#include "output/output.h"
#include "teacher/teacher.h"

namespace zv {

namespace {

// cardPosition: each coordinate's integer part (rounded down), padded in front
// with zeros up to four characters.
QString PadPosition(double v) {
  QString s = QString::number(qint64(std::floor(v)));
  if (s.size() < 4) s = QStringLiteral("0000").left(4 - s.size()) + s;
  return s;
}

// The band's controls right of the menu titles, where they stand in a window
// wide enough for all of them.
const QRect kQuestionPlace(335, 0, 41, 33);
const QRect kCardsPlace(376, 0, 41, 33);
const QRect kTablePlace(416, 0, 41, 33);
const QRect kRefreshPicturePlace(475, 0, 32, 32);
const QRect kRefreshBoxPlace(512, 4, 177, 22);
const QRect kCopyGraphPlace(696, 0, 121, 33);
// Between neighbours in the band, and between "Copy Graph" and the window's edge.
constexpr int kBandGap = 4;

constexpr int kRefreshMs = 2000;
constexpr int kLongestRefreshMs = 60000;

// The selection outline: a 3-pixel frame in the border colour, see-through inside.
class SelectOutline : public QWidget {
 public:
  explicit SelectOutline(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setColour(const QColor& c) {
    colour_ = c;
    update();
  }
  const QColor& colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(colour_, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
  }

 private:
  QColor colour_ = Qt::black;
};

// A plain filled rectangle (the band's background, the groove lines).
class FilledBlock : public QWidget {
 public:
  FilledBlock(QWidget* parent, const QColor& c) : QWidget(parent), colour_(c) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setColour(const QColor& c) {
    colour_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

 private:
  QColor colour_;
};

}  // namespace

QString ReleaseSuffix() {
  return QStringLiteral(" Release %1.%2 (Build %3)")
      .arg(ZORVANE_VERSION_MAJOR)
      .arg(ZORVANE_VERSION_MINOR)
      .arg(ZORVANE_VERSION_REVISION);
}

Form1* Form1::make() {
  auto* f = new Form1();
  f->Form_Load();
  return f;
}

namespace {

// The teacher's hot key reaches the main window whichever of its controls has the
// keyboard (the table, the refresh box): they would otherwise take the letter.
class TeacherKeyFilter : public QObject {
 public:
  explicit TeacherKeyFilter(Form1* form) : QObject(form), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || watched == form_ || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != form_) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    return form_->Form_KeyDown(k->key(), k->modifiers());
  }

 private:
  Form1* form_;
};

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
  qApp->installEventFilter(new TeacherKeyFilter(this));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setWindowIcon(QIcon(QStringLiteral(":/pictures/logo.svg")));
  resize(800, 600);
  BuildBand();
  folder_ = std::make_unique<DbFolder>();
  tablePanel = new TableView(this, board_, *folder_);
  for (int i = 0; i < kCardSlots; ++i) {
    box_[i] = new CardImage(i, this);
    box_[i]->setPos(0, 0);
  }
  box_[0]->setPos(4, 40);
  selectBox_ = new SelectOutline(this);
  selectBox_->setObjectName(QStringLiteral("SelectBox"));
  FitSelectBoxToCards();
  selectBox_->hide();
  overlays_ = new OverlayLayer(this, [](QWidget* w) { static_cast<Form1*>(w)->KeepPanelsInFront(); });
  refreshTimer = new QTimer(this);
  refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
  refreshTimer->setInterval(kRefreshMs);
  connect(refreshTimer, &QTimer::timeout, this, &Form1::refreshTimer_Timer);
  pictures_ = new CardPictureLoader(this);
  if (const int threads = std::min(4, QThread::idealThreadCount() - 1); threads >= 1) {
    thumbnailPool_ = std::make_unique<QThreadPool>();
    thumbnailPool_->setMaxThreadCount(threads);
  }
  connect(pictures_, &CardPictureLoader::pictureReady, this, &Form1::DeferredPictureReady);
  connect(pictures_, &CardPictureLoader::allReady, this, &Form1::DeferredPicturesDone);

  auto oneShot = [this](int ms) {
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
  };
  tmrDelCard = oneShot(2);
  TMF = oneShot(10);
  tmrClue = oneShot(2);
  tmrDBLock = oneShot(2);
  tmrDelCard->setObjectName(QStringLiteral("tmrDelCard"));
  TMF->setObjectName(QStringLiteral("TMF"));
  tmrClue->setObjectName(QStringLiteral("tmrClue"));
  tmrDBLock->setObjectName(QStringLiteral("tmrDBLock"));
  connect(tmrDBLock, &QTimer::timeout, this, &Form1::tmrDBLock_Timer);
  connect(tmrDelCard, &QTimer::timeout, this, &Form1::tmrDelCard_Timer);
  connect(TMF, &QTimer::timeout, this, &Form1::TMF_Timer);
  connect(tmrClue, &QTimer::timeout, this, &Form1::tmrClue_Timer);
  tmrDelCard->start();  // runs once right after the window is created
  // The teacher options stored the settings: what acts at once follows at
  // once, the rest through the one-shot timers.
  TeacherSettings& settings = teacherSettings();
  connect(&settings, &TeacherSettings::borderColourChanged, this, &Form1::ApplyBorderColour);
  connect(&settings, &TeacherSettings::bColChanged, this, &Form1::SetBackColourFromBCol);
  connect(&settings, &TeacherSettings::rereadAsked, this, &Form1::StartSettingsRereads);

  TTP1 = new HoverTip(this);
  TTP2 = new HoverTip(this);
  TTP1->setObjectName(QStringLiteral("TTP1"));
  TTP2->setObjectName(QStringLiteral("TTP2"));
  // A tip never covers a search title.
  for (HoverTip* tip : {TTP1, TTP2}) tip->setAvoided(overlays_->titleWidgets());

  surface_ = QImage(M.cardWidth(), M.cardHeight(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColourFromNumber(0x8000000FLL));
  setPalette(pal);
  setMinimumSize(minimumArea());
  connect(&M, &Module1::cardSaved, this, [this](int card) { setCardHoverText(card, M.cardData(card, 1)); });
  connect(&M, &Module1::mapPictureChanged, this, &Form1::setMapPicture);
  // The title counts the cards: it follows every change of their number.
  connect(&M, &Module1::cardsChanged, this, &Form1::UpdateTitle);
  SetupMenusAndCards();
}

Form1::~Form1() {
  delete overlays_;
}

void Form1::BuildBand() {
  toolbarBlock = new FilledBlock(this, ColourFromNumber(0x8000000FLL));
  toolbarBlock->setObjectName(QStringLiteral("toolbarBlock"));
  menuGreyLine = new FilledBlock(this, QColor(128, 128, 128));
  menuWhiteLine = new FilledBlock(this, QColor(255, 255, 255));
  menuGreyLine->setObjectName(QStringLiteral("menuGreyLine"));
  menuWhiteLine->setObjectName(QStringLiteral("menuWhiteLine"));
  toolbarBlock->setGeometry(0, 0, 800, 33);
  menuGreyLine->setGeometry(0, 32, 800, 1);
  menuWhiteLine->setGeometry(0, 33, 800, 1);

  cmdQuestion = new PictureButton(this);
  cmdQuestion->setObjectName(QStringLiteral("cmdQuestion"));
  cmdQuestion->setGeometry(kQuestionPlace);
  cmdQuestion->setPicture(QIcon(QStringLiteral(":/pictures/clue.svg")));
  cmdQuestion->hide();
  connect(cmdQuestion, &QAbstractButton::clicked, this, &Form1::cmdQuestion_Click);
  connect(cmdQuestion, &PictureButton::mouseMoved, this, &Form1::cmdQuestion_MouseMove);

  btnCards = new PictureButton(this);
  btnCards->setObjectName(QStringLiteral("btnCards"));
  btnCards->setGeometry(kCardsPlace);
  btnCards->setTag(QStringLiteral("card"));
  btnCards->setPicture(QIcon(QStringLiteral(":/pictures/cardview.svg")));
  btnCards->setEnabled(false);
  connect(btnCards, &QAbstractButton::clicked, this, &Form1::btnCards_Click);
  connect(btnCards, &PictureButton::mouseMoved, this, &Form1::btnCards_MouseMove);

  btnTable = new PictureButton(this);
  btnTable->setObjectName(QStringLiteral("btnTable"));
  btnTable->setGeometry(kTablePlace);
  btnTable->setTag(QStringLiteral("table"));
  btnTable->setPicture(QIcon(QStringLiteral(":/pictures/tableview.svg")));
  btnTable->setEnabled(false);
  connect(btnTable, &QAbstractButton::clicked, this, &Form1::btnTable_Click);
  connect(btnTable, &PictureButton::mouseMoved, this, &Form1::btnTable_MouseMove);

  PicRef = new QLabel(this);
  PicRef->setObjectName(QStringLiteral("PicRef"));
  PicRef->setGeometry(kRefreshPicturePlace);
  PicRef->setAlignment(Qt::AlignCenter);
  PicRef->setPixmap(QIcon(QStringLiteral(":/pictures/refresh.svg")).pixmap(26, 26));
  PicRef->setEnabled(false);

  refreshCheck = new QCheckBox(QStringLiteral("Refresh Database"), this);
  refreshCheck->setObjectName(QStringLiteral("refreshCheck"));
  refreshCheck->setGeometry(kRefreshBoxPlace);
  refreshCheck->setFont(ChildFont(10, true));
  refreshCheck->setEnabled(false);
  connect(refreshCheck, &QCheckBox::clicked, this, &Form1::refreshCheck_Click);

  cmdCopyGraph = new QPushButton(QStringLiteral("Copy Graph"), this);
  cmdCopyGraph->setObjectName(QStringLiteral("cmdCopyGraph"));
  cmdCopyGraph->setGeometry(kCopyGraphPlace);
  cmdCopyGraph->setFont(ChildFont(10, true));
  cmdCopyGraph->hide();
  connect(cmdCopyGraph, &QPushButton::clicked, this, &Form1::cmdCopyGraph_Click);

  MSChart = new Chart(this);
  MSChart->setGeometry(8, 35, 100, 100);
  MSChart->hide();
}

// ---------------------------------------------------------------- settings

void Form1::Form_Load() {
  SetNoDatabaseTitle();
  QApplication::restoreOverrideCursor();
  // The teacher settings: the card title colour (ColText), the lock, the
  // hot key and case sensitivity are kept where the other windows read them.
  TeacherSettings& settings = teacherSettings();
  settings.readAtStart();
  // [Refresh] Visible: exactly "1" hides the box and its picture.
  const bool hideRefresh = settings.refreshVisible() == QLatin1String("1");
  refreshCheck->setVisible(!hideRefresh);
  PicRef->setVisible(!hideRefresh);
  ApplyBorderColour(settings.borderColour());
  const QString status = ini::Read(ini::DatabaseStatus);
  if (status == QLatin1String("RO") || status == QLatin1String("RW")) M.setDbAccessText(status);
  SetBackColourFromBCol();
  if (settings.clueStatus() == QLatin1String("1")) cmdQuestion->show();
  SelectStartupPrinter();
  // A settings file that cannot be used (one far too large, say) gave every
  // read above its default, and so will every later read: said once, here.
  ShowIfFailed(ini::CheckFile());
}

void Form1::ApplyBorderColour(const QString& text) {
  qint64 n = 0;
  if (!ParseColourNumber(text, &n)) return;  // not a number: the colour in force stays
  borderColour_ = ColourFromNumber(n);
  static_cast<SelectOutline*>(selectBox_)->setColour(borderColour_);
}

void Form1::ApplyBackgroundColour(const QString& text) {
  qint64 n = 0;
  if (!ParseColourNumber(text, &n)) return;  // not a number: the colour in force stays
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColourFromNumber(n));
  setPalette(pal);
  update();
}

void Form1::TMF_Timer() {
  TMF->stop();
  const bool hideRefresh = teacherSettings().readRefreshVisible() == QLatin1String("1");
  refreshCheck->setVisible(!hideRefresh);
  PicRef->setVisible(!hideRefresh);
}

void Form1::tmrClue_Timer() {
  tmrClue->stop();
  const QString clue = teacherSettings().readClueStatus();
  if (clue == QLatin1String("1")) cmdQuestion->show();
  else if (clue == QLatin1String("0")) cmdQuestion->hide();
}

void Form1::tmrDBLock_Timer() {
  tmrDBLock->stop();
  teacherSettings().readDBLock();
}

void Form1::StartSettingsRereads() {
  TMF->start();
  tmrClue->start();
  tmrDelCard->start();
  tmrDBLock->start();
}

void Form1::tmrDelCard_Timer() {
  tmrDelCard->stop();
  teacherSettings().readDelRandomCard();
}

bool Form1::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) {
  const Qt::KeyboardModifiers bits = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (bits != (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  if (keyCode <= 0 || keyCode > 0xFFFF) return false;
  if (QString(QChar(keyCode)).toUpper() != teacherSettings().teacherKey()) return false;
  emit teacherHotKey();
  ShowTeacherOptions();
  return true;
}

void Form1::keyPressEvent(QKeyEvent* e) {
  // Esc closes an open menu panel.
  if (e->key() == Qt::Key_Escape && W().openMenu >= 0) {
    PutAwayMenu();
    return;
  }
  if (!Form_KeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}

bool Form1::event(QEvent* e) {
  // Another window takes the keyboard (a dialog, the clues, another program):
  // an open menu panel closes, as it does for a click elsewhere.
  if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::WindowBlocked) {
    if (W().openMenu >= 0) PutAwayMenu();
  }
  return QWidget::event(e);
}

void Form1::cmdQuestion_Click() { ShowClues(); }

void Form1::cmdCopyGraph_Click() { CopyGraph(); }

void Form1::cmdQuestion_MouseMove() { TTP2->showFor(cmdQuestion, QStringLiteral("Show Clues")); }

void Form1::mouseMoveEvent(QMouseEvent* e) {
  // Moving over the window's background takes the tips down.
  TTP1->hide();
  TTP2->hide();
  QWidget::mouseMoveEvent(e);
}

void Form1::closeEvent(QCloseEvent* e) {
  Form_QueryUnload();
  Form_Unload();
  e->accept();
}

void Form1::Form_QueryUnload() {
  // Never cancels and asks nothing: every other window goes too.
  DeleteAnswersFile();
  SetAutoRefresh(QStringLiteral("Off"));
  TTP1->hide();
  TTP2->hide();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
}

void Form1::Form_Unload() { DeleteAnswersFile(); }

void Form1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setFocus();  // the window itself takes the keys (the teacher's hot key)
}

void Form1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!mapPicture_.isNull()) p.drawImage(0, 0, mapPicture_);
}

void Form1::setCardHoverText(int card, const QString& text) {
  if (card >= 0 && card < kCardSlots) box_[card]->setHoverText(text);
}

void Form1::setMapPicture(const QString& path) {
  // Read like a card picture: a FIFO, a device or a link named there is not
  // opened. A map that cannot be read is not shown, and not told of.
  if (path == QLatin1String("none") || !ReadPictureGuarded(path, &mapPicture_)) mapPicture_ = QImage();
  update();
}

// ---------------------------------------------------------------- card images

namespace {
// The colour titles are drawn in: the one the setting names, else the one in force.
QColor TitleColourOf(const QString& setting, const QColor& inForce) {
  qint64 n = 0;
  return ParseColourNumber(setting, &n) ? ColourFromNumber(n) : inForce;
}
}  // namespace

void Form1::MakeCardThumbnail(int card) { MakeCardThumbnail(card, CardBoard::cardPicture()); }

ThumbnailLook Form1::ThumbnailLookNow() {
  ThumbnailLook look;
  look.size = surface_.size();
  look.plain = M.cardSize() == 2;
  if (!look.plain) titleColour_ = TitleColourOf(teacherSettings().ColText(), titleColour_);
  look.titleColour = titleColour_;
  look.rise = TitleRise();
  look.dotsPerMeter = QSize(surface_.dotsPerMeterX(), surface_.dotsPerMeterY());
  return look;
}

void Form1::MakeCardThumbnail(int card, const QImage& picture) {
  if (card < 0 || card >= kCardSlots) return;
  const QString title = M.cardData(card, 1);
  const ThumbnailLook look = ThumbnailLookNow();
  CardImage* b = box_[card];
  b->setHoverText(title);
  b->resize(look.size);
  b->setPicture(ComposeCardThumbnail(picture, title, look, ThumbnailCanvas(look)));
}

void Form1::StoreCardPosition(int card) {
  NoteShownPlace(card);
  M.noteCardDragged(card);
}

void Form1::NoteShownPlace(int card) {
  CardImage* b = box_[card];
  // Four characters hold -999..9999: a place beyond is stored at the nearest end.
  auto fit = [](double v) { return std::clamp(v, -999.0, 9999.0); };
  M.setCardData(card, 0, PadPosition(fit(b->left())) + PadPosition(fit(b->top())));
}

void Form1::PlaceCardFromData(int card) {
  const QString pos = M.cardData(card, 0);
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
  for (int j = 1; j <= M.numCards() && j < kCardSlots; ++j) {
    if (j == card || !box_[j]->isVisibleTo(this)) continue;
    if (std::abs(box_[j]->left() - c->left()) < c->width() &&
        std::abs(box_[j]->top() - c->top()) < c->height())
      return true;
  }
  return false;
}

void Form1::ApplyCardSize() {
  switch (M.cardSize()) {
    case 0: M.setCardWidth(40); M.setCardHeight(30); break;
    case 1: M.setCardWidth(80); M.setCardHeight(60); break;
    case 2: M.setCardWidth(80); M.setCardHeight(24); break;
    default: break;
  }
  surface_ = QImage(M.cardWidth(), M.cardHeight(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
  box_[0]->resize(M.cardWidth(), M.cardHeight());
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) box_[i]->resize(M.cardWidth(), M.cardHeight());
  pictures_->beginRound();
  ThumbnailBatch thumbnails(thumbnailPool_.get(), kCardSlots);
  QList<Result> failures;
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) {
    QImage picture = BlankCardPicture();
    if (M.cardSize() != 2) {
      CardPictureLoader::Outcome outcome;
      const Result loaded = pictures_->load(i, CardFilePath(i, QStringLiteral(".bmp")), &picture, &outcome);
      if (!loaded) failures << loaded;
    }
    box_[i]->setHoverText(M.cardData(i, 1));
    const ThumbnailLook look = ThumbnailLookNow();
    thumbnails.add(i, picture, M.cardData(i, 1), look);
  }
  thumbnails.finish([this](const ThumbnailBatch::Drawn& d) { box_[d.card]->setPicture(d.image); });
  for (const Result& failure : failures) ShowIfFailed(failure);
}

void Form1::ShowSelectBox(int card) {
  CardImage* b = box_[card];
  selectBox_->setGeometry(int(std::floor(b->left())) - 2, int(std::floor(b->top())) - 2, b->width() + 4,
                          b->height() + 4);
  selectBox_->show();
  // Just under its card: the card's edge stays clear and the outline shows round it.
  selectBox_->stackUnder(b);
}

void Form1::FitSelectBoxToCards() { selectBox_->resize(M.cardWidth() + 6, M.cardHeight() + 6); }

void Form1::TileCards() {
  if (M.numCards() <= 0) return;
  const int columns = int(std::sqrt(double(M.numCards())) + 0.5);
  double cellW = double(areaWidth()) / (columns + 1);
  double cellH = double(areaHeight()) / (columns + 2);
  if (cellW > box_[1]->width() + 10) cellW = box_[1]->width() + 10;
  if (cellH > box_[1]->height() + 10) cellH = box_[1]->height() + 10;
  int x = 0, y = 0;
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) {
    box_[i]->setPos(15 + cellW * x, 40 + cellH * y);
    RaiseAmongCards(box_[i]);  // in front of the cards; the bin and an open menu stay in front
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
    box_[i]->resize(M.cardWidth(), M.cardHeight());
  }
  box_[0]->resize(M.cardWidth(), M.cardHeight());
}

void Form1::ClearDatabase() {
  ClearOverlays();
  SetDefaultFields();
  M.setDesignCleared(true);
  ClearAllCards();
}

bool Form1::LoadAllCards() { return LoadCards(false); }

void Form1::ReportOnce(const QString& key, const Result& result, bool refreshing, bool critical) {
  if (result.ok) return;
  if (refreshing) {
    if (reported_.contains(key)) return;
    reported_.insert(key);
  }
  if (critical) {
    ShowIfFailed(result);
  } else {
    platform().messageBox(result.message, QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
  }
}

bool Form1::LoadCards(bool refreshing) {
  if (loading_) return true;  // a tick during a reload's message waits for the next one
  loading_ = true;
  const qint64 startedMs = loadClockMs();
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};

  // A folder that cannot be listed changes nothing.
  if (!DbFolder::Listable(M.dbPath())) return FolderNotListed(refreshing);

  // Where each card stands now, by name. Files that come or go (a card added
  // or deleted here or by another pupil) change the cards' numbers; a card
  // that is showing stays where it stands under its new number, so the cards
  // after it do not trade places, and the selection stays on its card.
  QHash<QString, QPointF> shownAt;
  QStringList shownBefore(kCardSlots);
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) {
    if (box_[i]->isHidden() || M.cardName(i).isEmpty()) continue;
    shownBefore[i] = M.cardName(i);
    if (!shownAt.contains(M.cardName(i))) shownAt.insert(M.cardName(i), QPointF(box_[i]->left(), box_[i]->top()));
  }
  const QString currentName =
      W().currentCard >= 1 && W().currentCard <= M.numCards() && W().currentCard < kCardSlots ? M.cardName(W().currentCard)
                                                                                     : QString();
  int currentFound = 0;

  pictureFailures_ = 0;
  firstPictureError_.clear();
  pictureRefreshing_ = refreshing;
  pictures_->beginRound();
  const QImage blank = BlankCardPicture();
  ThumbnailBatch thumbnails(thumbnailPool_.get(), kCardSlots);
  std::array<bool, kCardSlots> rememberShown{};
  // Of the cards whose pictures are read where their images are drawn: the
  // look each is drawn with, and its picture file.
  std::vector<CardPictureLoader::Look> handedLook(kCardSlots);
  std::vector<ThumbnailLook> handedDrawn(kCardSlots);
  QStringList handedPath(kCardSlots);
  // Pictures that could not be loaded are noted in card order once every card
  // is drawn (some are loaded after the rest are drawn), then those whose
  // bytes did not decode where they were drawn.
  QList<std::pair<int, QString>> loadFailures;
  QList<int> decodeFailures;
  // The folder reads the cards in listing order; each is placed and handed to
  // the thumbnail workers as soon as it is read, while the folder reads on.
  const FolderReport report = folder_->load([&](int i) {
    CardImage* b = box_[i];
    const auto shown = shownAt.constFind(M.cardName(i));
    if (shown != shownAt.constEnd()) {
      b->setPos(shown->x(), shown->y());
      b->show();
      shownAt.erase(shown);
    } else if (b->isHidden() || !shownBefore[i].isEmpty()) {
      // Not showing before: a card new to this window stands at its stored place.
      PlaceCardFromData(i);
      b->show();
    }
    if (currentFound == 0 && !currentName.isEmpty() && M.cardName(i) == currentName) currentFound = i;
    // Pictures that cannot be loaded are told about once, after the loop: a
    // folder of cards without pictures would otherwise ask for one OK per card.
    // A picture that cannot be loaded shows blank, never the card drawn before;
    // one handed to the worker shows blank until it is ready.
    // An image that already shows the same picture bytes with the same title,
    // colour and size is kept as it is (the last card's picture is decoded
    // for the picture area all the same).
    {
      // The program's own pictures are decoded where their thumbnails are
      // drawn, beside this thread.
      QImage picture;
      QByteArray undecoded;
      bool kept = false;
      bool handedOver = false;
      QByteArray buffer;
      CardPictureLoader::Look look;
      if (M.cardSize() != 2) {
        look = {M.cardData(i, 1), TitleColourOf(teacherSettings().ColText(), titleColour_).rgb(), surface_.size()};
        const bool mayKeep = i < M.numCards() && b->size() == surface_.size();
        const QString path = CardFilePath(i, QStringLiteral(".bmp"));
        if (i < M.numCards() && !(mayKeep && pictures_->showsAlike(i, look, b->picture().cacheKey()))) {
          // Drawn anew: the picture is read where it is drawn, beside this
          // thread; one of another kind comes back to be loaded below.
          buffer = pictures_->handOver(i, path);
          handedOver = true;
          handedLook[size_t(i)] = look;
          handedPath[i] = path;
        } else {
          CardPictureLoader::Outcome r;
          const Result loaded = pictures_->load(i, path, &picture, &r, mayKeep ? &look : nullptr,
                                                b->picture().cacheKey(), &undecoded);
          if (!loaded) loadFailures.append({i, loaded.message});
          kept = r == CardPictureLoader::Outcome::Unchanged;
          if (r != CardPictureLoader::Outcome::Loaded) picture = QImage();
          if (r != CardPictureLoader::Outcome::Undecoded) undecoded.clear();
        }
      }
      if (kept) {
        // As drawing it again would leave them.
        titleColour_ = TitleColourOf(teacherSettings().ColText(), titleColour_);
        b->setHoverText(M.cardData(i, 1));
      } else if (handedOver) {
        const ThumbnailLook drawn = ThumbnailLookNow();
        b->setHoverText(M.cardData(i, 1));
        b->resize(drawn.size);
        handedDrawn[size_t(i)] = drawn;
        thumbnails.addFile(i, handedPath[i], M.cardData(i, 1), drawn, std::move(buffer));
      } else {
        const bool loaded = !picture.isNull() || !undecoded.isEmpty();
        const ThumbnailLook drawn = ThumbnailLookNow();
        b->setHoverText(M.cardData(i, 1));
        b->resize(drawn.size);
        if (!undecoded.isEmpty()) {
          thumbnails.addUndecoded(i, undecoded, i == M.numCards(), M.cardData(i, 1), drawn);
        } else {
          if (!loaded) picture = blank;
          thumbnails.add(i, picture, M.cardData(i, 1), drawn);
        }
        if (loaded) pictures_->remember(i, look);
        rememberShown[i] = loaded;
      }
      // The picture area holds the last card's (one still to be decoded: below).
      if (i == M.numCards() && undecoded.isEmpty()) CardBoard::setCardPicture(picture.copy());
    }
    if (b->left() < 1 && b->top() < menuGreyLine->y()) {
      PlaceCardRandomly(i);
      ShowSelectBox(i);
    }
    // The stamp of the picture file as read here, so that a change made
    // after this read shows at the next tick.
    return pictures_->readStamp(i);
  });
  if (!report.folder) {  // it went since it was looked at
    for (const auto& [card, error] : std::as_const(loadFailures)) NotePictureFailure(card, error);
    return FolderNotListed(refreshing);
  }
  ApplyAccessToMenus();  // the Card menu offers what the access read allows

  thumbnails.finish([&](const ThumbnailBatch::Drawn& d) {
    if (d.leftToCaller) {
      // Not a picture read and drawn beside: loaded here, as any other.
      const int i = d.card;
      QImage picture;
      CardPictureLoader::Outcome r;
      const Result loaded = pictures_->load(i, handedPath[i], &picture, &r);
      if (!loaded) loadFailures.append({i, loaded.message});
      const bool ok = r == CardPictureLoader::Outcome::Loaded && !picture.isNull();
      const ThumbnailLook& drawn = handedDrawn[size_t(i)];
      box_[i]->setPicture(
          ComposeCardThumbnail(ok ? picture : blank, handedLook[size_t(i)].title, drawn, ThumbnailCanvas(drawn)));
      if (ok) {
        pictures_->remember(i, handedLook[size_t(i)]);
        pictures_->rememberShown(i, box_[i]->picture().cacheKey());
      }
      return;
    }
    box_[d.card]->setPicture(d.image);
    if (!d.decoded) decodeFailures.append(d.card);
    if (!handedPath[d.card].isEmpty()) {
      if (d.decoded) {
        pictures_->rememberRead(d.card, handedLook[size_t(d.card)], handedPath[d.card], d.bytes, d.stamp, d.readAtNs);
        pictures_->rememberShown(d.card, d.image.cacheKey());
      }
    } else if (rememberShown[d.card] && d.decoded) {
      pictures_->rememberShown(d.card, d.image.cacheKey());
    }
    if (d.card == M.numCards()) CardBoard::setCardPicture(d.picture.copy());
  });
  std::stable_sort(loadFailures.begin(), loadFailures.end(),
                   [](const std::pair<int, QString>& a, const std::pair<int, QString>& b) { return a.first < b.first; });
  for (const auto& [card, error] : std::as_const(loadFailures)) NotePictureFailure(card, error);
  for (const int card : std::as_const(decodeFailures)) NotePictureFailure(card, QString());

  // Only now that every image is drawn: a message box lets events run, and a
  // picture decoded on the side that comes in then is drawn over its card's
  // image for good.
  ReportOnce(QStringLiteral("info"), report.info, refreshing);
  // Told once for the folder, and again when it leaves out other files.
  if (const QString told = M.dbPath() + QLatin1Char('\n') + report.allCardsLoaded.message;
      !report.allCardsLoaded && toldLeftOut_ != told) {
    toldLeftOut_ = told;
    ReportOnce(QStringLiteral("left out:") + told, report.allCardsLoaded, refreshing, false);
  }
  // Each notice once while refreshing: another card that loses values is told of too.
  const Result cardFiles = report.cardFiles();
  ReportOnce(QStringLiteral("card file:") + cardFiles.message, cardFiles, refreshing);
  if (pictures_->pending() == 0) ReportPictureFailures();

  if (currentFound != 0 && currentFound != W().currentCard) {
    W().currentCard = currentFound;
    if (!selectBox_->isHidden()) ShowSelectBox(currentFound);
  }

  // The free slots (their tables are emptied by the folder), image 100 included when fewer cards follow.
  for (int j = M.numCards() + 1; j < kCardSlots; ++j) box_[j]->hide();

  UpdateTitle();
  BackOffRefresh(loadClockMs() - startedMs);
  return true;
}

bool Form1::FolderNotListed(bool refreshing) {
  if (refreshing) {
    SetAutoRefresh(QStringLiteral("Off"));
    ReportOnce(QStringLiteral("folder"), DbFolder::NotListed(), true);
  }
  return false;
}

void Form1::RefreshChangedCards(bool everyFile) {
  const FolderReport report = folder_->refresh(everyFile);
  if (report.reloadNeeded) {
    LoadCards(true);
    return;
  }
  if (report.redraw.isEmpty()) return;

  const bool wasLoading = loading_;
  loading_ = true;
  struct Done {
    bool& flag;
    bool was;
    ~Done() { flag = was; }
  } done{loading_, wasLoading};
  pictureFailures_ = 0;
  firstPictureError_.clear();
  pictureRefreshing_ = true;
  pictures_->beginRound();
  for (int i : report.redraw) ReloadOneCard(i);
  const Result cardFiles = report.cardFiles();
  ReportOnce(QStringLiteral("card file:") + cardFiles.message, cardFiles, true);
  if (pictures_->pending() == 0) ReportPictureFailures();
}

void Form1::ReloadOneCard(int i) {
  QImage picture;
  if (M.cardSize() != 2) {
    CardPictureLoader::Outcome r;
    const Result loaded = pictures_->load(i, CardFilePath(i, QStringLiteral(".bmp")), &picture, &r);
    if (!loaded) NotePictureFailure(i, loaded.message);
    if (r != CardPictureLoader::Outcome::Loaded) picture = QImage();
  }
  if (picture.isNull()) picture = BlankCardPicture();
  MakeCardThumbnail(i, picture);
  CardImage* b = box_[i];
  if (b->isHidden()) {
    PlaceCardFromData(i);
    b->show();
  }
  if (b->left() < 1 && b->top() < menuGreyLine->y()) {
    PlaceCardRandomly(i);
    ShowSelectBox(i);
  }
}

void Form1::NotePictureFailure(int card, const QString& error) {
  const QString key = QStringLiteral("picture:") + M.cardName(card) + QLatin1Char(':') + error;
  if (pictureRefreshing_) {
    if (reported_.contains(key)) return;
    reported_.insert(key);
  }
  if (pictureFailures_++ == 0)
    firstPictureError_ = error.isEmpty() ? QStringLiteral("The picture of a card could not be loaded.") : error;
}

void Form1::ReportPictureFailures() {
  const int failures = pictureFailures_;
  pictureFailures_ = 0;
  if (failures == 1)
    ShowIfFailed(Result::Failed(firstPictureError_));
  else if (failures > 1)
    ShowIfFailed(Result::Failed(firstPictureError_ +
                                QStringLiteral("\n\nThe pictures of %1 cards could not be loaded.").arg(failures)));
}

void Form1::DeferredPictureReady(int card, const QString& path, const QImage& picture, const Result& loaded) {
  // The card may have moved to another slot since (a reload renumbers cards).
  int slot = 0;
  if (card >= 1 && card <= M.numCards() && card < kCardSlots && CardFilePath(card, QStringLiteral(".bmp")) == path)
    slot = card;
  for (int i = 1; slot == 0 && i <= M.numCards() && i < kCardSlots; ++i)
    if (CardFilePath(i, QStringLiteral(".bmp")) == path) slot = i;
  if (slot == 0 || M.cardSize() == 2) return;
  if (!loaded) NotePictureFailure(slot, loaded.message);
  MakeCardThumbnail(slot, picture);
}

void Form1::DeferredPicturesDone() { ReportPictureFailures(); }

bool Form1::loadRunning() const { return loading_ || pictures_->pending() > 0; }

void Form1::waitForPictures() { pictures_->waitForAll(); }

qint64 (*Form1::loadClockMs)() = [] {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
};

void Form1::BackOffRefresh(qint64 loadMs) {
  // A load that held the window for long waits that many times longer before
  // the next tick, so the window keeps answering between loads.
  const int interval = int(std::clamp<qint64>(loadMs * 20, kRefreshMs, kLongestRefreshMs));
  if (refreshTimer->interval() != interval) refreshTimer->setInterval(interval);
}

void Form1::SetAutoRefresh(const QString& onOff) {
  if (onOff.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) {
    reported_.clear();
    refreshTimer->start();
    refreshCheck->setChecked(true);
    LoadCards(true);
  } else {
    refreshTimer->stop();
    refreshCheck->setChecked(false);
  }
}

void Form1::refreshCheck_Click() {
  // While cards glide the box keeps its state: a reload would renumber them mid-way.
  if (W().arrangementRunning) {
    QSignalBlocker block(refreshCheck);
    refreshCheck->setChecked(!refreshCheck->isChecked());
    return;
  }
  SetAutoRefresh(refreshCheck->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

void Form1::refreshTimer_Timer() {
  // The next tick after the cards stand still, or after the window opened for
  // one card has closed, reads the folder.
  if (W().arrangementRunning || W().cardWindowsOpen > 0) return;
  // A load still running (or its pictures still being decoded) is left to finish.
  if (loadRunning()) return;
  if (refreshTimer->isActive()) RefreshChangedCards();
}

void Form1::UpdateTitle() {
  setWindowTitle(QStringLiteral("[") + M.dbPath() + QStringLiteral(" - ") + QString::number(M.numCards()) +
                 QStringLiteral(" Card(s)] - Zorvane") + ReleaseSuffix());
}

void Form1::SetNoDatabaseTitle() { setWindowTitle(QStringLiteral("[No Database] - Zorvane") + ReleaseSuffix()); }

void Form1::setRefreshBoxEnabled(bool on) {
  refreshBoxOn_ = on;
  refreshCheck->setEnabled(on);
  PicRef->setEnabled(on);
}

void Form1::setViewButtonsEnabled(bool on) {
  viewButtonsOn_ = on;
  btnCards->setEnabled(on);
  btnTable->setEnabled(on);
}

// ---------------------------------------------------------------- layout

QSize Form1::minimumArea() {
  // The band up to the refresh box, and a table with at least two card rows.
  return QSize(720, 35 + 20 + TableView::kGridHeaderHeight + 2 * 60 + 12 + 40);
}

int Form1::lineRight(const QWidget* line) { return line->x() + line->width(); }

void Form1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void Form1::Form_Resize() { LayoutMainWindow(); }

void Form1::LayoutMainWindow() {
  const int W = width(), H = height();
  QScreen* scr = screen();
  const int S = scr ? scr->geometry().width() : 1024;
  // 1.-3. The band and the groove reach 800 pixels past the screen's right edge.
  menuGreyLine->setGeometry(0, 32, S + 800, 1);
  menuWhiteLine->setGeometry(0, 33, S + 800, 1);
  toolbarBlock->setGeometry(0, 0, lineRight(menuWhiteLine), 33);
  toolbarBlock->lower();
  LayoutBand();
  const int y1 = 33;
  auto fail = [] {
    platform().beep();
    platform().messageBox(QStringLiteral("You cannot resize Zorvane to this size!"), QStringLiteral("Warning"),
                          MsgIcon::Exclamation, MsgButtons::Ok);
  };
  // 4.-5. The table panel and the chart fill the window under the groove.
  if (H - (y1 + 2) < 0) return fail();
  tablePanel->setGeometry(tablePanel->x(), y1 + 2, W, H - (y1 + 2));
  // The chart ends at the window's right edge: a graph's legend is never cut off.
  MSChart->setGeometry(MSChart->x(), y1 + 2, std::max(0, W - MSChart->x()), H - (y1 + 2));
  // 6.-7. The grid and its scroll bar inside the panel.
  if (!tablePanel->LayoutGrid()) return fail();
}

// The band's buttons keep their places while the window is wide enough. In a
// narrower one "Copy Graph" keeps to the window's right edge, the refresh box
// gives up the empty width after its text, and when that is not enough the
// buttons from the clue button to the refresh box move left, into the space
// after the menu titles. Only then, and no narrower than its text needs, does
// "Copy Graph" itself get narrower; so it is whole at every width the window takes.
void Form1::LayoutBand() {
  const int W = width();
  QRect copy = kCopyGraphPlace;
  if (copy.right() + 1 + kBandGap > W) copy.moveRight(W - 1 - kBandGap);
  QRect box = kRefreshBoxPlace;
  const int limit = copy.left() - kBandGap;  // the refresh box ends before this
  if (box.right() + 1 > limit) box.setWidth(std::max(refreshCheck->sizeHint().width(), limit - box.left()));
  const int menusEnd = MenuTop[3] ? MenuTop[3]->geometry().right() + 1 : 0;
  const int shift = std::clamp(box.right() + 1 - limit, 0, std::max(0, kQuestionPlace.left() - kBandGap - menusEnd));
  cmdQuestion->setGeometry(kQuestionPlace.translated(-shift, 0));
  btnCards->setGeometry(kCardsPlace.translated(-shift, 0));
  btnTable->setGeometry(kTablePlace.translated(-shift, 0));
  PicRef->setGeometry(kRefreshPicturePlace.translated(-shift, 0));
  box.translate(-shift, 0);
  refreshCheck->setGeometry(box);
  if (box.right() + 1 + kBandGap > copy.left())
    copy.setLeft(std::min(box.right() + 1 + kBandGap, copy.right() + 1 - cmdCopyGraph->sizeHint().width()));
  cmdCopyGraph->setGeometry(copy);
}

// ---------------------------------------------------------------- views

void Form1::SwitchView(const QString& mode) {
  ClearOverlays();
  if (mode == QLatin1String("card")) {
    tablePanel->HideTable();
    MSChart->hide();
    cmdCopyGraph->hide();  // it never copies a hidden graph
    SetBackColourFromBCol();
  } else if (mode == QLatin1String("table")) {
    SetBackColourFromBCol();
    tablePanel->ClearGrid();
    tablePanel->SetupTableGrid();
    tablePanel->FillTableGrid();
    MSChart->hide();
    cmdCopyGraph->hide();
  }
}

void Form1::ShowCardView() {
  btnCards->setPressed(true);
  btnTable->setPressed(false);
  SwitchView(QStringLiteral("card"));
}

void Form1::ViewButtonClick(PictureButton* self, PictureButton* other) {
  if (W().arrangementRunning) return;
  if (!LoadAllCards()) ShowIfFailed(DbFolder::NotListed());
  W().graphMode = 0;
  other->setPressed(false);
  self->setPressed(true);
  SwitchView(self->tag());
  cmdCopyGraph->hide();
}

void Form1::btnCards_Click() { ViewButtonClick(btnCards, btnTable); }
void Form1::btnTable_Click() { ViewButtonClick(btnTable, btnCards); }

void Form1::ClearGrid() { tablePanel->ClearGrid(); }

void Form1::HidePullDown() { tablePanel->HidePullDown(); }

void Form1::btnCards_MouseMove() {
  if (btnCards->tag() == QLatin1String("card")) TTP2->showFor(btnCards, QStringLiteral("Card Mode"));
}

void Form1::btnTable_MouseMove() {
  if (btnTable->tag() == QLatin1String("table")) TTP2->showFor(btnTable, QStringLiteral("Table Mode"));
}

}  // namespace zv
