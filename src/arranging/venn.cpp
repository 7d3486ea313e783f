// The Venn view: a rectangle with two overlapping circles, one per condition,
// and every card glides into the region its values satisfy.
#include <QFont>

#include <algorithm>
#include <cmath>
#include <vector>

#include "arranging/findform.h"
#include "arranging/glide.h"
#include "board/overlaylayer.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"

namespace zv {

namespace {
enum Region { Both = 0, FirstOnly = 1, SecondOnly = 2, Neither = 3 };
constexpr double kArc = 3.455752;  // 1.1 x pi

// Halves go to the even neighbour (444.5 gives 444).
double RoundEven(double v) { return std::nearbyint(v); }

using Part = OverlayLayer::VennPart;
using Title = OverlayLayer::Title;

// A title centred over its circle, kept inside the window.
void PlaceTitle(OverlayLayer& overlays, Title t, double centreX, double top, int areaWidth) {
  const int width = overlays.titlePlace(t).width();
  double left = centreX - width / 2.0;
  left = std::clamp(left, 0.0, std::max(0.0, double(areaWidth - width)));
  overlays.moveTitle(t, QPoint(int(std::floor(left)), int(std::floor(top))));
}
// Whether a w x h card centred at p touches or overlaps the circle of radius r
// round c.
bool CardMeetsCircle(QPointF p, QPointF c, double r, double w, double h) {
  const double nx = std::clamp(c.x(), p.x() - w / 2, p.x() + w / 2);
  const double ny = std::clamp(c.y(), p.y() - h / 2, p.y() + h / 2);
  return std::hypot(c.x() - nx, c.y() - ny) <= r + 2;
}

// A card that meets one condition only belongs in its own circle's crescent:
// where its spot would lie on the other circle, it moves across, away from
// that circle, as far as its centre stays inside its own.
QPointF ClearOfOtherCircle(QPointF p, QPointF own, QPointF other, double r, double w, double h) {
  const double dir = other.x() >= own.x() ? -1 : 1;
  const double dy = p.y() - own.y();
  const double half = dy * dy < r * r ? std::sqrt(r * r - dy * dy) : 0;
  // The farthest the centre may go: the own circle's edge at this height,
  // less half a card, but never back past the spot itself.
  const double limit = dir < 0 ? std::min(p.x(), own.x() - half + w / 2) : std::max(p.x(), own.x() + half - w / 2);
  while (CardMeetsCircle(p, other, r, w, h) && (dir < 0 ? p.x() > limit : p.x() < limit))
    p.setX(dir < 0 ? std::max(limit, p.x() - 1) : std::min(limit, p.x() + 1));
  return p;
}
}  // namespace

void LayoutVennDiagram() {
  CardBoard& board = CardBoard::instance();
  OverlayLayer& overlays = board.overlays();
  const int aw = board.areaWidth(), ah = board.areaHeight();
  QRect box = overlays.vennPlace(Part::Box);
  box.setSize(QSize(std::max(0, aw - 15), std::max(0, ah - 55)));
  overlays.placeVenn(Part::Box, box);
  const int d = std::max(0, box.height() - 90);
  overlays.placeVenn(Part::LeftCircle, QRect(overlays.vennPlace(Part::LeftCircle).x(), box.y() + 73, d, d));
  overlays.placeVenn(Part::RightCircle, QRect(std::max(0, aw - d - 43), box.y() + 73, d, d));
}

QPointF VennCentre(int region, int k, int n) {
  CardBoard* board = CardBoard::existing();
  if (!board) return {};
  const QRect c1 = board->overlays().vennPlace(Part::LeftCircle);
  const QRect c2 = board->overlays().vennPlace(Part::RightCircle);
  const double L1 = c1.x(), T1 = c1.y(), L2 = c2.x(), T2 = c2.y();
  const double r = c1.width() / 2.0;
  const double w = M.cardWidth(), h = M.cardHeight();
  const double share = n > 0 ? double(k) / n : 0;
  const double t = kArc * share;
  switch (region) {
    case Both:
      return {(L1 + L2) / 2 + r, T1 + h / 2 + 0.4 * r + share * (1.2 * r - h / 2)};
    case FirstOnly:
      return ClearOfOtherCircle({L1 + r - std::sin(t) * (r - 0.75 * w), T1 + r + std::cos(t) * (r - 0.75 * w)},
                                QPointF(L1 + r, T1 + r), QPointF(L2 + r, T2 + r), r, w, h);
    case SecondOnly:
      return ClearOfOtherCircle({L2 + r + std::sin(t) * (r - 0.75 * w), T2 + r + std::cos(t) * (r - 0.75 * w)},
                                QPointF(L2 + r, T2 + r), QPointF(L1 + r, T1 + r), r, w, h);
    default:
      return {w, T1 + 2 * r * share};
  }
}

bool SlideCardTo(int card, int x, int y) {
  CardBoard* board = CardBoard::existing();
  if (!board || card < 1 || card >= kCardSlots) return false;
  const QSize size = board->size(card);
  const double left = RoundEven(x - size.width() / 2.0);
  const double top = RoundEven(y - size.height() / 2.0);
  const bool arrived = GlideCard(card, left, top, Stacking::Keep);
  if (arrived) W().cardPlaced[card] = true;
  return arrived;
}

void ShowVennDiagram(const FindRequest& q) {
  CardBoard& board = CardBoard::instance();
  ArrangementRun run;
  LayoutVennDiagram();
  // Each card's region, found once and kept for its glide.
  const int n = std::clamp(M.numCards(), 0, kCardSlots - 1);
  std::vector<int> region(n + 1, Neither);
  std::array<int, 4> count{}, placed{};
  for (int card = 1; card <= n; ++card) {
    const bool a = TestCondition(q.row[0], card), b = TestCondition(q.row[1], card);
    region[card] = a && b ? Both : a ? FirstOnly : b ? SecondOnly : Neither;
    ++count[region[card]];
  }
  if (findForm* d = findForm::existing()) d->hide();
  board.clearOverlays();
  OverlayLayer& overlays = board.overlays();
  overlays.showVenn();
  const QRect left = overlays.vennPlace(Part::LeftCircle), right = overlays.vennPlace(Part::RightCircle);
  const double r = left.width() / 2.0;
  auto part = [](const FindCondition& c) { return c.fieldText + ' ' + c.comparison + ' ' + c.value; };
  overlays.setTitle(Title::Search, part(q.row[0]), board.areaWidth());
  overlays.setTitle(Title::Other, part(q.row[1]), board.areaWidth());
  const double titleTop = std::max(0.0, left.y() - 1.5 * overlays.titlePlace(Title::Search).height());
  PlaceTitle(overlays, Title::Search, left.x() + r, titleTop, board.areaWidth());
  PlaceTitle(overlays, Title::Other, right.x() + r, titleTop, board.areaWidth());
  overlays.showTitle(Title::Search);
  overlays.showTitle(Title::Other);
  for (int card = 1; card <= n; ++card) {
    const int g = region[card];
    const QPointF c = VennCentre(g, placed[g], count[g]);
    SlideCardTo(card, int(RoundEven(c.x())), int(RoundEven(c.y())));
    if (CardBoard* b = CardBoard::existing()) {
      if (g == Both || g == Neither)
        b->bringToFront(card);
      else
        b->sendToBack(card);
    }
    ++placed[g];
  }
  if (findForm* d = findForm::existing()) d->setVennTicked(false);
}

}  // namespace zv
