// Card files (.zcd), card pictures (.bmp) and the answers file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <csignal>
#endif

#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "support/test_support.h"

using namespace zv;

namespace {

// What the main window shows as a card's hover text: its first field, as
// the model tells each card saved.
class HoverView : public QObject {
 public:
  HoverView() {
    connect(&M, &Module1::cardSaved, this, [this](int card) { hover[card] = M.cardData(card, 1); });
  }
  QMap<int, QString> hover;
};

}  // namespace

class CardFileTest : public zvtest::ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    M.setDbPath(tempPath(QStringLiteral("Pets")));
    QDir().mkpath(M.dbPath());
    M.setNumFields(3);
    M.setCardSize(1);
    M.setCardName(1, QStringLiteral("ABCDEFGH"));
  }
  QString file(const QString& name) const { return M.dbPath() + QLatin1Char('/') + name; }
  void fillBoxes(const char* a, const char* b, const char* c) {
    values[1] = QString::fromUtf8(a);
    values[2] = QString::fromUtf8(b);
    values[3] = QString::fromUtf8(c);
  }
  HoverView view;
  // The values a save writes, and the picture saved and loaded.
  std::array<QString, kFieldSlots> values{};
  QImage picture = BlankCardPicture();
};

TEST_F(CardFileTest, WorkedExampleIsWrittenByteForByteAndReadBack) {
  M.setCardData(1, 0, QStringLiteral("01200045"));
  fillBoxes("Rex", "7", "Blue");
  ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))),
            zvtest::ReadBytes(zvtest::Fixture(QStringLiteral("worked/ABCDEFGH.zcd"))));
  EXPECT_EQ(M.cardData(1, 1), "Rex");  // the boxes went into the table first
  EXPECT_EQ(view.hover[1], "Rex");
  EXPECT_TRUE(sp->messages.isEmpty());

  for (int f = 0; f <= 12; ++f) M.setCardData(1, f, QStringLiteral("stale"));
  EXPECT_TRUE(LoadCardFile(1));
  EXPECT_EQ(M.cardData(1, 0), "01200045");
  EXPECT_EQ(M.cardData(1, 1), "Rex");
  EXPECT_EQ(M.cardData(1, 2), "7");
  EXPECT_EQ(M.cardData(1, 3), "Blue");
  EXPECT_EQ(M.cardData(1, 4), "stale");  // fields above numFields are not touched
}

TEST_F(CardFileTest, ValuesWithCommasAndAccentsSurviveAndEmptyFirstFieldEmptiesTheHoverText) {
  M.setCardData(1, 0, QStringLiteral("00100020"));
  fillBoxes("", "Smith, John", "Caf\u00e9 \u20ac");
  view.hover[1] = QStringLiteral("old");
  ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(view.hover[1], "");
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))),
            zvtest::CrLf({"\"00100020\"", "\"\"", "\"Smith, John\"", "\"Caf\xe9 \x80\""}));
  EXPECT_TRUE(LoadCardFile(1));
  EXPECT_EQ(M.cardData(1, 2), "Smith, John");
  EXPECT_EQ(M.cardData(1, 3), QStringLiteral("Caf\u00e9 \u20ac"));
}

// A card file with fewer lines than the fields: the missing fields are empty,
// so the next save does not copy one value into the others.
TEST_F(CardFileTest, ShortCardFileGivesEmptyFieldsNotCopies) {
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")), zvtest::CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"Blue\""}));
  M.setNumFields(5);
  EXPECT_TRUE(LoadCardFile(1));
  EXPECT_EQ(M.cardData(1, 3), "Blue");
  EXPECT_EQ(M.cardData(1, 4), "");
  EXPECT_EQ(M.cardData(1, 5), "");
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(CardFileTest, LongerFilesAndMissingFiles) {
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")),
                     zvtest::CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"Blue\"", "\"extra\""}));
  M.setNumFields(2);
  EXPECT_TRUE(LoadCardFile(1));
  EXPECT_EQ(M.cardData(1, 2), "7");
  for (int f = 1; f <= 2; ++f) values[f] = M.cardData(1, f);
  ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values)));  // the extra lines stay at the next save
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))),
            zvtest::CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"Blue\"", "\"extra\""}));

  M.setCardName(2, QStringLiteral("NOSUCHCA"));
  for (int f = 0; f <= 12; ++f) M.setCardData(2, f, QStringLiteral("stale"));
  EXPECT_TRUE(LoadCardFile(2));
  for (int f = 0; f <= 2; ++f) EXPECT_EQ(M.cardData(2, f), "") << f;
  EXPECT_TRUE(sp->messages.isEmpty());

  // damaged bytes never crash the reader
  zvtest::WriteBytes(file(QStringLiteral("NOSUCHCA.zcd")), QByteArray("\"\xff\x00\x81,,\r\r\n\"", 10));
  EXPECT_TRUE(LoadCardFile(2));
  EXPECT_TRUE(sp->messages.isEmpty());
}

// A lowered field count hides fields without touching card values: a save
// writes the values it is given and keeps what the file holds for the hidden
// fields, up to the last field a card can have.
TEST_F(CardFileTest, ASaveKeepsWhatTheFileHoldsForTheFieldsTheDesignHides) {
  struct Case {
    const char* what;
    int numFields;
    const char* fileBefore;  // nullptr: there is no file yet
    QByteArray after;
  };
  const Case cases[] = {
      {"two fields hidden", 3, "\"0\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"Kennel\"\r\n\"Big\"\r\n",
       zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"v3\"", "\"Kennel\"", "\"Big\""})},
      {"items unquoted or on one line, read as every reader reads them", 2, "\"0\",\"a\"\r\n\"b\"\r\nBlue,Red \r\n",
       zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"Blue\"", "\"Red\""})},
      {"none hidden", 3, "\"0\"\r\n\"a\"\r\n", zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"v3\""})},
      {"a new card", 3, nullptr, zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"v3\""})},
      {"past the twelfth field nothing", 11,
       "\"0\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n\"a\"\r\n"
       "\"twelve\"\r\n\"thirteen\"\r\n",
       zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"v3\"", "\"v4\"", "\"v5\"", "\"v6\"", "\"v7\"", "\"v8\"",
                     "\"v9\"", "\"v10\"", "\"v11\"", "\"twelve\""})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file(QStringLiteral("ABCDEFGH.zcd")));
    if (c.fileBefore) zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")), QByteArray(c.fileBefore));
    M.setNumFields(c.numFields);
    M.setCardData(1, 0, QStringLiteral("01200045"));
    for (int f = 1; f <= 12; ++f) values[f] = QStringLiteral("v%1").arg(f);
    ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values)));
    EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))), c.after);
  }
}

// A save told what was read of the card keeps each hidden value the file
// holds now, and writes the one read before where the file has lost it since
// (gone with the file or its line, emptied, cut short); a value another
// program changed or added whole is theirs.
TEST_F(CardFileTest, ASaveGivenWhatWasReadWritesTheHiddenValuesTheFileHasLostAsRead) {
  const QByteArray mine = zvtest::CrLf({"\"01200045\"", "\"v1\"", "\"v2\"", "\"v3\""});
  struct Case {
    const char* what;
    const char* fileNow;  // nullptr: there is no file
    QByteArray after;
  };
  const Case cases[] = {
      {"whole", "\"0\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"Kennel\"\r\n\"Big\"\r\n",
       mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"gone", nullptr, mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"emptied to blank lines", "\r\n\r\n", mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"ending before the hidden values", "\"0\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n",
       mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"cut in the last hidden value", "\"0\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"Kennel\"\r\n\"Bi",
       mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"cut in a shown value", "\"0\"\r\n\"a\"\r\n\"b", mine + zvtest::CrLf({"\"Kennel\"", "\"Big\""})},
      {"changed and one added by another program",
       "\"0\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"Shed\"\r\n\"Big\"\r\n\"Spots\"\r\n",
       mine + zvtest::CrLf({"\"Shed\"", "\"Big\"", "\"Spots\""})},
  };
  std::array<QString, kFieldSlots> read{};
  read[0] = QStringLiteral("0");
  read[1] = QStringLiteral("a");
  read[2] = QStringLiteral("b");
  read[3] = QStringLiteral("c");
  read[4] = QStringLiteral("Kennel");
  read[5] = QStringLiteral("Big");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file(QStringLiteral("ABCDEFGH.zcd")));
    if (c.fileNow) zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")), QByteArray(c.fileNow));
    M.setCardData(1, 0, QStringLiteral("01200045"));
    fillBoxes("v1", "v2", "v3");
    ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values, nullptr, -1, &read)));
    EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))), c.after);
    // The card's row holds the hidden values as written, not among the shown ones.
    EXPECT_EQ(M.cardRecord(1).hidden[4], c.after.contains("Shed") ? "Shed" : "Kennel");
    EXPECT_EQ(M.cardData(1, 4), "");
  }
}

// A hand-made card file's unquoted value that holds a double quote is
// written so that it reads back as it was read, also in a field the design
// hides; values without a quote are written in quotes, as ever.
TEST_F(CardFileTest, AValueIsWrittenSoThatItReadsBackAsItWasRead) {
  M.setNumFields(2);
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")), "0,a\"b\r\n\"plain, with a comma\"\r\nx\"y\"z\r\n");
  ASSERT_TRUE(LoadCardFile(1));
  ASSERT_EQ(M.cardData(1, 1), "a\"b");
  values[1] = M.cardData(1, 1);
  values[2] = M.cardData(1, 2);
  ASSERT_TRUE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))),
            "\"0\"\r\na\"b\r\n\"plain, with a comma\"\r\nx\"y\"z\r\n");
  M.setNumFields(3);
  ASSERT_TRUE(LoadCardFile(1));
  EXPECT_EQ(M.cardData(1, 1), "a\"b");
  EXPECT_EQ(M.cardData(1, 2), "plain, with a comma");
  EXPECT_EQ(M.cardData(1, 3), "x\"y\"z");
}

TEST_F(CardFileTest, FailedSaveIsReportedAndKeepsTheValuesInMemory) {
  view.hover[1] = QStringLiteral("before");
  M.setDbPath(tempPath(QStringLiteral("Gone")));
  fillBoxes("Rex", "7", "Blue");
  EXPECT_FALSE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(M.cardData(1, 1), "Rex");
  EXPECT_EQ(view.hover[1], "before");
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "Error");
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(sp->beeps, 1);

  M.setDbPath(QString());  // no database open: nothing is written anywhere
  EXPECT_FALSE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(sp->messages.size(), 2);
  M.setDbPath(tempPath(QStringLiteral("Pets")));
  M.setCardName(1, QString());  // a card without a name has no file
  EXPECT_FALSE(ShowIfFailed(SaveCardFile(1, values)));
  EXPECT_EQ(sp->messages.size(), 3);
  EXPECT_TRUE(QDir(M.dbPath()).entryList(QDir::Files).isEmpty());
}

#ifdef Q_OS_UNIX
// A write that fails half-way (here: the file size limit) leaves the stored card as it was.
TEST_F(CardFileTest, WriteFailingHalfWayKeepsTheStoredCard) {
  const QByteArray old = zvtest::CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"Blue\""});
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.zcd")), old);
  M.setCardData(1, 0, QStringLiteral("01200045"));
  fillBoxes("A much longer name than before", "77", "Green");

  bool saved1 = true, saved2 = true;
  {
    const zvtest::FileSizeLimit small(16);
    ASSERT_TRUE(small.ok());
    saved1 = ShowIfFailed(SaveCardFile(1, values));
    picture.fill(Qt::red);
    saved2 = ShowIfFailed(SaveCardPicture(1, picture));
  }

  EXPECT_FALSE(saved1);
  EXPECT_FALSE(saved2);
  EXPECT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.zcd"))), old);
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("ABCDEFGH.bmp"))));
  EXPECT_EQ(QDir(M.dbPath()).entryList(QDir::Files), QStringList{"ABCDEFGH.zcd"});  // no temporary left over
}
#endif

TEST_F(CardFileTest, PictureIsSavedAsBitmapAndLoadedBack) {
  picture.fill(Qt::white);
  for (int x = 0; x < 20; ++x) picture.setPixelColor(x, 5, Qt::blue);
  ASSERT_TRUE(ShowIfFailed(SaveCardPicture(1, picture)));
  const QByteArray bytes = zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.bmp")));
  EXPECT_TRUE(bytes.startsWith("BM"));
  QImage written;
  ASSERT_TRUE(written.loadFromData(bytes, "BMP"));
  EXPECT_EQ(written.size(), QSize(159, 120));

  picture.fill(Qt::green);
  EXPECT_TRUE(ShowIfFailed(LoadCardPicture(1, &picture)));
  EXPECT_EQ(picture.size(), QSize(159, 120));
  EXPECT_EQ(picture.pixelColor(3, 5), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(3, 6), QColor(Qt::white));
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(CardFileTest, GifAndJpegPicturesAreReadIntoTheTopLeftCorner) {
  QFile::copy(zvtest::Fixture(QStringLiteral("pictures/redblue.gif")), file(QStringLiteral("ABCDEFGH.bmp")));
  EXPECT_TRUE(ShowIfFailed(LoadCardPicture(1, &picture)));
  EXPECT_EQ(picture.size(), QSize(159, 120));
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(picture.pixelColor(6, 1), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(50, 50), QColor(Qt::white));

  QImage big(400, 300, QImage::Format_RGB32);
  big.fill(QColor(0, 0, 0));
  ASSERT_TRUE(big.save(file(QStringLiteral("ABCDEFGH.bmp")), "JPEG"));
  EXPECT_TRUE(ShowIfFailed(LoadCardPicture(1, &picture)));
  EXPECT_EQ(picture.size(), QSize(159, 120));
  EXPECT_LT(picture.pixelColor(158, 119).lightness(), 20);
}

TEST_F(CardFileTest, PictureThatFailsLeavesABlankPicture) {
  picture.fill(Qt::red);
  EXPECT_FALSE(ShowIfFailed(LoadCardPicture(1, &picture)));  // missing
  EXPECT_EQ(picture, BlankCardPicture());
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "Error");
  EXPECT_EQ(sp->beeps, 1);

  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.bmp")), "BM this is no picture");
  picture.fill(Qt::red);
  const Result loaded = LoadCardPicture(1, &picture);  // told, not shown
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(loaded.message.isEmpty());
  EXPECT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(picture, BlankCardPicture());
}

TEST_F(CardFileTest, TextOnlyCardsHaveNoPicture) {
  M.setCardSize(2);
  picture.fill(Qt::red);
  EXPECT_TRUE(ShowIfFailed(SaveCardPicture(1, picture)));
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("ABCDEFGH.bmp"))));
  EXPECT_TRUE(ShowIfFailed(LoadCardPicture(1, &picture)));
  EXPECT_EQ(picture, BlankCardPicture());
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(CardFileTest, FailedPictureSaveKeepsTheOldPicture) {
  picture.fill(Qt::blue);
  ASSERT_TRUE(ShowIfFailed(SaveCardPicture(1, picture)));
  const QByteArray old = zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.bmp")));
  const QString pets = M.dbPath();
  zvtest::WriteBytes(tempPath(QStringLiteral("AFile")), "x");
  M.setDbPath(tempPath(QStringLiteral("AFile/inside")));
  EXPECT_FALSE(ShowIfFailed(SaveCardPicture(1, picture)));
  EXPECT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(zvtest::ReadBytes(pets + QStringLiteral("/ABCDEFGH.bmp")), old);
}

TEST_F(CardFileTest, AnswersFileIsDeletedOnlyInTheDatabaseFolder) {
  zvtest::WriteBytes(file(QStringLiteral("Answers.txt")), "\r\n");  // as the report window's OK leaves it
  DeleteAnswersFile();
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("Answers.txt"))));
  DeleteAnswersFile();  // already gone: nothing happens
  EXPECT_TRUE(sp->messages.isEmpty());

  const QString elsewhere = QDir::currentPath() + QStringLiteral("/Answers.txt");
  const bool existed = QFile::exists(elsewhere);
  M.setDbPath(QString());
  DeleteAnswersFile();
  EXPECT_EQ(QFile::exists(elsewhere), existed);
}

// A database folder copied from Windows may hold "NAME.ZCD", "NAME.BMP" and
// "NAME.SND": they are read, written over in place and deleted as their
// lower-case twins would be.
TEST_F(CardFileTest, CardFilesFromWindowsAreFoundRegardlessOfCase) {
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.ZCD")), zvtest::CrLf({"\"01200045\"", "\"Rex\"", "\"7\""}));
  QImage red(159, 120, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(file(QStringLiteral("ABCDEFGH.BMP")), "BMP"));
  zvtest::WriteBytes(file(QStringLiteral("ABCDEFGH.SND")), "RIFF");
  zvtest::WriteBytes(file(QStringLiteral("OTHERCAR.zcd")), "\"\"");

  EXPECT_EQ(ListCardFiles(), (QStringList{"ABCDEFGH.ZCD", "OTHERCAR.zcd"}));
  EXPECT_EQ(CardFilePath(1, QStringLiteral(".zcd")), file(QStringLiteral("ABCDEFGH.ZCD")));
  FileRead kind = FileRead::Missing;
  EXPECT_TRUE(LoadCardFile(1, nullptr, &kind));
  EXPECT_EQ(kind, FileRead::Ok);
  EXPECT_EQ(M.cardData(1, 1), "Rex");
  EXPECT_TRUE(LoadCardPicture(1, &picture));
  EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));

  fillBoxes("Max", "8", "");
  ASSERT_TRUE(SaveCardFile(1, values));
  EXPECT_EQ(zvtest::ReadBytes(file(QStringLiteral("ABCDEFGH.ZCD"))),
            zvtest::CrLf({"\"01200045\"", "\"Max\"", "\"8\"", "\"\""}));
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("ABCDEFGH.zcd"))));

  M.setCardName(2, QStringLiteral("OTHERCAR"));
  EXPECT_EQ(CardFileNamesInFolder(), (QStringList{"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "OTHERCAR"}));
  EXPECT_TRUE(DeleteCardFiles(1));
  EXPECT_EQ(QDir(M.dbPath()).entryList(QDir::Files), QStringList{"OTHERCAR.zcd"});
  EXPECT_TRUE(sp->messages.isEmpty());
}

// Each file of a folder is at most one card's: the card of its base name
// exactly, else (a folder from Windows) the one card whose base name differs
// only in case. On a disc that tells case apart, "NAME.zcd" and "name.zcd"
// are two cards, and neither shows, saves over or deletes the other's files.
TEST_F(CardFileTest, EachFileIsOneCardsOwnWhateverTheCaseOfTheNames) {
  struct Case {
    QStringList files;
    QString card;
    QString cardFile, picture, sound;  // the card's own ("" for none: a save writes card + ".bmp")
    QStringList staysAfterDelete;
  };
  const QList<Case> cases{
      {{"NAME.ZCD", "NAME.BMP", "NAME.SND"}, "NAME", "NAME.ZCD", "NAME.BMP", "NAME.SND", {}},
      {{"Name.zcd", "NAME.BMP", "name.snd", "OTHER.zcd"}, "Name", "Name.zcd", "NAME.BMP", "name.snd", {"OTHER.zcd"}},
      {{"NAME.zcd", "name.zcd", "NAME.bmp", "name.snd"}, "NAME", "NAME.zcd", "NAME.bmp", "", {"name.snd", "name.zcd"}},
      {{"NAME.zcd", "name.zcd", "NAME.bmp", "name.snd"}, "name", "name.zcd", "", "name.snd", {"NAME.bmp", "NAME.zcd"}},
      {{"NAME.zcd", "name.zcd", "Name.bmp", "Name.SND"}, "NAME", "NAME.zcd", "", "", {"Name.SND", "Name.bmp", "name.zcd"}},
      // The same card twice but for the case of ".zcd": its files stay with the file left.
      {{"NAME.zcd", "NAME.ZCD", "NAME.bmp"}, "NAME", "NAME.zcd", "NAME.bmp", "", {"NAME.ZCD", "NAME.bmp"}},
      {{"NAME.zcd", "NAME.bmp", "NAME.snd", "NAME - Copy.zcd"}, "NAME - Copy", "NAME - Copy.zcd", "", "",
       {"NAME.bmp", "NAME.snd", "NAME.zcd"}},
      {{"NAME.zcd", "NAME.bmp", "NAME.snd", "NAME - Copy.zcd"}, "NAME", "NAME.zcd", "NAME.bmp", "NAME.snd",
       {"NAME - Copy.zcd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.card + " among " + c.files.join(", ")).toStdString());
    QDir(M.dbPath()).removeRecursively();
    QDir().mkpath(M.dbPath());
    for (const QString& f : c.files) zvtest::WriteBytes(file(f), f.toUtf8());
    ListCardFiles();
    M.setCardName(1, c.card);
    EXPECT_EQ(CardFilePath(1, QStringLiteral(".zcd")), file(c.cardFile));
    EXPECT_EQ(CardFilePath(1, QStringLiteral(".bmp")), file(c.picture.isEmpty() ? c.card + ".bmp" : c.picture));
    EXPECT_EQ(FindCardSound(1), c.sound.isEmpty() ? QString() : file(c.sound));
    EXPECT_EQ(CardSoundTarget(c.card), file(c.sound.isEmpty() ? c.card + ".snd" : c.sound));
    EXPECT_TRUE(DeleteCardFiles(1));
    QStringList stays = QDir(M.dbPath()).entryList(QDir::Files);
    stays.sort();
    EXPECT_EQ(stays, c.staysAfterDelete);
  }
  // A card file another pupil added since the folder was listed keeps the
  // picture that is now its own.
  QDir(M.dbPath()).removeRecursively();
  QDir().mkpath(M.dbPath());
  zvtest::WriteBytes(file(QStringLiteral("NAME.zcd")), "\"\"");
  zvtest::WriteBytes(file(QStringLiteral("name.bmp")), "BM");
  ListCardFiles();
  M.setCardName(1, QStringLiteral("NAME"));
  zvtest::WriteBytes(file(QStringLiteral("name.zcd")), "\"\"");
  EXPECT_TRUE(DeleteCardFiles(1));
  EXPECT_EQ(QDir(M.dbPath()).entryList(QDir::Files), (QStringList{"name.bmp", "name.zcd"}));

  // A name that is no plain name names no file.
  for (const char* name : {"..", "../NAME", "a/b"}) {
    M.setCardName(1, QString::fromLatin1(name));
    EXPECT_TRUE(CardFilePath(1, QStringLiteral(".bmp")).isEmpty()) << name;
    EXPECT_TRUE(FindCardSound(1).isEmpty()) << name;
    EXPECT_TRUE(CardSoundTarget(QString::fromLatin1(name)).isEmpty()) << name;
  }
}
