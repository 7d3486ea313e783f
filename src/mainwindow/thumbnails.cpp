#include "mainwindow/thumbnails.h"

#include "database/module1.h"
#include "database/picturefile.h"
#include "mainwindow/cardpictures.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <new>
#include <vector>

namespace zv {

const QFont& TitleFont() {
  // A font is not shared between threads: each thread that draws titles has its own.
  thread_local const QFont font = [] {
    QFont f(QStringLiteral("Comic Sans MS"), 10);
    f.setBold(true);
    return f;
  }();
  return font;
}

int TitleRise() {
  static const int rise = [] {
    const QFontMetrics fm(TitleFont());
    return std::max(0, fm.boundingRect(QStringLiteral("\u00C9\u00C2\u00C5")).top() * -1 - fm.ascent());
  }();
  return rise;
}

QImage ThumbnailCanvas(const ThumbnailLook& look) {
  QImage canvas(look.size, QImage::Format_RGB32);
  if (look.dotsPerMeter.isValid() && !canvas.isNull()) {
    canvas.setDotsPerMeterX(look.dotsPerMeter.width());
    canvas.setDotsPerMeterY(look.dotsPerMeter.height());
  }
  return canvas;
}

namespace {

// The title's place on the card: clear of the frame, with its accents inside the card.
QPointF TitlePlace(const ThumbnailLook& look) { return QPointF(2, 1 + look.rise); }

// Of a long title, as many characters as the card is wide in pixels are
// laid out at first: letters are several pixels wide, so they reach well past
// the card's edge.
constexpr int kTitleCharactersPerPixel = 1;

// Lays `text` out on one line at (0, 0).
QTextLine LayOutLine(QTextLayout* layout, const QString& text) {
  layout->setText(text);
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine tl = layout->createLine();
  if (tl.isValid()) tl.setPosition(QPointF(0, 0));
  layout->endLayout();
  return tl;
}

}  // namespace

void LayOutTitle(const QString& title, const ThumbnailLook& look, QTextLayout* layout) {
  const int width = std::max(look.size.width(), 1);
  // How much of the line shows right of the title's place.
  const qreal room = width - TitlePlace(look).x();
  // A beginning of the title that reaches a whole card's width past the
  // card's edge; grown where its characters take little room (marks,
  // joiners), up to a fixed number of characters.
  qsizetype n = std::min<qsizetype>(qsizetype(kTitleCharactersPerPixel) * width, kMostTitleLaidOut);
  QString text;
  QTextLine tl;
  for (;;) {
    const bool whole = n >= title.size();
    if (whole)
      n = title.size();
    else if (title.at(n - 1).isHighSurrogate())
      ++n;  // never half a character
    text = title.left(n);
    for (QChar& ch : text)
      if (ch.isSpace()) ch = QLatin1Char(' ');  // one line, as a single-line text box shows it
    tl = LayOutLine(layout, text);
    if (whole || n >= kMostTitleLaidOut || !tl.isValid() || tl.naturalTextWidth() > room + width) break;
    n = std::min<qsizetype>(n * 2, kMostTitleLaidOut);
  }
}

namespace {

// Draws the thumbnail on `canvas` (of the look's size): over `picture`, or,
// with no picture given, over the card picture already scaled onto it.
QImage Compose(QImage canvas, const QImage* picture, const QString& title, const ThumbnailLook& look) {
  // The title is laid out once and its glyphs drawn twice: the black shadow a
  // pixel down and right, then the title colour.
  const QFont& font = TitleFont();
  QTextLayout layout(QString(), font, &canvas);
  LayOutTitle(title, look, &layout);
  const QList<QGlyphRun> runs = layout.glyphRuns();
  QPainter p(&canvas);
  p.setFont(font);
  const QRect r(0, 0, canvas.width(), canvas.height());
  const QPointF at = TitlePlace(look);
  auto drawTitle = [&](const QPointF& where) {
    for (const QGlyphRun& run : runs) p.drawGlyphRun(where, run);
  };
  // White under a picture that is missing or not opaque (an opaque one covers it all).
  const bool onPicture = !look.plain && (!picture || !picture->isNull());
  if (!onPicture || (picture && picture->hasAlphaChannel())) p.fillRect(r, Qt::white);
  if (!onPicture && look.plain) {
    p.setPen(Qt::black);
    drawTitle(at + QPointF(1, 1));
  } else {
    if (picture) p.drawImage(r, *picture);
    p.setPen(Qt::black);
    drawTitle(at + QPointF(1, 1));
    p.setPen(look.titleColour);
    drawTitle(at);
  }
  p.end();
  return canvas;
}

// Which pixel of a card picture drawing it scaled onto a canvas of the look
// puts at each of the canvas's pixels: unsmoothed, each canvas pixel is a
// copy of one picture pixel. Found once per thread and canvas by drawing a
// picture whose pixels hold their own places; not `usable` unless every
// canvas pixel came from the same column as the rest of its canvas column
// and the same row as the rest of its canvas row.
struct Sampling {
  QSize canvas;
  QSize dotsPerMeter;
  bool usable = false;
  std::vector<int> columns, rows;
};

Sampling FindSampling(const ThumbnailLook& look) {
  Sampling s{look.size, look.dotsPerMeter, false, {}, {}};
  const QSize from(kPictureWidth, kPictureHeight);
  QImage places(from, QImage::Format_RGB32);
  for (int y = 0; y < from.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(places.scanLine(y));
    for (int x = 0; x < from.width(); ++x) line[x] = 0xff000000u | quint32(y) << 12 | quint32(x);
  }
  QImage canvas = ThumbnailCanvas(look);
  if (canvas.isNull() || canvas.width() < 1 || canvas.height() < 1) return s;
  constexpr QRgb kUntouched = 0xffffffffu;  // no place: row 4095, column 4095
  canvas.fill(kUntouched);
  {
    QPainter p(&canvas);
    p.drawImage(QRect(0, 0, canvas.width(), canvas.height()), places);
  }
  s.columns.assign(size_t(canvas.width()), -1);
  s.rows.assign(size_t(canvas.height()), -1);
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (line[x] == kUntouched) return s;
      const int column = int(line[x] & 0xfff), row = int(line[x] >> 12 & 0xfff);
      if (column >= from.width() || row >= from.height()) return s;
      int& c = s.columns[size_t(x)];
      int& r = s.rows[size_t(y)];
      if ((c >= 0 && c != column) || (r >= 0 && r != row)) return s;
      c = column;
      r = row;
    }
  }
  s.usable = true;
  return s;
}

const Sampling& SamplingFor(const ThumbnailLook& look) {
  thread_local std::deque<Sampling> found;
  for (const Sampling& s : found)
    if (s.canvas == look.size && s.dotsPerMeter == look.dotsPerMeter) return s;
  if (found.size() >= 8) found.pop_front();
  return found.emplace_back(FindSampling(look));
}

// The card picture from the bytes of a card picture file, or a blank one
// (*decoded false) when they do not decode. Each thread decodes into the same
// scan lines from card to card.
QImage DecodedOrBlank(const QByteArray& bytes, bool* decoded) {
  thread_local QImage buffer;
  QImage picture = CardPictureLoader::DecodeCardPicture(bytes, &buffer);
  *decoded = !picture.isNull();
  return *decoded ? picture : BlankCardPicture();
}

}  // namespace

QImage ComposeCardThumbnail(const QImage& picture, const QString& title, const ThumbnailLook& look, QImage canvas) {
  if (canvas.size() != look.size) canvas = ThumbnailCanvas(look);
  if (canvas.isNull()) return canvas;
  return Compose(std::move(canvas), &picture, title, look);
}

QImage ComposeCardThumbnailFromBytes(const QByteArray& pictureBytes, const QString& title, const ThumbnailLook& look,
                                     QImage canvas, bool* decoded) {
  if (canvas.size() != look.size) canvas = ThumbnailCanvas(look);
  if (canvas.isNull()) {
    *decoded = false;
    return canvas;
  }
  if (!look.plain) {
    const Sampling& s = SamplingFor(look);
    if (s.usable && SamplePlainBmp24(pictureBytes, QSize(kPictureWidth, kPictureHeight), s.columns, s.rows, &canvas)) {
      *decoded = true;
      return Compose(std::move(canvas), nullptr, title, look);
    }
  }
  const QImage picture = DecodedOrBlank(pictureBytes, decoded);
  return Compose(std::move(canvas), &picture, title, look);
}

ThumbnailBatch::ThumbnailBatch(QThreadPool* pool, int capacity)
    : pool_(pool), capacity_(capacity), state_(std::make_shared<State>(capacity)) {}

ThumbnailBatch::~ThumbnailBatch() { state_->offered.store(0); }

ThumbnailBatch::Job& ThumbnailBatch::append(int card, const QString& title, const ThumbnailLook& look) {
  Job& j = offered_ < capacity_ ? state_->jobs[size_t(offered_++)] : overflow_.emplace_back();
  j.drawn.card = card;
  j.title = title;
  j.look = look;
  j.canvas = ThumbnailCanvas(look);
  return j;
}

void ThumbnailBatch::offerWhenDue() {
  State& s = *state_;
  s.offered.store(offered_);
  if (!pool_) return;
  const int most = pool_->maxThreadCount();
  if (s.workers.load() >= most || s.next.load() >= offered_) return;
  s.workers.fetch_add(1);
  try {
    pool_->start([state = state_, most] { work(*state, most); });
  } catch (...) {
    s.workers.fetch_sub(1);  // no worker this time: finish() draws what none took
  }
}

void ThumbnailBatch::work(State& s, int most) {
  for (;;) {
    for (int k = 0; take(s, &k);) {
      Job& j = s.jobs[size_t(k)];
      try {
        draw(j);
      } catch (...) {
        j.drawn.image = QImage();  // drawn again by finish()
        j.drawn.leftToCaller = false;
      }
      s.drawnByWorkers.release();
    }
    s.workers.fetch_sub(1);
    // A job offered while this worker was leaving, when no other started for it.
    if (s.next.load() >= s.offered.load()) return;
    if (s.workers.fetch_add(1) >= most) {
      s.workers.fetch_sub(1);
      return;
    }
  }
}

void ThumbnailBatch::add(int card, const QImage& picture, const QString& title, const ThumbnailLook& look) {
  append(card, title, look).drawn.picture = picture;
  offerWhenDue();
}

void ThumbnailBatch::addUndecoded(int card, const QByteArray& pictureBytes, bool keepPicture, const QString& title,
                                  const ThumbnailLook& look) {
  Job& j = append(card, title, look);
  j.bytes = pictureBytes;
  j.keepPicture = keepPicture;
  offerWhenDue();
}

void ThumbnailBatch::addFile(int card, const QString& picturePath, const QString& title, const ThumbnailLook& look,
                             QByteArray buffer) {
  Job& j = append(card, title, look);
  j.path = picturePath;
  j.drawn.bytes = std::move(buffer);
  offerWhenDue();
}

void ThumbnailBatch::draw(Job& j) {
  if (!j.path.isEmpty()) {
    Drawn& d = j.drawn;
    d.leftToCaller = !CardPictureLoader::ReadUndecoded(j.path, &d.bytes, &d.stamp, &d.readAtNs);
    if (d.leftToCaller) {
      d.bytes.clear();
      return;
    }
    d.image = ComposeCardThumbnailFromBytes(d.bytes, j.title, j.look, std::move(j.canvas), &d.decoded);
    return;
  }
  if (j.bytes.isEmpty() || !j.drawn.picture.isNull()) {
    j.drawn.image = ComposeCardThumbnail(j.drawn.picture, j.title, j.look, std::move(j.canvas));
    return;
  }
  if (!j.keepPicture) {
    j.drawn.image = ComposeCardThumbnailFromBytes(j.bytes, j.title, j.look, std::move(j.canvas), &j.drawn.decoded);
    return;
  }
  j.drawn.picture = DecodedOrBlank(j.bytes, &j.drawn.decoded);
  j.drawn.image = ComposeCardThumbnail(j.drawn.picture, j.title, j.look, std::move(j.canvas));
}

bool ThumbnailBatch::take(State& s, int* k) {
  int next = s.next.load();
  do {
    if (next >= s.offered.load()) return false;
  } while (!s.next.compare_exchange_weak(next, next + 1));
  *k = next;
  return true;
}

void ThumbnailBatch::drawRest() {
  State& s = *state_;
  s.offered.store(offered_);
  int here = 0;
  for (int k = 0; take(s, &k); ++here) draw(s.jobs[size_t(k)]);
  s.drawnByWorkers.acquire(offered_ - here);
  // One a worker could not draw, and those past the capacity.
  for (int k = 0; k < offered_; ++k)
    if (s.jobs[size_t(k)].drawn.image.isNull() && !s.jobs[size_t(k)].drawn.leftToCaller) draw(s.jobs[size_t(k)]);
  for (Job& j : overflow_) draw(j);
}

void ThumbnailBatch::reset() {
  state_->offered.store(0);
  state_ = std::make_shared<State>(capacity_);
  offered_ = 0;
  overflow_.clear();
}

}  // namespace zv
