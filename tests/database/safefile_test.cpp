// Files of a shared folder that could hang, redirect or overload the program:
// FIFOs, links, oversized files and pictures that lie about themselves.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/picturefile.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "support/bitmap_bytes.h"
#include "support/test_support.h"

using namespace zv;
using zvtest::Bmp;
using zvtest::Le32;

namespace {

class SafeFileTest : public zvtest::ZvTest {
 protected:
  QString path(const char* name) const { return tempPath(QString::fromLatin1(name)); }
  void link(const QString& target, const char* name) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(name)).constData()), 0);
  }
  // A file of the given size without its bytes on disc.
  void sparse(const char* name, qint64 size) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
  }
};

TEST_F(SafeFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  zvtest::WriteBytes(path("card.zcd"), "\"01000100\"\r\n");
  const QTemporaryDir outside;  // a folder of its own, so that tests running at once do not meet
  zvtest::WriteBytes(outside.filePath(QStringLiteral("victim.txt")), "outside");
  link(outside.filePath(QStringLiteral("victim.txt")), "link.zcd");
  link(path("gone.txt"), "dangling.zcd");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.bmp")).constData(), 0600), 0);
  QDir().mkpath(path("folder.zcd"));
  sparse("huge.zcd", qint64(3) << 30);

  const struct {
    const char* name;
    FileRead expected;
  } cases[] = {
      {"card.zcd", FileRead::Ok},         {"missing.zcd", FileRead::Missing}, {"link.zcd", FileRead::Link},
      {"dangling.zcd", FileRead::Link},   {"fifo.bmp", FileRead::NotAFile},   {"folder.zcd", FileRead::NotAFile},
      {"huge.zcd", FileRead::TooBig},
  };
  for (const auto& c : cases) {
    QByteArray bytes("untouched");
    FileRead kind = FileRead::Failed;
    const Result read = ReadRegularFile(path(c.name), kMaxTextFileBytes, &bytes, nullptr, &kind);
    EXPECT_EQ(kind, c.expected) << c.name;
    EXPECT_EQ(read.ok, c.expected == FileRead::Ok) << c.name;
    EXPECT_EQ(bytes, c.expected == FileRead::Ok ? QByteArray("\"01000100\"\r\n") : QByteArray("untouched")) << c.name;
    if (c.expected != FileRead::Ok) { EXPECT_TRUE(read.message.contains(QString::fromLatin1(c.name))) << c.name; }
  }
}

TEST_F(SafeFileTest, NothingIsWrittenThroughALink) {
  const QTemporaryDir outside;  // a folder of its own, so that tests running at once do not meet
  const QString victim = outside.filePath(QStringLiteral("victim.txt"));
  zvtest::WriteBytes(victim, "outside");
  link(victim, "LINKCARD.zcd");
  link(outside.filePath(QStringLiteral("created.txt")), "DANGLING.zcd");
  for (const char* name : {"LINKCARD.zcd", "DANGLING.zcd"}) {
    const Result written = WriteDbFileWhole(path(name), "\"x\"\r\n");
    EXPECT_FALSE(written) << name;
    EXPECT_TRUE(written.message.contains(QStringLiteral("link"))) << written.message.toStdString();
  }
  EXPECT_EQ(zvtest::ReadBytes(victim), "outside");
  EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("created.txt"))));
  EXPECT_TRUE(WriteDbFileWhole(path("PLAIN.zcd"), "\"x\"\r\n"));
}

// An 8-bit run-length bitmap whose pixels index far past its 2-colour table:
// drawing it would read past the table unless the table is completed.
TEST_F(SafeFileTest, AnIndexedPictureGetsAFullColourTable) {
  const QByteArray palette = Le32(0x00ff0000) + Le32(0x0000ff00);
  // Each of 4 rows: a run of 4 pixels of index 200, end of line; then end of bitmap.
  QByteArray rle;
  for (int row = 0; row < 4; ++row) rle += QByteArray::fromHex("04c80000");
  rle += QByteArray::fromHex("0001");
  QImage img;
  const Result decoded = DecodePictureGuarded(Bmp(4, 4, 8, 1, palette, rle, 2), QStringLiteral("rle.bmp"), &img);
  ASSERT_FALSE(img.isNull()) << decoded.message.toStdString();
  ASSERT_EQ(img.format(), QImage::Format_Indexed8);
  EXPECT_EQ(img.colorCount(), 256);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) EXPECT_LT(img.pixelIndex(x, y), img.colorCount());
  EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32).pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(SafeFileTest, APictureClaimingAHugeSizeIsRefusedUnread) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"24-bit bitmap", Bmp(5000, 5000, 24, 0, {}, QByteArray(12, 0), 0)},
      {"run-length bitmap", Bmp(30000, 2, 8, 1, Le32(0) + Le32(0xffffff), QByteArray::fromHex("0001"), 2)},
      {"tall bitmap", Bmp(1, 100000, 24, 0, {}, QByteArray(12, 0), 0)},
  };
  for (const auto& c : cases) {
    QImage img;
    const Result decoded = DecodePictureGuarded(c.bytes, QStringLiteral("big.bmp"), &img);
    EXPECT_TRUE(img.isNull()) << c.what;
    EXPECT_TRUE(decoded.message.contains(QStringLiteral("too big"))) << c.what << ": " << decoded.message.toStdString();
  }
  // A picture within the limit loads, whatever its name says about its format.
  QImage small(20, 10, QImage::Format_RGB32);
  small.fill(Qt::blue);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  small.save(&buf, "PNG");
  zvtest::WriteBytes(path("named.bmp"), png);
  QImage back;
  const Result read = ReadPictureGuarded(path("named.bmp"), &back);
  EXPECT_EQ(back.size(), QSize(20, 10)) << read.message.toStdString();
  QImage none;
  const Result decoded = DecodePictureGuarded(QByteArray("not a picture"), QStringLiteral("x.bmp"), &none);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(decoded.message, QStringLiteral("The file \"x.bmp\" is not a picture Zorvane can read."));
}

}  // namespace

namespace {

// Saving a card, its picture or the design never writes through a link that
// another pupil planted in the folder, to a file outside or to a new one there.
TEST_F(SafeFileTest, TheDatabaseSavesRefuseLinks) {
  M.setDbPath(path("Pets"));
  QDir().mkpath(M.dbPath());
  M.setNumFields(1);
  M.setCardSize(1);
  M.setCardName(1, QStringLiteral("LINKCARD"));
  const QString victim = path("victim.txt");
  const struct {
    const char* file;
    std::function<void()> save;
  } cases[] = {
      {"LINKCARD.zcd", [] { ShowIfFailed(SaveCardFile(1, {})); }},
      {"LINKCARD.bmp", [] { ShowIfFailed(SaveCardPicture(1, BlankCardPicture())); }},
      {"db-info.zdb", [] { ShowIfFailed(SaveDbInfo()); }},
  };
  for (const auto& c : cases) {
    for (bool targetExists : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (targetExists ? " to a file" : " to nothing"));
      QFile::remove(victim);
      if (targetExists) zvtest::WriteBytes(victim, "outside");
      const QString at = M.dbPath() + QLatin1Char('/') + QLatin1String(c.file);
      QFile::remove(at);
      link(victim, ("Pets/" + std::string(c.file)).c_str());
      sp->messages.clear();
      c.save();
      ASSERT_EQ(sp->messages.size(), 1);
      EXPECT_EQ(sp->messages[0].text, LinkRefusedMessage(at));
      EXPECT_EQ(QFile::exists(victim), targetExists);
      if (targetExists) { EXPECT_EQ(zvtest::ReadBytes(victim), "outside"); }
      EXPECT_TRUE(IsSymbolicLink(at)) << "the link itself stays";
    }
  }
}

}  // namespace

namespace {

// Only what a save of this program leaves behind is cleared, and only once it
// is older than any save still running: a teacher's own copies stay, however
// much their names look like a save's.
TEST_F(SafeFileTest, OnlyTheSavesOwnLeftoversOlderThanTenMinutesAreRemoved) {
  const QString db = path("db");
  QDir().mkpath(db);
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-11 * 60);
  const QString oldOutside = path("old-outside.txt");
  const struct {
    const char* name;
    bool old, removed;
    bool link = false;  // a link to an old file outside the folder
  } cases[] = {
      {".zorvane-save-aB3xYz9Q1w2E", true, true},
      {".zorvane-save-000000000000", true, true},
      {".zorvane-save-k9k9k9k9k9k9", false, false},
      {".zorvane-save-LinkLinkLink", true, false, true},
      {".zorvane-save-aB3xYz9Q1w2", true, false},
      {".zorvane-save-aB3xYz9Q1w2E3", true, false},
      {".zorvane-save-aB3xYz9Q1w2E.zcd", true, false},
      {".zorvane-save-aB3xY-9Q1w2E", true, false},
      {"zorvane-save-aB3xYz9Q1w2E", true, false},
      {".Zorvane-Save-aB3xYz9Q1w2E", true, false},
      {"Questions.txt.backup", true, false},
      {"CATSKXQA.zcd.backup", true, false},
      {"CATSKXQA.bmp.Orig01", true, false},
      {"ABCDEFGH.zcd.aB3xYz", true, false},
      {"db-info.zdb.zzzzzz", true, false},
      {"Qa.txt.000000", true, false},
      {"Answers.txt.ZZzz99", true, false},
      {"ABCDEFGH.zcd", true, false},
  };
  const auto makeOld = [&](const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old.toLocalTime(), QFileDevice::FileModificationTime));
  };
  zvtest::WriteBytes(oldOutside, "x");
  makeOld(oldOutside);
  for (const auto& c : cases) {
    const QString file = db + QLatin1Char('/') + QLatin1String(c.name);
    if (c.link) {
      zvtest::Link(oldOutside, file);
      continue;
    }
    zvtest::WriteBytes(file, "x");
    if (c.old) makeOld(file);
  }
  EXPECT_EQ(RemoveSaveLeftovers(db), 2);
  for (const auto& c : cases)
    EXPECT_EQ(QFile::exists(db + QLatin1Char('/') + QLatin1String(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(QFile::exists(oldOutside));
}

}  // namespace

namespace {

// The program's own pictures take the short way; every other kind of bitmap
// (and a picture of another format named .bmp) goes through Qt's readers and
// gives the same picture.
TEST_F(SafeFileTest, OwnBitmapsTakeTheShortWayAndOtherBitmapsStillLoad) {
  QImage drawn(159, 120, QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) drawn.setPixel(x, y, qRgb(x, y * 2, (x * y) & 0xff));
  auto saved = [](const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
  };
  const QByteArray own = saved(drawn, "BMP");
  QImage fast;
  ASSERT_TRUE(DecodePlainBmp24(own, &fast));
  EXPECT_EQ(fast, QImage::fromData(own, "BMP").convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(fast, drawn);

  // 2 x 2 pictures: red, green / blue, white from the top.
  const QRgb top[2] = {qRgb(255, 0, 0), qRgb(0, 255, 0)}, bottom[2] = {qRgb(0, 0, 255), qRgb(255, 255, 255)};
  auto row24 = [](const QRgb* px) {
    QByteArray b;
    for (int i = 0; i < 2; ++i) b += char(qBlue(px[i])) + QByteArray(1, char(qGreen(px[i]))) + char(qRed(px[i]));
    return b + QByteArray(2, 0);
  };
  auto row32 = [](const QRgb* px) {
    QByteArray b;
    for (int i = 0; i < 2; ++i)
      b += QByteArray(1, char(qBlue(px[i]))) + char(qGreen(px[i])) + char(qRed(px[i])) + char(0xff);
    return b;
  };
  const QByteArray palette = Le32(0xff0000) + Le32(0x00ff00) + Le32(0x0000ff) + Le32(0xffffff);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"24-bit top-down", Bmp(2, -2, 24, 0, {}, row24(top) + row24(bottom), 0)},
      {"32-bit", Bmp(2, 2, 32, 0, {}, row32(bottom) + row32(top), 0)},
      {"8-bit", Bmp(2, 2, 8, 0, palette, QByteArray::fromHex("02030000") + QByteArray::fromHex("00010000"), 4)},
      {"8-bit run-length", Bmp(2, 2, 8, 1, palette, QByteArray::fromHex("010201030000" "010001010000" "0001"), 4)},
      {"PNG named .bmp", {}},
  };
  QImage small(2, 2, QImage::Format_RGB32);
  small.setPixel(0, 0, top[0]);
  small.setPixel(1, 0, top[1]);
  small.setPixel(0, 1, bottom[0]);
  small.setPixel(1, 1, bottom[1]);
  for (const auto& c : cases) {
    const QByteArray bytes = c.bytes.isEmpty() ? saved(small, "PNG") : c.bytes;
    QImage unused;
    EXPECT_FALSE(DecodePlainBmp24(bytes, &unused)) << c.what;
    QImage img;
    const Result decoded = DecodePictureGuarded(bytes, QStringLiteral("x.bmp"), &img);
    ASSERT_EQ(img.size(), QSize(2, 2)) << c.what << ": " << decoded.message.toStdString();
    EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32), small) << c.what;
  }
  // A bitmap cut short goes the general way too (and is not read past its end).
  QImage cut;
  EXPECT_FALSE(DecodePlainBmp24(own.left(own.size() - 10), &cut));
}

// Pixels taken straight from the bytes of one of the program's own pictures
// are the decoded picture's, from the last byte of a line with no padding
// after it too; anything else is refused and the image left alone.
TEST_F(SafeFileTest, PixelsTakenFromAnOwnBitmapAreTheDecodedPicturesPixels) {
  for (const int width : {159, 160, 4}) {
    SCOPED_TRACE(width);
    QImage drawn(width, 6, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) drawn.setPixel(x, y, qRgb(x & 0xff, 40 * y, (x * 7 + y) & 0xff));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    drawn.save(&buf, "BMP");
    const std::vector<int> columns{width - 1, 0, width / 2, width - 1, 1};
    const std::vector<int> rows{5, 0, 3};
    QImage out(int(columns.size()), int(rows.size()), QImage::Format_RGB32);
    ASSERT_TRUE(SamplePlainBmp24(bytes, drawn.size(), columns, rows, &out));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < columns.size(); ++x)
        EXPECT_EQ(out.pixel(int(x), int(y)), drawn.pixel(columns[x], rows[y])) << x << ", " << y;

    out.fill(Qt::black);
    const QImage before = out;
    EXPECT_FALSE(SamplePlainBmp24(bytes, QSize(width, 7), columns, rows, &out)) << "another size";
    EXPECT_FALSE(SamplePlainBmp24(bytes, drawn.size(), {0, 1, 2, 3, width}, rows, &out)) << "a column beyond";
    EXPECT_FALSE(SamplePlainBmp24(bytes, drawn.size(), columns, {0, 6, 1}, &out)) << "a row beyond";
    EXPECT_FALSE(SamplePlainBmp24(bytes, drawn.size(), {0, 1}, rows, &out)) << "fewer columns than the image";
    EXPECT_FALSE(SamplePlainBmp24(bytes.left(bytes.size() - 1), drawn.size(), columns, rows, &out)) << "cut short";
    EXPECT_EQ(out, before);
  }
}

}  // namespace

namespace {

// The files in a folder, by name.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Another program swaps the name between a link to a file outside the folder
// and nothing, as fast as it can, while the saves run: each save replaces
// whatever lies at the name or is refused for the link it found there, and
// the file outside never changes.
TEST_F(SafeFileTest, ALinkSwappedInDuringASaveIsReplacedNeverWrittenThrough) {
  const QTemporaryDir outside;  // a folder of its own, so that tests running at once do not meet
  const QString victim = outside.filePath(QStringLiteral("victim.txt"));
  zvtest::WriteBytes(victim, "outside");
  // In memory where there is such a file system: each save's flush to the
  // disc costs nothing there, so thousands of saves meet the other program.
  const QTemporaryDir memory(QStringLiteral("/dev/shm/zorvane-test-XXXXXX"));
  const QString db = memory.isValid() ? memory.path() : path("db");
  QDir().mkpath(db);
  for (const char* name : {"RACECARD.zcd", "Questions.txt"}) {
    SCOPED_TRACE(name);
    const QString at = db + QLatin1Char('/') + QLatin1String(name);
    const QByteArray nativeAt = QFile::encodeName(at), nativeVictim = QFile::encodeName(victim);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop) {
        (void)::symlink(nativeVictim.constData(), nativeAt.constData());
        (void)::unlink(nativeAt.constData());
      }
    });
    // A save that finds the link at the name is refused for it; every other
    // save replaces whatever lies there.
    int saved = 0, otherFailures = 0;
    QString otherFailure;
    for (int i = 0; i < 2000; ++i) {
      const Result written = WriteDbFileWhole(at, "mine\r\n");
      if (written) {
        ++saved;
      } else if (written.message != LinkRefusedMessage(at)) {
        ++otherFailures;
        otherFailure = written.message;
      }
    }
    stop = true;
    swapper.join();
    EXPECT_GT(saved, 0) << "no save got through";
    EXPECT_EQ(otherFailures, 0) << otherFailure.toStdString();
    EXPECT_EQ(zvtest::ReadBytes(victim), "outside");
    ::unlink(nativeAt.constData());
    EXPECT_EQ(FilesIn(db), QStringList()) << "no temporary file left behind";
  }
}

// A save keeps who may read the file; one that finds no room on the disc
// (here: the size limit of the process) says so and leaves the old file and
// nothing else.
TEST_F(SafeFileTest, ASaveKeepsThePermissionsAndOnAFullDiscTheOldFile) {
  const QString db = path("db");
  const QString file = db + QStringLiteral("/Questions.txt");
  zvtest::WriteBytes(file, "Old\r\n");
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
  ASSERT_TRUE(WriteDbFileWhole(file, "New\r\n"));
  EXPECT_EQ(zvtest::ReadBytes(file), "New\r\n");
  EXPECT_EQ(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                          QFile::ReadGroup);

  Result written;
  {
    const zvtest::FileSizeLimit small(16);
    ASSERT_TRUE(small.ok());
    written = WriteDbFileWhole(file, QByteArray(100, 'x'));
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(written.message.toStdString(),
            QStringLiteral("Cannot write \"%1\": there is no room left for it on the disc").arg(file).toStdString());
  EXPECT_EQ(zvtest::ReadBytes(file), "New\r\n");
  EXPECT_EQ(FilesIn(db), QStringList{"Questions.txt"});
}

// A program killed half-way through a save (here by the size limit's signal)
// leaves the old file whole and a temporary file that no listing takes for a
// card and that the next opening of the folder clears away once it is old
// enough to be no running save.
TEST_F(SafeFileTest, ASaveKilledHalfWayLeavesTheOldFileAndALeftoverThatIsCleared) {
  const QString db = path("db");
  for (const char* name : {"ABCDEFGH.zcd", "Questions.txt"}) {
    SCOPED_TRACE(name);
    const QString file = db + QLatin1Char('/') + QLatin1String(name);
    zvtest::WriteBytes(file, "Old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit small{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &small);
      std::signal(SIGXFSZ, [](int) { ::_exit(77); });
      (void)WriteDbFileWhole(file, QByteArray(100, 'x'));  // the limit ends the process half-way
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77) << "the save was to be stopped half-way";
    EXPECT_EQ(zvtest::ReadBytes(file), "Old\r\n");
    const QStringList files = FilesIn(db);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const QString leftover = db + QLatin1Char('/') + (files[0] == QLatin1String(name) ? files[1] : files[0]);
    // Meanwhile (as while another pupil's save runs) the folder's cards are
    // only its cards.
    M.setDbPath(db);
    const bool card = QLatin1String(name).endsWith(QLatin1String(".zcd"));
    EXPECT_EQ(ListCardFiles(), card ? QStringList{QString::fromLatin1(name)} : QStringList());
    EXPECT_EQ(CardFileNamesInFolder(), card ? QStringList{QStringLiteral("ABCDEFGH")} : QStringList());
    EXPECT_EQ(RemoveSaveLeftovers(db), 0) << "a save may still be running";
    QFile f(leftover);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(RemoveSaveLeftovers(db), 1);
    EXPECT_EQ(FilesIn(db), QStringList{QString::fromLatin1(name)});
    QFile::remove(file);
  }
}

// A name as long as the folder takes saves as a short one does: the temporary
// file's name does not grow with it.
TEST_F(SafeFileTest, TheLongestNameTheFolderTakesSavesAsAShortOneDoes) {
  const QString db = path("db");
  QDir().mkpath(db);
  const long longest = ::pathconf(QFile::encodeName(db).constData(), _PC_NAME_MAX);
  ASSERT_GT(longest, 4) << "the folder's longest name is not known";
  const QString longName = QString(longest - 4, QLatin1Char('L')) + QStringLiteral(".zcd");
  for (const QString& name : {QStringLiteral("A.zcd"), longName}) {
    SCOPED_TRACE(name.size());
    const QString file = db + QLatin1Char('/') + name;
    const Result written = WriteDbFileWhole(file, "\"x\"\r\n");
    EXPECT_TRUE(written) << written.message.toStdString();
    EXPECT_EQ(zvtest::ReadBytes(file), "\"x\"\r\n");
    EXPECT_EQ(FilesIn(db), QStringList{name});
    QFile::remove(file);
  }
}

// A file of the database made read-only is not replaced by a save of any
// kind: the save is refused, saying so, and the file keeps its bytes. Root,
// which may write into it, may replace it, and it stays read-only.
TEST_F(SafeFileTest, AReadOnlyFileIsRefusedWithAMessageAndKeepsItsBytes) {
  M.setDbPath(path("Pets"));
  QDir().mkpath(M.dbPath());
  M.setNumFields(1);
  M.setCardSize(1);
  M.setCardName(1, QStringLiteral("READONLY"));
  const auto write = [](const char* name) {
    return [name] { return WriteDbFileWhole(M.dbPath() + QLatin1Char('/') + QLatin1String(name), "mine\r\n"); };
  };
  const struct {
    const char* file;
    std::function<Result()> save;
  } cases[] = {
      {"READONLY.zcd", [] { return SaveCardFile(1, {}); }},
      {"READONLY.bmp", [] { return SaveCardPicture(1, BlankCardPicture()); }},
      {"db-info.zdb", [] { return SaveDbInfo(); }},
      {"Questions.txt", write("Questions.txt")},
      {"READONLY.snd", write("READONLY.snd")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString at = M.dbPath() + QLatin1Char('/') + QLatin1String(c.file);
    zvtest::WriteBytes(at, "the teacher's\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0444), 0);
    {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
      const Result saved = c.save();
      EXPECT_FALSE(saved);
      EXPECT_EQ(saved.message, ReadOnlyRefusedMessage(at));
    }
    EXPECT_EQ(zvtest::ReadBytes(at), "the teacher's\r\n");
    EXPECT_EQ(FilesIn(M.dbPath()), QStringList{QString::fromLatin1(c.file)}) << "no temporary file left behind";

    const bool root = ::geteuid() == 0;
    const Result saved = c.save();
    EXPECT_EQ(saved.ok, root) << saved.message.toStdString();
    EXPECT_EQ(zvtest::ReadBytes(at) == "the teacher's\r\n", !root);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    QFile::remove(at);
  }
}

}  // namespace

namespace {

// While it lives, the question whether a file may be written is answered
// with `error`, as a sandbox that refuses the newer system call answers it.
class WriteAccessAnswers {
 public:
  explicit WriteAccessAnswers(int error) : was_(FileWriteAccess) {
    answer_ = error;
    if (error) FileWriteAccess = [](const QByteArray&) { return answer_; };
  }
  ~WriteAccessAnswers() { FileWriteAccess = was_; }
  WriteAccessAnswers(const WriteAccessAnswers&) = delete;
  WriteAccessAnswers& operator=(const WriteAccessAnswers&) = delete;

 private:
  static inline int answer_ = 0;
  int (*was_)(const QByteArray&);
};

const char* AnsweredBy(int error) {
  return error == 0 ? "asked of the system" : error == EPERM ? "the question refused (EPERM)" : "no such call (ENOSYS)";
}

enum class Change { Write, Remove };

// Saves or removes the file, as the check before it answers: a refusal of
// the change is the check's, word for word.
Result Make(Change change, const QString& at) {
  const Result checked = change == Change::Write ? CheckMayReplace(at) : CheckMayRemove(at);
  const Result done = change == Change::Write ? WriteDbFileWhole(at, "mine\r\n") : RemoveDbFile(at);
  EXPECT_EQ(checked.ok, done.ok) << done.message.toStdString();
  if (!done) { EXPECT_EQ(checked.message.toStdString(), done.message.toStdString()); }
  return done;
}

// What lies at a name, to tell that a refused change left it as it was.
struct Found {
  mode_t mode = 0;  // the type and permission bits; 0 for nothing
  uid_t owner = 0;
  QByteArray bytes;  // a regular file's, or a link's target
  bool operator==(const Found&) const = default;
};
Found FoundAt(const QString& at) {
  struct stat st {};
  if (::lstat(QFile::encodeName(at).constData(), &st) != 0) return {};
  Found f{st.st_mode, st.st_uid, {}};
  if (S_ISREG(st.st_mode)) f.bytes = zvtest::ReadBytes(at);
  if (S_ISLNK(st.st_mode)) f.bytes = QFile::encodeName(QFile::symLinkTarget(at));
  return f;
}
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "mode " << std::oct << f.mode << std::dec << ", owner " << f.owner << ", \"" << f.bytes.toStdString()
            << '"';
}

// A file made only when it is missing (an empty jotter, an answers file) is
// made where nothing lies at the name, and whatever lies there stays as it is,
// told apart from a failure to make it; a file that could not be made whole
// (no room on the disc) is not left behind.
TEST_F(SafeFileTest, AFileMadeOnlyWhenMissingLeavesWhateverLiesAtTheNameAsItIs) {
  const QString outside = path("outside.txt");
  enum class Kind { Nothing, File, LinkToAFile, LinkToNothing, Folder, Fifo, NoRoom, FolderNotWritable };
  const struct {
    const char* what;
    Kind kind;
    bool made, there;
  } cases[] = {
      {"nothing", Kind::Nothing, true, false},
      {"another program's file", Kind::File, false, true},
      {"a link to a file outside", Kind::LinkToAFile, false, true},
      {"a link to nothing", Kind::LinkToNothing, false, true},
      {"a folder", Kind::Folder, false, true},
      {"a FIFO", Kind::Fifo, false, true},
      {"no room on the disc", Kind::NoRoom, false, false},
      {"a folder this pupil may not write", Kind::FolderNotWritable, false, false},
  };
  const QString db = path("Class");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(db).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(db));
    QFile::remove(outside);
    const QString at = db + QStringLiteral("/Answers.txt");
    const QByteArray nativeAt = QFile::encodeName(at);
    switch (c.kind) {
      case Kind::File: zvtest::WriteBytes(at, "42\r\n"); break;
      case Kind::LinkToAFile: zvtest::WriteBytes(outside, "outside\r\n"); [[fallthrough]];
      case Kind::LinkToNothing: zvtest::Link(outside, at); break;
      case Kind::Folder: ASSERT_TRUE(QDir().mkpath(at)); break;
      case Kind::Fifo: ASSERT_EQ(::mkfifo(nativeAt.constData(), 0664), 0); break;
      case Kind::FolderNotWritable: ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0555), 0); break;
      case Kind::Nothing:
      case Kind::NoRoom: break;
    }
    const Found before = FoundAt(at);
    bool there = !c.there;
    Result made;
    if (c.kind == Kind::NoRoom) {
      const zvtest::FileSizeLimit small(2);
      ASSERT_TRUE(small.ok());
      made = CreateDbFile(at, "mine\r\n", &there);
    } else {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
      made = CreateDbFile(at, "mine\r\n", &there);
    }
    ::chmod(QFile::encodeName(db).constData(), 0755);
    EXPECT_EQ(made.ok, c.made) << made.message.toStdString();
    EXPECT_EQ(there, c.there);
    if (c.made) {
      EXPECT_EQ(zvtest::ReadBytes(at), "mine\r\n");
      EXPECT_TRUE(IsPlainFile(at));
    } else {
      EXPECT_FALSE(made.message.isEmpty());
      EXPECT_EQ(FoundAt(at), before);
    }
    if (c.kind == Kind::NoRoom) {
      EXPECT_EQ(made.message.toStdString(),
                QStringLiteral("Cannot write \"%1\": there is no room left for it on the disc").arg(at).toStdString());
    }
    EXPECT_EQ(QFile::exists(outside), c.kind == Kind::LinkToAFile);
    if (c.kind == Kind::LinkToAFile) { EXPECT_EQ(zvtest::ReadBytes(outside), "outside\r\n"); }
    EXPECT_EQ(QDir(db).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              FoundAt(at) == Found{} ? QStringList{} : QStringList{QStringLiteral("Answers.txt")})
        << "nothing else made";
  }
  QDir(db).removeRecursively();
}

// Another program makes the file at the very moment this one makes it, again
// and again: each time exactly one of the two has made it, and the file holds
// what that one wrote; neither is ever written over.
TEST_F(SafeFileTest, AFileAnotherProgramMakesAtTheSameMomentIsEitherOursOrTheirsNeverBoth) {
  // In memory where there is such a file system, so that the two meet often.
  const QTemporaryDir memory(QStringLiteral("/dev/shm/zorvane-test-XXXXXX"));
  const QString db = memory.isValid() ? memory.path() : path("race");
  QDir().mkpath(db);
  const QString at = db + QStringLiteral("/Questions.txt"), ready = db + QStringLiteral("/theirs.ready");
  zvtest::WriteBytes(ready, "theirs\r\n");
  const QByteArray nativeAt = QFile::encodeName(at), nativeReady = QFile::encodeName(ready);
  constexpr int kRounds = 2000;
  std::atomic<int> round{0}, done{0};
  std::vector<char> theirsMade(kRounds + 1, 0);
  // The other program makes its file whole in one step (a link to one it wrote).
  std::thread other([&] {
    for (int r = 1; r <= kRounds; ++r) {
      while (round.load() < r) {
      }
      theirsMade[size_t(r)] = ::link(nativeReady.constData(), nativeAt.constData()) == 0;
      done.store(r);
    }
  });
  int both = 0, otherFailures = 0, wrongBytes = 0, oursMadeCount = 0, theirsMadeCount = 0;
  for (int r = 1; r <= kRounds; ++r) {
    ::unlink(nativeAt.constData());
    round.store(r);
    bool there = false;
    const bool ours = bool(CreateDbFile(at, "mine\r\n", &there));
    while (done.load() < r) {
    }
    const bool theirs = theirsMade[size_t(r)] != 0;
    oursMadeCount += ours;
    theirsMadeCount += theirs;
    if (ours && theirs) ++both;
    if (!ours && !there) ++otherFailures;
    const QByteArray bytes = zvtest::ReadBytes(at);
    if (bytes != (ours ? QByteArray("mine\r\n") : QByteArray("theirs\r\n"))) ++wrongBytes;
  }
  other.join();
  EXPECT_EQ(both, 0) << "a file another program made was written over";
  EXPECT_EQ(otherFailures, 0);
  EXPECT_EQ(wrongBytes, 0);
  EXPECT_GT(oursMadeCount, 0);
  EXPECT_GT(theirsMadeCount, 0);
  EXPECT_EQ(zvtest::ReadBytes(ready), "theirs\r\n");
  ::unlink(nativeAt.constData());
  ::unlink(nativeReady.constData());
  EXPECT_EQ(FilesIn(db), QStringList()) << "no temporary file left behind";
}

// Saving and removing a file of a class folder (each pupil an account of their
// own, the folder group-writable) refuse the same files for the same reason,
// told in words that say what is true: a read-only file is read-only, another
// pupil's file is one this pupil is not allowed to change. A refused file
// stays as it was, and a save leaves no temporary file. It is so also where
// the system refuses the question of write access itself (some sandboxes
// answer the newer system call with EPERM or ENOSYS): the change is tried and
// tells its own result, and no file this pupil may not write is replaced.
TEST_F(SafeFileTest, SavingAndRemovingRefuseTheSameFilesSayingWhyAndLeaveThemAsTheyWere) {
  const QString outside = path("outside.snd");
  zvtest::WriteBytes(outside, "outside\r\n");
  const bool root = ::geteuid() == 0;
  enum class Told { Nothing, ReadOnly, NotAllowed, Link, NotAFile };
  enum class Kind { Writable, ReadOnly, AnotherPupils, Unchangeable, Link, Fifo, Missing };
  const struct {
    const char* what;
    Kind kind;
    Told told;
  } cases[] = {
      {"a file this pupil may write", Kind::Writable, Told::Nothing},
      {"a read-only file (0444)", Kind::ReadOnly, Told::ReadOnly},
      // As the administrator: another account's file, 0644. Otherwise the
      // pupil's own file that only its group may write (0464).
      {"another pupil's file", Kind::AnotherPupils, Told::NotAllowed},
      {"a file marked unchangeable", Kind::Unchangeable, Told::NotAllowed},
      {"a link to a file outside", Kind::Link, Told::Link},
      {"a FIFO", Kind::Fifo, Told::NotAFile},
      {"no file", Kind::Missing, Told::Nothing},
  };
  const QString db = path("Class");
  for (const auto& c : cases) {
    for (const Change change : {Change::Write, Change::Remove}) {
      for (const int answer : {0, EPERM, ENOSYS}) {
        SCOPED_TRACE(std::string(c.what) + (change == Change::Write ? ", saved, " : ", removed, ") + AnsweredBy(answer));
        QDir(db).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(db));
        ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 02775), 0);
        const QString at = db + QStringLiteral("/PUPILSND.snd");
        const QByteArray nativeAt = QFile::encodeName(at);
        bool immutable = false;
        switch (c.kind) {
          case Kind::Writable:
          case Kind::Unchangeable: zvtest::WriteBytes(at, "theirs\r\n"); break;
          case Kind::ReadOnly:
            zvtest::WriteBytes(at, "theirs\r\n");
            ASSERT_EQ(::chmod(nativeAt.constData(), 0444), 0);
            break;
          case Kind::AnotherPupils:
            zvtest::WriteBytes(at, "theirs\r\n");
            if (!root || ::chown(nativeAt.constData(), 4321, 4321) != 0) {
              ASSERT_EQ(::chmod(nativeAt.constData(), 0464), 0);
            }
            break;
          case Kind::Link: zvtest::Link(outside, at); break;
          case Kind::Fifo: ASSERT_EQ(::mkfifo(nativeAt.constData(), 0664), 0); break;
          case Kind::Missing: break;
        }
        if (c.kind == Kind::Unchangeable) {
          immutable = zvtest::SetImmutable(at, true);
          if (!immutable) continue;  // only where this machine lets the flag be set
        }
        const Found before = FoundAt(at);
        Result done;
        {
          const zvtest::AsAnOrdinaryUser asAPupil;
          ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
          const WriteAccessAnswers answers(answer);
          done = Make(change, at);
        }
        if (immutable) zvtest::SetImmutable(at, false);
        const FileChange how = change == Change::Write ? FileChange::Write : FileChange::Remove;
        switch (c.told) {
          case Told::Nothing: EXPECT_TRUE(done) << done.message.toStdString(); break;
          case Told::ReadOnly: EXPECT_EQ(done.message.toStdString(), ReadOnlyRefusedMessage(at, how).toStdString()); break;
          case Told::NotAllowed:
            EXPECT_EQ(done.message.toStdString(), NotAllowedRefusedMessage(at, how).toStdString());
            break;
          case Told::Link: EXPECT_EQ(done.message.toStdString(), LinkRefusedMessage(at, how).toStdString()); break;
          case Told::NotAFile:
            EXPECT_EQ(done.message.toStdString(), NotAFileRefusedMessage(at, how).toStdString());
            break;
        }
        EXPECT_EQ(done.ok, c.told == Told::Nothing);
        const Found after = FoundAt(at);
        if (!done) {
          EXPECT_EQ(after, before);
        } else if (change == Change::Write) {
          EXPECT_EQ(after.bytes, "mine\r\n");
        } else {
          EXPECT_EQ(after, Found{}) << "removed";
        }
        EXPECT_EQ(zvtest::ReadBytes(outside), "outside\r\n");
        EXPECT_EQ(FilesIn(db), after == Found{} ? QStringList{} : QStringList{QStringLiteral("PUPILSND.snd")})
            << "no temporary file left behind";
      }
    }
  }
  QDir(db).removeRecursively();
}

// On a disc or share mounted read-only, a save and a removal of a file the
// pupil could otherwise write say so (not that the file is read-only, nor that
// the pupil may not change it); a read-only file there is read-only. So also
// where the question of write access itself is refused; the files stay.
TEST_F(SafeFileTest, OnAReadOnlyDiscSavingAndRemovingSaySoAndLeaveTheFiles) {
  if (zvtest::RanWithPrivateMounts()) return;
  // Where a read-only disc cannot be made, the test says why and fails.
  if (const std::string why = zvtest::WhyNoPrivateMounts(); !why.empty()) FAIL() << why;
  if (::geteuid() != 0) FAIL() << "a read-only disc is mounted for this test, which only the administrator may do";
  const QString db = path("Class");
  QDir().mkpath(db);
  const QString writable = db + QStringLiteral("/WRITABLE.snd"), readOnly = db + QStringLiteral("/READONLY.snd");
  zvtest::WriteBytes(writable, "theirs\r\n");
  zvtest::WriteBytes(readOnly, "theirs\r\n");
  ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  const QByteArray nativeDb = QFile::encodeName(db);
  ASSERT_EQ(::mount(nativeDb.constData(), nativeDb.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
  zvtest::ExpectMountUnseenOutside(db);
  ASSERT_EQ(::mount(nullptr, nativeDb.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  for (const QString& at : {writable, readOnly}) {
    for (const Change change : {Change::Write, Change::Remove}) {
      for (const int answer : {0, EPERM, ENOSYS}) {
        SCOPED_TRACE(QFileInfo(at).fileName().toStdString() + (change == Change::Write ? ", saved, " : ", removed, ") +
                     AnsweredBy(answer));
        const Found before = FoundAt(at);
        Result done;
        {
          const zvtest::AsAnOrdinaryUser asAPupil;
          ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
          const WriteAccessAnswers answers(answer);
          done = Make(change, at);
        }
        const FileChange how = change == Change::Write ? FileChange::Write : FileChange::Remove;
        EXPECT_EQ(done.message.toStdString(),
                  (at == writable ? ReadOnlyDiscRefusedMessage(at, how) : ReadOnlyRefusedMessage(at, how)).toStdString());
        EXPECT_EQ(FoundAt(at), before);
      }
    }
  }
  EXPECT_EQ(FilesIn(db), (QStringList{QStringLiteral("READONLY.snd"), QStringLiteral("WRITABLE.snd")}));
  EXPECT_EQ(::umount2(nativeDb.constData(), MNT_DETACH), 0);
}

}  // namespace
