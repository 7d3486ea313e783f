// "Add Card...": the new card, its name, its place, the editor opened on it,
// and what is left after OK or any other ending.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "board/windowstate.h"
#include "controls/teacherlock.h"
#include "mainwindow/commands.h"
#include "editing/editing_support.h"
#include "support/card_images.h"

using namespace zv;
using zvtest::CardBox;
using zvtest::Child;
using zvtest::ClickOn;
using zvtest::CrLf;
using zvtest::DataBox;
using zvtest::OnEditor;
using zvtest::ReadBytes;
using zvtest::SelectBoxOf;
using zvtest::WriteBytes;

namespace {

class AddCardTest : public zvtest::EditingTest {
 protected:
  // An empty database folder with `cards` cards in memory.
  void CardsInMemory(int cards) {
    db = tempPath("db");
    QDir().mkpath(db);
    M.setDbPath(db);
    SetDefaultFields();
    Form1::instance()->resize(800, 600);
    M.setNumCards(cards);
    for (int i = 1; i <= cards; ++i) M.setCardName(i, QStringLiteral("CARD%1").arg(i, 4, 10, QLatin1Char('0')));
  }
  QStringList Files() const { return QDir(db).entryList(QDir::Files, QDir::Name); }
  void ScriptName(char letter) {
    for (int k = 0; k < 8; ++k) sp->randoms.push_back((letter - 'A' + 0.5) / 26.0);
  }
};

}  // namespace

TEST_F(AddCardTest, WithoutADatabaseNothingHappens) {
  AddCard();
  EXPECT_EQ(M.numCards(), 0);
  EXPECT_EQ(Form1::existing(), nullptr);
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(AddCardTest, At99CardsNothingIsAdded) {
  CardsInMemory(99);
  AddCard();  // no editor opens: the test would otherwise hang
  EXPECT_EQ(M.numCards(), 99);
  EXPECT_TRUE(Files().isEmpty());
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->beeps, 0);
}

TEST_F(AddCardTest, At98CardsTheLastCardIsAddedAndCancelTakesItAway) {
  CardsInMemory(98);
  M.setCardData(99, 0, "12345678");  // left in the slot by an earlier card
  M.setCardData(99, 2, "old");
  Form1* f = Form1::instance();
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(ed.windowTitle(), "Edit Card 99");
    EXPECT_EQ(M.numCards(), 99);
    EXPECT_EQ(W().currentCard, 99);
    EXPECT_TRUE(QRegularExpression("^[A-Z]{8}$").match(M.cardName(99)).hasMatch()) << M.cardName(99).toStdString();
    EXPECT_EQ(DataBox(ed, 2)->text(), "");
    // placed, shown, selected, and its place stored before the editor opened
    CardImage* b = CardBox(f, 99);
    EXPECT_TRUE(b->isVisibleTo(f));
    EXPECT_TRUE(SelectBoxOf(f)->isVisibleTo(f));
    EXPECT_GE(b->top(), 100);
    EXPECT_EQ(M.cardData(99, 0), QStringLiteral("%1%2")
                                     .arg(int(b->left()), 4, 10, QLatin1Char('0'))
                                     .arg(int(b->top()), 4, 10, QLatin1Char('0')));
    // its blank picture is on disk
    const QImage blank(db + "/" + M.cardName(99) + ".bmp");
    EXPECT_EQ(blank.size(), QSize(159, 120));
    EXPECT_EQ(blank.pixelColor(80, 60), QColor(Qt::white));
    ClickOn(ed, "cancel_but");
  });
  AddCard();
  EXPECT_EQ(M.numCards(), 98);
  EXPECT_EQ(W().currentCard, 98);
  EXPECT_FALSE(CardBox(f, 99)->isVisibleTo(f));
  EXPECT_TRUE(Files().isEmpty());  // the blank picture went with the card
  EXPECT_TRUE(f->windowTitle().contains(" - 98 Card(s)]"));
}

TEST_F(AddCardTest, TheNameIsDrawnAgainUntilNoCardOrFileHasIt) {
  OpenPets();
  WriteBytes(File("cccccccc.snd"), "RIFF");
  QDir(db).mkdir("EEEEEEEE.bmp");
  zvtest::Link(File("nothing"), File("FFFFFFFF.snd"));
  const QByteArray picture = ReadBytes(File("AAAAAAAA.bmp"));
  ScriptName('A');  // card 1's name
  ScriptName('C');  // a sound file's name
  ScriptName('E');  // a folder's: no picture could be written there
  ScriptName('F');  // a link's that leads nowhere
  ScriptName('D');
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(M.cardName(3), "DDDDDDDD");
    EXPECT_TRUE(QFile::exists(File("DDDDDDDD.bmp")));
    ClickOn(ed, "cancel_but");
  });
  AddCard();
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_TRUE(QFileInfo(File("FFFFFFFF.snd")).isSymLink());
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.bmp")), picture);
  EXPECT_EQ(Files(), QStringList({"AAAAAAAA.bmp", "AAAAAAAA.zcd", "BBBBBBBB.bmp", "BBBBBBBB.zcd", "cccccccc.snd",
                                  "db-info.zdb"}));
}

// OK on a new card whose picture cannot be written (a full disc) saves its
// values and says so. What it said was saved stays: a Cancel or the close box
// then keeps the card, shown as the folder holds it, and a second OK says
// what is saved now.
TEST_F(AddCardTest, ValuesAnOkSavedStayWhateverEndsTheEditorAndASecondOkSaysWhatIsSaved) {
  enum class Then { Cancel, CloseBox, OkFailingAgain, OkSucceeding };
  const struct {
    const char* what;
    Then then;
    bool pictureSaved;
  } cases[] = {
      {"Cancel", Then::Cancel, false},
      {"the close box", Then::CloseBox, false},
      {"OK again, the disc still full, then Cancel", Then::OkFailingAgain, false},
      {"OK again, with room now", Then::OkSucceeding, true},
  };
  const QString told = QStringLiteral("Your card's values were saved, but its picture could not be saved.\n\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath("pets")).removeRecursively();  // what the last case saved goes
    OpenPets();
    QImage green(10, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    ASSERT_TRUE(green.save(tempPath("green.png"), "PNG"));
    sp->messages.clear();
    ScriptName('C');
    OnEditor([&](editCard& ed) {
      QTest::keyClicks(DataBox(ed, 1), "Fluffy");
      ed.Picture1_OLEDragDrop(tempPath("green.png"));
      {
        const zvtest::FileSizeLimit full(4096);  // the card file fits, the picture does not
        ASSERT_TRUE(full.ok());
        ClickOn(ed, "ok_but");
      }
      ASSERT_TRUE(ed.isVisible());
      ASSERT_EQ(sp->messages.size(), 1);
      EXPECT_TRUE(sp->messages[0].text.startsWith(told)) << sp->messages[0].text.toStdString();
      switch (c.then) {
        case Then::Cancel:
          ClickOn(ed, "cancel_but");
          break;
        case Then::CloseBox:
          ed.close();
          break;
        case Then::OkFailingAgain: {
          {
            const zvtest::FileSizeLimit fuller(16);  // now not even a card file fits
            ClickOn(ed, "ok_but");
          }
          ASSERT_TRUE(ed.isVisible());
          ASSERT_EQ(sp->messages.size(), 2);
          // The values the first OK saved are saved still.
          EXPECT_TRUE(sp->messages[1].text.startsWith(told)) << sp->messages[1].text.toStdString();
          EXPECT_FALSE(sp->messages[1].text.contains("CCCCCCCC.zcd")) << sp->messages[1].text.toStdString();
          ClickOn(ed, "cancel_but");
          break;
        }
        case Then::OkSucceeding:
          ClickOn(ed, "ok_but");
          EXPECT_EQ(sp->messages.size(), 1);
          break;
      }
      EXPECT_FALSE(ed.isVisible());
    });
    AddCard();
    ASSERT_EQ(M.numCards(), 3) << "the card stays";
    ASSERT_EQ(M.cardName(3), "CCCCCCCC");
    EXPECT_TRUE(ReadBytes(File("CCCCCCCC.zcd")).contains("\r\n\"Fluffy\"\r\n"));
    EXPECT_EQ(QImage(File("CCCCCCCC.bmp")).pixelColor(80, 60), c.pictureSaved ? QColor(0, 160, 0) : QColor(Qt::white));
    Form1* f = Form1::instance();
    EXPECT_TRUE(CardBox(f, 3)->isVisibleTo(f));
    EXPECT_EQ(CardBox(f, 3)->hoverText(), "Fluffy");
    EXPECT_TRUE(f->windowTitle().contains(" - 3 Card(s)]")) << f->windowTitle().toStdString();
    Form1::destroyInstance();
  }
}

// A new card is a card once its card file is written: when its values cannot
// be written, nothing else of it is saved (nor said to be), and any ending
// but OK takes it away with its blank picture.
TEST_F(AddCardTest, ANewCardWhoseValuesCouldNotBeWrittenSavesNothingElseAndGoes) {
  OpenPets();
  const QStringList before = Files();
  QImage green(10, 8, QImage::Format_RGB32);
  green.fill(QColor(0, 160, 0));
  ASSERT_TRUE(green.save(tempPath("green.png"), "PNG"));
  ScriptName('C');
  OnEditor([&](editCard& ed) {
    QTest::keyClicks(DataBox(ed, 1), "Half");
    ed.Picture1_OLEDragDrop(tempPath("green.png"));
    QDir(db).mkdir("CCCCCCCC.zcd");  // the card file cannot be written over a folder
    const QByteArray blank = ReadBytes(File("CCCCCCCC.bmp"));
    ClickOn(ed, "ok_but");
    EXPECT_TRUE(ed.isVisible());
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_TRUE(sp->messages[0].text.startsWith("Your card could not be saved.\n\n")) << sp->messages[0].text.toStdString();
    EXPECT_EQ(ReadBytes(File("CCCCCCCC.bmp")), blank);
    QDir(db).rmdir("CCCCCCCC.zcd");
    ed.close();
  });
  AddCard();
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(Form1::instance()->windowTitle().contains(" - 2 Card(s)]"));
}

// A new card whose blank picture cannot be written is taken away again, it
// alone, though the automatic refresh ticked while the pupil read why and
// another pupil had added a card whose name sorts first (a reading would have
// given that card the new card's number).
TEST_F(AddCardTest, ANewCardWhosePictureCouldNotBeWrittenGoesAloneThoughTheRefreshTicked) {
  OpenPets();
  Form1* f = Form1::instance();
  f->SetAutoRefresh("On");
  ScriptName('Z');
  static void (*was)(const QString&) = nullptr;
  was = zv::AboutToWriteDbFile;
  zv::AboutToWriteDbFile = [](const QString& at) {
    if (at.endsWith("/ZZZZZZZZ.bmp")) QDir().mkdir(at);  // the picture cannot be written over a folder
    was(at);
  };
  bool ticked = false;
  sp->whileShown = [&](const zv::ShownMessage&) {
    if (ticked) return;
    ticked = true;
    WriteBytes(File("AARDVARK.zcd"), CrLf({"\"01000100\"", "\"Aardvark\"", "\"4\"", "\"Brown\"", "\"Burrow\"", "\"Big\""}));
    ASSERT_TRUE(QFile::copy(File("AAAAAAAA.bmp"), File("AARDVARK.bmp")));
    f->waitForPictures();
    f->refreshTimer_Timer();
  };
  AddCard();
  sp->whileShown = nullptr;
  zv::AboutToWriteDbFile = was;
  f->SetAutoRefresh("Off");
  QDir(db).rmdir("ZZZZZZZZ.bmp");
  ASSERT_TRUE(ticked) << "the picture's failure was told";
  EXPECT_EQ(Files(), QStringList({"AAAAAAAA.bmp", "AAAAAAAA.zcd", "AARDVARK.bmp", "AARDVARK.zcd", "BBBBBBBB.bmp",
                                  "BBBBBBBB.zcd", "db-info.zdb"}));
}

TEST_F(AddCardTest, TextOnlyCardsGetNoPictureFile) {
  OpenPets();
  QByteArray info = ReadBytes(File("db-info.zdb"));
  info.replace(" 1 \r\n", " 2 \r\n");
  WriteBytes(File("db-info.zdb"), info);
  Form1::instance()->LoadAllCards();
  const QStringList before = Files();
  QString name;
  OnEditor([&](editCard& ed) {
    name = M.cardName(3);
    EXPECT_FALSE(Child<QWidget>(&ed, "Picture1")->isVisible());
    EXPECT_EQ(Files(), before);
    QTest::keyClicks(DataBox(ed, 1), "Plain");
    ClickOn(ed, "ok_but");
  });
  AddCard();
  EXPECT_EQ(M.numCards(), 3);  // kept
  EXPECT_TRUE(QFile::exists(File(name + ".zcd")));
  EXPECT_FALSE(QFile::exists(File(name + ".bmp")));
}

// As a pupil: open the database, Card > Add Card, type three values, OK.
TEST_F(AddCardTest, APupilAddsACard) {
  OpenPets();
  Form1* f = Form1::instance();
  EXPECT_TRUE(f->windowTitle().contains(" - 2 Card(s)]"));
  QString name, position;
  OnEditor([&](editCard& ed) {
    name = M.cardName(3);
    position = M.cardData(3, 0);
    QTest::keyClicks(DataBox(ed, 1), "Max");
    QTest::keyClicks(DataBox(ed, 2), "3");
    QTest::keyClicks(DataBox(ed, 4), "Barn");
    ClickOn(ed, "ok_but");
  });
  AddCard();
  ASSERT_EQ(position.size(), 8);
  EXPECT_EQ(ReadBytes(File(name + ".zcd")),
            CrLf({("\"" + position.toLatin1() + "\"").constData(), "\"Max\"", "\"3\"", "\"\"", "\"Barn\"", "\"\""}));
  EXPECT_TRUE(QFile::exists(File(name + ".bmp")));
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_TRUE(f->windowTitle().contains(" - 3 Card(s)]")) << f->windowTitle().toStdString();
  EXPECT_TRUE(sp->messages.isEmpty());
}

// A card deleted leaves nothing of itself to the card Add Card puts in its
// slot next: not the values its design hid (past the field count), which the
// new card's file would otherwise keep as its own.
TEST_F(AddCardTest, ANewCardInADeletedCardsSlotHoldsNoneOfItsHiddenValues) {
  OpenPets();
  M.setNumFields(3);
  ASSERT_TRUE(SaveDbInfo());
  Form1* f = Form1::instance();
  ASSERT_TRUE(f->LoadAllCards());
  ASSERT_EQ(M.cardName(2), "BBBBBBBB");  // hides "Basket" and "Small"
  ASSERT_TRUE(f->DeleteCard(2));
  ASSERT_EQ(M.numCards(), 1);
  ASSERT_FALSE(QFile::exists(File("BBBBBBBB.zcd")));
  ScriptName('D');
  QString position;
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(M.cardName(2), "DDDDDDDD");  // in the deleted card's slot
    position = M.cardData(2, 0);
    QTest::keyClicks(DataBox(ed, 1), "Max");
    ClickOn(ed, "ok_but");
  });
  AddCard();
  ASSERT_EQ(position.size(), 8);
  EXPECT_EQ(ReadBytes(File("DDDDDDDD.zcd")),
            CrLf({("\"" + position.toLatin1() + "\"").constData(), "\"Max\"", "\"\"", "\"\""}));
  // Shown again, the fields hold nothing of the deleted card.
  M.setNumFields(5);
  ASSERT_TRUE(SaveDbInfo());
  ASSERT_TRUE(f->LoadAllCards());
  ASSERT_EQ(M.cardName(2), "DDDDDDDD");
  EXPECT_EQ(M.cardData(2, 4), "");
  EXPECT_EQ(M.cardData(2, 5), "");
  EXPECT_TRUE(sp->messages.isEmpty());
}

// With the database locked by the teacher, Card > Add Card... opens no new card
// and Card > Design Cards... no design dialog: each tells the pupil why.
TEST_F(AddCardTest, TheTeachersLockOpensNeitherANewCardNorTheDesign) {
  OpenPets();
  Setting("LockDB", "Status", "1");
  const QStringList before = QDir(db).entryList(QDir::Files, QDir::Name);
  for (const CommandId id : {CommandId::AddCard, CommandId::DesignCards}) {
    SCOPED_TRACE(CommandOf(id).caption);
    sp->messages.clear();
    // A dialog that opens all the same is closed again, so that the test goes on.
    bool opened = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = true;
        dialog->close();
      }
    });
    closer.start();
    RunCommand(*Form1::instance(), id);
    closer.stop();
    EXPECT_FALSE(opened);
    EXPECT_EQ(sp->messages.size(), 1);
    EXPECT_TRUE(!sp->messages.isEmpty() && sp->messages[0].text == TeacherLockText());
    EXPECT_EQ(M.numCards(), 2);
    EXPECT_EQ(QDir(db).entryList(QDir::Files, QDir::Name), before);
  }
}
