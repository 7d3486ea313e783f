#include "mainwindow/cardpictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <utility>

#include "database/dbfiles.h"
#include "database/picturefile.h"
#include "database/module1.h"
#include "database/safefile.h"

namespace zv {

int CardPictureLoader::timeBudgetMs = 40;
qint64 CardPictureLoader::inlinePixels = 640 * 480;

namespace {
// Picture files up to this size are read on the window's thread; a card
// picture the program writes is 57,654 bytes.
constexpr qint64 kInlineBytes = 256 * 1024;

// Whether the bytes are a picture load() leaves undecoded: the program's own
// format, small enough to decode anywhere.
bool DecodesAnywhere(const QByteArray& bytes) {
  const QSize plain = PlainBmp24Size(bytes, kMaxPictureSide);
  return plain.isValid() && qint64(plain.width()) * plain.height() <= CardPictureLoader::inlinePixels;
}
}  // namespace

CardPictureLoader::CardPictureLoader(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);  // one large picture in memory at a time
  SetImageAllocationLimit();
}

CardPictureLoader::~CardPictureLoader() {
  ++round_;
  pool_.clear();
  pool_.waitForDone();
}

void CardPictureLoader::beginRound() {
  ++round_;  // pictures of earlier rounds still queued finish at once, unread
  spentNs_ = 0;
  readStamps_.fill(FileStamp{});
}

zv::Result CardPictureLoader::load(int card, const QString& path, QImage* picture, Outcome* outcome, const Look* look,
                                   qint64 shownKey, QByteArray* undecoded) {
  QByteArray& bytes = readBuffer_;
  lastLoaded_ = -1;
  const bool shownAlike = look && showsAlike(card, *look, shownKey);
  if (shownAlike) {
    // The image already shows this very file, not written since it was read
    // (its stamp, inode and times to the nanosecond, would tell): not read again.
    const Drawn& d = drawn_[card];
    if (d.stampTells && d.path == path) {
      if (const FileStamp now = StampOfNative(d.nativePath); now == d.stamp) {
        if (readStamps_.size() <= card) readStamps_.resize(card + 1);
        readStamps_[card] = now;
        *outcome = Outcome::Unchanged;
        return zv::Result::Ok();
      }
    }
  }
  FileStamp stamp;
  FileRead read = FileRead::Ok;
  const qint64 readAtNs = StampClockNs();
  const zv::Result readResult = ReadRegularFile(path, kInlineBytes, &bytes, &stamp, &read);
  if (read == FileRead::Ok && card >= 0) {
    if (readStamps_.size() <= card) readStamps_.resize(card + 1);
    readStamps_[card] = stamp;
    // The image already shows these very bytes, drawn the same way.
    if (shownAlike && drawn_[card].bytes == bytes) {
      noteFile(drawn_[card], path, stamp, readAtNs);
      *outcome = Outcome::Unchanged;
      return zv::Result::Ok();
    }
    lastPath_ = path;
    lastStamp_ = stamp;
    lastReadAtNs_ = readAtNs;
  }
  if (read == FileRead::TooBig) {
    defer(card, path);
    *outcome = Outcome::Deferred;
    return zv::Result::Ok();
  }
  if (!readResult) {
    *outcome = Outcome::Failed;
    return readResult;
  }
  // The program's own pictures take the short way, straight into the scan
  // lines: here, or where the caller draws them. A large one is not decoded
  // here at all.
  if (DecodesAnywhere(bytes)) {
    if (undecoded) {
      *undecoded = bytes;
      lastLoaded_ = card;
      *outcome = Outcome::Undecoded;
      return zv::Result::Ok();
    }
    *picture = DecodeCardPicture(bytes, &decoded_);
    if (!picture->isNull()) {
      lastLoaded_ = card;
      *outcome = Outcome::Loaded;
      return zv::Result::Ok();
    }
  }
  const QSize claimed = PictureHeaderSize(bytes);
  if (spentNs_ >= qint64(timeBudgetMs) * 1000000 ||
      (claimed.isValid() && qint64(claimed.width()) * claimed.height() > inlinePixels)) {
    defer(card, path);
    *outcome = Outcome::Deferred;
    return zv::Result::Ok();
  }
  QElapsedTimer clock;
  clock.start();
  QImage loaded;
  const zv::Result decoded = DecodePictureGuarded(bytes, path, &loaded);
  *picture = decoded ? CardPictureFrom(loaded) : BlankCardPicture();
  spentNs_ += clock.nsecsElapsed();
  if (!decoded) {
    *outcome = Outcome::Failed;
    return decoded;
  }
  lastLoaded_ = card;
  *outcome = Outcome::Loaded;
  return zv::Result::Ok();
}

bool CardPictureLoader::ReadUndecoded(const QString& path, QByteArray* bytes, FileStamp* stamp, qint64* readAtNs) {
  *readAtNs = StampClockNs();
  FileRead read = FileRead::Ok;
  return ReadRegularFile(path, kInlineBytes, bytes, stamp, &read) && DecodesAnywhere(*bytes);
}

bool CardPictureLoader::showsAlike(int card, const Look& look, qint64 shownKey) const {
  return card >= 0 && card < drawn_.size() && shownKey != 0 && drawn_[card].shownKey == shownKey &&
         drawn_[card].look == look;
}

QByteArray CardPictureLoader::handOver(int card, const QString& path) {
  if (card < 0) return QByteArray();
  if (readStamps_.size() <= card) readStamps_.resize(card + 1);
  readStamps_[card] = StampOf(path);
  if (card >= drawn_.size()) return QByteArray();
  Drawn& d = drawn_[card];
  d.shownKey = 0;  // drawn anew
  return std::exchange(d.bytes, QByteArray());
}

void CardPictureLoader::rememberRead(int card, const Look& look, const QString& path, const QByteArray& bytes,
                                     const FileStamp& stamp, qint64 readAtNs) {
  if (card < 0) return;
  if (drawn_.size() <= card) drawn_.resize(card + 1);
  Drawn& d = drawn_[card];
  d.bytes = bytes;  // the buffer it replaces (handed over) was empty
  d.look = look;
  d.shownKey = 0;  // until the image is shown
  noteFile(d, path, stamp, readAtNs);
}

QImage CardPictureLoader::DecodeCardPicture(const QByteArray& bytes, QImage* buffer) {
  if (!DecodePlainBmp24(bytes, buffer, kMaxPictureSide)) return QImage();
  return buffer->size() == QSize(kPictureWidth, kPictureHeight) ? *buffer : CardPictureFrom(*buffer);
}

void CardPictureLoader::remember(int card, const Look& look) {
  if (card < 0 || card != lastLoaded_) return;
  if (drawn_.size() <= card) drawn_.resize(card + 1);
  Drawn& d = drawn_[card];
  // The bytes are kept; the buffer they replace takes the next read.
  std::swap(d.bytes, readBuffer_);
  d.look = look;
  d.shownKey = 0;  // until the image is shown
  noteFile(d, lastPath_, lastStamp_, lastReadAtNs_);
  lastLoaded_ = -1;
}

void CardPictureLoader::noteFile(Drawn& d, const QString& path, const FileStamp& stamp, qint64 readAtNs) {
  if (d.path != path) {
    d.path = path;
    d.nativePath = QFile::encodeName(path);
  }
  d.stamp = stamp;
  d.stampTells = stamp.size >= 0 && !TooRecentToTell(stamp, readAtNs);
}

void CardPictureLoader::rememberShown(int card, qint64 shownKey) {
  if (card >= 0 && card < drawn_.size()) drawn_[card].shownKey = shownKey;
}

void CardPictureLoader::defer(int card, const QString& path) {
  ++pending_;
  const int round = round_;
  pool_.start([this, card, path, round] {
    QImage picture;
    zv::Result read;
    if (round == round_) {
      try {
        QImage loaded;
        read = ReadPictureGuarded(path, &loaded);
        picture = read ? CardPictureFrom(loaded) : BlankCardPicture();
      } catch (...) {
        read = zv::Result::Failed(QStringLiteral("The picture \"%1\" could not be loaded.").arg(path));
        picture = QImage();
      }
    }
    QMetaObject::invokeMethod(
        this,
        [this, card, path, round, picture, read] {
          --pending_;
          if (round == round_ && !picture.isNull()) emit pictureReady(card, path, picture, read);
          if (pending_ == 0) emit allReady();
        },
        Qt::QueuedConnection);
  });
}

void CardPictureLoader::waitForAll() {
  while (pending_ > 0) {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

}  // namespace zv
