// A shared database folder that holds links, special files, oversized files
// and slow pictures: loads and refresh ticks neither hang, nor follow links
// out of the folder, nor hold the window.
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/dbfiles.h"
#include "mainwindow/cardpictures.h"
#include "mainwindow/mainwindow_support.h"

namespace zvtest {
namespace {

using zv::M;

const QString kReadProblem =
    QStringLiteral("There was a problem reading your database, some of the data may be missing");

void Link(const QString& target, const QString& at) {
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

// A picture of one colour whose file is larger than the window reads itself.
QImage BigPicture(const QColor& c) {
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

class SharedFolderTest : public MainWinTest {
 protected:
  void TearDown() override {
    zv::CardPictureLoader::timeBudgetMs = 40;
    zv::Form1::loadClockMs = realClock_;
    MainWinTest::TearDown();
  }
  qint64 (*realClock_)() = zv::Form1::loadClockMs;
};

TEST_F(SharedFolderTest, LinksSpecialFilesAndHugeFilesAreNotReadAndHangNothing) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000100"),
                                                        QStringLiteral("03000100")});
  // Card 1's file is a link to a file outside, card 2's picture a FIFO, the
  // information file's map picture a FIFO.
  const QString outside = tempPath(QStringLiteral("secret.txt"));
  WriteBytes(outside, "\"09000900\"\r\n\"the secret line\"\r\n");
  QFile::remove(db + QStringLiteral("/CARD0001.zcd"));
  Link(outside, db + QStringLiteral("/CARD0001.zcd"));
  QFile::remove(db + QStringLiteral("/CARD0002.bmp"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(db + QStringLiteral("/CARD0002.bmp")).constData(), 0600), 0);
  const QString fifoMap = tempPath(QStringLiteral("map.bmp"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifoMap).constData(), 0600), 0);
  QByteArray info = ReadBytes(db + QStringLiteral("/db-info.zdb"));
  info.replace("\"none\"", "\"" + QFile::encodeName(fifoMap) + "\"");
  WriteBytes(db + QStringLiteral("/db-info.zdb"), info);

  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_EQ(M.cardData(1, 1), QString()) << "nothing of the outside file is read";
  EXPECT_EQ(M.mapPicturePath(), fifoMap);
  EXPECT_EQ(CardBox(f, 2)->picture().pixelColor(40, 40), QColor(Qt::white));
  EXPECT_EQ(CardBox(f, 3)->picture().pixelColor(40, 40), QColor(Qt::green));
  ASSERT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(sp->messages[0].text, kReadProblem) << "the linked card file";
  EXPECT_TRUE(sp->messages[1].text.contains(QStringLiteral("CARD0002.bmp")) &&
              sp->messages[1].text.contains(QStringLiteral("not an ordinary file")))
      << sp->messages[1].text.toStdString();

  // A 3 GB card file (sparse) added while refresh is on: the tick tells once
  // and the card reads as empty; nothing of it is read.
  f->SetAutoRefresh(QStringLiteral("On"));
  const int before = int(sp->messages.size());
  {
    QFile huge(db + QStringLiteral("/CARD0004.zcd"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
  }
  f->refreshTimer_Timer();
  f->refreshTimer_Timer();
  EXPECT_EQ(M.numCards(), 4);
  EXPECT_EQ(M.cardData(4, 1), QString());
  EXPECT_TRUE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
  EXPECT_LE(sp->messages.size(), before + 2);  // at most the card file and its missing picture
  EXPECT_EQ(sp->countMessages(kReadProblem), 2) << "the opening load and the refresh, once";
  f->SetAutoRefresh(QStringLiteral("Off"));
}

// Large pictures are decoded off the window's thread: the load returns at
// once, the tick waits for them, and they are drawn on their own cards even
// when the cards were renumbered meanwhile.
TEST_F(SharedFolderTest, SlowPicturesDoNotHoldTheWindowAndTheTickWaitsForThem) {
  const QString db = tempPath(QStringLiteral("db"));
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("BBBBBBBB"), QStringLiteral("01000100"), {QStringLiteral("B")}, BigPicture(Qt::blue)},
                 {QStringLiteral("CCCCCCCC"), QStringLiteral("02000100"), {QStringLiteral("C")}, PlainPicture(Qt::red)}});
  const QString other = tempPath(QStringLiteral("other"));
  WriteDatabase(other, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("AAAAAAAA"), QStringLiteral("03000100"), {QStringLiteral("A")}, PlainPicture(Qt::yellow)}});
  zv::Form1* f = form();
  M.setDbPath(db);
  f->SetAutoRefresh(QStringLiteral("On"));
  EXPECT_TRUE(f->loadRunning()) << "the large picture is still being decoded";
  EXPECT_EQ(CardBox(f, 2)->picture().pixelColor(40, 40), QColor(Qt::red)) << "a small picture is drawn at once";

  // A card that sorts first comes meanwhile: the tick leaves it for later.
  for (const char* ext : {".zcd", ".bmp"})
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("/AAAAAAAA") + QLatin1String(ext),
                            db + QStringLiteral("/AAAAAAAA") + QLatin1String(ext)));
  f->refreshTimer_Timer();
  EXPECT_EQ(M.numCards(), 2);
  f->waitForPictures();
  EXPECT_FALSE(f->loadRunning());
  EXPECT_EQ(CardBox(f, 1)->picture().pixelColor(40, 40), QColor(Qt::blue));
  f->refreshTimer_Timer();
  ASSERT_EQ(M.numCards(), 3);
  f->waitForPictures();
  EXPECT_EQ(CardBox(f, 1)->picture().pixelColor(40, 40), QColor(Qt::yellow));
  EXPECT_EQ(CardBox(f, 2)->picture().pixelColor(40, 40), QColor(Qt::blue)) << "drawn on its card's new slot";
  EXPECT_EQ(CardBox(f, 3)->picture().pixelColor(40, 40), QColor(Qt::red));
  EXPECT_TRUE(sp->messages.isEmpty());

  // With no time left for pictures every one goes to the worker, and a
  // missing one is still told about once, when all are done.
  zv::CardPictureLoader::timeBudgetMs = 0;
  QFile::remove(db + QStringLiteral("/CCCCCCCC.bmp"));
  f->SetAutoRefresh(QStringLiteral("Off"));
  ASSERT_TRUE(f->LoadAllCards());
  f->waitForPictures();
  EXPECT_EQ(CardBox(f, 1)->picture().pixelColor(40, 40), QColor(Qt::yellow));
  EXPECT_EQ(CardBox(f, 3)->picture().pixelColor(40, 40), QColor(Qt::white));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("CCCCCCCC.bmp")));
}

TEST_F(SharedFolderTest, ALongLoadMakesTheTickWaitLonger) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100")});
  zv::Form1* f = form();
  M.setDbPath(db);
  static qint64 now = 0;
  static qint64 step = 0;
  zv::Form1::loadClockMs = [] { return now += step; };
  const struct {
    qint64 loadMs;
    int interval;
  } cases[] = {{5, 2000}, {400, 8000}, {5000, 60000}, {20, 2000}};
  for (const auto& c : cases) {
    step = c.loadMs;  // the clock moves by this much between the load's start and end
    f->SetAutoRefresh(QStringLiteral("On"));
    EXPECT_EQ(zvtest::Child<QTimer>(f, "refreshTimer")->interval(), c.interval) << c.loadMs;
    f->SetAutoRefresh(QStringLiteral("Off"));
  }
}

}  // namespace
}  // namespace zvtest

namespace zvtest {
namespace {

// A tick reloads what another program changed, and only that.
TEST_F(SharedFolderTest, ATickReloadsTheCardsWhoseFilesChanged) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000100"),
                                                        QStringLiteral("03000100")});
  const QString other = tempPath(QStringLiteral("other"));
  WriteDatabase(other, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("CARD0000"), QStringLiteral("04000100"), {QStringLiteral("New")}, PlainPicture(Qt::cyan)},
                 {QStringLiteral("CARD0003"), QString(), {QString()}, PlainPicture(Qt::magenta)}});
  zv::Form1* f = form();
  M.setDbPath(db);
  f->SetAutoRefresh(QStringLiteral("On"));
  ASSERT_EQ(M.numCards(), 3);
  auto card = [&](int i) { return db + QStringLiteral("/CARD%1.zcd").arg(i, 4, 10, QLatin1Char('0')); };

  // Nothing changed: the cards in memory stay as they are (a value changed
  // only in memory is not read back).
  M.setCardData(1, 1, QStringLiteral("only in memory"));
  f->refreshTimer_Timer();
  EXPECT_EQ(M.cardData(1, 1), QStringLiteral("only in memory"));

  // Card 2 rewritten in place, same size, its time set back to what it was.
  const QDateTime was = QFileInfo(card(2)).lastModified();
  WriteBytes(card(2), CrLf({"\"02000100\"", "\"Kard 2\""}));
  {
    QFile f2(card(2));
    ASSERT_TRUE(f2.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f2.setFileTime(was, QFileDevice::FileModificationTime));
  }
  ASSERT_EQ(QFileInfo(card(2)).size(), qint64(CrLf({"\"02000100\"", "\"Card 2\""}).size()));
  f->refreshTimer_Timer();
  EXPECT_EQ(M.cardData(2, 1), QStringLiteral("Kard 2"));
  EXPECT_EQ(M.cardData(1, 1), QStringLiteral("only in memory")) << "the unchanged card is not read again";

  // Card 3's picture replaced through a new file (as a save does).
  QFile::remove(db + QStringLiteral("/CARD0003.bmp"));
  ASSERT_TRUE(QFile::rename(other + QStringLiteral("/CARD0003.bmp"), db + QStringLiteral("/CARD0003.bmp")));
  f->refreshTimer_Timer();
  EXPECT_EQ(CardBox(f, 3)->picture().pixelColor(40, 40), QColor(Qt::magenta));

  // A card added by another program (sorting first) and one removed.
  for (const char* ext : {".zcd", ".bmp"})
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("/CARD0000") + QLatin1String(ext),
                            db + QStringLiteral("/CARD0000") + QLatin1String(ext)));
  f->refreshTimer_Timer();
  ASSERT_EQ(M.numCards(), 4);
  EXPECT_EQ(M.cardData(1, 1), QStringLiteral("New"));
  EXPECT_EQ(CardBox(f, 1)->picture().pixelColor(40, 40), QColor(Qt::cyan));
  QFile::remove(card(1));
  f->refreshTimer_Timer();
  ASSERT_EQ(M.numCards(), 3);
  EXPECT_EQ(M.cardName(2), QStringLiteral("CARD0002"));
  EXPECT_FALSE(CardBox(f, 4)->isVisibleTo(f));
  EXPECT_TRUE(sp->messages.isEmpty());
  f->SetAutoRefresh(QStringLiteral("Off"));
}

// A card file whose name no card can have is left out, and the reading's
// notice names it: once for the folder, and again when other such files come.
TEST_F(SharedFolderTest, CardFilesNamedAsNoCardCanBeAreNamedInTheNoticeOnce) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000100")});
  const QByteArray raw = QFile::encodeName(db) + "/Gr\xFCn.zcd";  // written on an old system
  const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct Unlink {
    QByteArray at;
    ~Unlink() { ::unlink(at.constData()); }
  } unlink{raw};
  WriteBytes(db + QStringLiteral("/\\.zcd"), "\"01000100\"\r\n\"no name\"\r\n");
  const QString leftOut = QStringLiteral("Zorvane cannot use the names of these card files, so they were left out:");
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 2);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, leftOut + QStringLiteral("\n    \\.zcd\n    Gr\uFFFDn.zcd"));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
  // Read again (the view buttons, a card's OK): not told again.
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(sp->messages.size(), 1);
  // With refresh on, another such file is told once.
  f->SetAutoRefresh(QStringLiteral("On"));
  EXPECT_EQ(sp->messages.size(), 1);
  WriteBytes(db + QStringLiteral("/a\\b.zcd"), "\"01000100\"\r\n\"separator\"\r\n");
  f->refreshTimer_Timer();
  f->refreshTimer_Timer();
  f->SetAutoRefresh(QStringLiteral("Off"));
  ASSERT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(sp->messages[1].text, leftOut + QStringLiteral("\n    \\.zcd\n    a\\b.zcd\n    Gr\uFFFDn.zcd"));
  EXPECT_EQ(M.numCards(), 2);
}

}  // namespace
}  // namespace zvtest
