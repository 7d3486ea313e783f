// The start chooser, opening a database, opening the last one, and File / "New".
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "board/windowstate.h"
#include "database/teachersettings.h"
#include "editing/editing.h"
#include "mainwindow/frmnewdoc.h"
#include "mainwindow/newform.h"
#include "database/textutil.h"
#include "mainwindow/opening_support.h"
#include "mainwindow/startup.h"
#include "support/card_images.h"

using namespace zv;

namespace zvtest {
namespace {

class OpeningCommandsTest : public OpeningTest {
 protected:
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  static QRadioButton* Option(frmNewDoc* c, int i) { return Child<QRadioButton>(c, "Option", i); }
  static QPushButton* Button(QWidget* w, const char* name) { return Child<QPushButton>(w, name); }
  // Chooses an option in the start chooser and presses OK.
  static void Choose(int option) {
    WhenShown<frmNewDoc>([option](frmNewDoc* c) {
      QTest::mouseClick(Option(c, option), Qt::LeftButton, Qt::NoModifier, QPoint(8, Option(c, option)->height() / 2));
      EXPECT_TRUE(Option(c, option)->isChecked());
      Click(Button(c, "BtnOK"));
    });
  }
  // A database folder in the program folder, where the open dialog starts.
  QString ProgramDb(const QString& name, int cards) {
    return MakeDatabase(ProgramFolder() + QLatin1Char('/') + name, cards);
  }
  static void ExpectNoDatabaseCommands(Form1* f) {
    EXPECT_FALSE(f->menuTitleEnabled(1));
    EXPECT_FALSE(f->menuTitleEnabled(2));
    EXPECT_FALSE(f->viewButtonsEnabled());
    EXPECT_FALSE(f->refreshBoxEnabled());
    EXPECT_FALSE(W().menuState.shown(CommandId::Print));
  }
  static void ExpectDatabaseCommands(Form1* f) {
    for (int t = 0; t <= 3; ++t) EXPECT_TRUE(f->menuTitleEnabled(t)) << t;
    EXPECT_TRUE(f->viewButtonsEnabled());
    EXPECT_TRUE(f->refreshBoxEnabled());
    EXPECT_TRUE(W().menuState.shown(CommandId::Print));
    EXPECT_TRUE(SelectBoxOf(f)->isVisibleTo(f));
  }
};

TEST_F(OpeningCommandsTest, ChooserOffersFourOptionsAndTheLastDatabaseWhenThereIsOne) {
  WhenShown<frmNewDoc>([](frmNewDoc* c) {
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Welcome to Zorvane"));
    EXPECT_EQ(Option(c, 1)->text(), QStringLiteral("Start a new Database"));
    EXPECT_EQ(Option(c, 2)->text(), QStringLiteral("Open an existing Database"));
    EXPECT_EQ(Option(c, 3)->text(), QStringLiteral("Watch a video on how to make a Database"));
    EXPECT_EQ(Option(c, 4)->text(), QStringLiteral("Open last Database"));
    EXPECT_TRUE(Option(c, 1)->isChecked());
    EXPECT_FALSE(Option(c, 4)->isEnabled());
    EXPECT_EQ(Child<QLabel>(c, "lblPath")->text(), QStringLiteral("No last Database"));
    EXPECT_FALSE(Child<QLabel>(c, "lblPath")->isEnabled());
    EXPECT_TRUE(Button(c, "BtnOK")->isDefault());
    Click(Button(c, "Btncancel"));
  });
  ShowStartChooser();
  Form1* f = Form1::instance();
  EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("[No Database] - Zorvane")));
  ExpectNoDatabaseCommands(f);
  EXPECT_EQ(NewForm::existing(), nullptr);
}

TEST_F(OpeningCommandsTest, ChooserShowsTheLastDatabase) {
  const QString db = MakeDatabase(tempPath(QStringLiteral("Pets")), 0);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), db);
  WhenShown<frmNewDoc>([db](frmNewDoc* c) {
    EXPECT_TRUE(Option(c, 4)->isEnabled());
    EXPECT_EQ(Child<QLabel>(c, "lblPath")->text(), db);
    EXPECT_TRUE(Child<QLabel>(c, "lblPath")->isEnabled());
    c->close();
  });
  ShowStartChooser();
  ExpectNoDatabaseCommands(Form1::instance());

  // A stored path that is not there (as "???" for a name the file could not hold) is not offered.
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), tempPath(QStringLiteral("???")));
  WhenShown<frmNewDoc>([](frmNewDoc* c) {
    EXPECT_FALSE(Option(c, 4)->isEnabled());
    EXPECT_EQ(Child<QLabel>(c, "lblPath")->text(), QStringLiteral("No last Database"));
    c->close();
  });
  ShowStartChooser();
}

// The chooser hands its choice back to whoever showed it and starts nothing itself.
TEST_F(OpeningCommandsTest, ChooserReturnsWhatWasChosen) {
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), MakeDatabase(tempPath(QStringLiteral("Pets")), 1));
  using Then = frmNewDoc::Then;
  const struct {
    const char* how;
    std::function<void(frmNewDoc*)> answer;
    Then expected;
  } cases[] = {
      {"OK", [](frmNewDoc* c) { Click(Button(c, "BtnOK")); }, Then::NewDatabase},
      {"option 2, OK", [](frmNewDoc* c) { Option(c, 2)->setChecked(true); Click(Button(c, "BtnOK")); },
       Then::OpenDatabase},
      {"double click on option 2", [](frmNewDoc* c) { QTest::mouseDClick(Option(c, 2), Qt::LeftButton); },
       Then::OpenDatabase},
      {"option 4, Enter", [](frmNewDoc* c) { Option(c, 4)->setChecked(true); QTest::keyClick(c, Qt::Key_Return); },
       Then::OpenLastDatabase},
      {"Cancel", [](frmNewDoc* c) { Click(Button(c, "Btncancel")); }, Then::Nothing},
      {"Esc", [](frmNewDoc* c) { QTest::keyClick(c, Qt::Key_Escape); }, Then::Nothing},
      {"the close box", [](frmNewDoc* c) { c->close(); }, Then::Nothing},
  };
  for (const auto& c : cases) {
    WhenShown<frmNewDoc>(c.answer);
    EXPECT_EQ(frmNewDoc::ask(nullptr), c.expected) << c.how;
    EXPECT_EQ(frmNewDoc::existing(), nullptr) << c.how;
  }
  EXPECT_TRUE(M.dbPath().isEmpty()) << "nothing was opened";
  EXPECT_EQ(NewForm::existing(), nullptr);
  EXPECT_EQ(FileForm::existing(), nullptr);
  EXPECT_TRUE(sp->messages.isEmpty());
}

// A folder whose path the settings file cannot hold opens, but is not stored
// as the last database (it would come back as another path).
TEST_F(OpeningCommandsTest, AFolderWithLettersOutsideTheSettingsFilesCodePageOpensButIsNotStored) {
  const QString db = ProgramDb(QString::fromUtf8("Дом"), 2);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), QStringLiteral("before"));
  Form1* f = Form1::instance();
  WhenShown<FileForm>([](FileForm* ff) {
    QTest::mouseDClick(Child<QLabel>(ff, "fileNameBox", 0), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  });
  f->OpenDatabase();
  EXPECT_EQ(QDir(M.dbPath()), QDir(db));
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), QStringLiteral("before"));
}

// A settings file that cannot be written: the database opens all the same,
// and the pupil is told once (not at every open) that it was not remembered.
TEST_F(OpeningCommandsTest, ASettingsFileThatCannotTakeTheLastDatabaseIsToldOnceAndTheDatabaseOpens) {
  const QString db = ProgramDb(QStringLiteral("Pets"), 2);
  ASSERT_TRUE(QDir().mkpath(IniFilePath()));  // a folder where the settings file belongs
  Form1* f = Form1::instance();
  for (int open = 0; open < 2; ++open) {
    WhenShown<FileForm>([](FileForm* ff) {
      QTest::mouseDClick(Child<QLabel>(ff, "fileNameBox", 0), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    });
    f->OpenDatabase();
    EXPECT_EQ(QDir(M.dbPath()), QDir(db));
    EXPECT_EQ(M.numCards(), 2);
    ExpectDatabaseCommands(f);
  }
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
  EXPECT_TRUE(sp->messages[0].text.startsWith(
      QStringLiteral("This database is open, but Zorvane could not remember it as the last database opened.\n")));
  EXPECT_TRUE(sp->messages[0].text.contains(QDir::toNativeSeparators(IniFilePath())));
  EXPECT_EQ(sp->beeps, 0);
}

TEST_F(OpeningCommandsTest, VideoOptionStartsTheTutorialOrOffersToInstallIt) {
  // Missing: a beep and the question; No leaves the chooser open, option still chosen.
  WhenShown<frmNewDoc>([this](frmNewDoc* c) {
    QTest::mouseDClick(Option(c, 3), Qt::LeftButton);
    EXPECT_EQ(sp->beeps, 1);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("It appears you have not installed the Video Tutorials.\n"
                                                    "Would you like to install them now?"));
    EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sp->messages[0].icon, MsgIcon::Question);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(Option(c, 3)->isChecked());
    // Installed: started with /shc, without a question; the chooser stays.
    WriteBytes(ProgramFolder() + QStringLiteral("/Videos/Oview.exe"), "program");
    Click(Button(c, "BtnOK"));
    EXPECT_EQ(sp->messages.size(), 1);
    ASSERT_EQ(sp->started.size(), 1);
    EXPECT_EQ(sp->started[0].mid(1), QStringList{QStringLiteral("/shc")});
    EXPECT_TRUE(QFileInfo(sp->started[0][0]).fileName() == QStringLiteral("Oview.exe"));
    EXPECT_TRUE(c->isVisible());
    // A double click on another option afterwards acts on that option.
    QTest::mouseDClick(Option(c, 2), Qt::LeftButton);
  });
  WhenShown<FileForm>([](FileForm* f) { Click(Child<QPushButton>(f, "CancelBut")); });
  ShowStartChooser();
  EXPECT_EQ(frmNewDoc::existing(), nullptr);
}

TEST_F(OpeningCommandsTest, OpenReadsTheFolderTilesTheCardsAndRecordsIt) {
  const QString db = ProgramDb(QStringLiteral("Pets"), 3);
  Choose(2);
  WhenShown<FileForm>([](FileForm* f) {
    for (int i = 0; i < FileForm::kSlots; ++i)
      if (Child<QLabel>(f, "fileNameBox", i)->text() == QLatin1String("Pets"))
        QTest::mouseDClick(Child<QLabel>(f, "fileNameBox", i), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  });
  ShowStartChooser();
  Form1* f = Form1::instance();
  EXPECT_EQ(QDir(M.dbPath()), QDir(db));
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_EQ(W().currentCard, 1);
  EXPECT_EQ(M.fieldName(2), QStringLiteral("Age"));
  // The stored places stay in memory although the cards are tiled.
  EXPECT_EQ(M.cardData(2, 0), QStringLiteral("01900200"));
  ExpectDatabaseCommands(f);
  EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("3")));
  EXPECT_EQ(QDir(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path"))), QDir(db));
  EXPECT_TRUE(sp->messages.isEmpty());

  // File / "Open..." cancelled in the dialog: the database stays as it was.
  WhenShown<FileForm>([](FileForm* ff) { Click(Child<QPushButton>(ff, "CancelBut")); });
  f->OpenDatabase();
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_EQ(QDir(M.dbPath()), QDir(db));
  EXPECT_TRUE(CardBox(f, 1)->isVisibleTo(f));
}

TEST_F(OpeningCommandsTest, AFolderTypedThatIsNotThereKeepsTheOpenDatabase) {
  const QString db = MakeDatabase(tempPath(QStringLiteral("Pets")), 2);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), db);
  Choose(4);
  ShowStartChooser();
  Form1* f = Form1::instance();
  ASSERT_EQ(M.numCards(), 2);
  QString shownIn;
  WhenShown<FileForm>([&shownIn](FileForm* ff) {
    shownIn = ff->currentFolder();
    QTest::keyClicks(Child<QLineEdit>(ff, "SelectedFnameBox"), QStringLiteral("Nowhere"));
    Click(Child<QPushButton>(ff, "OKbut"));
  });
  f->OpenDatabase();
  // The dialog opened beside the last database, not in the program folder.
  EXPECT_EQ(QDir(shownIn), QDir(tempPath(QString())));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text,
            QStringLiteral("The folder '") + JoinPath(shownIn, QStringLiteral("Nowhere")) + QStringLiteral("' was not found."));
  EXPECT_EQ(M.dbPath(), db);
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_EQ(M.cardData(1, 1), QStringLiteral("Pet0"));
  EXPECT_TRUE(CardBox(f, 2)->isVisibleTo(f));
  ExpectDatabaseCommands(f);
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), db);
}

TEST_F(OpeningCommandsTest, EscIsCancelInTheChooserTheWizardAndTheFileDialog) {
  const QString db = ProgramDb(QStringLiteral("Pets"), 1);
  // The chooser: nothing opens.
  WhenShown<frmNewDoc>([](frmNewDoc* c) { QTest::keyClick(c, Qt::Key_Escape); });
  ShowStartChooser();
  EXPECT_EQ(frmNewDoc::existing(), nullptr);
  EXPECT_TRUE(M.dbPath().isEmpty());
  // The file dialog: as its Cancel.
  WhenShown<FileForm>([](FileForm* ff) { QTest::keyClick(ff, Qt::Key_Escape); });
  EXPECT_EQ(BrowseForDatabase(ProgramFolder()).answer, FileDialogResult::Answer::Cancel);
  // The wizard, on its name page with a name typed.
  WhenShown<NewForm>([](NewForm* w) {
    Click(Button(w, "N1"));
    QTest::keyClicks(Child<QLineEdit>(w, "DBName"), QStringLiteral("Birds"));
    QTest::keyClick(Child<QLineEdit>(w, "DBName"), Qt::Key_Escape);
  });
  EXPECT_FALSE(NewForm::showWizard());
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(OpeningCommandsTest, FailedOpenReportsAndLeavesTheCommandsAsTheyWere) {
  // The last database was removed.
  const QString gone = tempPath(QStringLiteral("Gone"));
  QDir().mkpath(gone);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), gone);
  WhenShown<frmNewDoc>([gone](frmNewDoc* c) {
    QDir(gone).removeRecursively();  // removed while the chooser shows it
    QTest::mouseClick(Option(c, 4), Qt::LeftButton, Qt::NoModifier, QPoint(8, Option(c, 4)->height() / 2));
    Click(Button(c, "BtnOK"));
  });
  ShowStartChooser();
  Form1* f = Form1::instance();
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, QStringLiteral("Unable to open Database. It may be corrupt or removed."));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(sp->beeps, 0);
  EXPECT_EQ(frmNewDoc::existing(), nullptr);
  EXPECT_EQ(M.dbPath(), gone);
  EXPECT_EQ(M.numCards(), 0);
  EXPECT_TRUE(f->windowTitle().contains(gone));
  ExpectNoDatabaseCommands(f);
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), gone);

  // The open dialog closed by its close box gives an empty name: a failed open.
  WhenShown<FileForm>([](FileForm* ff) { ff->close(); });
  f->OpenDatabase();
  EXPECT_EQ(sp->countMessages(QStringLiteral("Unable to open Database. It may be corrupt or removed.")), 2);
  ExpectNoDatabaseCommands(f);
}

TEST_F(OpeningCommandsTest, MoreCardFilesThanCardImagesOpensTheFirst100AndSaysSo) {
  const QString db = ProgramDb(QStringLiteral("Big"), 0);
  for (int i = 0; i < 101; ++i)
    WriteBytes(db + QStringLiteral("/C%1.zcd").arg(i, 7, 10, QLatin1Char('0')), CrLf({"\"00100010\"", "\"x\""}));
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), QStringLiteral("before"));
  Form1* f = Form1::instance();
  WhenShown<FileForm>([](FileForm* ff) {
    QTest::mouseDClick(Child<QLabel>(ff, "fileNameBox", 0), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  });
  f->OpenDatabase();
  EXPECT_EQ(sp->countMessages(QStringLiteral("Unable to open Database. It may be corrupt or removed.")), 0);
  int told = 0;  // (the card files have no pictures: those are reported too)
  for (const auto& m : sp->messages) told += m.text.contains(QStringLiteral("101 cards")) ? 1 : 0;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(M.numCards(), 100);
  ExpectDatabaseCommands(f);
  EXPECT_EQ(QDir(M.dbPath()), QDir(db));
  EXPECT_EQ(QDir(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path"))), QDir(db));
}

// A message of the load (too many cards, a damaged information file) lets
// events run while card pictures are still being read: a large picture that
// comes in meanwhile is drawn, and the end of the load leaves it on its card.
TEST_F(OpeningCommandsTest, ALargePictureThatComesInWhileTheLoadSpeaksStaysOnItsCard) {
  struct Case {
    const char* what;
    int cards;
    bool infoFile;
    const char* told;
  };
  const QByteArray small = BmpBytes(BlankCardPicture());
  QImage large(800, 600, QImage::Format_RGB32);
  large.fill(Qt::red);
  const QByteArray largeBytes = BmpBytes(large);
  for (const Case& c : {Case{"more cards than card images", 101, true, "101 cards"},
                        Case{"no information file", 100, false, "problem reading your database"}}) {
    SCOPED_TRACE(c.what);
    const QString db = MakeDatabase(tempPath(QString::fromLatin1(c.what)), 0);
    if (!c.infoFile) QFile::remove(db + QStringLiteral("/db-info.zdb"));
    for (int i = 0; i < c.cards; ++i) {
      const QString name = db + QStringLiteral("/C%1").arg(i, 7, 10, QLatin1Char('0'));
      WriteBytes(name + QStringLiteral(".zcd"), CrLf({"\"00100010\"", "\"x\""}));
      WriteBytes(name + QStringLiteral(".bmp"), i == 99 ? largeBytes : small);  // card 100
    }
    SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), db);
    Form1* f = Form1::instance();
    f->resize(800, 600);
    sp->messages.clear();
    // The message box's own event loop runs until the picture is in.
    sp->whileShown = [f](const ShownMessage&) { f->waitForPictures(); };
    f->OpenLastDatabase();
    sp->whileShown = nullptr;
    f->waitForPictures();
    ASSERT_EQ(M.numCards(), 100);
    int told = 0;
    for (const auto& m : sp->messages) told += m.text.contains(QString::fromLatin1(c.told)) ? 1 : 0;
    EXPECT_EQ(told, 1);
    const QImage shown = CardBox(f, 100)->picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() * 3 / 4), QColor(Qt::red));
    Form1::destroyInstance();
  }
}

TEST_F(OpeningCommandsTest, NewThenCancelOpensTheEarlierDatabaseAgainAndNeverWritesTheClearedDesign) {
  const QString db = MakeDatabase(tempPath(QStringLiteral("Pets")), 2);
  // A design with a list of answers, as a teacher made it.
  QByteArray info = CrLf({" 2 ", " 1 ", "\"none\"", "\"Pet kind\"", "\"Abc\"", "True", "\"cat\"", "\"dog\"", "\"\"",
                          "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"Legs\"", "\"123\"",
                          "False", "RW", "VER=\"1.1.0\""});
  WriteBytes(db + QStringLiteral("/db-info.zdb"), info);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), db);
  Choose(4);
  ShowStartChooser();
  Form1* f = Form1::instance();
  ASSERT_EQ(M.numCards(), 2);
  ASSERT_EQ(M.fieldName(1), QStringLiteral("Pet kind"));
  ASSERT_TRUE(sp->messages.isEmpty());

  // File / "New", Cancel on the first page: the earlier database is open as an open leaves it.
  WhenShown<NewForm>([](NewForm* w) { Click(Button(w, "Btncancel")); });
  f->StartNewDatabase();
  EXPECT_EQ(M.dbPath(), db);
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_EQ(M.fieldName(1), QStringLiteral("Pet kind"));
  EXPECT_EQ(M.possAnswers(1, 2), QStringLiteral("dog"));
  EXPECT_TRUE(f->windowTitle().contains(db));
  EXPECT_TRUE(CardBox(f, 1)->isVisibleTo(f));
  ExpectDatabaseCommands(f);
  // Card > Design Cards, Cancel: the information file stays byte for byte.
  WhenShown<DesignForm>([](DesignForm* d) { Click(Child<QPushButton>(d, "cancel_but")); });
  DesignCards();
  EXPECT_EQ(ReadBytes(db + QStringLiteral("/db-info.zdb")), info);

  // The earlier folder is gone meanwhile: no database stays open.
  const QString moved = tempPath(QStringLiteral("Moved"));
  ASSERT_TRUE(QDir().rename(db, moved));
  WhenShown<NewForm>([](NewForm* w) { QTest::keyClick(w, Qt::Key_Escape); });
  f->StartNewDatabase();
  EXPECT_TRUE(M.dbPath().isEmpty());
  EXPECT_EQ(M.numCards(), 0);
  EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("[No Database] - Zorvane")));
  ExpectNoDatabaseCommands(f);
  EXPECT_FALSE(SelectBoxOf(f)->isVisibleTo(f));
  // Nothing can write the cleared design anywhere.
  M.setDbPath(moved);
  DesignCards();
  EXPECT_EQ(ReadBytes(moved + QStringLiteral("/db-info.zdb")), info);
}

TEST_F(OpeningCommandsTest, NewTakesNoMapPictureAndNoCardSizeOverFromTheDatabaseBefore) {
  const QString db = MakeDatabase(tempPath(QStringLiteral("Pets")), 1);
  QImage map(800, 600, QImage::Format_RGB32);
  map.fill(Qt::red);
  const QString mapFile = tempPath(QStringLiteral("map.png"));
  ASSERT_TRUE(map.save(mapFile));
  Form1* f = Form1::instance();
  f->resize(800, 600);
  f->ShowCardView();
  M.setDbPath(db);
  M.setCardSize(2);
  M.setMapPicturePath(mapFile);
  f->setMapPicture(mapFile);
  f->EnableDatabaseCommands();
  ASSERT_EQ(f->grab(QRect(400, 450, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::red));

  WhenShown<NewForm>([f](NewForm* w) {
    EXPECT_EQ(M.cardSize(), 0);
    EXPECT_EQ(M.mapPicturePath(), QStringLiteral("none"));
    EXPECT_NE(f->grab(QRect(400, 450, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::red));
    Click(Button(w, "Btncancel"));
  });
  f->StartNewDatabase();
  // Cancel opens the earlier database with its own values again.
  EXPECT_EQ(M.cardSize(), 1);
}

TEST_F(OpeningCommandsTest, AHandWrittenBackgroundColourTakesTheDefaultAndStopsNoOpening) {
  // "[Background] Colour=blue", written into the settings file by hand.
  SetIni(QStringLiteral("Background"), QStringLiteral("Colour"), QStringLiteral("blue"));
  const QString db = MakeDatabase(tempPath(QStringLiteral("Pets")), 2);
  SetIni(QStringLiteral("Last DB"), QStringLiteral("Path"), db);
  Form1* f = Form1::instance();
  const QColor fallback = ColourFromText(QStringLiteral("&H8000000F"), Qt::black);
  EXPECT_EQ(f->backgroundColour(), fallback);
  for (int open = 0; open < 3; ++open) {
    f->OpenLastDatabase();
    EXPECT_EQ(M.numCards(), 2);
    EXPECT_EQ(f->backgroundColour(), fallback);
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->beeps, 0);
  // The setting is kept as written, for the teacher options to show.
  EXPECT_EQ(zv::teacherSettings().BCol(), QStringLiteral("blue"));
  EXPECT_EQ(GetIni(QStringLiteral("Background"), QStringLiteral("Colour")), QStringLiteral("blue"));
}

}  // namespace
}  // namespace zvtest
