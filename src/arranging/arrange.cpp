// Arrange: every card image is put at once along an edge, at random or in a grid.
#include <QFont>
#include <QPointer>

#include <algorithm>

#include "arranging/arranging.h"
#include "arranging/glide.h"
#include "arranging/moveform.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "platform/platform.h"

namespace zv {

namespace {

// The arrangement names in the order the list shows them. moveCombo_Click and ArrangeBy compare
// the chosen text against these exact words, so an entry that matches neither does nothing.
const QStringList kEntries = {"Top", "Bottom", "Left", "Right", "Randomly", "Tiled"};
// The colour of each preview box: entry i is used for smallBox[i].
const QColor kBoxColours[6] = {QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0),
                               QColor(0, 0, 255),   QColor(0, 255, 255), QColor(128, 0, 128)};
}  // namespace

moveForm* moveForm::make() { return new moveForm(CardBoard::mainWindow()); }

// The boxes are children of the dialog, not of SmallScrn, so their positions are dialog
// coordinates drawn over the white preview area. They start in a column at x 48, which is the
// "Left" layout.
moveForm::moveForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Arrange Cards"));
  setFixedSize(434, 248);
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPointSizeF(14.25);
  setFont(windowFont);
  DiBoxCaption = new QLabel(QStringLiteral("Arrange cards:"), this);
  DiBoxCaption->setObjectName(QStringLiteral("DiBoxCaption"));
  DiBoxCaption->setGeometry(17, 32, 124, 22);
  DiBoxCaption->setFont(QFont(QStringLiteral("Arial"), 11));
  moveCombo = new QComboBox(this);
  moveCombo->setObjectName(QStringLiteral("moveCombo"));
  moveCombo->setGeometry(144, 28, 141, 30);
  SmallScrn = new QWidget(this);
  SmallScrn->setObjectName(QStringLiteral("SmallScrn"));
  SmallScrn->setGeometry(40, 72, 245, 165);
  SmallScrn->setAutoFillBackground(true);
  SmallScrn->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
  for (int i = 0; i < 6; ++i) {
    smallBox[i] = new QWidget(this);
    smallBox[i]->setObjectName(QStringLiteral("smallBox%1").arg(i));
    smallBox[i]->setGeometry(48, 80 + 26 * i, 29, 21);
    smallBox[i]->setAutoFillBackground(true);
    QPalette pal = smallBox[i]->palette();
    pal.setColor(QPalette::Window, kBoxColours[i]);
    smallBox[i]->setPalette(pal);
  }
  YesBut = new QPushButton(QStringLiteral("OK"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  YesBut->setGeometry(304, 72, 120, 73);
  NoBut = new QPushButton(QStringLiteral("Cancel"), this);
  NoBut->setObjectName(QStringLiteral("NoBut"));
  NoBut->setGeometry(304, 152, 120, 73);
  for (QPushButton* b : {YesBut, NoBut}) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, QColor(255, 255, 128));
    b->setPalette(pal);
  }
  setOkCancel(YesBut, NoBut);
  // Clearing the list in setChoices reports index -1. The guard keeps that from redrawing a
  // preview for no choice.
  connect(moveCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) moveCombo_Click();
  });
}

// Moves the six boxes into a small picture of the chosen layout. For "Top", box 5 goes to left 48
// + 40 * 5 = 248, top 80. For "Tiled", box 4 is in the second row of three: left 48 + 40 * 1 = 88,
// top 106. Text that names no layout returns before any box moves.
void moveForm::moveCombo_Click() {
  const QString e = moveCombo->currentText();
  for (int i = 0; i < 6; ++i) {
    int left, top;
    if (e == QLatin1String("Top")) {
      top = 80;
      left = 48 + 40 * i;
    } else if (e == QLatin1String("Bottom")) {
      top = 208;
      left = 48 + 40 * i;
    } else if (e == QLatin1String("Left")) {
      top = 80 + 26 * i;
      left = 48;
    } else if (e == QLatin1String("Right")) {
      top = 80 + 26 * i;
      left = 248;
    } else if (e == QLatin1String("Randomly")) {
      top = int(80 + 130 * platform().random());
      left = int(48 + 200 * platform().random());
    } else if (e == QLatin1String("Tiled")) {
      top = i < 3 ? 80 : 106;
      left = 48 + 40 * (i < 3 ? i : i - 3);
    } else {
      return;
    }
    smallBox[i]->move(left, top);
  }
}

void moveForm::setChoices(const QStringList& entries) {
  moveCombo->clear();
  moveCombo->addItems(entries);
  moveCombo->setCurrentIndex(0);
  // Called directly, since the index may already be 0 and so send no change.
  moveCombo_Click();
}

// Gives no choice unless the dialog ended with OK. Otherwise it gives the chosen entry's text.
std::optional<QString> moveForm::ask() {
  if (ModalDialog() != DialogResult::OK) return std::nullopt;
  return moveCombo->currentText();
}

void moveForm::NoBut_Click() {
  // Cancel is recorded before hiding, so the ending is not read as OK.
  result_ = DialogResult::Cancel;
  hide();
}

// Place 0's rectangle sets the start corner and the size that every card is spaced by. Cards 1 to
// n are spread over the free width or height. For example, with an area 800 wide, a place 100 wide
// and 7 cards, the spacing across is 100, so card 7 lands 600 to the right of the start. A text
// that matches no case returns at card 1 without moving anything.
void ArrangeBy(const QString& e) {
  CardBoard& board = CardBoard::instance();
  const int n = std::clamp(M.numCards(), 0, kCardSlots - 1);
  if (n <= 0) return;
  if (e == QLatin1String("Tiled")) {
    board.tile();
    return;
  }
  const QRectF ref = board.place(0);
  const double x0 = ref.left(), y0 = ref.top(), w0 = ref.width(), h0 = ref.height();
  const double aw = board.areaWidth(), ah = board.areaHeight();
  // Spacings and far edges stop at 0 in a window too small for them.
  const double across = std::max(0.0, (aw - w0) / n);
  const double down = std::max(0.0, (ah - h0 - 36) / n);
  for (int i = 1; i <= n; ++i) {
    if (e == QLatin1String("Top"))
      board.move(i, x0 + (i - 1) * across, y0);
    else if (e == QLatin1String("Bottom"))
      board.move(i, x0 + (i - 1) * across, std::max(0.0, ah - 36 - h0));
    else if (e == QLatin1String("Left"))
      board.move(i, x0, y0 + (i - 1) * down);
    else if (e == QLatin1String("Right"))
      board.move(i, std::max(0.0, aw - w0 - 8), y0 + (i - 1) * down);
    else if (e == QLatin1String("Randomly"))
      board.placeRandomly(i);
    else
      return;
    // Raising the cards in order leaves each later card on top of the ones before it.
    board.bringToFront(i);
  }
}

// Nothing happens while an arrangement is already running. The choices are set again each time,
// which resets the list to "Top" and redraws the preview before the dialog is shown.
void ArrangeCards() {
  if (W().arrangementRunning) return;
  CardBoard::instance().showCardView();  // the view switch clears every overlay, the Venn shapes too
  moveForm* d = moveForm::instance();
  d->setChoices(kEntries);
  if (const std::optional<QString> entry = d->ask()) ArrangeBy(*entry);
}

}  // namespace zv
