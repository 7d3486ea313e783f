// Find: the cards that meet the conditions glide up to a band, the others
// down to the bottom edge, under a title that says the search in words.
#include <QFont>

#include <algorithm>

#include "arranging/arranging.h"
#include "arranging/findform.h"
#include "arranging/glide.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "controls/custommsgbox.h"
#include "database/module1.h"
#include "board/cardboard.h"
#include "database/textutil.h"

namespace zv {

namespace {

// Renders a condition as words for the title, with field, comparison and value separated by single
// spaces, such as "Age > 30".
QString Part(const FindCondition& c) { return c.fieldText + ' ' + c.comparison + ' ' + c.value; }

// The caption is row 0 plus each later row whose join is not blank. Old overlays are cleared first
// so an earlier title or diagram does not remain.
void ShowSearchTitle(const FindRequest& request) {
  CardBoard& board = CardBoard::instance();
  board.clearOverlays();
  QString caption = QStringLiteral("Search for: ") + Part(request.row[0]);
  if (request.join[0] != QLatin1String(" "))
    caption += ' ' + request.join[0] + ' ' + Part(request.row[1]);
  if (request.join[1] != QLatin1String(" "))
    caption += ' ' + request.join[1] + ' ' + Part(request.row[2]);
  OverlayLayer& overlays = board.overlays();
  overlays.setTitle(OverlayLayer::Title::Search, caption, board.areaWidth());
  // Centred across the area and clamped at 0: an 800 px area with a 300 px title gives left 250,
  // and a title wider than the area starts at 0.
  const int left = std::max(0, board.areaWidth() / 2 - overlays.titlePlace(OverlayLayer::Title::Search).width() / 2);
  overlays.moveTitle(OverlayLayer::Title::Search, QPoint(left, 48));
  overlays.showTitle(OverlayLayer::Title::Search);
}

// Found cards rise to a quarter of the area's height and come to the front. Others keep their
// stacking and drop so their bottom sits 16 px above the area's bottom: with area 600 and card
// 100, found top is 150 and other top 484. The left edge is kept.
void SlideCardForFind(int card, bool found) {
  CardBoard* board = CardBoard::existing();
  if (!board) return;
  double top;
  if (found) {
    top = board->areaHeight() * 0.25;
  } else {
    top = board->areaHeight() - 16 - board->size(card).height();
  }
  GlideCard(card, board->left(card), top, found ? Stacking::Front : Stacking::Keep, GlideDown);
}

void MsgFindResults(int foundCount) {
  CustomMsgBox(QStringLiteral("Find Results"), QStringLiteral("Number of cards found: ") + QString::number(foundCount));
}

// Whether the card is found under the join key; nullopt-like -1 when the key names no combination.
int Found(const FindRequest& request, const QString& key, int card) {
  // Conditions are tested lazily, so && and || skip rows once the result is known. The key is the
  // two joins run together: "and" with a blank gives "and ". In mixed keys the "and" pair groups
  // first.
  auto c = [&](int r) { return TestCondition(request.row[r], card); };
  if (key == QLatin1String("  ")) return c(0);
  if (key == QLatin1String("and ")) return c(0) && c(1);
  if (key == QLatin1String("or ")) return c(0) || c(1);
  if (key == QLatin1String("andand")) return c(0) && c(1) && c(2);
  if (key == QLatin1String("oror")) return c(0) || c(1) || c(2);
  if (key == QLatin1String("andor")) return (c(0) && c(1)) || c(2);
  if (key == QLatin1String("orand")) return c(0) || (c(1) && c(2));
  return -1;
}
}  // namespace

bool TestCondition(const FindCondition& c, int card) {
  // An out-of-range card or field matches nothing. Text fields compare both sides case-folded, and
  // an unknown or empty comparison is false.
  if (card < 1 || card >= kCardSlots || c.field < 1 || c.field >= kFieldSlots) return false;
  const QString& cardValue = M.cardData(card, c.field);
  const QString& cmp = c.comparison;
  if (M.fieldType(c.field) == FieldKind::Abc) {
    const QString a = CaseFold(cardValue), b = CaseFold(c.value);
    if (cmp == QLatin1String("is")) return a == b;
    if (cmp == QLatin1String("is not")) return a != b;
    // "includes" never matches an empty card value, while "starts with" or "ends with" an empty
    // value matches every card.
    if (cmp == QLatin1String("includes")) return !a.isEmpty() && a.contains(b, Qt::CaseSensitive);
    if (cmp == QLatin1String("starts with")) return a.startsWith(b, Qt::CaseSensitive);
    if (cmp == QLatin1String("ends with")) return a.endsWith(b, Qt::CaseSensitive);
    if (cmp == QLatin1String("comes before")) return a.compare(b, Qt::CaseSensitive) < 0;
    if (cmp == QLatin1String("comes after")) return a.compare(b, Qt::CaseSensitive) > 0;
    return false;
  }
  // Every non-Abc field compares both sides as numbers through NumberValue.
  const double x = NumberValue(cardValue), y = NumberValue(c.value);
  if (cmp == QLatin1String("=")) return x == y;
  if (cmp == QLatin1String("<>")) return x != y;
  if (cmp == QLatin1String(">")) return x > y;
  if (cmp == QLatin1String("<")) return x < y;
  if (cmp == QLatin1String(">=")) return x >= y;
  if (cmp == QLatin1String("<=")) return x <= y;
  return false;
}

std::optional<FindOutcome> RunFind() {
  // No dialog opens while a glide run is going.
  if (W().arrangementRunning) return std::nullopt;
  CardBoard::instance().showCardView();  // the view switch clears every overlay, the Venn shapes too
  findForm* d = findForm::instance();
  QStringList fieldNames;
  for (int f = 1; f <= M.numFields() && f < kFieldSlots; ++f) fieldNames << M.fieldName(f);
  d->prepare(fieldNames);
  // Only OK searches: Cancel and the close box do not.
  const std::optional<FindRequest> answer = d->ask();
  if (!answer) return std::nullopt;
  FindOutcome outcome{*answer};
  const FindRequest& request = outcome.request;
  // Venn path: the cards are not counted, so found stays 0 and no results box appears.
  if (request.vennTicked && request.twoAnd()) {
    ShowVennDiagram(request);
    if (findForm* again = findForm::existing()) again->hide();
    return outcome;
  }
  // A key that Found does not know stops the loop at the first card, so nothing moves and the
  // count stays 0.
  const QString key = request.join[0] + request.join[1];
  ShowSearchTitle(request);
  {
    // Scoped so the run object is destroyed before the results box opens.
    ArrangementRun run;
    for (int card = 1; card <= M.numCards() && card < kCardSlots; ++card) {
      const int found = Found(request, key, card);
      if (found < 0) break;
      if (found == 1) ++outcome.found;
      SlideCardForFind(card, found == 1);
    }
  }
  MsgFindResults(outcome.found);
  return outcome;
}

// The outcome is discarded here.
void FindCards() { (void)RunFind(); }

}  // namespace zv
