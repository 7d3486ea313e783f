#include "mainwindow/tableview.h"

#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/showntext.h"
#include "controls/teacherlock.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/module1.h"
#include "database/imageload.h"
#include "database/picturefile.h"
#include "platform/platform.h"

namespace zv {

namespace {

// Keeps the table's cover with the table panel: shown, placed over the whole
// width from the panel's top down, and just under the panel.
class TableCoverSync : public QObject {
 public:
  TableCoverSync(QWidget* panel, QWidget* cover, QObject* parent) : QObject(parent), panel_(panel), cover_(cover) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == panel_) {
      switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
          if (panel_->isVisibleTo(panel_->parentWidget())) {
            QWidget* parent = panel_->parentWidget();
            cover_->setGeometry(0, panel_->y(), parent->width(), std::max(0, parent->height() - panel_->y()));
            cover_->show();
            cover_->stackUnder(panel_);
          }
          break;
        case QEvent::Hide:
          cover_->hide();
          break;
        default:
          break;
      }
    }
    return false;
  }

 private:
  QWidget* panel_;
  QWidget* cover_;
};

// Column 1 of the table shows card pictures filling their cell.
class PictureCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    const QVariant v = index.data(Qt::DecorationRole);
    if (index.row() == 0 || !v.canConvert<QPixmap>()) {
      QStyledItemDelegate::paint(p, opt, index);
      return;
    }
    const QPixmap pix = v.value<QPixmap>();
    if (pix.isNull()) return;
    QSize s = pix.size().scaled(opt.rect.size() - QSize(4, 4), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), s);
    r.moveCenter(opt.rect.center());
    p->drawPixmap(r, pix);
    p->setPen(QColor(90, 90, 90));
    p->drawRect(r.adjusted(0, 0, -1, -1));
  }
};

// The grid takes dropped picture files.
class DropGrid : public QTableWidget {
 public:
  DropGrid(TableView* table, QWidget* parent) : QTableWidget(parent), table_(table) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    QStringList files;
    for (const QUrl& u : e->mimeData()->urls())
      if (u.isLocalFile()) files << u.toLocalFile();
    e->acceptProposedAction();
    table_->Grid_OLEDragDrop(files, viewport()->mapTo(this, e->position().toPoint()));
  }

 private:
  TableView* table_;
};

}  // namespace

QFont ChildFont(int points, bool bold) {
  QFont f(QStringLiteral("Comic Sans MS"), points);
  f.setBold(bold);
  return f;
}

TableView::TableView(QWidget* window, CardBoard& board, DbFolder& folder)
    : QWidget(window), board_(board), folder_(folder) {
  setObjectName(QStringLiteral("tablePanel"));
  setGeometry(16, 35, 100, 100);
  hide();

  // Under the panel, over the card images: no card of the card view shows in
  // the panel's margins or beside it while the table shows.
  auto* cover = new QWidget(window);
  cover->setObjectName(QStringLiteral("tableCover"));
  cover->setAutoFillBackground(true);
  cover->hide();
  installEventFilter(new TableCoverSync(this, cover, window));

  auto* grid = new DropGrid(this, this);
  Grid = grid;
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->move(8, 8);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setMinimumSectionSize(1);
  Grid->verticalHeader()->setMinimumSectionSize(1);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->setFocusPolicy(Qt::NoFocus);
  Grid->setWordWrap(true);
  Grid->setFont(ChildFont(11));
  Grid->setItemDelegateForColumn(1, new PictureCellDelegate(Grid));
  Grid->setStyleSheet(QStringLiteral(
      "QTableWidget { background: #ffffff; gridline-color: #9fb3c8; color: #1d2b3a; }"));
  connect(Grid, &QTableWidget::cellClicked, this, [this] { Grid_Click(); });

  gridScroll = new QScrollBar(Qt::Vertical, this);
  gridScroll->setObjectName(QStringLiteral("gridScroll"));
  gridScroll->setGeometry(100, 8, 21, 100);
  gridScroll->setRange(0, 0);
  // The bar's last 5 pixels stand past the window's edge: draw it in the rest.
  gridScroll->setStyleSheet(QStringLiteral(
      "QScrollBar:vertical { background: transparent; width: 21px; margin: 0; border: none; }"
      "QScrollBar::groove:vertical { background: transparent; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
      "  background: #d3e2f0; border-radius: 6px; margin: 0 7px 0 2px; }"
      "QScrollBar::handle:vertical { background: #3fa7d6; border: 1px solid #2b6f92; border-radius: 6px;"
      "  min-height: 36px; margin: 0 7px 0 2px; }"
      "QScrollBar::handle:vertical:hover { background: #56b6e0; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"));
  connect(gridScroll, &QScrollBar::valueChanged, this, &TableView::gridScroll_Change);

  editBox = new QLineEdit(this);
  editBox->setObjectName(QStringLiteral("editBox"));
  editBox->setStyleSheet(QStringLiteral("QLineEdit { background: #ffff80; }"));
  editBox->hide();
  pullDownBut = new QPushButton(this);
  pullDownBut->setObjectName(QStringLiteral("pullDownBut"));
  pullDownBut->hide();
  AnswerHolder = new QWidget(this);
  AnswerHolder->setObjectName(QStringLiteral("AnswerHolder"));
  AnswerHolder->hide();
  for (int i = 0; i <= 12; ++i) {
    possAnswer[i] = new QLabel(AnswerHolder);
    possAnswer[i]->setObjectName(QStringLiteral("possAnswer%1").arg(i));
    possAnswer[i]->setTextFormat(Qt::PlainText);
    possAnswer[i]->setGeometry(0, i * 25, 150, 25);
  }
}


void TableView::HideTable() {
  hide();
  editBox->hide();
}

bool TableView::LayoutGrid() {
  const int gw = width() - 20 - 21, gh = height() - 20;
  if (gw < 0 || gh < 0) return false;
  Grid->resize(gw, gh);
  gridScroll->setGeometry(width() - 32, 8, 21, Grid->height());
  return true;
}

int TableView::TableRowCount(int gridHeight, int headerHeight) {
  const int rows = int(std::floor(double(gridHeight - 12 - headerHeight) / 60.0)) + 1;
  return std::max(rows, 1);
}

void TableView::SetupTableGrid() {
  const int nf = std::clamp(M.numFields(), 1, 12);
  Grid->setColumnCount(nf + 2);
  gridScroll->blockSignals(true);
  gridScroll->setRange(0, std::max(M.numCards(), 0));
  gridScroll->setValue(0);
  gridScroll->blockSignals(false);
  Grid->setColumnWidth(0, 40);
  Grid->setColumnWidth(1, 80);
  const int fieldWidth = std::max((Grid->width() - 80 - 48) / nf, 1);
  for (int f = 1; f <= nf; ++f) Grid->setColumnWidth(f + 1, fieldWidth);
  const int v = TableRowCount(Grid->height(), kGridHeaderHeight);
  Grid->setRowCount(v);
  Grid->setRowHeight(0, kGridHeaderHeight);
  for (int r = 1; r < v; ++r) Grid->setRowHeight(r, 60);
  gridScroll->setPageStep(std::max(v - 2, 1));
  gridScroll->setSingleStep(1);
  show();
  raise();
}

void TableView::FillTableGrid() {
  const int cols = Grid->columnCount();
  auto cell = [this](int r, int c) {
    QTableWidgetItem* it = Grid->item(r, c);
    if (!it) {
      it = new QTableWidgetItem;
      it->setFlags(Qt::ItemIsEnabled);
      Grid->setItem(r, c, it);
    }
    return it;
  };
  // A cell shows no more of a value than it can: a long one is laid out only
  // as far as the cell shows it.
  auto shown = [this](const QString& text, int r, int c, const QFont& font) {
    return ShownWrapped(text, QSize(Grid->columnWidth(c), Grid->rowHeight(r)), font);
  };
  QFont headerFont = ChildFont(11, true);
  for (int c = 0; c < cols; ++c) {
    QTableWidgetItem* it = cell(0, c);
    it->setText(c >= 2 && c - 1 <= M.numFields() ? shown(M.fieldName(c - 1), 0, c, headerFont) : QString());
    it->setFont(headerFont);
    it->setBackground(QColor(63, 167, 214));
    it->setForeground(Qt::white);
    it->setTextAlignment(Qt::AlignCenter);
  }
  const int scroll = gridScroll->value();
  for (int r = 1; r < Grid->rowCount(); ++r) {
    const int c = r + scroll;
    const bool card = c >= 1 && c <= M.numCards() && c < kCardSlots;
    QTableWidgetItem* num = cell(r, 0);
    num->setText(card ? QString::number(c) : QString());
    num->setTextAlignment(Qt::AlignCenter);
    num->setFont(headerFont);
    num->setBackground(QColor(234, 242, 250));
    QTableWidgetItem* pic = cell(r, 1);
    pic->setData(Qt::DecorationRole,
                 card && !board_.picture(c).isNull() ? QVariant(QPixmap::fromImage(board_.picture(c))) : QVariant());
    // The card the row shows, by its name: a reading since may have given
    // the row's number to another card.
    pic->setData(Qt::UserRole, card ? M.cardName(c) : QString());
    for (int f = 1; f + 1 < cols; ++f) {
      QTableWidgetItem* it = cell(r, f + 1);
      it->setText(card && f < kFieldSlots ? shown(M.cardData(c, f), r, f + 1, Grid->font()) : QString());
      it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      it->setBackground(r % 2 ? QColor(255, 255, 255) : QColor(246, 250, 255));
    }
  }
}

void TableView::ClearGrid() {
  for (int r = 0; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) {
      QTableWidgetItem* it = Grid->item(r, c);
      if (!it) continue;
      if (c == 1) it->setData(Qt::DecorationRole, QVariant());
      else it->setText(QString());
    }
}

void TableView::HidePullDown() {
  pullDownBut->hide();
  AnswerHolder->hide();
}

void TableView::Grid_Click() { ShowGridEditor(); }

void TableView::gridScroll_Change() {
  HidePullDown();
  FillTableGrid();
}

void TableView::Grid_OLEDragDrop(const QStringList& files, QPoint pos) {
  // A database that cannot be written from here keeps its pictures.
  if (files.isEmpty() || !M.folderWritable()) return;
  const int col1 = Grid->columnViewportPosition(1), col2 = Grid->columnViewportPosition(2);
  if (Grid->columnCount() < 3 || !(pos.x() > col1 && pos.x() < col2)) return;
  const int v = Grid->rowCount();
  for (int r = 1; r <= v - 2; ++r) {
    const int top = Grid->rowViewportPosition(r), next = Grid->rowViewportPosition(r + 1);
    if (!(top < pos.y() && next > pos.y())) continue;
    // The card the row shows, wherever a reading since the table was filled
    // has numbered it; one another pupil has deleted meanwhile keeps nothing.
    int card = r + gridScroll->value();
    const QTableWidgetItem* rowPicture = Grid->item(r, 1);
    const QString name = rowPicture ? rowPicture->data(Qt::UserRole).toString() : QString();
    if (!name.isEmpty() && M.cardName(card) != name) {
      card = 0;
      for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c)
        if (M.cardName(c) == name) card = c;
      if (card == 0) {
        platform().messageBox(QStringLiteral("Someone else has deleted this card, so it has not been given the picture."),
                              QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
        FillTableGrid();
        return;
      }
    }
    if (card < 1 || card > M.numCards() || card >= kCardSlots) return;
    // As the card editor's picture area: not while the teacher has locked the database.
    if (RefusedByTeacherLock(LockedChange::CardPicture)) return;
    // Through the guarded loader, as every picture from outside: one too
    // large is refused unread, and a large one is made small while it is read.
    QImage dropped;
    const QSize shown(kPictureWidth, kPictureHeight);
    if (const Result loaded = LoadImageGuarded(files.first(), &dropped, shown, shown); !loaded) {
      const bool tooLarge = loaded.message.contains(QLatin1String("too large"));
      platform().messageBox(tooLarge ? loaded.message + QStringLiteral(" The card's picture has not changed.")
                                     : QStringLiteral("That file is not a picture, so the card's picture has not changed."),
                            QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
      return;
    }
    W().currentCard = card;
    // While its question is open no tick reads the folder: the picture goes
    // to the card of the row it was dropped on.
    const CardWindowOpen asking;
    QImage picture = BlankCardPicture();
    {
      QPainter p(&picture);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect(1, 1, picture.width(), picture.height()), dropped);
    }
    // Another pupil saved a picture for the card since its image was read:
    // as in the card editor, the pupil chooses, and Enter keeps theirs.
    if (folder_.pictureChangedSinceRead(card) &&
        !KeepMineOverTheirs(TheirWork::Picture, QStringLiteral("since it was shown here"))) {
      board_.LoadAllCards();  // the card as the other pupil left it
      FillTableGrid();
      return;
    }
    ReadRecord written;
    if (!ShowIfFailed(SaveCardPicture(card, picture, &written))) return;
    folder_.notePictureWritten(card, written);
    CardBoard::setCardPicture(picture);
    board_.MakeCardThumbnail(card);
    if (QTableWidgetItem* it = Grid->item(r, 1))
      it->setData(Qt::DecorationRole, QPixmap::fromImage(board_.picture(card)));
    return;
  }
}

}  // namespace zv
