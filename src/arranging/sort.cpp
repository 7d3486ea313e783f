// Sort: the cards glide into a staircase ordered by one field.
#include <QFont>

#include <algorithm>
#include <cmath>
#include <vector>

#include "arranging/arranging.h"
#include "arranging/glide.h"
#include "arranging/sortform.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "database/textutil.h"
#include "platform/platform.h"

namespace zv {

namespace {

// Selects how keys are read: converted with NumberValue, or case-folded text compared with
// CompareTexts.
enum class KeyKind { Number, Text };

// One body for the four sorts. Keys are read once; the selection scans the
// unplaced cards in number order and takes the last card with the winning key,
// so among equal keys the highest card number comes first.
void SortCards(int field, KeyKind kind, bool up) {
  const int n = std::min(M.numCards(), kCardSlots - 1);
  if (n <= 0 || field < 0 || field >= kFieldSlots) return;
  CardBoard& board = CardBoard::instance();
  ArrangementRun run;
  // Steps come from the board's free space right of and below the corner card, which is card 0.
  const StairSteps steps = SortStairSteps(n);
  std::vector<double> num(n + 1);
  std::vector<QString> text(n + 1);
  for (int j = 1; j <= n; ++j) {
    if (kind == KeyKind::Number)
      num[j] = NumberValue(M.cardData(j, field));
    else
      text[j] = CaseFold(M.cardData(j, field));
    // Every card starts unplaced. A card is marked placed only when its glide arrives, so a
    // stopped glide leaves it eligible, and later GlideCard calls fail at once.
    W().cardPlaced[j] = false;
  }
  // -1, 0, 1 as key j stands to key k (k = 0: the running best).
  double bestNum = 0;
  QString bestText;
  // Number keys compare by value; text keys use the pupil's collation, so the two sort kinds share
  // one selection loop.
  auto compare = [&](int j) {
    if (kind == KeyKind::Number) return num[j] < bestNum ? -1 : (num[j] > bestNum ? 1 : 0);
    return CompareTexts(text[j], bestText);
  };
  // The extreme key: the largest going up, the smallest going down (text
  // going down starts from the empty text, which no key is below).
  double extremeNum = num[1];
  QString extremeText;
  for (int j = 1; j <= n; ++j) {
    if (kind == KeyKind::Number)
      extremeNum = up ? std::max(extremeNum, num[j]) : std::min(extremeNum, num[j]);
    else if (up && CompareTexts(text[j], extremeText) > 0)
      extremeText = text[j];
  }
  // The staircase starts at the corner card's position.
  const double cornerLeft = board.left(0);
  const double cornerTop = board.top(0);
  for (int k = 1; k <= n; ++k) {
    bestNum = extremeNum;
    bestText = extremeText;
    int chosen = 0;
    for (int j = 1; j <= n; ++j) {
      if (W().cardPlaced[j]) continue;
      const int c = compare(j);
      if (up ? c <= 0 : c >= 0) {
        chosen = j;
        if (kind == KeyKind::Number)
          bestNum = num[j];
        else
          bestText = text[j];
      }
    }
    // When no unplaced card passes the comparison, staircase position k stays empty.
    if (chosen == 0) continue;
    // Position k is offset (k - 1) steps from the corner. Bringing each card to the front lets
    // later cards cover earlier ones.
    if (GlideCard(chosen, cornerLeft + (k - 1) * steps.x, cornerTop + (k - 1) * steps.y, Stacking::Front))
      W().cardPlaced[chosen] = true;
  }
}
}  // namespace

// ---------------------------------------------------------------- the dialog

sortForm* sortForm::make() { return new sortForm(CardBoard::mainWindow()); }

sortForm::sortForm(QWidget* parent) : FieldDialog(parent) {
  setWindowTitle(QStringLiteral("Sort Cards"));
  setFixedSize(300, 210);
  DiBoxCaption = new QLabel(QStringLiteral("Sort ?"), this);
  DiBoxCaption->setObjectName(QStringLiteral("DiBoxCaption"));
  DiBoxCaption->setGeometry(16, 8, 268, 32);
  QFont big(QStringLiteral("Arial"), 16);
  big.setBold(true);
  DiBoxCaption->setFont(big);
  Label1 = new QLabel(QStringLiteral("Sort by:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 56, 76, 24);
  fieldList_ = new QComboBox(this);
  fieldList_->setObjectName(QStringLiteral("sortCombo"));
  fieldList_->setGeometry(96, 54, 188, 26);
  sortOpt[0] = new QRadioButton(QStringLiteral("Going Up"), this);
  sortOpt[0]->setObjectName(QStringLiteral("sortOpt0"));
  sortOpt[0]->setGeometry(96, 90, 188, 22);
  // The dialog is only hidden after use, so the chosen direction stays checked between sorts.
  sortOpt[0]->setChecked(true);
  sortOpt[1] = new QRadioButton(QStringLiteral("Going Down"), this);
  sortOpt[1]->setObjectName(QStringLiteral("sortOpt1"));
  sortOpt[1]->setGeometry(96, 114, 188, 22);
  ok_but = new QPushButton(QStringLiteral("OK"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  ok_but->setGeometry(40, 152, 100, 44);
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  cancel_but->setGeometry(160, 152, 100, 44);
  setOkCancel(ok_but, cancel_but);
  // Each button passes its own index, so one slot serves both.
  for (int i = 0; i < 2; ++i)
    connect(sortOpt[i], &QRadioButton::clicked, this, [this, i] { sortOpt_Click(i); });
}

void sortForm::sortOpt_Click(int index) {
  // Index 1 ("Going Down") gives Cba; any other index gives Abc.
  W().sortOrder = index == 1 ? SortOrder::Cba : SortOrder::Abc;
}

// Reporting Cancel makes AskForField return 0, so SortCommand stops.
void sortForm::NoBut_Click() {
  result_ = DialogResult::Cancel;
  hide();
}

// ---------------------------------------------------------------- sorting

StairSteps SortStairSteps(int n) {
  StairSteps s;
  const CardBoard* board = CardBoard::existing();
  if (!board || n <= 0) return s;
  const double cw = board->size(1).width(), ch = board->size(1).height();
  // The free width and height are shared among n cards, then clamped to half a card. For example,
  // width 800, left(0) 20, cw 100 and n = 10 give floor(680 / 10) = 68, clamped to 50.
  s.x = std::floor((board->areaWidth() - board->left(0) - cw) / n);
  s.y = std::floor((board->areaHeight() - board->top(0) - ch) / n);
  s.x = std::clamp(s.x, 0.0, cw / 2);
  s.y = std::clamp(s.y, 0.0, ch / 2);
  return s;
}

void SortNumbersUp(int field) { SortCards(field, KeyKind::Number, true); }
void SortNumbersDown(int field) { SortCards(field, KeyKind::Number, false); }
void SortTextUp(int field) { SortCards(field, KeyKind::Text, true); }
void SortTextDown(int field) { SortCards(field, KeyKind::Text, false); }

void SortCommand() {
  // Ignores Sort while another arrangement is still gliding.
  if (W().arrangementRunning) return;
  CardBoard& board = CardBoard::instance();
  board.showCardView();
  board.clearOverlays();
  sortForm* d = sortForm::instance();
  const int f = AskForField(*d);
  if (f == 0) return;
  // Only Abc fields sort as text; every other field kind sorts by number. Text sorts down only on
  // Cba, and numbers sort up only on Abc.
  if (M.fieldType(f) == FieldKind::Abc) {
    if (W().sortOrder == SortOrder::Cba)
      SortTextDown(f);
    else
      SortTextUp(f);
  } else {
    if (W().sortOrder == SortOrder::Abc)
      SortNumbersUp(f);
    else
      SortNumbersDown(f);
  }
}

}  // namespace zv
