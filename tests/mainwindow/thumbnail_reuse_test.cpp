// A reload keeps a card's image only while drawing it again would give the
// same image: the same picture bytes, title, title colour and card size.
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/safefile.h"
#include "database/teachersettings.h"
#include "mainwindow/mainwindow_support.h"
#include "support/card_images.h"

namespace zvtest {
namespace {

using zv::M;

struct Change {
  const char* what;
  bool everyCard;  // the change concerns every card, not only the first
  std::function<void(MainWinTest*, const QString& db, zv::Form1* f)> apply;
};

QList<SampleCard> Cards(const QColor& firstPicture, const QString& firstTitle) {
  return {{QStringLiteral("CARD0001"), QStringLiteral("01000100"), {firstTitle}, PlainPicture(firstPicture)},
          {QStringLiteral("CARD0002"), QStringLiteral("02000100"), {QStringLiteral("Cat")}, PlainPicture(Qt::green)},
          {QStringLiteral("CARD0003"), QStringLiteral("03000100"), {QStringLiteral("Dog")}, PlainPicture(Qt::blue)}};
}

class ThumbnailReuseTest : public MainWinTest {
 protected:
  QList<QImage> Load(const QString& db, const QString& colText) {
    zv::Form1* f = form();
    zv::teacherSettings().setColText(colText);
    M.setDbPath(db);
    EXPECT_TRUE(f->LoadAllCards());
    f->waitForPictures();
    QList<QImage> images;
    for (int i = 1; i <= M.numCards(); ++i) images.append(CardBox(f, i)->picture());
    return images;
  }
};

TEST_F(ThumbnailReuseTest, AReloadRedrawsACardWhoseLookChangedAndKeepsTheOthers) {
  const QStringList fields{QStringLiteral("Name")};
  const QList<Change> changes{
      {"the picture rewritten, same size", false,
       [&](MainWinTest*, const QString& db, zv::Form1*) {
         WriteDatabase(db, fields, Cards(Qt::red, QStringLiteral("Rex")));
       }},
      {"the title changed", false,
       [&](MainWinTest*, const QString& db, zv::Form1*) {
         WriteDatabase(db, fields, Cards(Qt::yellow, QStringLiteral("Rexi")));
       }},
      {"the title colour changed", true, [](MainWinTest*, const QString&, zv::Form1*) { zv::teacherSettings().setColText(QStringLiteral("255")); }},
      {"the image drawn over by another window", false,
       [](MainWinTest*, const QString&, zv::Form1* f) { f->MakeCardThumbnail(1, PlainPicture(Qt::magenta)); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const QString db = tempPath(QString::fromLatin1(c.what));
    WriteDatabase(db, fields, Cards(Qt::yellow, QStringLiteral("Rex")));
    Load(db, QStringLiteral("0"));
    const qint64 secondKey = CardBox(form(), 2)->picture().cacheKey();
    c.apply(this, db, form());
    const QString colText = zv::teacherSettings().ColText();
    const QList<QImage> reloaded = Load(db, colText);
    if (!c.everyCard) {
      EXPECT_EQ(CardBox(form(), 2)->picture().cacheKey(), secondKey) << "an unchanged card keeps its image";
    }

    // As a window that never showed the cards draws them.
    zv::Form1::destroyInstance();
    const QList<QImage> fresh = Load(db, colText);
    ASSERT_EQ(reloaded.size(), 3);
    ASSERT_EQ(fresh.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reloaded[i], fresh[i]) << "card " << i + 1;
    EXPECT_EQ(CardBox(form(), 1)->hoverText(), M.cardData(1, 1));
    zv::Form1::destroyInstance();
  }
}

// Waits until a file written now gets a later status-change time than the
// file at path got (the file system's clock moves in ticks).
void WaitForTheFileClockToPass(const QString& path) {
  const zv::FileStamp was = zv::StampOf(path);
  const QString probe = path + QStringLiteral(".clock");
  for (int k = 0; k < 10000; ++k) {
    WriteBytes(probe, "tick");
    if (zv::StampOf(probe).changedNs > was.changedNs) break;
    ::usleep(200);
  }
  QFile::remove(probe);
}

struct Rewrite {
  const char* what;
  std::function<void(const QString& picture, const QString& outside)> write;
  QColor shows;
  const char* message;  // part of the message shown, or nothing
};

// A picture whose file was not written since its image was drawn is not
// read again; however another program writes it, keeping its size and
// setting its time back, the next reload shows what it wrote.
TEST_F(ThumbnailReuseTest, APictureNotReadAgainStillShowsEveryRewriteOfItsFile) {
  const QByteArray red = BmpBytes(PlainPicture(Qt::red));
  const QDateTime was = QDateTime::currentDateTime().addSecs(-3600);
  auto keepSizeAndTime = [was](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.size(), bytes.size());
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.setFileTime(was, QFileDevice::FileModificationTime));
  };
  const QList<Rewrite> rewrites{
      {"written over in place", [&](const QString& picture, const QString&) { keepSizeAndTime(picture, red); },
       Qt::red, nullptr},
      {"replaced through a new file",
       [&](const QString& picture, const QString&) {
         const QString next = picture + QStringLiteral(".new");
         WriteBytes(next, red);
         keepSizeAndTime(next, red);
         QFile::remove(picture);
         ASSERT_TRUE(QFile::rename(next, picture));
       },
       Qt::red, nullptr},
      {"replaced by a link to a picture outside",
       [&](const QString& picture, const QString& outside) {
         QFile::remove(picture);
         ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(picture).constData()), 0);
       },
       Qt::white, "is a link to another place"},
      {"removed", [&](const QString& picture, const QString&) { QFile::remove(picture); }, Qt::white,
       "File not found"},
  };
  // Files written now count as written long ago, so their stamps tell every later rewrite.
  const StampClockSet hourAhead(
      [] { return QDateTime::currentMSecsSinceEpoch() * 1000000 + qint64(3600) * 1000000000; });
  for (const Rewrite& r : rewrites) {
    SCOPED_TRACE(r.what);
    const QString db = tempPath(QString::fromLatin1(r.what));
    const QString outside = tempPath(QString::fromLatin1(r.what) + QStringLiteral(".bmp"));
    WriteBytes(outside, red);
    WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")}, Cards(Qt::yellow, QStringLiteral("Rex")));
    const QString picture = db + QStringLiteral("/CARD0001.bmp");
    {
      QFile f(picture);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(was, QFileDevice::FileModificationTime));
    }
    Load(db, QStringLiteral("0"));
    Load(db, QStringLiteral("0"));  // not read again: the stamp tells it is the file read before
    ASSERT_EQ(CardBox(form(), 1)->picture().pixelColor(40, 40), QColor(Qt::yellow));
    ASSERT_TRUE(sp->messages.isEmpty()) << sp->messages[0].text.toStdString();

    WaitForTheFileClockToPass(picture);
    r.write(picture, outside);
    const QList<QImage> reloaded = Load(db, QStringLiteral("0"));
    EXPECT_EQ(CardBox(form(), 1)->picture().pixelColor(40, 40), r.shows);
    if (r.message) {
      ASSERT_EQ(sp->messages.size(), 1);
      EXPECT_TRUE(sp->messages[0].text.contains(QLatin1String(r.message)) &&
                  sp->messages[0].text.contains(QStringLiteral("CARD0001.bmp")))
          << sp->messages[0].text.toStdString();
    } else {
      EXPECT_TRUE(sp->messages.isEmpty());
    }
    sp->messages.clear();

    // As a window that never showed the cards draws them.
    zv::Form1::destroyInstance();
    const QList<QImage> fresh = Load(db, QStringLiteral("0"));
    ASSERT_EQ(reloaded.size(), 3);
    ASSERT_EQ(fresh.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reloaded[i], fresh[i]) << "card " << i + 1;
    zv::Form1::destroyInstance();
    sp->messages.clear();
  }
}

// A picture read just after it was written may be written again with a stamp
// that does not change (same size, same times): it is read again on every
// reload until its stamp lies far enough back to tell.
TEST_F(ThumbnailReuseTest, APictureReadJustAfterItWasWrittenIsReadAgainThoughItsStampStaysTheSame) {
  const QString db = tempPath(QStringLiteral("Pets"));
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")}, Cards(Qt::yellow, QStringLiteral("Rex")));
  const QString picture = db + QStringLiteral("/CARD0001.bmp");
  MappedFile mapped(picture);
  // Written through the mapping once, so that writing it again there leaves its times alone.
  ASSERT_TRUE(mapped.write(BmpBytes(PlainPicture(Qt::yellow))));
  const zv::FileStamp written = zv::StampOf(picture);
  // Every read comes within one coarse clock tick of the write.
  const StampClockJustAfter justAfter(written);

  Load(db, QStringLiteral("0"));
  ASSERT_EQ(CardBox(form(), 1)->picture().pixelColor(40, 40), QColor(Qt::yellow));
  ASSERT_TRUE(mapped.write(BmpBytes(PlainPicture(Qt::red))));
  ASSERT_EQ(zv::StampOf(picture), written)
      << "writing through the mapping changed the file's stamp: the rewrite this test needs, one its stamp misses, "
         "was not made";
  Load(db, QStringLiteral("0"));
  EXPECT_EQ(CardBox(form(), 1)->picture().pixelColor(40, 40), QColor(Qt::red));
  EXPECT_TRUE(sp->messages.isEmpty());
}

}  // namespace
}  // namespace zvtest
