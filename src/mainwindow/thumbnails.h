#pragma once
// The image a card shows on the board: its picture scaled to the card's size
// (or a white card), with the title's black shadow and then the title in its
// colour. A whole folder's cards are drawn side by side on worker threads
// while the window's thread goes on reading the next cards' files.
#include <QByteArray>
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
  QSize dotsPerMeter;  // the resolution the title is laid out for
};

// The title's font, made once per thread.
const QFont& TitleFont();
// How far accents on capitals rise above the font's ascent, in pixels.
int TitleRise();
// An image of the look's size and resolution to draw a thumbnail on; `old`
// (a thumbnail no longer shown) when it is of that kind and nobody else
// holds it, so a reload draws over the images it replaces.
QImage ThumbnailCanvas(const ThumbnailLook& look, QImage old = QImage());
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

  // `canvas`: what ThumbnailCanvas() gave for the card.
  void add(int card, const QImage& picture, const QString& title, const ThumbnailLook& look, QImage canvas);
  // The same from a picture's bytes that CardPictureLoader left undecoded:
  // decoded where the thumbnail is drawn, and handed back by finish() only
  // when `keepPicture`.
  void addUndecoded(int card, const QByteArray& pictureBytes, bool keepPicture, const QString& title,
                    const ThumbnailLook& look, QImage canvas);

  struct Drawn {
    int card = 0;
    QImage image;    // the thumbnail
    QImage picture;  // the card picture it was drawn from (of undecoded bytes: when kept)
    bool decoded = true;  // false: the bytes given did not decode, and the card shows blank
  };
  // Waits for every thumbnail, then calls done(const Drawn&) for each on this
  // thread. A thumbnail a worker could not draw is drawn here.
  template <typename F>
  void finish(F done) {
    waitForAll();
    for (Job& j : jobs_) {
      if (j.drawn.image.isNull()) draw(j);
      done(j.drawn);
    }
    jobs_.clear();
  }

  // Cards handed to one worker task at a time.
  static constexpr int kCardsPerTask = 8;

 private:
  struct Job {
    QByteArray bytes;  // of a picture still to be decoded
    bool keepPicture = false;
    QString title;
    ThumbnailLook look;
    QImage canvas;
    Drawn drawn;
  };
  static void draw(Job& j);
  void submit();
  void waitForAll();
  QThreadPool* pool_;
  std::deque<Job> jobs_;  // elements stay where they are while workers draw into them
  size_t submitted_ = 0;
  int tasks_ = 0;
  QSemaphore finished_;
};

}  // namespace zv
