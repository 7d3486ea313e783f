#include "mainwindow/thumbnails.h"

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

QImage ThumbnailCanvas(const ThumbnailLook& look) { return QImage(look.size, QImage::Format_RGB32); }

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
  p.fillRect(r, Qt::white);  // under a picture that is missing or not opaque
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

ThumbnailBatch::ThumbnailBatch(QThreadPool* pool) : pool_(pool) {}

ThumbnailBatch::~ThumbnailBatch() { waitForAll(); }

void ThumbnailBatch::add(int card, const QImage& picture, const QString& title, const ThumbnailLook& look) {
  jobs_.push_back(Job{card, picture, title, look, ThumbnailCanvas(look), QImage()});
  if (!pool_) return;  // drawn by finish()
  if (jobs_.size() - submitted_ >= size_t(kCardsPerTask)) submit();
}

void ThumbnailBatch::submit() {
  if (!pool_ || submitted_ == jobs_.size()) return;
  std::vector<Job*> mine;
  for (; submitted_ < jobs_.size(); ++submitted_) mine.push_back(&jobs_[submitted_]);
  ++tasks_;
  pool_->start([this, mine = std::move(mine)] {
    for (Job* j : mine) {
      try {
        j->image = ComposeCardThumbnail(j->picture, j->title, j->look, std::move(j->canvas));
      } catch (...) {
        j->image = QImage();  // drawn again on the window's thread
      }
    }
    finished_.release();
  });
}

void ThumbnailBatch::waitForAll() {
  submit();
  finished_.acquire(tasks_);
  tasks_ = 0;
}

}  // namespace zv
