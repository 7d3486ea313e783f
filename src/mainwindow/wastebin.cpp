// The waste bin on the main window, the question it asks and the deletion of a card.
#include "mainwindow/wastebin.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/showntext.h"
#include "controls/teacherlock.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/teachersettings.h"
#include "mainwindow/form1.h"
#include "controls/hovertip.h"
#include "mainwindow/menuparts.h"
#include "platform/platform.h"

namespace zv {

// ---------------------------------------------------------------- warnForm

warnForm* warnForm::make() { return new warnForm(Form1::existing()); }

warnForm::warnForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QString());
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(14);
  setFont(f);
  ActionPic = new QLabel(this);
  ActionPic->setObjectName(QStringLiteral("ActionPic"));
  ActionPic->setGeometry(28, 24, 64, 64);
  ActionPic->setFrameStyle(QFrame::Box | QFrame::Plain);
  ActionPic->setLineWidth(1);
  ActionPic->setScaledContents(true);
  DiBoxCaption = new QLabel(this);
  DiBoxCaption->setObjectName(QStringLiteral("DiBoxCaption"));
  DiBoxCaption->setTextFormat(Qt::PlainText);
  DiBoxCaption->setGeometry(104, 40, 225, 49);
  DiBoxCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  YesBut = new QPushButton(QStringLiteral("Yes"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  YesBut->setGeometry(48, 112, 121, 73);
  YesBut->setIconSize(QSize(48, 48));
  NoBut = new QPushButton(QStringLiteral("No"), this);
  NoBut->setObjectName(QStringLiteral("NoBut"));
  NoBut->setGeometry(184, 112, 121, 73);
  NoBut->setIconSize(QSize(48, 48));
  setOkCancel(YesBut, NoBut);
  setFixedSize(343, kInnerHeight);
}

bool warnForm::ask(const QImage& picture, QSize pictureSize, const QString& title) {
  warnForm* w = instance();
  w->Prepare(picture, pictureSize, title);
  return w->ModalDialog() == DialogResult::OK;
}

void warnForm::Prepare(const QImage& picture, QSize pictureSize, const QString& title) {
  ActionPic->resize(pictureSize);
  ActionPic->setPixmap(QPixmap::fromImage(picture));
  const int captionLeft = ActionPic->x() + ActionPic->width() + 8;
  const QString before = QStringLiteral("Delete "), after = QStringLiteral(" ?");
  // A title too long for the screen shows its beginning, ended by "…": the
  // window is never wider than the screen.
  const QFontMetrics fm(font());
  const QScreen* s = screen();
  // (Without a screen, as wide as a common one; on a very narrow one, wider
  // than it rather than without the title.)
  const int screenWidth = s ? s->availableGeometry().width() : 1024;
  const int room = std::max(screenWidth - captionLeft - 28 - fm.horizontalAdvance(before + after) - 2,
                            fm.horizontalAdvance(QStringLiteral("MMMMMMMM")));
  const QString text = before + ShownOnOneLine(title, room, font()) + after;
  DiBoxCaption->setText(text);
  const int textWidth = fm.horizontalAdvance(text);
  // The caption is as wide as its text, so a long title stays on one line.
  DiBoxCaption->setGeometry(captionLeft, DiBoxCaption->y(), std::max(225, textWidth), DiBoxCaption->height());
  // The width in twips, at least 4275 (285 pixels at 15 twips a pixel).
  double widthTwips = double(textWidth + captionLeft + 28) * W().twipsPerPixelX;
  if (widthTwips < kMinWidthTwips) widthTwips = kMinWidthTwips;
  const int w = int(std::lround(widthTwips / W().twipsPerPixelX));
  setFixedSize(w, kInnerHeight);
  YesBut->move(w / 2 - YesBut->width() - 12, YesBut->y());
  NoBut->move(w / 2 + 12, NoBut->y());
}

// ---------------------------------------------------------------- the bin

namespace {
// A card's title as a question names it: on one line no wider than half the
// screen, its beginning ended by "…" when the title is longer.
QString TitleInQuestion(const QString& title, const QWidget* window) {
  const QScreen* s = window->screen();
  return ShownOnOneLine(title, s ? s->availableGeometry().width() / 2 : 500, QApplication::font("QMessageBox"));
}
}  // namespace

void Form1::ShowDeleteBin() {
  // Card view, as the card view button gives it, without reloading the cards.
  ShowCardView();
  BigBin->show();
  // The bin lies over the card images and under the window's panels.
  KeepPanelsInFront();
}

void Form1::BigBin_MouseDown(int, int, double x, double y) {
  if (W().arrangementRunning) return;
  W().dragX = x;
  W().dragY = y;
}

void Form1::BigBin_MouseMove(int button, int, double x, double y) {
  if (W().arrangementRunning) return;
  if (button != 0) {
    static const QCursor tilted(AssetPixmap(QStringLiteral(":/cursors/bin_drag_hand.svg"), QSize(32, 32)), 14, 14);
    BigBin->setCursor(tilted);
    BigBin->move(int(std::lround(BigBin->x() + (x - W().dragX))), int(std::lround(BigBin->y() + (y - W().dragY))));
  }
  TTP2->showFor(BigBin, QString::fromLatin1(kBinTip));
}

void Form1::Image1_MouseDown() {
  if (W().arrangementRunning) return;
  BigBin->setPixmap(binDown);
}

void Form1::Image1_MouseUp() {
  if (W().arrangementRunning) return;
  PutAwayBin();
}

void Form1::PutAwayBin() {
  BigBin->setPixmap(binUp);
  BigBin->hide();
}

void Form1::CheckCardDroppedOnBin(int card) {
  if (!BigBin->isVisible() || card < 1 || card >= kCardSlots) return;
  CardImage* b = box(card);
  const double cardX = b->left() + b->width() / 2.0, cardY = b->top() + b->height() / 2.0;
  const double binX = BigBin->x() + BigBin->width() / 2.0, binY = BigBin->y() + BigBin->height() / 2.0;
  if (std::abs(cardX - binX) < BigBin->width() / 2.0 && std::abs(cardY - binY) < BigBin->height() / 2.0) {
    // A read-only database keeps its cards, whatever shows on the screen; so
    // does one whose folder cannot be written from here.
    if (M.dbAccess() == DbAccess::ReadOnly || !M.folderWritable()) {
      platform().messageBox(QStringLiteral("This database is read-only, so its cards cannot be deleted."),
                            QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
      return;
    }
    // So does one the teacher has locked (the bin may have been out before).
    if (RefusedByTeacherLock()) return;
    ConfirmDeleteCard(card);
  }
}

void Form1::ConfirmDeleteCard(int card) {
  if (card < 1 || card >= kCardSlots) return;
  // While its questions are open no tick reads the folder again: the card
  // keeps its number, so Yes deletes the card that was dropped, whatever
  // another pupil added or removed meanwhile.
  const CardWindowOpen asking;
  // The question names and shows the card as it is stored now: a save
  // another pupil made since the cards were read is read first, and the card
  // goes only when this pupil says so to the card as they left it (Enter
  // keeps it). So does a sound another pupil gave the card, or put in the
  // place of its sound, which would go with it.
  const QString name = M.cardName(card);
  const auto readAgain = [this, &card, &name] {
    RefreshChangedCards(true);  // cards that came or went number the cards anew
    card = 0;
    for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c)
      if (M.cardName(c) == name) card = c;
    return card != 0;  // gone: another pupil deleted it
  };
  // Whatever of another pupil's changed since the cards were read, or while a
  // question was open, is asked about, until the card goes as this pupil was
  // last shown it. One question names all of theirs that would go.
  bool values = false, sound = false;  // changed since the last question (none yet: since read)
  for (bool first = true;; first = false) {
    // What the pupil is asked about is taken first, and the question chosen
    // after it: whatever of theirs it holds is named (a sound by the very
    // file taken), and a change made after it is found before the card goes,
    // and as it goes.
    const CardFilesShown shown = TakeCardFilesShown(card);
    values = values || folder_->cardChangedSinceRead(card) || folder_->pictureChangedSinceRead(card);
    sound = sound || folder_->soundChangedSinceRead(card, shown.sound);
    if (values || sound) {
      if (!readAgain()) return;
      folder_->noteSoundSeen(card, shown.sound);  // told of now: the next drop does not ask about it again
      const QString since = QStringLiteral("since it was shown here");
      const QString title = TitleInQuestion(M.cardData(card, 1), this);
      const bool yes = sound ? DeleteCardWithTheirSound(since, values ? title : QString())
                             : RemoveTheirChange(TheirWork::Card, since, title);
      if (!yes) return;
    } else if (first) {
      CardImage* b = box(card);
      if (!warnForm::ask(b->picture(), b->size(), M.cardData(card, 1))) return;
    }
    // The card goes only as it was shown: what changed since is asked about.
    if (DeleteCard(card, shown)) return;
    const CardFilesChanged since = CardFilesChangedSince(card, shown);
    values = since.values || since.picture;
    sound = since.sound;
    if (!values && !sound) {
      // Changed as it was to go, and as it was again by now: kept, and said so.
      ShowIfFailed(Result::Failed(QStringLiteral("This card was not deleted: it was being changed as it was to go. "
                                                 "It is kept whole.")));
      return;
    }
  }
}

bool Form1::DeleteCard(int card, const CardFilesShown& shown) {
  if (card < 1 || card >= kCardSlots || M.dbAccess() == DbAccess::ReadOnly || !M.folderWritable() ||
      DatabaseLockedByTeacher())
    return true;
  // A file of the card that may not be removed (read-only, another user's)
  // keeps the whole card, and the pupil is told why; so does one changed
  // since the pupil was shown it, for the caller to ask about.
  bool deleted = false, changedSinceShown = false;
  const Result removed = DeleteCardFiles(card, &deleted, shown, &changedSinceShown);
  if (!removed && !deleted) {
    if (changedSinceShown) return false;
    ShowIfFailed(Result::Failed(QStringLiteral("This card was not deleted: it is kept whole.\n\n") + removed.message));
    return true;
  }
  ClearCardData(card);
  LoadAllCards();
  if (teacherSettings().txtDelRandomCard() == QLatin1String("1")) {
    for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c) {
      PlaceCardRandomly(c);
      StoreCardPosition(c);  // as after a drag
    }
  }
  UpdateTitle();
  // Its card file went, but a picture or sound of it stayed: the pupil is
  // told which, and why, over the cards as they are now.
  ShowIfFailed(removed);
  return true;
}

}  // namespace zv
