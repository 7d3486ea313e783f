#pragma once
// The image a card shows on the board: its picture scaled to the card's size
// (or a white card), with the title's black shadow and then the title in its
// colour. A whole folder's cards are drawn side by side on worker threads
// while the window's thread goes on reading the next cards' files.
#include <QColor>
#include <QImage>
#include <QSemaphore>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <deque>

namespace zv {

struct ThumbnailLook {
  QSize size;
  bool plain = false;  // a white card with only the title's shadow (the small title-only size)
  QColor titleColour = Qt::black;
  int rise = 0;  // room above the title for accents: TitleRise()
};

// The title's font, made once per thread.
const QFont& TitleFont();
// How far accents on capitals rise above the font's ascent, in pixels.
int TitleRise();
// A blank image of the look's size to draw a thumbnail on. Made on the
// window's thread, so its resolution is the screen's.
QImage ThumbnailCanvas(const ThumbnailLook& look);
// Draws the thumbnail on `canvas` (of the look's size, not shared) and returns
// it. Safe on any thread.
QImage ComposeCardThumbnail(const QImage& picture, const QString& title, const ThumbnailLook& look, QImage canvas);

// Thumbnails of one load, drawn on `pool` (by finish() on this thread when
// there is none). Each is handed out by finish() in the order added.
class ThumbnailBatch {
 public:
  explicit ThumbnailBatch(QThreadPool* pool);
  ~ThumbnailBatch();  // waits for what is still being drawn
  ThumbnailBatch(const ThumbnailBatch&) = delete;
  ThumbnailBatch& operator=(const ThumbnailBatch&) = delete;

  void add(int card, const QImage& picture, const QString& title, const ThumbnailLook& look);
  // Waits for every thumbnail, then calls done(card, image) for each on this
  // thread. An image a worker could not draw is drawn here.
  template <typename F>
  void finish(F done) {
    waitForAll();
    for (Job& j : jobs_) {
      if (j.image.isNull()) j.image = ComposeCardThumbnail(j.picture, j.title, j.look, ThumbnailCanvas(j.look));
      done(j.card, j.image);
    }
    jobs_.clear();
  }

  // Cards handed to one worker task at a time.
  static constexpr int kCardsPerTask = 8;

 private:
  struct Job {
    int card = 0;
    QImage picture;
    QString title;
    ThumbnailLook look;
    QImage canvas;
    QImage image;
  };
  void submit();
  void waitForAll();
  QThreadPool* pool_;
  std::deque<Job> jobs_;  // elements stay where they are while workers draw into them
  size_t submitted_ = 0;
  int tasks_ = 0;
  QSemaphore finished_;
};

}  // namespace zv
