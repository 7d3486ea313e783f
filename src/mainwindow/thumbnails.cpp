#include "mainwindow/thumbnails.h"

#include "database/module1.h"
#include "mainwindow/cardpictures.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <new>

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

QImage ComposeCardThumbnail(const QImage& picture, const QString& title, const ThumbnailLook& look, QImage canvas) {
  if (canvas.size() != look.size) canvas = ThumbnailCanvas(look);
  if (canvas.isNull()) return canvas;
  // The title is laid out once and its glyphs drawn twice: the black shadow a
  // pixel down and right, then the title colour.
  const QFont& font = TitleFont();
  QString line = title;
  for (QChar& ch : line)
    if (ch.isSpace()) ch = QLatin1Char(' ');  // one line, as a single-line text box shows it
  QTextLayout layout(line, font, &canvas);
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine tl = layout.createLine();
  if (tl.isValid()) tl.setPosition(QPointF(0, 0));
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  QPainter p(&canvas);
  p.setFont(font);
  const QRect r(0, 0, canvas.width(), canvas.height());
  // The title stands clear of the card's frame, its accents inside the card.
  const QPointF at(2, 1 + look.rise);
  auto drawTitle = [&](const QPointF& where) {
    for (const QGlyphRun& run : runs) p.drawGlyphRun(where, run);
  };
  // White under a picture that is missing or not opaque (an opaque one covers it all).
  if (look.plain || picture.isNull() || picture.hasAlphaChannel()) p.fillRect(r, Qt::white);
  if (look.plain) {
    p.setPen(Qt::black);
    drawTitle(at + QPointF(1, 1));
  } else {
    p.drawImage(r, picture);
    p.setPen(Qt::black);
    drawTitle(at + QPointF(1, 1));
    p.setPen(look.titleColour);
    drawTitle(at);
  }
  p.end();
  return canvas;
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
  if (offered_ - state_->offered.load(std::memory_order_relaxed) >= kCardsPerTask) offer();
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

void ThumbnailBatch::draw(Job& j) {
  if (j.bytes.isEmpty() || !j.drawn.picture.isNull()) {
    j.drawn.image = ComposeCardThumbnail(j.drawn.picture, j.title, j.look, std::move(j.canvas));
    return;
  }
  // Each thread decodes into the same scan lines from card to card.
  thread_local QImage buffer;
  QImage picture = CardPictureLoader::DecodeCardPicture(j.bytes, &buffer);
  j.drawn.decoded = !picture.isNull();
  if (!j.drawn.decoded) picture = BlankCardPicture();
  j.drawn.image = ComposeCardThumbnail(picture, j.title, j.look, std::move(j.canvas));
  if (j.keepPicture) j.drawn.picture = picture;
}

bool ThumbnailBatch::take(State& s, int* k) {
  int next = s.next.load();
  do {
    if (next >= s.offered.load()) return false;
  } while (!s.next.compare_exchange_weak(next, next + 1));
  *k = next;
  return true;
}

void ThumbnailBatch::offer() {
  state_->offered.store(offered_);
  if (!pool_) return;
  try {
    pool_->start([s = state_] {
      for (int k = 0; take(*s, &k);) {
        Job& j = s->jobs[size_t(k)];
        try {
          draw(j);
        } catch (...) {
          j.drawn.image = QImage();  // drawn again by finish()
        }
        s->drawnByWorkers.release();
      }
    });
  } catch (...) {
    // No worker this time: finish() draws what none took.
  }
}

void ThumbnailBatch::drawRest() {
  State& s = *state_;
  s.offered.store(offered_);
  int here = 0;
  for (int k = 0; take(s, &k); ++here) draw(s.jobs[size_t(k)]);
  s.drawnByWorkers.acquire(offered_ - here);
  // One a worker could not draw, and those past the capacity.
  for (int k = 0; k < offered_; ++k)
    if (s.jobs[size_t(k)].drawn.image.isNull()) draw(s.jobs[size_t(k)]);
  for (Job& j : overflow_) draw(j);
}

void ThumbnailBatch::reset() {
  state_->offered.store(0);
  state_ = std::make_shared<State>(capacity_);
  offered_ = 0;
  overflow_.clear();
}

}  // namespace zv
