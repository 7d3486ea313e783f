// "Add Card...": a new, empty card in the open database, opened at once in the
// card editor.
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "platform/platform.h"

namespace zv {

namespace {

// 8 capital letters, drawn again until no card in memory and no card, picture
// or sound file in the folder has that name. Empty when no free name turns up.
QString NewCardName(int newCard) {
  QSet<QString> taken;
  for (int j = 1; j < kCardSlots; ++j)
    if (j != newCard && !M.cardName(j).isEmpty() && j <= M.numCards()) taken.insert(M.cardName(j).toUpper());
  for (const QString& used : CardFileNamesInFolder()) taken.insert(used);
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
  DeleteCardFiles(card);
  M.setNumCards(card - 1);
  CardBoard& board = f->board();
  board.setShown(card, false);
  M.setCardRecord(card, CardRecord{});
  M.currentCard = M.numCards();
  if (M.currentCard >= 1)
    board.showSelection(M.currentCard);
  else
    board.hideSelection();
}

}  // namespace

void AddCard() {
  if (M.dbPath().isEmpty()) return;  // no database open
  Form1* f = Form1::instance();
  f->ShowCardView();
  if (M.numCards() >= M.maxCards || M.numCards() + 1 >= kCardSlots) return;

  M.setNumCards(M.numCards() + 1);
  const int card = M.numCards();
  M.currentCard = card;
  ClearCardData(card);
  M.setCardData(card, 0, QString());  // a position left in the slot by an earlier card is not taken over

  const QString name = NewCardName(card);
  if (name.isEmpty()) {
    RemoveNewCard(f, card);
    ShowIfFailed(Result::Failed(QStringLiteral("No free name for a new card could be found in this database folder.")));
    f->UpdateTitle();
    return;
  }
  M.setCardName(card, name);

  // The editor opens the card's picture file, so a blank one is written first.
  M.cardPicture = BlankCardPicture();
  if (M.cardSize() != 2 && !ShowIfCardNotSaved(SaveCardPicture(card))) {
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
