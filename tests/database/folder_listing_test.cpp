// The card files of a folder as the cards are numbered: which files are
// listed, in which order, and which file each card's path names.
#include <QDir>
#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "support/test_support.h"

using namespace zv;

namespace zvtest {
namespace {

class FolderListingTest : public ZvTest {
 protected:
  // The temporary folder is emptied through QDir, which cannot name these.
  void TearDown() override {
    for (const QByteArray& at : std::as_const(rawNames_)) ::unlink(at.constData());
    ZvTest::TearDown();
  }
  QList<QByteArray> rawNames_;
  // Card files of every kind a shared folder may hold, next to things that
  // are no card files.
  QString MakeFolder() {
    const QString db = tempPath(QStringLiteral("db"));
    QDir().mkpath(db);
    auto file = [&](const QString& name) { WriteBytes(db + QLatin1Char('/') + name, "\"\""); };
    // Names alike but for case, enough of them for the sort to take more than
    // its short way, and in no particular order on disc.
    for (int k = 0; k < 64; ++k) {
      QString name = QStringLiteral("twinname");
      for (int b = 0; b < 6; ++b)
        if (k & (1 << b)) name[b] = name[b].toUpper();
      file(name + (k % 3 ? QStringLiteral(".zcd") : QStringLiteral(".ZCD")));
      if (k % 5 == 0) file(name + QStringLiteral(".Bmp"));
    }
    // Letters whose small form is not what comparing regardless of case takes.
    for (const char16_t c : {u'\u017F', u's', u'S', u't', u'\u03C2', u'\u03C3', u'\u03A3', u'\u00B5', u'\u03BC',
                             u'\u212A', u'k', u'\u0130', u'i', u'\u00C4', u'\u00E4', u'_', u'~', u'0', u'\u00DF',
                             u'\u1E9E', u'\uAB70', u'\u13A0'})
      file(QStringLiteral("a") + QChar(c) + QStringLiteral("card.zcd"));
    file(QString::fromUtf8("\xF0\x90\x90\x80" "card.zcd"));  // beyond the first 65,536 characters
    file(QString::fromUtf8("\xF0\x90\x90\xA8" "card.zcd"));
    // Names that are no UTF-8 (an old 8-bit code page, a byte out of place,
    // a surrogate, an overlong form): QDir leaves them out, as no path it
    // gives could name them.
    for (const char* raw : {"K\xE4tzchen.zcd", "\xFF.zcd", "\xFE.zcd", "x\x80.zcd", "\xED\xA0\x80" "s.zcd",
                            "\xC0\xAF" "o.zcd", "ok\xC3.zcd"}) {
      const QByteArray at = QFile::encodeName(db) + '/' + raw;
      const int fd = ::open(at.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      EXPECT_GE(fd, 0) << raw;
      if (fd >= 0) ::close(fd);
      rawNames_.append(at);
    }
    file(QStringLiteral("CARD0001.zcd"));
    file(QStringLiteral("Questions.txt"));
    file(QStringLiteral(".hidden.zcd"));
    QDir().mkpath(db + QStringLiteral("/folder.zcd"));
    const QString outside = tempPath(QStringLiteral("outside.zcd"));
    WriteBytes(outside, "\"\"");
    Link(outside, db + QStringLiteral("/linktofile.zcd"));
    Link(tempPath(), db + QStringLiteral("/linktofolder.zcd"));
    Link(tempPath(QStringLiteral("nothing")), db + QStringLiteral("/brokenlink.zcd"));
    Link(outside, db + QStringLiteral("/.hiddenlink.zcd"));
    EXPECT_EQ(::mkfifo(QFile::encodeName(db + QStringLiteral("/fifo.zcd")).constData(), 0600), 0);
    Link(db + QStringLiteral("/fifo.zcd"), db + QStringLiteral("/linktofifo.zcd"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(db + QStringLiteral("/socket.zcd"));
    if (s >= 0 && size_t(socketPath.size()) < sizeof(address.sun_path)) {
      std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
      ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    if (s >= 0) ::close(s);
    M.setDbPath(db);
    return db;
  }
};

// The card numbers follow the order QDir gives the folder's files by name,
// the case of the names disregarded, and the files it lists (links to
// ordinary files too: reading them is refused later, with a message).
TEST_F(FolderListingTest, CardFilesAreTheFilesAndTheOrderQDirGives) {
  const QString db = MakeFolder();
  QStringList expected;
  const QStringList all = QDir(db).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : all)
    if (name.endsWith(QLatin1String(".zcd"), Qt::CaseInsensitive)) expected << name;
  ASSERT_GT(expected.size(), 80);
  for (const char* name : {"linktofile.zcd", "linktofifo.zcd"})
    EXPECT_TRUE(expected.contains(QLatin1String(name))) << name;
  for (const char* name : {"brokenlink.zcd", "linktofolder.zcd", "fifo.zcd", "socket.zcd", ".hidden.zcd"})
    EXPECT_FALSE(expected.contains(QLatin1String(name))) << name;
  QStringList notCards;
  EXPECT_EQ(ListCardFiles(&notCards), expected);
  // Those whose names are no UTF-8 are no cards, named readably: each byte
  // out of place shows as a replacement mark.
  EXPECT_EQ(notCards.size(), 7) << notCards.join(QLatin1Char(' ')).toStdString();
  for (const char16_t* name : {u"K\uFFFDtzchen.zcd", u"\uFFFD.zcd", u"x\uFFFD.zcd", u"ok\uFFFD.zcd"})
    EXPECT_TRUE(notCards.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
  for (const QString& name : std::as_const(notCards))
    EXPECT_TRUE(name.contains(QChar(0xFFFD)) && name.endsWith(QLatin1String(".zcd"))) << name.toStdString();
}

// Where a card's sound is named alike but for case, the look that runs at
// every mouse move finds it in the last listing without reading the folder
// again; the look for what is played, shown in the editor or removed reads
// the folder as it is now, and finds a sound added since too.
TEST_F(FolderListingTest, ASoundIsLookedForInTheLastListingWithoutReadingTheFolderAgain) {
  const QString db = tempPath(QStringLiteral("sounds"));
  QDir().mkpath(db);
  const auto at = [&db](const char* name) { return db + QLatin1Char('/') + QLatin1String(name); };
  for (int k = 0; k < 50; ++k) WriteBytes(db + QStringLiteral("/sheet%1.txt").arg(k), "x");
  for (const char* name : {"EXACT.zcd", "EXACT.snd", "WIN.zcd", "win.SND", "NONE.zcd", "LINKED.zcd", "TWIN.zcd",
                           "twin.zcd", "twin.SND", "LATE.zcd", "GONE.zcd", "gone.SND", "MIXED.zcd", "mixed.snd"})
    WriteBytes(at(name), "RIFF");
  Link(at("EXACT.snd"), at("linked.SND"));
  Link(at("EXACT.snd"), at("MIXED.Snd"));
  // A pipe named like a twin card file is no card file: the sound stays its card's.
  for (const char* name : {"PIPE.zcd", "pipe.SND"}) WriteBytes(at(name), "RIFF");
  ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.ZCD")).constData(), 0600), 0);
  M.setDbPath(db);
  ListCardFiles();
  // Since the listing: one sound added, one removed.
  WriteBytes(at("late.SND"), "RIFF");
  ASSERT_TRUE(QFile::remove(at("gone.SND")));
  struct Case {
    const char* card;
    const char* listed;  // what the last listing gives; "": none
    const char* now;     // what the folder as it is now gives
  };
  const Case cases[] = {
      {"EXACT", "EXACT.snd", "EXACT.snd"}, {"WIN", "win.SND", "win.SND"},
      {"NONE", "", ""},
      {"LINKED", "", ""},  // a link is no card sound
      {"MIXED", "mixed.snd", "mixed.snd"},  // nor is it chosen before one that is
      {"PIPE", "pipe.SND", "pipe.SND"},
      // Two card files alike but for case: the sound is the one of its base name.
      {"twin", "twin.SND", "twin.SND"},  {"TWIN", "", ""},
      {"LATE", "", "late.SND"},            {"GONE", "", ""},
  };
  const auto path = [&](const char* name) { return *name ? at(name) : QString(); };
  FolderOpens opens(db);
  ASSERT_EQ(opens.count(), 0) << "the folder's openings can be counted";
  for (const Case& c : cases) {
    M.setCardName(1, QString::fromLatin1(c.card));
    for (int move = 0; move < 60; ++move) EXPECT_EQ(FindCardSound(1, SoundLook::LastListing), path(c.listed)) << c.card;
  }
  EXPECT_EQ(opens.count(), 0) << "a look in the listing reads no folder";
  for (const Case& c : cases) {
    M.setCardName(1, QString::fromLatin1(c.card));
    EXPECT_EQ(FindCardSound(1), path(c.now)) << c.card;
  }
  EXPECT_GT(opens.count(), 0);
  // The next reading of the folder lists the sound added.
  ListCardFiles();
  M.setCardName(1, QStringLiteral("LATE"));
  EXPECT_EQ(FindCardSound(1, SoundLook::LastListing), at("late.SND"));
}

// A card's file is the one of its base name (the case of the extension
// disregarded), else one whose name differs only in case when no other card
// file has the card's base name in another case, else the name as it is.
TEST_F(FolderListingTest, ACardsPathNamesItsOwnFileWhateverItsCase) {
  const QString db = MakeFolder();
  WriteBytes(db + QStringLiteral("/WINCARD.ZCD"), "\"\"");
  WriteBytes(db + QStringLiteral("/wincard.Bmp"), "BM");
  ListCardFiles();
  struct Case {
    const char* card;
    const char* ext;
    const char* file;
  };
  const Case cases[] = {
      {"twinname", ".zcd", "twinname.ZCD"}, {"twinname", ".bmp", "twinname.Bmp"}, {"twinname", ".snd", "twinname.snd"},
      {"TwInname", ".zcd", "TwInname.zcd"}, {"TwInname", ".bmp", "TwInname.Bmp"}, {"TWINNAme", ".zcd", "TWINNAme.ZCD"},
      // The twins' pictures are each their own card's.
      {"TWINNAme", ".bmp", "TWINNAme.bmp"}, {"TwInName", ".bmp", "TwInName.bmp"},
      // No card file of these names: the twins' files are not theirs.
      {"TWINNAME", ".zcd", "TWINNAME.zcd"}, {"TWINNAME", ".bmp", "TWINNAME.bmp"},
      {"CARD0001", ".zcd", "CARD0001.zcd"}, {"card0001", ".zcd", "card0001.zcd"},
      {"WINCARD", ".zcd", "WINCARD.ZCD"},   {"WINCARD", ".bmp", "wincard.Bmp"},   {"NOCARD", ".bmp", "NOCARD.bmp"},
  };
  for (const Case& c : cases) {
    M.setCardName(1, QString::fromLatin1(c.card));
    EXPECT_EQ(CardFilePath(1, QString::fromLatin1(c.ext)), db + QLatin1Char('/') + QLatin1String(c.file))
        << c.card << c.ext << " gave " << GetFileName(CardFilePath(1, QString::fromLatin1(c.ext))).toStdString();
  }
}

// A card's path is the folder and the name joined as JoinPath joins them,
// whatever separators the folder's name holds.
TEST_F(FolderListingTest, ACardsPathIsTheFolderAndTheNameJoined) {
  for (const char* folder : {"/", "//", "/a", "/a/", "/a//b", "/a//b//", "//server/share", "a", "./x/", "a//"}) {
    M.setDbPath(QString::fromLatin1(folder));
    ListCardFiles();
    M.setCardName(1, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(CardFilePath(1, QStringLiteral(".zcd")), JoinPath(M.dbPath(), QStringLiteral("ABCDEFGH.zcd"))) << folder;
  }
}

}  // namespace
}  // namespace zvtest
