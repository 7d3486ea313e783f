// "Add Card...": a new, empty card in the open database, opened at once in the
// card editor.
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "platform/platform.h"

namespace zv {

namespace {

const char* const kCardExtensions[] = {".zcd", ".bmp", ".snd"};

// 8 capital letters, drawn again until no card in memory and no card, picture
// or sound file in the folder has that name. Empty when no free name turns up.
QString NewCardName(int newCard) {
  QSet<QString> taken;
  for (int j = 1; j < kCardSlots; ++j)
    if (j != newCard && !M.cardName[j].isEmpty() && j <= M.numCards) taken.insert(M.cardName[j].toUpper());
  const QStringList files = QDir(M.dbPath).entryList(QDir::Files | QDir::Hidden);
  for (const QString& file : files) {
    if (file.size() <= 4) continue;
    const QString extension = file.right(4).toLower();
    for (const char* e : kCardExtensions)
      if (extension == QLatin1String(e)) taken.insert(file.left(file.size() - 4).toUpper());
  }
  for (int attempt = 0; attempt < 10000; ++attempt) {
    QString name;
    for (int k = 0; k < 8; ++k) {
      const int letter = std::clamp(int(26 * platform().random()), 0, 25);
      name += QChar(u'A' + letter);
    }
    if (!taken.contains(name)) return name;
  }
  return {};
}

// Takes the new card away again: it is no longer counted or shown, and the
// files written for it are deleted.
void RemoveNewCard(Form1* f, int card) {
  if (!M.cardName[card].isEmpty()) {
    for (const char* e : {".zcd", ".bmp"}) QFile::remove(CardFilePath(card, QLatin1String(e)));
    const QString sound = FindCardSound(card);
    if (!sound.isEmpty()) QFile::remove(sound);
  }
  M.numCards = card - 1;
  CardBoard& board = f->board();
  board.setShown(card, false);
  M.cardName[card].clear();
  for (QString& value : M.cardData[card]) value.clear();
  M.currentCard = M.numCards;
  if (M.currentCard >= 1)
    board.showSelection(M.currentCard);
  else
    board.hideSelection();
}

}  // namespace

void AddCard() {
  if (M.dbPath.isEmpty()) return;  // no database open
  Form1* f = Form1::instance();
  f->ShowCardView();
  if (M.numCards >= M.maxCards || M.numCards + 1 >= kCardSlots) return;

  M.numCards += 1;
  const int card = M.numCards;
  M.currentCard = card;
  ClearCardData(card);
  M.cardData[card][0].clear();  // a position left in the slot by an earlier card is not taken over

  const QString name = NewCardName(card);
  if (name.isEmpty()) {
    RemoveNewCard(f, card);
    ReportError(QStringLiteral("No free name for a new card could be found in this database folder."));
    f->UpdateTitle();
    return;
  }
  M.cardName[card] = name;

  // The editor opens the card's picture file, so a blank one is written first.
  M.cardPicture = BlankCardPicture();
  if (M.cardSize != 2 && !SaveCardPicture(card)) {  // reported
    RemoveNewCard(f, card);
    f->UpdateTitle();
    return;
  }

  f->MakeCardThumbnail(card);  // a blank card image of the current size
  CardBoard& board = f->board();
  board.placeRandomly(card);
  board.setShown(card, true);
  board.raiseAmongCards(card);  // the bin and an open menu stay in front
  board.showSelection(card);
  f->StoreCardPosition(card);

  if (!OpenCardEditor(card)) RemoveNewCard(f, card);
  f->UpdateTitle();
}

}  // namespace zv
