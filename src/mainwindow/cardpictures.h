#pragma once
// Card pictures for the main window's card images. A picture that is cheap to
// decode is decoded at once; one that is large, or that comes after a load has
// spent its time on pictures already, is decoded on a worker thread and handed
// back when it is ready, so no folder of pictures can hold the window.
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>

#include "database/result.h"
#include "database/safefile.h"

namespace zv {

class CardPictureLoader : public QObject {
  Q_OBJECT
 public:
  // What load() did with a picture.
  enum class Outcome { Loaded, Failed, Deferred, Unchanged, Undecoded };
  // What a card's image was drawn with besides its picture.
  struct Look {
    QString title;
    QRgb colour = 0;
    QSize size;
    bool operator==(const Look&) const = default;
  };
  explicit CardPictureLoader(QObject* parent = nullptr);
  ~CardPictureLoader() override;

  // A new load of the cards: pictures still being decoded for an earlier one
  // are dropped when they finish, and the time spent on pictures starts at 0.
  void beginRound();
  // The card picture (159 x 120) of the file at path: decoded now into *picture
  // (Loaded), refused (Failed: the result fails, saying why), or handed to
  // the worker (Deferred), which reports it through pictureReady. *outcome
  // tells which. A loaded *picture may share its pixels with the next one's:
  // let go of it before the next load.
  //
  // With `look`: when the card's image (`shownKey`, its QImage::cacheKey) is
  // still the one remember() noted, drawn with the same look from a file of
  // the same bytes, nothing is decoded and the outcome is Unchanged. When the
  // file at path has the very stamp it had when those bytes were read, and
  // that stamp was old enough then to tell any later rewrite, the file is not
  // read either.
  //
  // With `undecoded`: a picture in the program's own format, small enough to
  // decode anywhere, is left undecoded: *undecoded shares its bytes
  // (Undecoded), for DecodeCardPicture() on any thread.
  zv::Result load(int card, const QString& path, QImage* picture, Outcome* outcome, const Look* look = nullptr,
                  qint64 shownKey = 0, QByteArray* undecoded = nullptr);
  // The card picture from the bytes load() left undecoded; null when they
  // cannot be decoded after all. Decodes into *buffer when nobody else holds
  // it, and the picture may share it. Safe on any thread.
  static QImage DecodeCardPicture(const QByteArray& bytes, QImage* buffer);
  // Reads a card picture file as load() reads it, on any thread: true, with
  // its bytes, its stamp and when (StampClockNs) it was read, for a picture
  // load() would leave undecoded (the program's own format, small enough to
  // decode anywhere). False for anything else, which load() is to take.
  static bool ReadUndecoded(const QString& path, QByteArray* bytes, FileStamp* stamp, qint64* readAtNs);

  // Whether the card's image (`shownKey`) is still the one drawn with `look`
  // from the picture the card's last load read: load() with that look may
  // find it unchanged.
  bool showsAlike(int card, const Look& look, qint64 shownKey) const;
  // The card's picture is read where its image is drawn anew
  // (ReadUndecoded): the file's stamp now stands for the read this round
  // (readStamp()), as it was taken before the read. Returns the buffer the
  // card's last picture was kept in, for that read to reuse.
  QByteArray handOver(int card, const QString& path);
  // The card's image is being drawn with `look` from a picture another
  // thread read with ReadUndecoded, as remember() notes one load() read.
  void rememberRead(int card, const Look& look, const QString& path, const QByteArray& bytes, const FileStamp& stamp,
                    qint64 readAtNs);
  // The card's image is being drawn with `look` from the picture the card's
  // last load read. Called after that load, before the next one.
  void remember(int card, const Look& look);
  // The card's image drawn as remember() noted is now `shownKey`.
  void rememberShown(int card, qint64 shownKey);
  // The stamp of the picture file this round read for the card, taken from
  // the open file; a stamp of size -1 when it was not read whole this round.
  FileStamp readStamp(int card) const { return readStamps_.value(card); }
  // Pictures handed to the worker and not yet reported.
  int pending() const { return pending_; }
  // Waits until every handed-over picture has been reported (tests and
  // benchmarks; the window never waits).
  void waitForAll();

  // Milliseconds of decoding a load may spend on the window's thread.
  static int timeBudgetMs;
  // Pictures with more pixels than this always go to the worker.
  static qint64 inlinePixels;

 signals:
  // A picture decoded by the worker for the current round, and whether it
  // loaded. `picture` is blank when it did not.
  void pictureReady(int card, const QString& path, const QImage& picture, const zv::Result& loaded);
  // Every handed-over picture has been reported.
  void allReady();

 private:
  void defer(int card, const QString& path);
  QThreadPool pool_;
  std::atomic<int> round_{0};
  int pending_ = 0;
  qint64 spentNs_ = 0;
  // Reused from picture to picture, so a load allocates nothing per card.
  QByteArray readBuffer_;
  QImage decoded_;
  QList<FileStamp> readStamps_;  // by card, this round
  // By card: the bytes and the look its image was last drawn from, and the
  // file they were read from.
  struct Drawn {
    QByteArray bytes;
    Look look;
    qint64 shownKey = 0;
    QString path;
    QByteArray nativePath;  // in the file system's encoding
    FileStamp stamp;        // the file's when the bytes were read
    bool stampTells = false;  // old enough then to tell any later rewrite
  };
  // Notes the file the bytes came from: its stamp tells later rewrites when
  // it lay further back than a coarse clock tick from readAtNs.
  static void noteFile(Drawn& d, const QString& path, const FileStamp& stamp, qint64 readAtNs);
  QList<Drawn> drawn_;
  int lastLoaded_ = -1;  // the card whose bytes readBuffer_ holds after a load
  // The file readBuffer_ was read from, for remember().
  QString lastPath_;
  FileStamp lastStamp_;
  qint64 lastReadAtNs_ = 0;
};

}  // namespace zv
