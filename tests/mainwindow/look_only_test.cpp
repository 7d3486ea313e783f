// A database whose folder cannot be written from here (a read-only share, a
// folder this account may not change): it opens to be looked at, says so once,
// and offers nothing that would write into the folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "board/windowstate.h"
#include "editing/editing_support.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/menuparts.h"
#include "mainwindow/opening_support.h"
#include "mainwindow/wastebin.h"

using namespace zv;

namespace zvtest {
namespace {

const QString kLookOnly =
    QStringLiteral("This database can only be looked at here: it cannot be changed from this computer.");

// Ways a folder cannot be written for real, also by the administrator (the
// tests run as root, past every mode bit).
enum class Barrier { ReadOnlyMount, Unchangeable, NoWritePermission };

// Makes a folder unwritable while it lives, when this machine lets it; made()
// tells whether a file can now really not be made in the folder.
class UnwritableFolder {
 public:
  UnwritableFolder(const QString& folder, Barrier how) : folder_(folder), how_(how) {
    const QByteArray path = QFile::encodeName(folder);
    switch (how) {
      case Barrier::ReadOnlyMount: {
        // The folder mounted over itself, read-only: only where this
        // process's mounts are its own.
        why_ = WhyNoPrivateMounts();
        if (!why_.empty()) break;
        const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"));
        if (mount.isEmpty()) {
          why_ = "there is no mount command";
          break;
        }
        if (geteuid() != 0) {
          why_ = "only the administrator may mount";
          break;
        }
        QProcess p;
        p.start(mount, {QStringLiteral("--bind"), folder, folder});
        if (!p.waitForFinished(5000) || p.exitCode() != 0) {
          why_ = "mount --bind was refused: " + p.readAllStandardError().trimmed().toStdString();
          break;
        }
        mounted_ = true;
        ExpectMountUnseenOutside(folder);
        p.start(mount, {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
          why_ = "the read-only remount was refused: " + p.readAllStandardError().trimmed().toStdString();
        break;
      }
      case Barrier::Unchangeable:
        immutable_ = SetImmutable(folder, true);
        if (!immutable_) why_ = std::string("the unchangeable flag was refused: ") + std::strerror(errno);
        break;
      case Barrier::NoWritePermission:
        ::chmod(path.constData(), 0555);
        if (geteuid() == 0) why_ = "the administrator writes past the permissions";
        break;
    }
  }
  ~UnwritableFolder() {
    const QByteArray path = QFile::encodeName(folder_);
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_});
    if (immutable_) SetImmutable(folder_, false);
    if (how_ == Barrier::NoWritePermission) ::chmod(path.constData(), 0755);
  }
  bool made() const {
    QFile f(folder_ + QStringLiteral("/made-by-the-test"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    f.remove();
    return false;
  }
  // Why the folder could still be written, when it could.
  std::string why() const { return why_.empty() ? "a file could still be made in it" : why_; }

 private:
  QString folder_;
  Barrier how_;
  bool mounted_ = false;
  bool immutable_ = false;
  std::string why_;
};

const char* Name(Barrier how) {
  switch (how) {
    case Barrier::ReadOnlyMount: return "a read-only mount";
    case Barrier::Unchangeable: return "a folder marked unchangeable";
    case Barrier::NoWritePermission: return "a folder without write permission";
  }
  return "";
}

class LookOnlyTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    // The commands that open windows are only recorded.
    MenuEntryPoints& e = menuEntryPoints();
    e.AddCard = [this] { ran << QStringLiteral("AddCard"); };
    e.DesignCards = [this] { ran << QStringLiteral("DesignCards"); };
    Form1::instance()->InitMenus();  // as start-up fills the menu table
  }
  void TearDown() override {
    menuEntryPoints() = DefaultMenuEntryPoints();
    warnForm::destroyInstance();
    OpeningTest::TearDown();
  }
  // Opens a folder as the start chooser's "Open last Database" does.
  Form1* Open(const QString& folder) {
    SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), folder);
    Form1* f = Form1::instance();
    f->resize(800, 600);
    f->OpenLastDatabase();
    return f;
  }
  // The Card menu's rows for adding, deleting and designing, as offered now.
  static bool Offered(CommandId id) { return W().menuState.shown(id); }
  QStringList ran;
};

TEST_F(LookOnlyTest, AFolderThatCannotBeWrittenOpensToBeLookedAtAndSaysSoOnce) {
  const QString db = MakeDatabase(tempPath(QStringLiteral("Class")), 2);
  const QByteArray card = ReadBytes(db + QStringLiteral("/CARDAAAA.zcd"));
  sp->unwritableFolders << db;
  Form1* f = Open(db);
  ASSERT_EQ(M.numCards(), 2);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, kLookOnly);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Information);

  // Nothing that writes is offered, also after the cards are read again.
  f->LoadAllCards();
  for (CommandId id : {CommandId::AddCard, CommandId::DeleteCard, CommandId::DesignCards})
    EXPECT_FALSE(Offered(id)) << int(id);
  EXPECT_TRUE(Offered(CommandId::Sort));
  f->MenuTop_Click(1);
  for (int row : {0, 1, 2}) {
    f->DoMenuCommand(row);
    EXPECT_EQ(W().openMenu, 1) << row;  // refused: the panel stays open
  }
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_FALSE(Child<PictureArea>(f, "BigBin")->isVisible());

  // A card opens to be looked at only.
  OnEditor([](editCard& ed) {
    WaitForLockCheck(ed);
    EXPECT_FALSE(Child<QPushButton>(&ed, "ok_but")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(&ed, "Picture1")->isEnabled());
    EXPECT_FALSE(Child<QTabBar>(&ed, "FTab1")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&ed, "cancel_but")->isEnabled());
    QTest::keyClicks(DataBox(ed, 1), "x");
    ed.ok_but_Click();
    EXPECT_TRUE(ed.isVisible());
  });
  EXPECT_FALSE(OpenCardEditor(1));
  EXPECT_EQ(ReadBytes(db + QStringLiteral("/CARDAAAA.zcd")), card);
  // Said once only.
  EXPECT_EQ(sp->messages.size(), 1);

  // A database that can be written offers everything again, without a word.
  const QString other = MakeDatabase(tempPath(QStringLiteral("Own")), 1);
  Open(other);
  for (CommandId id : {CommandId::AddCard, CommandId::DeleteCard, CommandId::DesignCards})
    EXPECT_TRUE(Offered(id)) << int(id);
  EXPECT_EQ(sp->messages.size(), 1);
}

TEST_F(LookOnlyTest, WhetherAFolderCanBeWrittenIsFoundByTryingNotByItsModeBits) {
  if (RanWithPrivateMounts()) return;
  // Which of the ways this machine allows depends on who runs the tests and
  // where; at least one always does (the permissions for anyone but the
  // administrator, a read-only mount for the administrator).
  bool tried = false;
  std::string refused;
  for (Barrier how : {Barrier::ReadOnlyMount, Barrier::Unchangeable, Barrier::NoWritePermission}) {
    SCOPED_TRACE(Name(how));
    const QString db = MakeDatabase(tempPath(QString::fromLatin1(Name(how))), 1);
    ASSERT_TRUE(ProbeFolderWritable(db));
    {
      UnwritableFolder barrier(db, how);
      if (!barrier.made()) {  // this machine does not let the test make it so
        refused += std::string("\n  ") + Name(how) + ": " + barrier.why();
        continue;
      }
      tried = true;
      // The mode bits of a mount or an unchangeable folder still allow writing.
      EXPECT_FALSE(ProbeFolderWritable(db));
      sp->messages.clear();
      Open(db);
      EXPECT_EQ(M.numCards(), 1);
      EXPECT_EQ(sp->countMessages(kLookOnly), 1);
      EXPECT_FALSE(Offered(CommandId::AddCard));
      // The test left nothing behind.
      EXPECT_EQ(QDir(db).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
    EXPECT_TRUE(ProbeFolderWritable(db));
    EXPECT_EQ(QDir(db).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }
  EXPECT_TRUE(tried) << "no folder could be made unwritable on this machine:" << refused;
}

TEST_F(LookOnlyTest, ACardThatCannotBeSavedAnyMoreSaysSoInWordsAChildReadsAndStaysOpen) {
  if (RanWithPrivateMounts()) return;
  const QString db = MakeDatabase(tempPath(QStringLiteral("Class")), 2);
  const QByteArray card = ReadBytes(db + QStringLiteral("/CARDAAAA.zcd"));
  Open(db);
  ASSERT_TRUE(sp->messages.isEmpty());
  // The folder stops taking files while the database is open, the first way
  // this machine allows.
  std::optional<UnwritableFolder> barrier;
  std::string refused;
  for (Barrier how : {Barrier::Unchangeable, Barrier::ReadOnlyMount, Barrier::NoWritePermission}) {
    barrier.emplace(db, how);
    if (barrier->made()) break;
    refused += std::string("\n  ") + Name(how) + ": " + barrier->why();
    barrier.reset();
  }
  ASSERT_TRUE(barrier) << "the folder could not be made unwritable:" << refused;
  OnEditor([](editCard& ed) {
    WaitForLockCheck(ed);
    ASSERT_TRUE(Child<QPushButton>(&ed, "ok_but")->isEnabled());
    QTest::keyClicks(DataBox(ed, 1), "x");
    ClickOn(ed, "ok_but");
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(DataBox(ed, 1)->text(), QStringLiteral("Pet0x"));
  });
  EXPECT_FALSE(OpenCardEditor(1));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  const QStringList lines = sp->messages[0].text.split(QLatin1Char('\n'));
  EXPECT_EQ(lines.first(), QStringLiteral("Your card could not be saved."));
  EXPECT_TRUE(lines.last().contains(QStringLiteral("CARDAAAA.zcd"))) << lines.last().toStdString();
  EXPECT_EQ(ReadBytes(db + QStringLiteral("/CARDAAAA.zcd")), card);
}

}  // namespace
}  // namespace zvtest
