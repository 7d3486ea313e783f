// A database folder read and watched without any window: what a load reads
// and reports, and what a refresh tick finds after another pupil changed the
// folder.
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/module1.h"
#include "support/test_support.h"

using namespace zv;

namespace zvtest {
namespace {

const QString kReadProblem =
    QStringLiteral("There was a problem reading your database, some of the data may be missing");

QByteArray CardBytes(const char* position, const QByteArray& name) {
  return "\"" + QByteArray(position) + "\"\r\n\"" + name + "\"\r\n\"Red\"\r\n";
}

QByteArray PictureBytes(const QColor& colour) {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return bytes;
}

// Card i's file (or picture) in the folder.
QString CardFile(const QString& db, int i, const char* ext = ".zcd") {
  return db + QStringLiteral("/CARD%1").arg(i, 4, 10, QLatin1Char('0')) + QLatin1String(ext);
}

class DbFolderTest : public ZvTest {
 protected:
  // A folder of two fields and `n` cards CARD0001, CARD0002, ... valued
  // "Card 1", "Card 2", ..., each with a picture. Open as the database.
  QString MakeFolder(const QString& name, int n) {
    const QString db = tempPath(name);
    QDir().mkpath(db);
    WriteBytes(db + QStringLiteral("/db-info.zdb"),
               CrLf({" 2 ", " 1 ", "\"none\"", "\"Name\"", "\"Abc\"", "False", "\"Colour\"", "\"Abc\"", "False", "RW",
                     "VER=\"1.1.0\""}));
    for (int i = 1; i <= n; ++i) {
      WriteBytes(CardFile(db, i, ".zcd"), CardBytes("01000100", "Card " + QByteArray::number(i)));
      WriteBytes(CardFile(db, i, ".bmp"), PictureBytes(Qt::green));
    }
    M.setDbPath(db);
    return db;
  }
};

TEST_F(DbFolderTest, ALoadReadsEveryCardInListingOrderAndEmptiesTheSlotsAfter) {
  const QString db = MakeFolder(QStringLiteral("db"), 0);
  // Listed by name, the case disregarded; a card file from Windows keeps its capitals.
  WriteBytes(db + QStringLiteral("/b0000002.zcd"), CardBytes("02000100", "Bob"));
  WriteBytes(db + QStringLiteral("/A0000001.ZCD"), CardBytes("01000100", "Ann"));
  WriteBytes(db + QStringLiteral("/c0000003.zcd"), CardBytes("03000100", "Cat"));
  WriteBytes(db + QStringLiteral("/Questions.txt"), "not a card");
  M.setNumCards(5);
  M.setCardName(4, QStringLiteral("OLDCARD4"));
  M.setCardData(4, 1, QStringLiteral("old"));
  M.setCardName(100, QStringLiteral("OLDCARDC"));

  DbFolder folder;
  QStringList ready;  // what the tables held for each card when it was handed over
  const FolderReport report = folder.load([&](int card) {
    ready << QStringLiteral("%1 %2 %3").arg(card).arg(M.cardName(card), M.cardData(card, 1));
    return FileStamp{};
  });
  EXPECT_TRUE(report.folder);
  EXPECT_TRUE(report.info);
  EXPECT_TRUE(report.allCardsLoaded);
  EXPECT_TRUE(report.cardFiles());
  EXPECT_EQ(report.cardsRead, 3);
  EXPECT_EQ(report.cardFilesListed, 3);
  EXPECT_EQ(ready, (QStringList{"1 A0000001 Ann", "2 b0000002 Bob", "3 c0000003 Cat"}));
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_EQ(M.fieldName(2), QStringLiteral("Colour"));
  EXPECT_EQ(M.cardData(2, 0), QStringLiteral("02000100"));
  EXPECT_TRUE(M.cardName(4).isEmpty());
  EXPECT_TRUE(M.cardData(4, 1).isEmpty());
  EXPECT_TRUE(M.cardName(100).isEmpty());
  EXPECT_TRUE(sp->messages.isEmpty()) << "the folder tells nobody; its caller does";
}

TEST_F(DbFolderTest, MoreCardFilesThanSlotsLoadsTheFirst100AndSaysHowManyWereLeftOut) {
  const QString db = MakeFolder(QStringLiteral("big"), 0);
  for (int i = 1; i <= 103; ++i)
    WriteBytes(db + QStringLiteral("/C%1.zcd").arg(i, 7, 10, QLatin1Char('0')), CardBytes("01000100", "x"));
  DbFolder folder;
  const FolderReport report = folder.load();
  EXPECT_EQ(M.numCards(), 100);
  EXPECT_EQ(M.cardName(100), QStringLiteral("C0000100"));
  EXPECT_EQ(report.cardsRead, 100);
  EXPECT_EQ(report.cardFilesListed, 103);
  EXPECT_FALSE(report.allCardsLoaded);
  EXPECT_EQ(report.allCardsLoaded.message,
            QStringLiteral("This database folder holds 103 cards, but Zorvane can only show 100.\n"
                           "The last 3 cards were left out."));
}

// A file named as no card can be (nothing before ".zcd", a separator in its
// name, bytes that are no UTF-8) is no card: it is left out, and the notice
// names it readably, the first five of them.
TEST_F(DbFolderTest, CardFilesNamedAsNoCardCanBeAreLeftOutAndNamed) {
  const QString db = MakeFolder(QStringLiteral("db"), 2);
  const QByteArray raw = QFile::encodeName(db) + "/K\xE4tzchen.zcd";
  const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "\"x\"", 3), 3);
  ::close(fd);
  WriteBytes(db + QStringLiteral("/\\.zcd"), CardBytes("01000100", "empty base"));
  WriteBytes(db + QStringLiteral("/a\\b.ZCD"), CardBytes("01000100", "separator"));
  const QString notice = QStringLiteral("Zorvane cannot use the names of these card files, so they were left out:\n"
                                        "    \\.zcd\n    a\\b.ZCD\n    K\uFFFDtzchen.zcd");
  DbFolder folder;
  FolderReport report = folder.load();
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_EQ(M.cardName(1), QStringLiteral("CARD0001"));
  EXPECT_EQ(M.cardName(2), QStringLiteral("CARD0002"));
  EXPECT_EQ(report.cardFilesListed, 2);
  EXPECT_FALSE(report.allCardsLoaded);
  EXPECT_EQ(report.allCardsLoaded.message, notice);
  EXPECT_FALSE(folder.refresh(true).reloadNeeded);
  // More of them, beside more card files than the slots hold: both are told.
  for (int i = 1; i <= 100; ++i) WriteBytes(db + QStringLiteral("/x\\%1.zcd").arg(i), "\"\"");
  for (int i = 3; i <= 101; ++i) WriteBytes(CardFile(db, i), CardBytes("01000100", "more"));
  EXPECT_TRUE(folder.refresh(true).reloadNeeded);
  report = folder.load();
  EXPECT_EQ(M.numCards(), 100);
  EXPECT_EQ(report.allCardsLoaded.message,
            QStringLiteral("This database folder holds 101 cards, but Zorvane can only show 100.\n"
                           "The last 1 cards were left out.\n\n"
                           "Zorvane cannot use the names of these card files, so they were left out:\n"
                           "    \\.zcd\n    a\\b.ZCD\n    x\\1.zcd\n    x\\10.zcd\n    x\\100.zcd\n"
                           "    and 98 more."));
  // One that is gone is no longer named.
  ASSERT_EQ(::unlink(raw.constData()), 0);
  EXPECT_TRUE(folder.refresh(true).reloadNeeded);
}

// A card file copied by a file manager is a card of its own, named by its
// whole name: it shows and saves its own picture and sound, never the
// original's. Card files alike but for the case of ".zcd" are one card.
TEST_F(DbFolderTest, ACopiedCardFileIsACardWithFilesOfItsOwn) {
  const QString db = MakeFolder(QStringLiteral("db"), 1);
  const QString copy = db + QStringLiteral("/CARD0001 - Copy");
  WriteBytes(CardFile(db, 1, ".snd"), "RIFF");
  ASSERT_TRUE(QFile::copy(CardFile(db, 1), copy + QStringLiteral(".zcd")));
  const QByteArray original = ReadBytes(CardFile(db, 1)), originalPicture = ReadBytes(CardFile(db, 1, ".bmp"));
  DbFolder folder;
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "with CARD0001.ZCD beside" : "");
    if (twin) WriteBytes(CardFile(db, 1, ".ZCD"), CardBytes("01000100", "Twin"));
    const FolderReport report = folder.load();
    EXPECT_EQ(report.cardFilesListed, 2);
    ASSERT_EQ(M.numCards(), 2);
    EXPECT_EQ(M.cardName(1), QStringLiteral("CARD0001 - Copy"));
    EXPECT_EQ(M.cardName(2), QStringLiteral("CARD0001"));
    EXPECT_EQ(M.cardData(1, 1), QStringLiteral("Card 1"));
    QImage picture;
    (void)LoadCardPicture(1, &picture);  // none of its own: blank
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_TRUE(FindCardSound(1).isEmpty());
    (void)LoadCardPicture(2, &picture);
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(FindCardSound(2), CardFile(db, 1, ".snd"));
  }
  // Its saves write its own files.
  std::array<QString, kFieldSlots> values{};
  values[1] = QStringLiteral("Copy");
  ASSERT_TRUE(SaveCardFile(1, values));
  QImage red(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(SaveCardPicture(1, red));
  EXPECT_TRUE(ReadBytes(copy + QStringLiteral(".zcd")).contains("\"Copy\""));
  EXPECT_EQ(QImage(copy + QStringLiteral(".bmp")).pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(ReadBytes(CardFile(db, 1)), original);
  EXPECT_EQ(ReadBytes(CardFile(db, 1, ".bmp")), originalPicture);
}

TEST_F(DbFolderTest, AFolderThatCannotBeListedChangesNothing) {
  const QString db = MakeFolder(QStringLiteral("db"), 2);
  DbFolder folder;
  ASSERT_TRUE(folder.load().folder);
  const QString aFile = db + QStringLiteral("/CARD0001.zcd");
  for (const QString& path : {tempPath(QStringLiteral("gone")), QString(), aFile}) {
    M.setDbPath(path);
    bool handedOver = false;
    const FolderReport report = folder.load([&](int) {
      handedOver = true;
      return FileStamp{};
    });
    EXPECT_FALSE(report.folder) << path.toStdString();
    EXPECT_EQ(report.folder.message, QStringLiteral("Unable to open Database. It may be corrupt or removed."));
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(M.numCards(), 2);
    EXPECT_EQ(M.cardData(2, 1), QStringLiteral("Card 2"));
    EXPECT_TRUE(folder.refresh().reloadNeeded) << "another folder than the one read";
  }
}

// Files that are no ordinary files of the folder are not read: a card of them
// reads as empty and each is named with its reason; a damaged information
// file is told too.
TEST_F(DbFolderTest, LinksSpecialFilesHugeFilesAndADamagedInformationFileAreReportedAndNotRead) {
  const QString db = MakeFolder(QStringLiteral("db"), 4);
  const QString outside = tempPath(QStringLiteral("secret.txt"));
  WriteBytes(outside, CardBytes("09000900", "the secret line"));
  QFile::remove(CardFile(db, 1, ".zcd"));
  Link(outside, CardFile(db, 1, ".zcd"));
  QFile::remove(CardFile(db, 2, ".zcd"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(CardFile(db, 2, ".zcd")).constData(), 0600), 0);
  {
    QFile huge(CardFile(db, 3, ".zcd"));  // sparse: nothing of it is on disc
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
  }
  WriteBytes(db + QStringLiteral("/db-info.zdb"), "\"x\"\r\n");

  DbFolder folder;
  const FolderReport report = folder.load();
  EXPECT_FALSE(report.info);
  EXPECT_EQ(report.info.message, kReadProblem);
  ASSERT_EQ(M.numCards(), 3) << "a FIFO is not listed as a card";
  EXPECT_EQ(M.cardName(2), QStringLiteral("CARD0003"));
  const struct {
    int card;
    const char* file;
    const char* reason;
  } expected[] = {{1, "CARD0001.zcd", "is a link to another place"}, {2, "CARD0003.zcd", "is far too big"}};
  ASSERT_EQ(report.cardProblems.size(), 2);
  for (int k = 0; k < 2; ++k) {
    const auto& problem = report.cardProblems[k];
    EXPECT_EQ(problem.card, expected[k].card);
    EXPECT_FALSE(problem.result);
    EXPECT_TRUE(problem.result.message.contains(QLatin1String(expected[k].reason)) &&
                problem.result.message.contains(QLatin1String(expected[k].file)))
        << problem.result.message.toStdString();
    EXPECT_EQ(M.cardData(expected[k].card, 1), QString()) << "read as empty";
  }
  EXPECT_EQ(M.cardData(3, 1), QStringLiteral("Card 4"));
  EXPECT_EQ(report.cardFiles().message, kReadProblem) << "one message for them all";
}

// What another pupil did to the folder after the load, and what the next tick
// finds: a load needed, or the cards to draw again (their values read again).
struct Change {
  const char* what;
  std::function<void(const QString& db)> make;
  bool reloadNeeded;
  QList<int> redraw;
  const char* value = "";  // what the card drawn again reads as now
  int unreadCard = 0;      // the card whose file is no longer read
  // Its file can no longer be read whole: the card keeps the values read before.
  bool valuesKept = false;
};

void RewriteInPlaceKeepingTime(const QString& path, const QByteArray& bytes) {
  const QDateTime was = QFileInfo(path).lastModified();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_EQ(f.size(), bytes.size());
  f.write(bytes);
  ASSERT_TRUE(f.setFileTime(was, QFileDevice::FileModificationTime));
}

const QList<Change>& Changes() {
  static const QList<Change> changes = {
      {"nothing", [](const QString&) {}, false, {}},
      {"writes a file of no card", [](const QString& db) { WriteBytes(db + QStringLiteral("/Questions.txt"), "?"); },
       false, {}},
      {"rewrites card 2's file in place, same size and time",
       [](const QString& db) { RewriteInPlaceKeepingTime(CardFile(db, 2), CardBytes("01000100", "Kard 2")); }, false,
       {2}, "Kard 2"},
      {"saves card 3's file through a new file",
       [](const QString& db) {
         WriteBytes(db + QStringLiteral("/new.tmp"), CardBytes("01000100", "Card 3 saved"));
         ASSERT_EQ(::rename(QFile::encodeName(db + QStringLiteral("/new.tmp")).constData(),
                            QFile::encodeName(CardFile(db, 3)).constData()),
                   0);
       },
       false, {3}, "Card 3 saved"},
      {"draws on card 1's picture", [](const QString& db) { WriteBytes(CardFile(db, 1, ".bmp"), PictureBytes(Qt::red)); },
       false, {1}, "Card 1"},
      {"removes card 2's picture", [](const QString& db) { QFile::remove(CardFile(db, 2, ".bmp")); }, false, {2},
       "Card 2"},
      {"puts a link to a file outside in card 3's place",
       [](const QString& db) {
         const QString outside = QFileInfo(db).dir().filePath(QStringLiteral("outside.zcd"));
         WriteBytes(outside, CardBytes("09000900", "the secret line"));
         QFile::remove(CardFile(db, 3));
         Link(outside, CardFile(db, 3));
       },
       false, {3}, "", 3},
      {"grows card 1's file far beyond any card file",
       [](const QString& db) {
         QFile huge(CardFile(db, 1));  // sparse: nothing of it is on disc
         ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
         ASSERT_TRUE(huge.resize(qint64(3) << 30));
       },
       false, {1}, "Card 1", 1, true},
      {"adds a card", [](const QString& db) { WriteBytes(CardFile(db, 0), CardBytes("01000100", "New")); }, true, {}},
      {"removes a card", [](const QString& db) { QFile::remove(CardFile(db, 2)); }, true, {}},
      {"renames a card's file",
       [](const QString& db) { ASSERT_TRUE(QFile::rename(CardFile(db, 2), CardFile(db, 9))); }, true, {}},
      {"changes the design",
       [](const QString& db) {
         QByteArray info = ReadBytes(db + QStringLiteral("/db-info.zdb"));
         info.replace("\"Colour\"", "\"Size\"");
         WriteBytes(db + QStringLiteral("/db-info.zdb"), info);
       },
       true, {}},
      {"removes the folder", [](const QString& db) { QDir(db).removeRecursively(); }, true, {}},
  };
  return changes;
}

TEST_F(DbFolderTest, ATickFindsWhatAnotherPupilChangedOnce) {
  int n = 0;
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.what);
    const QString db = MakeFolder(QStringLiteral("db%1").arg(++n), 3);
    DbFolder folder;
    ASSERT_TRUE(folder.load().folder);
    // A value changed only in memory shows whether a card was read again.
    for (int i = 1; i <= 3; ++i) M.setCardData(i, 2, QStringLiteral("only in memory"));
    c.make(db);
    const FolderReport report = folder.refresh();
    EXPECT_EQ(report.reloadNeeded, c.reloadNeeded);
    EXPECT_EQ(report.redraw, c.redraw);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(M.cardData(i, 2) == QStringLiteral("only in memory"), !c.redraw.contains(i) || c.valuesKept)
          << "card " << i;
    if (!c.redraw.isEmpty()) { EXPECT_EQ(M.cardData(c.redraw[0], 1), QString::fromUtf8(c.value)); }
    ASSERT_EQ(report.cardProblems.size(), c.unreadCard ? 1 : 0);
    if (c.unreadCard) { EXPECT_EQ(report.cardProblems[0].card, c.unreadCard); }
    if (c.valuesKept) {
      // The notice names the card whose values read before are kept.
      const QString told = report.cardFiles().message;
      EXPECT_TRUE(told.contains(QFileInfo(CardFile(db, c.unreadCard)).fileName()) &&
                  told.contains(QLatin1String("The values read before are kept")))
          << told.toStdString();
    } else {
      EXPECT_EQ(report.cardFiles().message, c.unreadCard ? kReadProblem : QString());
    }
    // Told once: after the load it asked for, or after the cards it named,
    // the next tick finds nothing.
    if (report.reloadNeeded) {
      const FolderReport again = folder.load();
      if (!again.folder) continue;  // the folder went: the load said so
    }
    const FolderReport next = folder.refresh();
    EXPECT_FALSE(next.reloadNeeded);
    EXPECT_TRUE(next.redraw.isEmpty());
  }
}

// On a network share other machines' changes are not announced: every tick
// looks at the files, and finds every change all the same. (Files written
// this recently are read again at each tick while their time cannot tell a
// rewrite, so more cards than changed may be named.)
TEST_F(DbFolderTest, WithoutChangeNoticesATickStillFindsEveryChange) {
  int n = 0;
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.what);
    const QString db = MakeFolder(QStringLiteral("db%1").arg(++n), 3);
    DbFolder folder(/*useNotices*/ false);
    ASSERT_TRUE(folder.load().folder);
    c.make(db);
    const FolderReport report = folder.refresh();
    EXPECT_EQ(report.reloadNeeded, c.reloadNeeded);
    for (int i : c.redraw) EXPECT_TRUE(report.redraw.contains(i)) << "card " << i;
    if (!c.redraw.isEmpty()) { EXPECT_EQ(M.cardData(c.redraw[0], 1), QString::fromUtf8(c.value)); }
  }
}

// A file rewritten after the load read it, before the load ended, is read
// again at the next tick: the stamps are those of what was read.
TEST_F(DbFolderTest, AFileRewrittenWhileTheLoadRunsIsReadAgainAtTheNextTick) {
  const struct {
    const char* what;
    const char* ext;
  } cases[] = {{"the card file", ".zcd"}, {"the picture, after the caller read it", ".bmp"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString db = MakeFolder(QStringLiteral("db%1").arg(++n), 3);
    const QString rewritten = CardFile(db, 1, c.ext);
    DbFolder folder;
    folder.load([&](int card) {
      // The caller reads the card's picture here (its stamp as read goes back).
      const FileStamp read = StampOf(CardFile(db, card, ".bmp"));
      if (card == 1)
        WriteBytes(rewritten, QByteArray(c.ext) == ".zcd" ? CardBytes("01000100", "Card 1, later")
                                                          : PictureBytes(Qt::red));
      return read;
    });
    const FolderReport report = folder.refresh();
    EXPECT_FALSE(report.reloadNeeded);
    EXPECT_EQ(report.redraw, QList<int>{1});
    if (QByteArray(c.ext) == ".zcd") { EXPECT_EQ(M.cardData(1, 1), QStringLiteral("Card 1, later")); }
  }
}

}  // namespace
}  // namespace zvtest
