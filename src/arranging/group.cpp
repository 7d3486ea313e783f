// Group: labels along the bottom, one per value, and the cards glide onto
// stacks above the label of their value.
#include <QFont>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

#include "arranging/arranging.h"
#include "arranging/glide.h"
#include "arranging/groupform.h"
#include "board/overlaylayer.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "platform/platform.h"

namespace zv {

namespace {

constexpr int kMaxGroups = 11;
}  // namespace

// Gives the number of the last card recorded against label g, as text. It gives an empty text when
// there is no board, when g is outside the overlay's label range, or when no card (0 or less) was
// recorded.
QString GroupLabelTag(int g) {
  CardBoard* board = CardBoard::existing();
  if (!board || g < 0 || g >= OverlayLayer::kGroupLabels) return {};
  const int card = board->overlays().groupLabelCard(g);
  return card > 0 ? QString::number(card) : QString();
}

// ---------------------------------------------------------------- the dialog

groupForm* groupForm::make() { return new groupForm(CardBoard::mainWindow()); }

groupForm::groupForm(QWidget* parent) : FieldDialog(parent) {
  setWindowTitle(QStringLiteral("Group Cards"));
  setFixedSize(300, 170);
  DiBoxCaption = new QLabel(QStringLiteral("Group ?"), this);
  DiBoxCaption->setObjectName(QStringLiteral("DiBoxCaption"));
  DiBoxCaption->setGeometry(16, 8, 268, 32);
  QFont big(QStringLiteral("Arial"), 16);
  big.setBold(true);
  DiBoxCaption->setFont(big);
  Label1 = new QLabel(QStringLiteral("Group by:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 56, 76, 24);
  // The list is the FieldDialog's own member, so AskForField can fill it and read the choice
  // without knowing this dialog.
  fieldList_ = new QComboBox(this);
  fieldList_->setObjectName(QStringLiteral("groupCombo"));
  fieldList_->setGeometry(96, 54, 188, 26);
  ok_but = new QPushButton(QStringLiteral("OK"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  ok_but->setGeometry(40, 108, 100, 44);
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  cancel_but->setGeometry(160, 108, 100, 44);
  setOkCancel(ok_but, cancel_but);
}

// Setting Cancel before hiding makes the modal run report Cancel, so AskForField returns 0 and
// GroupCommand stops.
void groupForm::NoBut_Click() {
  result_ = DialogResult::Cancel;
  hide();
}

// ---------------------------------------------------------------- grouping

void GroupCards(int field) {
  CardBoard& board = CardBoard::instance();
  // Reset before the field check, so a rejected field leaves no groups counted and no labels
  // drawn.
  W().numGroups = 0;
  if (field < 0 || field >= kFieldSlots) return;
  struct Group {
    QString value;
    int count;
  };
  std::vector<Group> groups;
  // Each value is folded once: the group of a folded value, by its place in `groups`.
  QHash<QString, std::size_t> groupOf;
  // Card slots start at 1, so at most kCardSlots - 1 cards are read.
  const int n = std::min(M.numCards(), kCardSlots - 1);
  for (int i = 1; i <= n; ++i) {
    const QString value = M.cardData(i, field);
    const QString folded = CaseFold(value);
    // Values are compared folded but the label keeps the first spelling seen. For example, with
    // case folding on, "red", "Red" and "RED" form one group captioned "red" with count 3.
    if (const auto at = groupOf.constFind(folded); at != groupOf.cend()) {
      ++groups[*at].count;
    } else {
      groupOf.insert(folded, groups.size());
      groups.push_back({value, 1});
    }
  }
  // Most frequent first; equal counts keep the order the values first appeared in.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.count > b.count; });
  // Only the 11 most frequent values get a label; cards of any other value end up under "Other".
  W().numGroups = std::min<int>(int(groups.size()), kMaxGroups);
  OverlayLayer& overlays = board.overlays();
  // Labels share the width equally, with "Other" in the last slot. For example, an area 960 wide
  // with 3 groups gives w = 240, labels at x 0, 240 and 480, and "Other" at 720.
  const int w = board.areaWidth() / (W().numGroups + 1);
  const int h = OverlayLayer::kGroupLabelHeight;
  const int top = board.areaHeight() - h;
  for (int g = 1; g <= W().numGroups; ++g) overlays.showGroupLabel(g, groups[g - 1].value, QRect((g - 1) * w, top, w, h));
  overlays.showGroupLabel(0, QStringLiteral("Other"), QRect(W().numGroups * w, top, w, h));
}

void AnimateGroups(int field) {
  const int n = std::min(M.numCards(), kCardSlots - 1);
  if (n <= 0 || field < 0 || field >= kFieldSlots) return;
  CardBoard& board = CardBoard::instance();
  OverlayLayer& overlays = board.overlays();
  // Holds the arrangement lock and the speed panel until this function returns, including after an
  // early break.
  ArrangementRun run;
  const int numGroups = std::clamp(W().numGroups, 0, kMaxGroups);
  // A label's whole value, not the beginning of it that the label shows.
  std::array<QString, kMaxGroups + 1> caption{};
  // Labels are folded again so they match the folded card values read below.
  for (int g = 1; g <= numGroups; ++g) caption[g] = CaseFold(overlays.groupLabelValue(g));
  // The label of a card: the last label whose value is its value, else "Other".
  std::vector<int> labelOf(n + 1, 0);
  std::array<int, 13> count{};
  for (int i = 1; i <= n; ++i) {
    const QString v = CaseFold(M.cardData(i, field));
    // The loop does not stop at a match, so the last matching label wins. setGroupLabelCard keeps
    // the last card of each label, which GroupLabelTag reads.
    for (int g = 1; g <= numGroups; ++g)
      if (caption[g] == v) {
        ++count[g];
        overlays.setGroupLabelCard(g, i);
        labelOf[i] = g;
      }
    if (labelOf[i] == 0) {
      ++count[0];
      overlays.setGroupLabelCard(0, i);
    }
  }
  // The tallest stack sets the spacing. The counts are then cleared and reused as each stack's
  // current height during the glides.
  const int tallest = *std::max_element(count.begin(), count.end());
  count.fill(0);
  // Every label stands at one height; label 0 is always placed.
  const double labelTop = overlays.groupLabelPlace(0).y();
  const double cornerTop = board.top(0);
  const double cw = board.size(1).width(), ch = board.size(1).height();
  // Cards overlap by one pixel unless the tallest stack would rise above the board's corner card.
  // For example, with labelTop 600, cornerTop 20, tallest 10 and ch 80: 600 - 790 < 20, so stepY =
  // 580 / 11 ≈ 52.7.
  double stepY = ch - 1;
  if (labelTop - tallest * stepY < cornerTop) stepY = std::floor(labelTop - cornerTop) / (tallest + 1);
  stepY = std::max(0.0, stepY);
  for (int i = 1; i <= n; ++i) {
    CardBoard* alive = CardBoard::existing();  // closing the window ends the grouping
    if (!alive) break;
    const int g = labelOf[i];
    const QRect l = alive->overlays().groupLabelPlace(g);
    const double left = l.x() + l.width() / 2.0 - cw / 2;
    // The first card sits right on the label; each later card of the same label stands stepY
    // higher.
    const double top = l.y() - count[g] * stepY - ch;
    // A stack grows only when the glide arrived. After a stop, every further GlideCard returns
    // false at once, so the loop ends quickly.
    if (GlideCard(i, left, top, Stacking::Back)) ++count[g];
  }
}

void GroupCommand() {
  // Glides process events, so a second command could arrive mid-arrangement; this guard ignores
  // it.
  if (W().arrangementRunning) return;
  CardBoard& board = CardBoard::instance();
  board.clearOverlays();
  board.showCardView();
  groupForm* d = groupForm::instance();
  const int f = AskForField(*d);
  if (f == 0) return;
  GroupCards(f);
  AnimateGroups(f);
}

}  // namespace zv
