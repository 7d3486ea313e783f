// "Add Card...": a new, empty card in the open database, opened at once in the
// card editor.
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "editing/editing.h"
#include "platform/platform.h"

namespace zv {

namespace {

// 8 capital letters, drawn again until no card in memory and no card, picture
// or sound file in the folder (nor anything else of such a name) has that
// name, the case disregarded. Empty when no free name turns up.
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
void RemoveNewCard(CardBoard& board, int card) {
  // Only the blank picture written for it a moment ago; one that cannot go
  // belongs to no card and stays unseen.
  (void)DeleteCardFiles(card);
  M.setNumCards(card - 1);
  board.setShown(card, false);
  M.setCardRecord(card, CardRecord{});
  W().currentCard = M.numCards();
  if (W().currentCard >= 1)
    board.showSelection(W().currentCard);
  else
    board.hideSelection();
}

}  // namespace

void AddCard() {
  if (M.dbPath().isEmpty()) return;  // no database open
  CardBoard& board = CardBoard::instance();
  board.showCardView();
  if (M.numCards() >= M.maxCards || M.numCards() + 1 >= kCardSlots) return;
  // From the new card's slot to its editor's close no tick reads the folder:
  // the card keeps its number, so OK writes it and Cancel takes it away, not
  // another pupil's card that a reading would have put in its place.
  const CardWindowOpen adding;

  M.setNumCards(M.numCards() + 1);
  const int card = M.numCards();
  W().currentCard = card;
  ClearCardData(card);
  M.setCardData(card, 0, QString());  // a position left in the slot by an earlier card is not taken over

  const QString name = NewCardName(card);
  if (name.isEmpty()) {
    RemoveNewCard(board, card);
    ShowIfFailed(Result::Failed(QStringLiteral("No free name for a new card could be found in this database folder.")));
    return;
  }
  M.setCardName(card, name);

  // The editor opens the card's picture file, so a blank one is written first.
  CardBoard::setCardPicture(BlankCardPicture());
  if (M.cardSize() != 2 && !ShowIfCardNotSaved(SaveCardPicture(card, CardBoard::cardPicture()))) {
    RemoveNewCard(board, card);
    return;
  }

  board.MakeCardThumbnail(card);  // a blank card image of the current size
  board.placeRandomly(card);
  board.setShown(card, true);
  board.raiseAmongCards(card);  // the bin and an open menu stay in front
  board.showSelection(card);
  board.StoreCardPosition(card);

  // The window's title follows the number of cards.
  bool valuesSaved = false;
  if (OpenCardEditor(card, true, &valuesSaved)) return;
  // Values an OK saved stay saved, as the pupil was told, though the editor
  // was then closed without saving the rest: the card stays, as the folder
  // holds it.
  if (valuesSaved)
    board.LoadAllCards();
  else
    RemoveNewCard(board, card);
}

}  // namespace zv
