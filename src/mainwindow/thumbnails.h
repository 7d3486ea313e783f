#pragma once
// The image a card shows on the board: its picture scaled to the card's size
// (or a white card), with the title's black shadow and then the title in its
// colour. A whole folder's cards are drawn side by side on worker threads,
// which read the cards' picture files themselves, while the window's thread
// goes on reading the next cards' files.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSemaphore>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "database/safefile.h"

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
// Lays out on one line, in `layout` (made with TitleFont() for the card's
// canvas), what of the title a card of the look shows. A short title is laid
// out whole; of a long one only a beginning that reaches a card's width past
// the card's edge (more of it where its characters take no room, never more
// than kMostTitleLaidOut characters), so a title costs no more than what the
// card shows of it. The line's place is measured from the title's place on
// the card.
void LayOutTitle(const QString& title, const ThumbnailLook& look, QTextLayout* layout);
inline constexpr int kMostTitleLaidOut = 1024;

// An image of the look's size and resolution to draw a thumbnail on.
QImage ThumbnailCanvas(const ThumbnailLook& look);
// Draws the thumbnail on `canvas` (of the look's size, not shared) and returns
// it. Safe on any thread.
QImage ComposeCardThumbnail(const QImage& picture, const QString& title, const ThumbnailLook& look, QImage canvas);
// The same from the bytes of a card picture file, decoded here (a picture
// that does not decode shows blank, and *decoded is false). A card picture in
// the program's own format is scaled from its bytes straight onto the canvas,
// taking the very pixels drawing the decoded picture would take. Safe on any
// thread.
QImage ComposeCardThumbnailFromBytes(const QByteArray& pictureBytes, const QString& title, const ThumbnailLook& look,
                                     QImage canvas, bool* decoded);

// The thumbnails of one load. Worker threads of `pool` take them as they are
// added, as many workers as the pool has threads from the first thumbnails
// on; finish() draws on this thread whatever no worker has begun (all of
// them when there is no pool, or its threads are busy or do not start), so a
// load never waits on a thread that does not come.
class ThumbnailBatch {
 public:
  // Up to `capacity` thumbnails are offered to the workers; any more are
  // drawn by finish().
  ThumbnailBatch(QThreadPool* pool, int capacity);
  // Drops what no worker has begun; a worker still drawing finishes on data
  // of its own.
  ~ThumbnailBatch();
  ThumbnailBatch(const ThumbnailBatch&) = delete;
  ThumbnailBatch& operator=(const ThumbnailBatch&) = delete;

  void add(int card, const QImage& picture, const QString& title, const ThumbnailLook& look);
  // The same from a picture's bytes that CardPictureLoader left undecoded:
  // decoded where the thumbnail is drawn, and handed back by finish() only
  // when `keepPicture`.
  void addUndecoded(int card, const QByteArray& pictureBytes, bool keepPicture, const QString& title,
                    const ThumbnailLook& look);
  // The same from a card picture file, read where the thumbnail is drawn
  // (CardPictureLoader::ReadUndecoded). A file that is not such a picture is
  // neither decoded nor drawn: finish() hands it back `leftToCaller`.
  // `buffer`, when it is not shared, takes the bytes read (no new one is allocated).
  void addFile(int card, const QString& picturePath, const QString& title, const ThumbnailLook& look,
               QByteArray buffer = {});

  struct Drawn {
    int card = 0;
    QImage image;    // the thumbnail
    QImage picture;  // the card picture it was drawn from (of undecoded bytes: when kept)
    bool decoded = true;  // false: the bytes given did not decode, and the card shows blank
    // Of a picture file read where the thumbnail was drawn (addFile):
    bool leftToCaller = false;  // not a picture drawn so: nothing was drawn
    QByteArray bytes;           // what was read
    FileStamp stamp;            // the file's as it was read
    qint64 readAtNs = 0;        // when it was read (StampClockNs)
  };
  // Once every thumbnail is drawn, calls done(const Drawn&) for each on this
  // thread, in the order added. The batch is empty afterwards.
  template <typename F>
  void finish(F done) {
    drawRest();
    for (int k = 0; k < offered_; ++k) done(state_->jobs[size_t(k)].drawn);
    for (Job& j : overflow_) done(j.drawn);
    reset();
  }

 private:
  struct Job {
    QByteArray bytes;  // of a picture still to be decoded
    QString path;      // of a picture file still to be read
    bool keepPicture = false;
    QString title;
    ThumbnailLook look;
    QImage canvas;
    Drawn drawn;
  };
  // What the workers share with this thread, kept alive by each of them.
  struct State {
    explicit State(int capacity) : jobs(size_t(std::max(capacity, 0))) {}
    std::vector<Job> jobs;        // never resized while workers may look at it
    std::atomic<int> offered{0};  // jobs[0, offered) may be taken
    std::atomic<int> next{0};     // the first job not yet taken
    std::atomic<int> workers{0};  // workers started and not yet gone
    QSemaphore drawnByWorkers;    // one for each job a worker took
  };
  static void draw(Job& j);
  // Takes the next offered job for the calling thread.
  static bool take(State& s, int* k);
  // Draws offered jobs until none is left, on a worker.
  static void work(State& s, int most);
  Job& append(int card, const QString& title, const ThumbnailLook& look);
  // Offers the job just added, and starts another worker while jobs wait
  // that no worker has taken and the pool has a thread for one.
  void offerWhenDue();
  void drawRest();
  void reset();
  QThreadPool* pool_;
  int capacity_;
  std::shared_ptr<State> state_;
  int offered_ = 0;  // jobs placed in state_
  std::deque<Job> overflow_;
};

}  // namespace zv
