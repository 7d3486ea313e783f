#include "output/screenprint.h"

#include <QFileInfo>
#include <QFont>

#include <algorithm>

#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "board/cardboard.h"
#include "database/module1.h"
#include "database/picturefile.h"
#include "output/printing.h"

namespace zv {

namespace {

// The shrink factors of the screen and card prints.
constexpr double kShrink = 0.88;
// Group captions print larger than on screen.
constexpr double kCaptionGrowth = 1.3;

// The card area's width over its height below the menu line.
float CardAreaProportion(const CardBoard& board) {
  const float below = float(board.areaHeight() - board.bandBottom());
  return float(board.areaWidth()) / std::max(1.0f, below);
}

// Opens the job and sets the margin and the size the card area maps to.
bool PageSetup(PrintJob& job, double shrink, PrintPageSetup& setup) {
  if (!job.begin()) return false;
  const CardBoard& board = CardBoard::instance();
  setup.printMargin = double(float(W().marginFactor) * float(job.pageHeight()));
  setup.printHeight = job.pageHeight() - 2 * setup.printMargin;
  setup.printWidth = setup.printHeight * CardAreaProportion(board);
  setup.printWidth *= shrink;
  setup.printHeight *= shrink;
  job.currentX = 0;
  job.currentY = 0;
  job.print(QStringLiteral(" "), false);
  return !job.failed();
}

// The largest factor (at most 1) that keeps a width and height, placed at the
// margin, inside the printable area with the same margin on the far sides.
double FitFactor(const PrintJob& job, const PrintPageSetup& setup, double width, double height) {
  const double m = setup.printMargin;
  double s = 1;
  if (width > 0) s = std::min(s, (job.printableWidth() - 2 * m) / width);
  if (height > 0) s = std::min(s, (job.printableHeight() - 2 * m) / height);
  return std::max(0.0, s);
}

// Runs one print: the sand-glass meanwhile, the message after a failure.
void RunPrint(PageOrientation orientation, const std::function<void(PrintJob&)>& body) {
  bool ok = false;
  {
    WaitCursor wait;
    PrintJob job(orientation);
    body(job);
    ok = job.end();
  }
  if (!ok) ShowPrinterMessage();
}

// A label's font size in points, also for a font given in pixels.
double LabelPoints(const QFont& f) {
  if (f.pointSizeF() > 0) return f.pointSizeF();
  return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : 8;
}

// Screen pixels to twips on the page, by the last page set-up.
struct ScreenMap {
  double x(double px) const { return s.printMargin + px * s.printWidth / s.printRefWidth; }
  double y(double py) const { return s.printMargin + py * s.printHeight / s.printRefHeight; }
  double w(double px) const { return px * s.printWidth / s.printRefWidth; }
  double h(double py) const { return py * s.printHeight / s.printRefHeight; }
  const PrintPageSetup& s;
};

void FrameBy(PrintJob& job, const QRectF& r) {
  job.currentX = r.x();
  job.currentY = r.y();
  job.lineBy(r.width(), 0);
  job.lineBy(0, r.height());
  job.lineBy(-r.width(), 0);
  job.lineBy(0, -r.height());
}

void PrintVennDiagram(PrintJob& job, const PrintPageSetup& setup, OverlayLayer& overlays) {
  using Part = OverlayLayer::VennPart;
  const ScreenMap map{setup};
  const QRect box = overlays.vennPlace(Part::Box);
  job.rectangle(map.x(box.x()), map.y(box.y()), map.w(box.width()), map.h(box.height()));
  const QRect left = overlays.vennPlace(Part::LeftCircle);
  const QRect right = overlays.vennPlace(Part::RightCircle);
  const double r = map.w(left.width()) / 2;
  job.circle(map.x(left.x()) + r, map.y(left.y()) + r, r);
  job.circle(map.x(right.x()) + r, map.y(right.y()) + r, r);
}

void PrintLabelAt(PrintJob& job, const QFont& font, double points, double x, double y) {
  job.setFont(font.family(), points);
  job.currentX = x;
  job.currentY = y;
}

}  // namespace

PrintPageSetup PrintCardScreen() {
  CardBoard& board = CardBoard::instance();
  PrintPageSetup setup;
  RunPrint(PageOrientation::Landscape, [&board, &setup](PrintJob& job) {
    if (!PageSetup(job, kShrink, setup)) return;
    setup.printRefHeight = board.areaHeight() - board.bandBottom();
    setup.printRefWidth = board.areaWidth();
    if (setup.printRefHeight <= 0 || setup.printRefWidth <= 0) return job.fail();
    // The whole window (its menu band included) stays on the page, in proportion.
    const double fit =
        FitFactor(job, setup, setup.printWidth, board.areaHeight() * setup.printHeight / setup.printRefHeight);
    setup.printWidth *= fit;
    setup.printHeight *= fit;
    const ScreenMap map{setup};
    OverlayLayer& overlays = board.overlays();

    if (overlays.vennShown()) PrintVennDiagram(job, setup, overlays);

    for (int i = 1; i <= std::min(M.numCards(), kCardSlots - 1); ++i) {
      const QRectF place = board.place(i);
      const QRectF r(map.x(place.left()), map.y(place.top()), map.w(place.width()), map.h(place.height()));
      job.drawImage(r, board.picture(i));
      FrameBy(job, r);
    }

    for (OverlayLayer::Title t : {OverlayLayer::Title::Search, OverlayLayer::Title::Other}) {
      const QFont font = overlays.titleFont(t);
      const QRect place = overlays.titlePlace(t);
      PrintLabelAt(job, font, LabelPoints(font), map.x(place.x()), map.y(place.y()));
      if (overlays.titleShown(t)) job.printToEdge(overlays.titleText(t));
    }

    // Label 0 holds the cards of no group ("Other"): its caption is not printed.
    for (int g = 1; g <= std::min(W().numGroups, OverlayLayer::kGroupLabels - 1); ++g) {
      if (!overlays.groupLabelShown(g)) continue;
      int card = overlays.groupLabelCard(g);
      if (card < 0 || card >= kCardSlots) card = 0;
      const QFont font = overlays.groupLabelFont(g);
      PrintLabelAt(job, font, kCaptionGrowth * LabelPoints(font), map.x(board.left(card)),
                   map.y(overlays.groupLabelPlace(g).y()));
      job.printToEdge(overlays.groupLabelValue(g));  // whole, as far as the paper holds it
    }
  });
  return setup;
}

PrintPageSetup PrintCards(int card) {
  PrintPageSetup setup;
  RunPrint(PageOrientation::Portrait, [card, &setup](PrintJob& job) {
    if (!PageSetup(job, kShrink, setup)) return;
    if (card < 0 || card >= kCardSlots) return job.fail();
    const double m = setup.printMargin;
    job.setFont(QStringLiteral("Arial"), 8 * kCaptionGrowth, true);

    // A card without a picture file (every card of a "Text Only" database)
    // prints its rows from the top margin.
    const QString path = M.cardSize() == 2 ? QString() : CardFilePath(card, QStringLiteral(".bmp"));
    const bool hasPicture = !path.isEmpty() && QFileInfo(path).isFile();
    double pw = setup.printWidth / 4;
    pw *= FitFactor(job, setup, pw, 0);
    double ph = hasPicture ? pw * 0.75 : 0;
    if (hasPicture) {
      // Read as the card pictures are: a picture that cannot be read, or is
      // refused unread, fails the print.
      QImage picture;
      const Result read = ReadPictureGuarded(path, &picture);
      const QRectF r(m, m, pw, ph);
      job.drawImage(r, read ? picture : QImage());
      FrameBy(job, r);
    }

    for (int f = 1; f <= std::min(M.numFields(), kFieldSlots - 1); ++f) {
      const double th = job.textHeight(QStringLiteral("Test"));
      const double y = m + ph + 1.5 * f * th;
      job.currentX = m;
      job.currentY = y;
      job.printToEdge(M.fieldName(f));
      job.currentX = m + pw / 2;
      job.currentY = y;
      job.printToEdge(M.cardData(card, f));
    }
    const double yEnd = job.currentY;
    // The frame's sides stand 0.75 margins inside the printable area's sides.
    FrameBy(job, QRectF(0.75 * m, 0.75 * m, job.printableWidth() - 1.5 * m, yEnd - 0.5 * m));
  });
  return setup;
}

PrintPageSetup PrintPicture(const QSizeF& size, const std::function<void(PrintJob&, const QRectF&)>& draw) {
  PrintPageSetup setup;
  RunPrint(PageOrientation::Landscape, [&](PrintJob& job) {
    if (!PageSetup(job, 1.0, setup)) return;
    if (size.width() <= 0 || size.height() <= 0) return job.fail();
    const double w = setup.printWidth;
    const double h = w * size.height() / size.width();
    const double fit = FitFactor(job, setup, w, h);
    draw(job, QRectF(setup.printMargin, setup.printMargin, w * fit, h * fit));
  });
  return setup;
}

}  // namespace zv
