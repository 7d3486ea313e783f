// The icon file dialog: paging, database folders, drives, the two modes' results.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "mainwindow/opening_support.h"

using namespace zv;

namespace zvtest {
namespace {

// Tests reach the dialog only through FileForm::instance(). The helpers build folder trees under
// the temp path and read back what the eight name slots show.
class FileFormTest : public OpeningTest {
 protected:
  // QDir::mkpath also returns true when the folder already exists, so asking for the same folder
  // twice is harmless.
  QString Folder(const QString& name) {
    QDir().mkpath(tempPath(name));
    return tempPath(name);
  }
  // Only the file's existence and name matter to the dialog, so a single byte is written.
  void Touch(const QString& path) { WriteBytes(path, "x"); }
  // Visible names of slots 0..7 ("" for a hidden slot).
  static QStringList Names(FileForm* f) {
    QStringList out;
    for (int i = 0; i < FileForm::kSlots; ++i) {
      const QLabel* name = Child<QLabel>(f, "fileNameBox", i);
      // isVisibleTo(f) is used rather than isVisible() because the form may never be shown in
      // these tests. It tells whether the label would be visible once f is shown.
      out << (name->isVisibleTo(f) ? name->text() : QString());
    }
    return out;
  }
  static void DoubleClick(FileForm* f, int slot) {
    // The click lands at (4, 4) inside the label rather than at its centre, so it falls on the
    // name even when the label is small.
    QTest::mouseDClick(Child<QLabel>(f, "fileNameBox", slot), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  }
};

TEST_F(FileFormTest, PictureModePagesFoldersThenPicturesWithoutTheirExtension) {
  const QString root = Folder(QStringLiteral("pics"));
  for (const char* d : {"a", "b", "c"}) QDir(root).mkdir(QString::fromLatin1(d));
  // Zero-padding to two digits (p01..p10) makes name order match numeric order, which the slot
  // expectations rely on.
  for (int i = 1; i <= 10; ++i) Touch(root + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
  Touch(root + QStringLiteral("/notes.txt"));
  FileForm* f = FileForm::instance();
  // The second argument picks the mode: true lists folders and pictures under "Import Map", while
  // false lists folders only under "Open Database".
  ASSERT_TRUE(f->Prepare(root, true));
  EXPECT_EQ(Child<QLabel>(f, "FileLabel")->text(), QStringLiteral("Import Map"));
  // There are 13 entries (3 folders and 10 pictures, with notes.txt left out). The slider's
  // maximum is the count minus 2, giving 11, and its value is the index of the entry in slot 0.
  EXPECT_EQ(Child<QScrollBar>(f, "Fslide")->maximum(), 11);
  EXPECT_EQ(Names(f), QStringList({"a", "b", "c", "p01", "p02", "p03", "p04", "p05"}));
  EXPECT_EQ(f->slotTag(0), QStringLiteral("Dir"));
  EXPECT_EQ(f->slotTag(3), QStringLiteral("File"));
  Child<QScrollBar>(f, "Fslide")->setValue(11);
  // At value 11 slot 0 shows entry 11 (p09) and slot 1 shows p10. The six slots past the end are
  // hidden and read as "".
  EXPECT_EQ(Names(f), QStringList({"p09", "p10", "", "", "", "", "", ""}));
  EXPECT_FALSE(Child<QLabel>(f, "iconBox", 2)->isVisibleTo(f));
}

TEST_F(FileFormTest, FolderModeListsNoFilesAndPagesBySubfolder) {
  const QString root = Folder(QStringLiteral("many"));
  // The 12 folders d00..d11 give a maximum of 12 − 2 = 10. At value 2 the slots show entries 2..9,
  // and picture.bmp is never listed.
  for (int i = 0; i < 12; ++i) QDir(root).mkdir(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')));
  Touch(root + QStringLiteral("/picture.bmp"));
  FileForm* f = FileForm::instance();
  ASSERT_TRUE(f->Prepare(root, false));
  EXPECT_EQ(Child<QLabel>(f, "FileLabel")->text(), QStringLiteral("Open Database"));
  EXPECT_EQ(Child<QScrollBar>(f, "Fslide")->maximum(), 10);
  Child<QScrollBar>(f, "Fslide")->setValue(2);
  EXPECT_EQ(Names(f), QStringList({"d02", "d03", "d04", "d05", "d06", "d07", "d08", "d09"}));
}

TEST_F(FileFormTest, DatabaseFoldersAreToldApart) {
  const QString root = Folder(QStringLiteral("dbs"));
  struct Case {
    const char* folder;
    std::vector<const char*> files;
    const char* tag;
  } cases[] = {
      {"a_db", {"db-info.zdb", "AAAAAAAA.zcd"}, "zdb"},
      {"b_backup", {"backup.zdb", "db-info.zdb"}, "Dir"},
      {"c_capitals", {"DB-INFO.ZDB"}, "Dir"},
      {"d_plain", {"x.txt"}, "Dir"},
      {"e_later", {"db-info.zdb", "later.zdb"}, "zdb"},
  };
  // The a_..e_ prefixes make the listing order match the order of cases, so slot i can be checked
  // against cases[i].
  for (const Case& c : cases)
    for (const char* file : c.files) Touch(root + QLatin1Char('/') + c.folder + QLatin1Char('/') + file);
  FileForm* f = FileForm::instance();
  ASSERT_TRUE(f->Prepare(root, false));
  // Per the cases, a folder counts as a database ("zdb") when it holds "db-info.zdb" in exactly
  // that case and no "backup.zdb". Other .zdb files, as in e_later, do not change that.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f->slotTag(i), QString::fromLatin1(cases[i].tag)) << cases[i].folder;
  // A click on a database puts its name in the name box; a folder does nothing.
  f->SelectBrowserItem(1);
  EXPECT_EQ(Child<QLineEdit>(f, "SelectedFnameBox")->text(), QString());
  f->SelectBrowserItem(0);
  EXPECT_EQ(Child<QLineEdit>(f, "SelectedFnameBox")->text(), QStringLiteral("a_db"));
  // Picture mode marks no database.
  ASSERT_TRUE(f->Prepare(root, true));
  EXPECT_EQ(f->slotTag(0), QStringLiteral("Dir"));
}

TEST_F(FileFormTest, DoubleClickOpensAFolderAndUpALevelReturns) {
  const QString root = Folder(QStringLiteral("top"));
  QDir(root).mkpath(QStringLiteral("inner/deeper"));
  FileForm* f = FileForm::instance();
  ASSERT_TRUE(f->Prepare(root, false));
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("top"));
  // inner is the only entry in top, so slot 0 holds it. The bar shows just the folder's own name,
  // not its full path.
  DoubleClick(f, 0);
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("inner"));
  EXPECT_EQ(Names(f).first(), QStringLiteral("deeper"));
  QTest::mouseClick(Child<QToolButton>(f, "upFoldBut"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("top"));
  // Comparing QDir objects rather than strings makes the check independent of separators and
  // trailing slashes.
  EXPECT_EQ(QDir(f->currentFolder()), QDir(root));
  // A folder whose own name begins with "(" is taken for a drive root.
  QDir(root).mkdir(QStringLiteral("(odd)"));
  ASSERT_TRUE(f->Prepare(root + QStringLiteral("/(odd)"), false));
  QTest::mouseClick(Child<QToolButton>(f, "upFoldBut"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("My Computer"));
}

TEST_F(FileFormTest, DriveRootsAndTheDrivesPage) {
  QStringList drives;
  for (int i = 0; i < 9; ++i) drives << Folder(QStringLiteral("vol%1").arg(i));
  // Nine folders are listed, but the drives page fills only the eight slots, so drives[8] is never
  // shown.
  sp->driveList = drives;
  sp->driveKinds[drives[1]] = 5;
  // GetDriveKind keeps the recorded kind 5, and the unrecorded value 7 is reported as 0.
  sp->driveKinds[drives[2]] = 7;  // an unknown kind
  FileForm* f = FileForm::instance();
  ASSERT_TRUE(f->Prepare(drives[0], false));
  // The real root is a drive root: its bar shows it between brackets and
  // Up a Level shows the drives page.
  ASSERT_TRUE(f->Prepare(QDir::rootPath(), false));
  EXPECT_TRUE(Child<QLabel>(f, "CurDirBox")->text().startsWith(QLatin1Char('(')));
  QTest::mouseClick(Child<QToolButton>(f, "upFoldBut"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("My Computer"));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(f->slotTag(i), QStringLiteral("Drive"));
    EXPECT_EQ(Child<QLabel>(f, "fileNameBox", i)->text(), QStringLiteral("(") + drives[i] + QStringLiteral(")"));
  }
  EXPECT_EQ(FileForm::GetDriveKind(drives[1]), 5);
  EXPECT_EQ(FileForm::GetDriveKind(drives[2]), 0);
  // The drives page does not page: the slider goes back to 0.
  Child<QScrollBar>(f, "Fslide")->setValue(Child<QScrollBar>(f, "Fslide")->maximum());
  EXPECT_EQ(Child<QScrollBar>(f, "Fslide")->value(), 0);
  // A drive whose disc is missing.
  QDir(drives[3]).removeRecursively();
  DoubleClick(f, 3);
  EXPECT_EQ(sp->countMessages(QStringLiteral("Make sure the disc is in the drive!")), 1);
  EXPECT_EQ(Child<QLabel>(f, "CurDirBox")->text(), QStringLiteral("My Computer"));
  // A ready drive opens at its root.
  QDir(drives[4]).mkdir(QStringLiteral("inside"));
  DoubleClick(f, 4);
  EXPECT_EQ(QDir(f->currentFolder()), QDir(drives[4]));
  EXPECT_EQ(Names(f).first(), QStringLiteral("inside"));
}

TEST_F(FileFormTest, UpALevelSettingLocksBothFolderButtons) {
  // Both "True" and "yes" lock the two folder buttons, and only "False" leaves them enabled. The
  // form is unloaded first so the setting is read again when instance() builds it.
  for (const char* value : {"True", "yes", "False"}) {
    SetIni(QStringLiteral("UpLevel"), QStringLiteral("Status"), QString::fromLatin1(value));
    FileForm::unload();
    FileForm* f = FileForm::instance();
    const bool open = QByteArray(value) == "False";
    EXPECT_EQ(Child<QToolButton>(f, "upFoldBut")->isEnabled(), open) << value;
    EXPECT_EQ(Child<QToolButton>(f, "StdDiBoxBut")->isEnabled(), open) << value;
  }
}

TEST_F(FileFormTest, FolderModeResults) {
  const QString root = Folder(QStringLiteral("start"));
  // The listing order is Other before Pets, so the database folder Pets sits in slot 1.
  MakeDatabase(root + QStringLiteral("/Pets"), 0);
  QDir(root).mkdir(QStringLiteral("Other"));
  // A double click on a database folder.
  WhenShown<FileForm>([](FileForm* f) { DoubleClick(f, 1); });
  EXPECT_EQ(QDir(BrowseForDatabase(root).path), QDir(root + QStringLiteral("/Pets")));
  // OK with an empty name does nothing; a typed name is joined, existing or not.
  WhenShown<FileForm>([](FileForm* f) {
    QTest::mouseClick(Child<QPushButton>(f, "OKbut"), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    QTest::keyClicks(Child<QLineEdit>(f, "SelectedFnameBox"), QStringLiteral("Nowhere"));
    QTest::mouseClick(Child<QPushButton>(f, "OKbut"), Qt::LeftButton);
  });
  // "Nowhere" does not exist, yet the typed name is joined to the folder shown.
  EXPECT_EQ(QDir(BrowseForDatabase(root).path), QDir(root + QStringLiteral("/Nowhere")));
  // Cancel.
  WhenShown<FileForm>([](FileForm* f) { QTest::mouseClick(Child<QPushButton>(f, "CancelBut"), Qt::LeftButton); });
  // The Cancel button yields Cancel, while the close box below yields Nothing.
  EXPECT_EQ(BrowseForDatabase(root).answer, FileDialogResult::Answer::Cancel);
  // The close box.
  WhenShown<FileForm>([](FileForm* f) { f->close(); });
  EXPECT_EQ(BrowseForDatabase(root).answer, FileDialogResult::Answer::Nothing);
  // Browse Network, then the close box: the folder the dialog shows.
  sp->folderAnswers.push_back(root + QStringLiteral("/Pets"));
  WhenShown<FileForm>([](FileForm* f) {
    QTest::mouseClick(Child<QToolButton>(f, "StdDiBoxBut"), Qt::LeftButton);
    EXPECT_EQ(f->slotTag(1), QStringLiteral("zdb"));
    f->close();
  });
  EXPECT_EQ(QDir(BrowseForDatabase(root).path), QDir(root));
  // The prompt is built from the dialog's title and "Browse for a Database", joined by "|".
  EXPECT_EQ(sp->folderPrompts.last(), QStringLiteral("Open Database|Browse for a Database"));
  // A start folder that does not exist.
  EXPECT_EQ(BrowseForDatabase(tempPath(QStringLiteral("missing"))).answer, FileDialogResult::Answer::Nothing);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(sp->beeps, 0);
}

// A typed name never reaches past the folder shown, lock or no lock.
TEST_F(FileFormTest, ATypedNameWithASeparatorOrTwoDotsIsRefused) {
  const QString root = Folder(QStringLiteral("start"));
  MakeDatabase(tempPath(QStringLiteral("secret-db")), 0);
  SetIni(QStringLiteral("UpLevel"), QStringLiteral("Status"), QStringLiteral("True"));
  // Each name holds a separator or two dots; even "x..y", which climbs nowhere, is refused. Each
  // refusal leaves the dialog open, shows one message and beeps once.
  const char* names[] = {"../secret-db", "..", "a/b", "/tmp", "x..y"};
  WhenShown<FileForm>([&](FileForm* f) {
    for (const char* name : names) {
      Child<QLineEdit>(f, "SelectedFnameBox")->setText(QString::fromLatin1(name));
      QTest::mouseClick(Child<QPushButton>(f, "OKbut"), Qt::LeftButton);
      EXPECT_TRUE(f->isVisible()) << name;
    }
    QTest::mouseClick(Child<QPushButton>(f, "CancelBut"), Qt::LeftButton);
  });
  EXPECT_EQ(BrowseForDatabase(root).answer, FileDialogResult::Answer::Cancel);
  EXPECT_EQ(sp->messages.size(), int(std::size(names)));
  EXPECT_EQ(sp->beeps, int(std::size(names)));
  for (const ShownMessage& m : sp->messages) EXPECT_TRUE(m.text.startsWith(QStringLiteral("A name cannot hold")));
}

TEST_F(FileFormTest, WorkingFolderDecidesWhereTheDialogOpens) {
  const QString start = Folder(QStringLiteral("start"));
  const QString docs = Folder(QStringLiteral("docs"));
  const QString work = Folder(QStringLiteral("work"));
  // A trailing separator is added here; the QDir comparison below makes it irrelevant.
  sp->documents = docs + QLatin1Char('/');
  const struct {
    const char* setting;
    QString expected;
  } cases[] = {{"MyDocs", docs}, {"<work>", work}, {"", start}};
  for (const auto& c : cases) {
    // The work folder's temp path is known only at run time, so the "<work>" marker is swapped for
    // it here.
    const QString value = QByteArray(c.setting) == "<work>" ? work : QString::fromLatin1(c.setting);
    SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), value);
    FileForm::unload();
    QString shown;
    WhenShown<FileForm>([&shown](FileForm* f) {
      shown = f->currentFolder();
      QTest::mouseClick(Child<QPushButton>(f, "CancelBut"), Qt::LeftButton);
    });
    BrowseForDatabase(start);
    EXPECT_EQ(QDir(shown), QDir(c.expected)) << c.setting;
  }
}

TEST_F(FileFormTest, PictureModeResults) {
  const QString root = Folder(QStringLiteral("maps"));
  Touch(root + QStringLiteral("/Town.bmp"));
  // A double click on a picture does nothing; a click and OK returns it.
  WhenShown<FileForm>([](FileForm* f) {
    DoubleClick(f, 0);
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(Child<QLabel>(f, "fileNameBox", 0), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // A single click puts the picture's name without its extension into the box. OK returns the
    // full path, extension included.
    EXPECT_EQ(Child<QLineEdit>(f, "SelectedFnameBox")->text(), QStringLiteral("Town"));
    QTest::mouseClick(Child<QPushButton>(f, "OKbut"), Qt::LeftButton);
  });
  FileDialogResult chosen;
  EXPECT_TRUE(BrowseForPicture(root, &chosen));
  EXPECT_EQ(QFileInfo(chosen.path), QFileInfo(root + QStringLiteral("/Town.bmp")));
  // In picture mode the close box reports Cancel, not Nothing, and BrowseForPicture still returns
  // true.
  WhenShown<FileForm>([](FileForm* f) { f->close(); });
  EXPECT_TRUE(BrowseForPicture(root, &chosen));
  EXPECT_EQ(chosen.answer, FileDialogResult::Answer::Cancel);
  // A missing folder gives a result whose message is not empty; no message box is shown, and the
  // answer is Cancel.
  const Result refused = BrowseForPicture(tempPath(QStringLiteral("missing")), &chosen);
  EXPECT_EQ(chosen.answer, FileDialogResult::Answer::Cancel);
  EXPECT_FALSE(refused.message.isEmpty());
  EXPECT_TRUE(sp->messages.isEmpty());
}

}  // namespace
}  // namespace zvtest
