// Two pupils saving one card (or one design) from two programs: the second
// save asks whose values stay instead of overwriting the other's.
#include <QFile>
#include <QMap>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "database/picturefile.h"
#include "database/safefile.h"
#include "database/teachersettings.h"
#include "editing/designform.h"
#include "platform/wavfile.h"
#include "editing/editing_support.h"
#include "mainwindow/opening_support.h"
#include "support/card_images.h"

using namespace zv;

namespace zvtest {
namespace {

class TwoPupilsTest : public EditingTest {};

const QByteArray kTheirs = CrLf({"\"01000100\"", "\"Theirs\"", "\"3\"", "\"Blue\"", "\"Box\"", "\"Big\""});

TEST_F(TwoPupilsTest, ACardChangedOnDiscSinceItWasReadAsksWhoseValuesStay) {
  const struct {
    const char* what;
    bool otherSaves;
    MsgAnswer answer;
    const char* nameAfter;
  } cases[] = {
      {"nobody else saved", false, MsgAnswer::No, "Mine"},
      {"the other pupil saved, keep mine", true, MsgAnswer::Yes, "Mine"},
      {"the other pupil saved, keep theirs", true, MsgAnswer::No, "Theirs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    sp->messages.clear();
    sp->answers = {c.answer};
    OnEditor([&](editCard& ed) {
      DataBox(ed, 1)->setText(QStringLiteral("Mine"));
      // The same size and time as the file read: only its content tells.
      if (c.otherSaves) WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), kTheirs);
      ClickOn(ed, "ok_but");
    });
    OpenCardEditor(1);
    EXPECT_EQ(sp->messages.size(), c.otherSaves ? 1 : 0);
    if (c.otherSaves) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs); }
    EXPECT_EQ(M.cardData(1, 1), QString::fromLatin1(c.nameAfter));
    EXPECT_TRUE(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).contains("\"" + QByteArray(c.nameAfter) + "\""));
    EXPECT_EQ(editCard::existing() && editCard::existing()->isVisible(), false);
    Form1::destroyInstance();
  }
}

// The card picture as the card file: a picture this pupil left as it was is
// not written, so another pupil's new one stays; one this pupil changed is
// asked about when the other pupil saved a picture since it was read (also
// where there was none).
TEST_F(TwoPupilsTest, APictureIsWrittenOnlyWhenChangedAndAskedAboutWhenAnotherPupilSavedOne) {
  const QColor green(0, 160, 0), blue(0, 0, 200), red(200, 40, 40);
  QImage theirPicture(159, 120, QImage::Format_RGB32);
  theirPicture.fill(blue);
  const QByteArray theirs = BmpBytes(theirPicture);
  const struct {
    const char* what;
    bool hadPicture;
    bool mineChanged;
    bool otherSaves;
    MsgAnswer answer;
    bool asked;
    QColor after;
  } cases[] = {
      {"only a value changed, nobody else saved", true, false, false, MsgAnswer::No, false, red},
      {"only a value changed, the other pupil saved a picture", true, false, true, MsgAnswer::No, false, blue},
      {"my picture, nobody else saved", true, true, false, MsgAnswer::No, false, green},
      {"my picture, the other pupil saved, keep mine", true, true, true, MsgAnswer::Yes, true, green},
      {"my picture, the other pupil saved, keep theirs", true, true, true, MsgAnswer::No, true, blue},
      {"no picture file, my picture, the other pupil saved one", false, true, true, MsgAnswer::No, true, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPets();
    if (!c.hadPicture) QFile::remove(File(QStringLiteral("AAAAAAAA.bmp")));
    const QString png = tempPath(QStringLiteral("green.png"));
    QImage mine(10, 8, QImage::Format_RGB32);
    mine.fill(green);
    ASSERT_TRUE(mine.save(png, "PNG"));
    const QByteArray before = ReadBytes(File(QStringLiteral("AAAAAAAA.bmp")));
    sp->messages.clear();
    sp->answers = {c.answer};
    OnEditor([&](editCard& ed) {
      DataBox(ed, 1)->setText(QStringLiteral("Mine"));
      if (c.mineChanged) ed.Picture1_OLEDragDrop(png);
      if (c.otherSaves) WriteBytes(File(QStringLiteral("AAAAAAAA.bmp")), theirs);
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    EXPECT_EQ(sp->messages.size(), c.asked ? 1 : 0);
    if (c.asked && !sp->messages.isEmpty()) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs); }
    EXPECT_EQ(M.cardData(1, 1), "Mine");  // the values are saved whatever the answer
    const QByteArray now = ReadBytes(File(QStringLiteral("AAAAAAAA.bmp")));
    if (c.after != green) { EXPECT_EQ(now, c.otherSaves ? theirs : before) << "left as the folder held it"; }
    EXPECT_EQ(QImage::fromData(now).pixelColor(5, 5), c.after);
    // The card image on the main window shows the picture the folder holds.
    const QImage shown = CardBox(Form1::instance(), 1)->picture();
    EXPECT_EQ(shown.pixelColor(shown.width() - 6, shown.height() - 6), c.after == red ? QColor(Qt::white) : c.after);
    Form1::destroyInstance();
  }
}

// The card as another pupil saved it after this pupil's program read the
// cards (the refresh is off): the editor opens on their values, so OK asks
// nothing and keeps them beside this pupil's change.
TEST_F(TwoPupilsTest, TheEditorOpensOnTheCardAsStoredSoASaveMadeBeforeItOpenedIsKept) {
  OpenPets();
  WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), kTheirs);
  sp->messages.clear();
  QString shown;
  OnEditor([&](editCard& ed) {
    shown = DataBox(ed, 1)->text();
    DataBox(ed, 4)->setText(QStringLiteral("Garden"));
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(shown, "Theirs");
  EXPECT_TRUE(sp->messages.isEmpty());
  const QByteArray now = ReadBytes(File(QStringLiteral("AAAAAAAA.zcd")));
  EXPECT_TRUE(now.contains("\"Theirs\"\r\n\"3\"\r\n\"Blue\"\r\n\"Garden\"\r\n\"Big\"")) << now.constData();

  // Cancelled, the card on the main window shows what the editor read too.
  Form1::destroyInstance();
  QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
  OpenPets();
  ASSERT_EQ(M.cardData(1, 1), "Rex");
  WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), kTheirs);
  OnEditor([](editCard& ed) { ClickOn(ed, "cancel_but"); });
  EXPECT_FALSE(OpenCardEditor(1));
  EXPECT_EQ(M.cardData(1, 1), "Theirs");
  EXPECT_EQ(CardBox(Form1::instance(), 1)->hoverText(), "Theirs");
}

// Whatever else reads the cards while the editor is open (here the whole
// folder is read again), OK compares each file with what the editor itself
// read: another pupil's save made meanwhile is asked about, and Enter keeps it.
TEST_F(TwoPupilsTest, ASaveMadeWhileTheEditorIsOpenIsAskedAboutThoughTheCardsWereReadAgain) {
  Setting("Sound", "Status", "1");
  QImage green(10, 8, QImage::Format_RGB32);
  green.fill(QColor(0, 160, 0));
  QImage blue(159, 120, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 200));
  const QByteArray theirPicture = BmpBytes(blue);
  enum class What { Values, Picture, AddedSound, RecordedSound };
  const struct {
    const char* what;
    What kind;
    std::optional<MsgAnswer> answer;  // none: Enter
    bool mineKept;
  } cases[] = {
      {"values, Enter", What::Values, std::nullopt, false},
      {"values, Yes", What::Values, MsgAnswer::Yes, true},
      {"picture, Enter", What::Picture, std::nullopt, false},
      {"sound added, Enter", What::AddedSound, std::nullopt, false},
      {"sound added, Yes", What::AddedSound, MsgAnswer::Yes, true},
      {"sound recorded, Enter", What::RecordedSound, std::nullopt, false},
      {"sound recorded, Yes", What::RecordedSound, MsgAnswer::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    WriteBytes(File(QStringLiteral("AAAAAAAA.snd")), Wav('a'));
    const QString png = tempPath(QStringLiteral("green.png"));
    ASSERT_TRUE(green.save(png, "PNG"));
    const QString chosen = tempPath(QStringLiteral("mine.wav"));
    WriteBytes(chosen, Wav('m'));
    sp->openFileAnswers = {chosen};
    sp->recordedSound = Wav('m');
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    OnEditor([&](editCard& ed) {
      // The other pupil saves, and this program reads the folder again.
      if (c.kind == What::Values) WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), kTheirs);
      if (c.kind == What::Picture) WriteBytes(File(QStringLiteral("AAAAAAAA.bmp")), theirPicture);
      if (c.kind == What::AddedSound || c.kind == What::RecordedSound)
        WriteBytes(File(QStringLiteral("AAAAAAAA.snd")), Wav('t'));
      Form1::instance()->LoadAllCards();
      DataBox(ed, 1)->setText(QStringLiteral("Mine"));
      if (c.kind == What::Picture) ed.Picture1_OLEDragDrop(png);
      Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
      if (c.kind == What::AddedSound) ClickOn(ed, "BtnImport");
      if (c.kind == What::RecordedSound) {
        ClickOn(ed, "Option2");
        ClickOn(ed, "BtnRec");
        ClickOn(ed, "BtnStopRec");
      }
      ClickOn(ed, "ok_but");
    });
    OpenCardEditor(1);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs);
    switch (c.kind) {
      case What::Values:
        EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).contains("\"Mine\""), c.mineKept);
        break;
      case What::Picture:
        EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.bmp"))), theirPicture);
        break;
      case What::AddedSound:
      case What::RecordedSound:
        EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.snd"))), c.mineKept ? Wav('m') : Wav('t'));
        break;
    }
    Form1::destroyInstance();
  }
}

// The card file of "pets" card 1 (AAAAAAAA) holding these items, one a line.
QByteArray PetsCard(const std::vector<const char*>& items) {
  QByteArray out;
  for (const char* item : items) out += "\"" + QByteArray(item) + "\"\r\n";
  return out;
}

// Another pupil's save made while the editor is open is merged with this
// pupil's field by field: a field only one of them changed takes that one's
// value, only a field both changed to different values is asked about (Enter
// keeping theirs, the rest merged either way), and the place the card stands
// is this pupil's when they moved it, else the stored one, never a question.
TEST_F(TwoPupilsTest, TwoPupilsChangesToOneCardAreMergedAndOnlyAFieldBothChangedIsAskedAbout) {
  const struct {
    const char* what;
    std::vector<const char*> theirs;  // what the other pupil saves meanwhile
    const char* myAge;                // what this pupil types as the age (nullptr: nothing)
    const char* myPlace;              // where this pupil dragged the card first (nullptr: not moved)
    std::optional<MsgAnswer> answer;  // none: Enter
    bool asked;
    std::vector<const char*> after;
  } cases[] = {
      {"they only moved it, I changed the age", {"02000200", "Rex", "7", "Blue", "Kennel", "Big"}, "3", nullptr,
       std::nullopt, false, {"02000200", "Rex", "3", "Blue", "Kennel", "Big"}},
      {"they changed the colour, I the age", {"01200045", "Rex", "7", "Red", "Kennel", "Big"}, "3", nullptr,
       std::nullopt, false, {"01200045", "Rex", "3", "Red", "Kennel", "Big"}},
      {"we both made the age 3", {"01200045", "Rex", "3", "Red", "Kennel", "Big"}, "3", nullptr, std::nullopt, false,
       {"01200045", "Rex", "3", "Red", "Kennel", "Big"}},
      {"we both changed the age, Enter", {"01200045", "Rex", "9", "Red", "Kennel", "Big"}, "3", nullptr,
       std::nullopt, true, {"01200045", "Rex", "9", "Red", "Kennel", "Big"}},
      {"we both changed the age, Yes", {"01200045", "Rex", "9", "Red", "Kennel", "Big"}, "3", nullptr,
       MsgAnswer::Yes, true, {"01200045", "Rex", "3", "Red", "Kennel", "Big"}},
      {"we both moved it, I changed nothing", {"02000200", "Rex", "7", "Red", "Kennel", "Big"}, nullptr, "00500060",
       std::nullopt, false, {"00500060", "Rex", "7", "Red", "Kennel", "Big"}},
      {"they changed nothing but I moved it", {"01200045", "Rex", "7", "Blue", "Kennel", "Big"}, "3", "00500060",
       std::nullopt, false, {"00500060", "Rex", "3", "Blue", "Kennel", "Big"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    if (c.myPlace) {  // as a drag leaves it
      M.setCardData(1, 0, QString::fromLatin1(c.myPlace));
      M.noteCardDragged(1);
    }
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    OnEditor([&](editCard& ed) {
      WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), PetsCard(c.theirs));
      if (c.myAge) DataBox(ed, 2)->setText(QString::fromLatin1(c.myAge));
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    ASSERT_EQ(sp->messages.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs);
      EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("\"Age\""))) << sp->messages[0].text.toStdString();
    }
    EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))), PetsCard(c.after));
    Form1::destroyInstance();
  }
}

// A place this pupil dragged a card to stays theirs until the card is saved,
// whatever reads the cards again first (also when the card takes another slot
// meanwhile, as cards come or go): a double-click and Enter write it, over a
// place another pupil stored since. A card not dragged since the cards were
// read takes the place stored for it, also one this window gave it (it had
// none, and perhaps was clicked there) or one read while its file was emptied.
TEST_F(TwoPupilsTest, APlaceDraggedToIsSavedThoughTheCardsWereReadAgainBeforeTheSave) {
  enum class Reload { ViewButton, Tick, OtherCardsOk, OtherCardDeleted, CardAddedBefore };
  enum class Before { Nothing, NoPlaceWhenOpened, NoPlaceAndClicked, ReadWhileEmptied };
  const struct {
    const char* what;
    Reload reload;
    bool dragged;
    Before before = Before::Nothing;
  } cases[] = {
      {"dragged, the view button", Reload::ViewButton, true},
      {"dragged, a refresh tick", Reload::Tick, true},
      {"dragged, another card's OK", Reload::OtherCardsOk, true},
      {"dragged, another card deleted", Reload::OtherCardDeleted, true},
      {"dragged, another pupil added a card before it", Reload::CardAddedBefore, true},
      {"not dragged, the view button", Reload::ViewButton, false},
      {"not dragged, a refresh tick", Reload::Tick, false},
      {"not dragged, another pupil added a card before it", Reload::CardAddedBefore, false},
      {"not dragged, placed at random for it had no place", Reload::ViewButton, false, Before::NoPlaceWhenOpened},
      {"only clicked, placed at random for it had no place, a refresh tick", Reload::Tick, false,
       Before::NoPlaceAndClicked},
      {"not dragged, read while its file was emptied", Reload::ViewButton, false, Before::ReadWhileEmptied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    db = CopyFolder(Fixture(QStringLiteral("editing/pets")), tempPath(QStringLiteral("pets")));
    if (c.before == Before::NoPlaceWhenOpened || c.before == Before::NoPlaceAndClicked)
      WriteBytes(File(QStringLiteral("BBBBBBBB.zcd")), PetsCard({"00000000", "Tom", "12", "Red", "Basket", "Small"}));
    M.setDbPath(db);
    Form1* f = Form1::instance();
    f->resize(800, 600);
    if (c.before == Before::NoPlaceWhenOpened) {
      // Opened as a pupil opens it: each card keeps the place it is shown at.
      Setting("Last DB", "Path", db.toLocal8Bit().constData());
      f->OpenLastDatabase();
    } else {
      f->LoadAllCards();
    }
    const QPointF placedAt(CardBox(f, 2)->left(), CardBox(f, 2)->top());
    if (c.before == Before::ReadWhileEmptied) {
      sp->answers = {MsgAnswer::Ok};  // the notice that Tom's file lost its values
      WriteBytes(File(QStringLiteral("BBBBBBBB.zcd")), QByteArray());
      f->btnCards_Click();
    }
    // The other cards stay where they stand when one is deleted.
    Setting("DeleteCard", "Random", "0");
    teacherSettings().setTxtDelRandomCard(QStringLiteral("0"));
    sp->messages.clear();
    sp->answers.clear();
    ASSERT_EQ(M.cardName(2), "BBBBBBBB");  // Tom, standing at (300, 100)
    if (c.dragged) {
      f->box_MouseDown(2, 1, 0, 150, 150);
      f->box_MouseMove(2, 1, 0, 150 + 105 * W().twipsPerPixelX, 150 + 190 * W().twipsPerPixelY);
      f->box_MouseUp(2, 1, 0, 150, 150);
    }
    if (c.before == Before::NoPlaceAndClicked) {
      // Pressed and let go where it stands: the place it is shown at is no
      // one's move.
      ASSERT_TRUE(IsNoPlace(M.cardData(2, 0)));
      f->box_MouseDown(2, 1, 0, 150, 150);
      f->box_MouseUp(2, 1, 0, 150, 150);
      ASSERT_EQ(QPointF(CardBox(f, 2)->left(), CardBox(f, 2)->top()), placedAt);
    }
    if (c.reload == Reload::Tick) f->SetAutoRefresh(QStringLiteral("On"));
    // Meanwhile another pupil moves Tom.
    WriteBytes(File(QStringLiteral("BBBBBBBB.zcd")), PetsCard({"00600600", "Tom", "12", "Red", "Basket", "Small"}));
    switch (c.reload) {
      case Reload::ViewButton:
        f->btnCards_Click();
        break;
      case Reload::Tick:
        f->refreshTimer_Timer();
        break;
      case Reload::OtherCardsOk:
        OnEditor([](editCard& ed) { ClickOn(ed, "ok_but"); });
        f->box_DblClick(1);
        break;
      case Reload::OtherCardDeleted:
        f->DeleteCard(1);
        break;
      case Reload::CardAddedBefore:
        WriteBytes(File(QStringLiteral("ABABABAB.zcd")), PetsCard({"05000100", "Kit", "1", "Red", "Box", "Small"}));
        ASSERT_TRUE(QFile::copy(File(QStringLiteral("AAAAAAAA.bmp")), File(QStringLiteral("ABABABAB.bmp"))));
        f->btnCards_Click();
        break;
    }
    int tom = 0;
    for (int i = 1; i <= M.numCards(); ++i)
      if (M.cardName(i) == "BBBBBBBB") tom = i;
    ASSERT_NE(tom, 0);
    EXPECT_EQ(M.cardData(tom, 0), c.dragged ? "04050290" : "00600600") << "Tom's file was read again";
    const QPointF shownAt(CardBox(f, tom)->left(), CardBox(f, tom)->top());
    EXPECT_EQ(shownAt, c.dragged ? QPointF(405, 290) : placedAt) << "a card shown stays where it stands";

    // A double-click on Tom (two presses and releases), Enter in the editor.
    OnEditor([](editCard& ed) { QTest::keyClick(DataBox(ed, 1), Qt::Key_Return); });
    f->box_MouseDown(tom, 1, 0, 10, 10);
    f->box_MouseUp(tom, 1, 0, 10, 10);
    f->box_MouseDown(tom, 1, 0, 10, 10);
    f->box_DblClick(tom);
    f->box_MouseUp(tom, 1, 0, 10, 10);
    EXPECT_TRUE(sp->messages.isEmpty());
    EXPECT_EQ(ReadBytes(File(QStringLiteral("BBBBBBBB.zcd"))).toStdString(),
              PetsCard({c.dragged ? "04050290" : "00600600", "Tom", "12", "Red", "Basket", "Small"}).toStdString());
    Form1::destroyInstance();
  }
}

// The values, the picture and a recording are saved each with its own check:
// a question about the values, whatever its answer, never drops the picture
// drawn or the sound recorded in the editor.
TEST_F(TwoPupilsTest, AnAnswerAboutTheValuesNeverDropsThePictureOrTheRecording) {
  Setting("Sound", "Status", "1");
  QImage green(10, 8, QImage::Format_RGB32);
  green.fill(QColor(0, 160, 0));
  const QString png = tempPath(QStringLiteral("green.png"));
  ASSERT_TRUE(green.save(png, "PNG"));
  const struct {
    const char* what;
    const char* myColour;  // nullptr: this pupil changes no value
    bool asked;
  } cases[] = {
      {"no value of mine changed", nullptr, false},
      {"we both changed the colour, Enter", "Grey", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    const QByteArray pictureBefore = ReadBytes(File(QStringLiteral("AAAAAAAA.bmp")));
    sp->recordedSound = Wav('m');
    sp->messages.clear();
    sp->answers.clear();
    OnEditor([&](editCard& ed) {
      ed.Picture1_OLEDragDrop(png);
      Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
      ClickOn(ed, "Option2");
      ClickOn(ed, "BtnRec");
      ClickOn(ed, "BtnStopRec");
      if (c.myColour) DataBox(ed, 3)->setText(QString::fromLatin1(c.myColour));
      WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")),
                 PetsCard({"01200045", "Rex", "7", "Speckled", "Kennel", "Big"}));
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    ASSERT_EQ(sp->messages.size(), c.asked ? 1 : 0);
    EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))),
              PetsCard({"01200045", "Rex", "7", "Speckled", "Kennel", "Big"}));
    const QByteArray picture = ReadBytes(File(QStringLiteral("AAAAAAAA.bmp")));
    EXPECT_NE(picture, pictureBefore);
    EXPECT_EQ(QImage::fromData(picture).pixelColor(80, 60), QColor(0, 160, 0));
    EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.snd"))), Wav('m'));
    Form1::destroyInstance();
  }
}

// A card another pupil deleted (while the editor was open, or before it was
// opened from a main window not read again since) is put back only when this
// pupil says so, with its picture; Enter keeps it deleted.
TEST_F(TwoPupilsTest, ACardAnotherPupilDeletedComesBackOnlyWhenThePupilSaysSo) {
  const struct {
    const char* what;
    bool whileOpen;
    std::optional<MsgAnswer> answer;  // none: Enter
    bool back;
  } cases[] = {
      {"deleted while open, Enter", true, std::nullopt, false},
      {"deleted while open, Yes", true, MsgAnswer::Yes, true},
      {"deleted before it was opened, Enter", false, std::nullopt, false},
      {"deleted before it was opened, Yes", false, MsgAnswer::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    const auto deleteIt = [this] {
      for (const char* name : {"AAAAAAAA.zcd", "AAAAAAAA.bmp"}) QFile::remove(File(QString::fromLatin1(name)));
    };
    if (!c.whileOpen) deleteIt();
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    OnEditor([&](editCard& ed) {
      if (c.whileOpen) deleteIt();
      DataBox(ed, 2)->setText(QStringLiteral("3"));
      ClickOn(ed, "ok_but");
    });
    EXPECT_EQ(OpenCardEditor(1), c.back);
    ASSERT_EQ(sp->messages.size(), 1) << "the question and nothing else";
    EXPECT_EQ(sp->messages[0].title, "This card has been deleted");
    EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs);
    EXPECT_EQ(QFile::exists(File(QStringLiteral("AAAAAAAA.zcd"))), c.back);
    EXPECT_EQ(QFile::exists(File(QStringLiteral("AAAAAAAA.bmp"))), c.back);
    if (c.back) {
      EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))),
                PetsCard({"01200045", "Rex", "3", "Blue", "Kennel", "Big"}));
    }
    EXPECT_EQ(M.numCards(), c.back ? 2 : 1) << "the cards as the folder holds them";
    Form1::destroyInstance();
  }
}

// A card file emptied or cut short after the cards were read opens with the
// values last read where it lacks them, the pupil is told, and OK replaces it
// only when the pupil says so. A file written before the design had its last
// field lacks nothing that was read, and is no damage.
// A window opened for one card acts on that card when it closes, though the
// automatic refresh ticks while it is open and another pupil has added a card
// whose name sorts first (a reading would have given it this card's number):
// Add Card's Cancel takes away only the new card's own files and its OK
// writes the new card; the card editor's OK on a card deleted meanwhile asks
// about putting it back (Enter keeps it deleted) and writes no other card.
TEST_F(TwoPupilsTest, AWindowOpenedForACardActsOnThatCardThoughTheRefreshTickedWhileItWasOpen) {
  enum class Window { AddCardCancel, AddCardOk, EditorOnADeletedCard };
  const struct {
    const char* what;
    Window window;
  } cases[] = {
      {"Add Card, Cancel", Window::AddCardCancel},
      {"Add Card, OK", Window::AddCardOk},
      {"the card editor on a card deleted meanwhile, OK", Window::EditorOnADeletedCard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
    OpenPets();
    Form1* f = Form1::instance();
    f->SetAutoRefresh(QStringLiteral("On"));
    // Another pupil's new card, with a sound.
    const QString theirs = QStringLiteral("AARDVARK");
    const QByteArray theirCard = CrLf({"\"01000100\"", "\"Aardvark\"", "\"4\"", "\"Brown\"", "\"Burrow\"", "\"Big\""});
    const auto folderNow = [&] {
      QMap<QString, QByteArray> files;
      for (const QString& name : QDir(db).entryList(QDir::Files)) files.insert(name, ReadBytes(File(name)));
      return files;
    };
    QMap<QString, QByteArray> before;
    sp->messages.clear();
    sp->answers.clear();
    for (int k = 0; k < 8; ++k) sp->randoms.push_back((25 + 0.5) / 26.0);  // the new card is ZZZZZZZZ
    OnEditor([&](editCard& ed) {
      if (c.window == Window::EditorOnADeletedCard) {
        ASSERT_TRUE(QFile::remove(File(QStringLiteral("BBBBBBBB.zcd"))));
        ASSERT_TRUE(QFile::remove(File(QStringLiteral("BBBBBBBB.bmp"))));
      }
      WriteBytes(File(theirs + ".zcd"), theirCard);
      ASSERT_TRUE(QFile::copy(File(QStringLiteral("AAAAAAAA.bmp")), File(theirs + ".bmp")));
      WriteBytes(File(theirs + ".snd"), Wav('a'));
      before = folderNow();
      f->waitForPictures();
      f->refreshTimer_Timer();
      DataBox(ed, 1)->setText(QStringLiteral("Mine"));
      if (c.window == Window::AddCardCancel)
        ed.cancel_but_Click();
      else
        ClickOn(ed, "ok_but");
    });
    if (c.window == Window::EditorOnADeletedCard)
      OpenCardEditor(2);
    else
      AddCard();
    f->SetAutoRefresh(QStringLiteral("Off"));
    QMap<QString, QByteArray> after = folderNow();
    if (c.window == Window::AddCardOk) {
      EXPECT_TRUE(after.take(QStringLiteral("ZZZZZZZZ.zcd")).contains("\"Mine\"")) << "the new card written";
      EXPECT_TRUE(after.take(QStringLiteral("ZZZZZZZZ.bmp")).size() > 0);
    }
    before.remove(QStringLiteral("ZZZZZZZZ.bmp"));  // the new card's blank picture
    // Every other file of the folder as it was: nothing written, nothing removed.
    EXPECT_EQ(after, before);
    const int asked = c.window == Window::EditorOnADeletedCard ? 1 : 0;
    EXPECT_EQ(sp->messages.size(), asked);
    if (asked && !sp->messages.isEmpty()) { EXPECT_EQ(sp->messages[0].title, "This card has been deleted"); }
    Form1::destroyInstance();
  }
}

// A card file that has lost values read before (emptied, cut short in any
// line, its last value included) opens with those values and a notice that
// names the card; OK replaces a file that was cut only when the pupil says so
// (Enter keeps it), and one that holds nothing at all without asking. A file
// that lacks nothing read before is whole, however it ends.
TEST_F(TwoPupilsTest, ACardFileThatLostValuesOpensWithTheValuesLastReadAndIsReplacedOnlyWhenThePupilSaysSo) {
  const QByteArray whole = PetsCard({"01200045", "Rex", "7", "Blue", "Kennel", "Big"});
  const QByteArray older = PetsCard({"01200045", "Rex", "7", "Blue", "Kennel"});
  const QByteArray mineSaved = PetsCard({"01200045", "Rex", "3", "Blue", "Kennel", "Big"});
  enum class Notice { None, Emptied, Cut };
  enum class Asked { No, WhenOpened, SinceOpened };
  const struct {
    const char* what;
    QByteArray file;
    bool openedAgain;  // the database is opened again (what was read before is this file) before the editor opens
    bool whileOpen;    // the file becomes this while the editor is open, after it was read whole
    std::optional<MsgAnswer> answer;  // to the question, when one is asked; none: Enter
    Notice notice;                    // at opening
    Asked asked;
    QByteArray after;  // empty: the file as it was made
    const char* shownSize = nullptr;  // none: what was read before ("" once opened again)
  } cases[] = {
      {"emptied", QByteArray(), false, false, std::nullopt, Notice::Emptied, Asked::No, mineSaved},
      {"emptied to blank lines", "\r\n \r\n", false, false, std::nullopt, Notice::Emptied, Asked::No, mineSaved},
      {"cut in the middle of the colour, Enter", whole.left(27), false, false, std::nullopt, Notice::Cut,
       Asked::WhenOpened, {}},
      {"cut in the middle of the colour, Yes", whole.left(27), false, false, MsgAnswer::Yes, Notice::Cut,
       Asked::WhenOpened, mineSaved},
      {"cut in its last value, Enter", whole.chopped(4), false, false, std::nullopt, Notice::Cut, Asked::WhenOpened,
       {}},
      // ...\r\nBi: no quote before it, no line end after it.
      {"its last value unquoted, cut and without its line end", whole.chopped(7) + "Bi", false, false, std::nullopt,
       Notice::Cut, Asked::WhenOpened, {}},
      {"cut just after the last value's opening quote", whole.chopped(6), false, false, std::nullopt, Notice::Cut,
       Asked::WhenOpened, {}},
      {"whole but for its last line end", whole.chopped(2), false, false, std::nullopt, Notice::None, Asked::No,
       mineSaved},
      {"its last value made shorter by hand, between quotes, without its line end", whole.chopped(6) + "Bi\"", false,
       false, std::nullopt, Notice::None, Asked::No, PetsCard({"01200045", "Rex", "3", "Blue", "Kennel", "Bi"}), "Bi"},
      {"written before the design had its last field", older, true, false, std::nullopt, Notice::None, Asked::No,
       PetsCard({"01200045", "Rex", "3", "Blue", "Kennel", ""})},
      {"hand-made on one line without its last empty value or line end", "\"01200045\",\"Rex\",\"7\",\"Blue\",\"Kennel\"",
       true, false, std::nullopt, Notice::None, Asked::No, PetsCard({"01200045", "Rex", "3", "Blue", "Kennel", ""})},
      {"emptied while the editor is open", QByteArray(), false, true, std::nullopt, Notice::None, Asked::No,
       mineSaved},
      {"cut while the editor is open, Enter", whole.chopped(4), false, true, std::nullopt, Notice::None,
       Asked::SinceOpened, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();  // what the last case saved goes
    OpenPets();
    if (!c.whileOpen) WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), c.file);
    if (c.openedAgain) {
      Form1::destroyInstance();
      Form1::instance()->resize(800, 600);
      Form1::instance()->LoadAllCards();
    }
    sp->messages.clear();
    sp->answers.clear();
    if (c.notice != Notice::None) sp->answers.push_back(MsgAnswer::Ok);
    if (c.answer) sp->answers.push_back(*c.answer);
    QString shownName, shownColour, shownSize;
    OnEditor([&](editCard& ed) {
      shownName = DataBox(ed, 1)->text();
      shownColour = DataBox(ed, 3)->text();
      shownSize = DataBox(ed, 5)->text();
      DataBox(ed, 2)->setText(QStringLiteral("3"));
      if (c.whileOpen) WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), c.file);
      ClickOn(ed, "ok_but");
    });
    OpenCardEditor(1);
    // What was read before is shown where the file lost it.
    EXPECT_EQ(shownName, "Rex");
    EXPECT_EQ(shownColour, "Blue");
    EXPECT_EQ(shownSize, c.shownSize ? c.shownSize : c.openedAgain ? "" : "Big");
    const QByteArray now = ReadBytes(File(QStringLiteral("AAAAAAAA.zcd")));
    EXPECT_EQ(now, c.after.isEmpty() ? c.file : c.after);
    // The messages in order (an empty one where fewer were shown, so that
    // every case is looked at).
    const ShownMessage none;
    const auto shown = [&](qsizetype i) -> const ShownMessage& {
      return i < sp->messages.size() ? sp->messages[i] : none;
    };
    qsizetype k = 0;
    if (c.notice != Notice::None) {
      const QString text = shown(k++).text;
      // It names the file and the card, and says what happened.
      EXPECT_TRUE(text.contains(QLatin1String("AAAAAAAA.zcd")) && text.contains(QLatin1String("\"Rex\"")))
          << text.toStdString();
      EXPECT_TRUE(text.contains(c.notice == Notice::Emptied ? QLatin1String("has been emptied")
                                                            : QLatin1String("cut short")))
          << text.toStdString();
    }
    if (c.asked != Asked::No) {
      const ShownMessage& question = shown(k++);
      EXPECT_EQ(question.buttons, MsgButtons::YesNoKeepTheirs);
      EXPECT_EQ(question.title, "This card is damaged");
      EXPECT_TRUE(question.text.contains(c.asked == Asked::WhenOpened ? QLatin1String("when you opened it")
                                                                      : QLatin1String("since you opened it")))
          << question.text.toStdString();
    }
    if (c.asked != Asked::No && c.answer != MsgAnswer::Yes) {
      // Kept damaged: the cards read again at OK tell which card keeps the
      // values read before.
      const QString notice = shown(k++).text;
      EXPECT_TRUE(notice.contains(QLatin1String("AAAAAAAA.zcd")) &&
                  notice.contains(QLatin1String("The values read before are kept")))
          << notice.toStdString();
      EXPECT_EQ(M.cardData(1, 1), "Rex");
      EXPECT_EQ(M.cardData(1, 5), "Big");
    }
    EXPECT_EQ(sp->messages.size(), k);
    Form1::destroyInstance();
  }
}

// A value typed in a field that another pupil's design hides while the
// editor is open is kept in the card, merged as any field: it shows again
// once the design shows the field again.
TEST_F(TwoPupilsTest, AValueTypedInAFieldADesignHidMeanwhileIsKeptInTheCard) {
  const struct {
    const char* what;
    bool theyChangedItToo;
    std::optional<MsgAnswer> answer;  // none: Enter
    const char* home;
  } cases[] = {
      {"only this pupil changed it", false, std::nullopt, "Barn"},
      {"both changed it, Yes", true, MsgAnswer::Yes, "Barn"},
      {"both changed it, Enter", true, std::nullopt, "Shed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
    OpenPets();
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    OnEditor([&](editCard& ed) {
      DataBox(ed, 4)->setText(QStringLiteral("Barn"));
      // Another pupil's design shows three fields now, and this program reads it.
      if (c.theyChangedItToo)
        WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), PetsCard({"01200045", "Rex", "7", "Blue", "Shed", "Big"}));
      M.setNumFields(3);
      ASSERT_TRUE(SaveDbInfo());
      Form1::instance()->LoadAllCards();
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    EXPECT_EQ(sp->messages.size(), c.theyChangedItToo ? 1 : 0);
    if (c.theyChangedItToo && !sp->messages.isEmpty()) {
      EXPECT_TRUE(sp->messages[0].text.contains(QLatin1String("\"Home\""))) << sp->messages[0].text.toStdString();
    }
    EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))),
              PetsCard({"01200045", "Rex", "7", "Blue", c.home, "Big"}));
    M.setNumFields(5);
    ASSERT_TRUE(SaveDbInfo());
    Form1::instance()->LoadAllCards();
    EXPECT_EQ(M.cardData(1, 4), QString::fromLatin1(c.home));
    Form1::destroyInstance();
  }
}

// A value the design hides (past its field count, left there by a design
// lowered from four fields to three) is a value too. Another program cuts the
// card file after the cards were read: OK writes the hidden value as it was
// read, with no question, whether the cut came before the editor opened or
// while it was open. A reading of the folder in between keeps it as read and
// tells the pupil. A hidden value another program changed whole stays theirs;
// a card emptied or deleted (and put back) keeps it too. An OK that saved the
// values but kept the editor open (its picture could not be written) leaves
// the hidden value as it wrote it for the next OK to keep.
TEST_F(TwoPupilsTest, AValueTheDesignHidesThatWasCutShortSinceItWasReadIsSavedAsItWasRead) {
  const QByteArray shown = PetsCard({"01200045", "Rex", "7", "Blue"});
  const QByteArray saved = PetsCard({"01200045", "Rex", "3", "Blue"});  // as the first of two OKs wrote them
  enum class When { BeforeTheEditor, WhileOpen, BeforeARefreshTick, BetweenTwoOks };
  const struct {
    const char* what;
    std::optional<QByteArray> file;  // what another program leaves of the card file; none: it deletes it
    When when;
    const char* hiddenAfter;
    const char* editorSays = nullptr;  // the one message the editor shows, answered Yes
    // The hidden value another program writes whole before the first OK.
    const char* changedBeforeTheFirstOk = nullptr;
  } cases[] = {
      {"not cut", shown + "\"750\"\r\n", When::BeforeTheEditor, "750"},
      {"cut in the hidden value, its quote left open", shown + "\"75", When::BeforeTheEditor, "750"},
      {"cut before the hidden value's line", shown, When::BeforeTheEditor, "750"},
      {"the hidden value unquoted, cut and without its line end", shown + "75", When::BeforeTheEditor, "750"},
      {"the hidden value changed whole", shown + "\"751\"\r\n", When::BeforeTheEditor, "751"},
      {"emptied", QByteArray(), When::BeforeTheEditor, "750", "has been emptied"},
      {"cut in the hidden value while the editor is open", shown + "\"75", When::WhileOpen, "750"},
      {"cut before the hidden value's line while the editor is open", shown, When::WhileOpen, "750"},
      {"the hidden value changed whole while the editor is open", shown + "\"751\"\r\n", When::WhileOpen, "751"},
      {"emptied while the editor is open", QByteArray(), When::WhileOpen, "750"},
      {"deleted while the editor is open, put back", std::nullopt, When::WhileOpen, "750", "has been deleted"},
      {"cut in the hidden value, then a refresh tick", shown + "\"75", When::BeforeARefreshTick, "750"},
      {"cut in the hidden value between two OKs", saved + "\"75", When::BetweenTwoOks, "750"},
      {"changed whole before the first of two OKs, cut before the second", saved + "\"751", When::BetweenTwoOks,
       "7510", nullptr, "7510"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
    OpenPets();
    // Three fields shown; the card file holds a fourth value, which the design
    // hides. The folder is opened anew, so nothing read before it was made so counts.
    M.setNumFields(3);
    ASSERT_TRUE(SaveDbInfo());
    WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), shown + "\"750\"\r\n");
    Form1::destroyInstance();
    Form1* f = Form1::instance();
    f->resize(800, 600);
    ASSERT_TRUE(f->LoadAllCards());
    ASSERT_EQ(M.cardData(1, 3), "Blue");
    const auto otherProgram = [&] {
      if (c.file)
        WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), *c.file);
      else
        QFile::remove(File(QStringLiteral("AAAAAAAA.zcd")));
    };
    sp->messages.clear();
    sp->answers.clear();
    if (c.when == When::BeforeARefreshTick) {
      f->SetAutoRefresh(QStringLiteral("On"));
      sp->answers = {MsgAnswer::Ok};
      otherProgram();
      f->refreshTimer_Timer();
      f->SetAutoRefresh(QStringLiteral("Off"));
    } else if (c.when == When::BeforeTheEditor) {
      otherProgram();
    }
    const qsizetype told = sp->messages.size();
    if (c.editorSays) sp->answers = {MsgAnswer::Yes};
    const bool twoOks = c.when == When::BetweenTwoOks;
    const QString png = tempPath(QStringLiteral("green.png"));
    if (twoOks) {
      // A folder stands where the picture goes: the first OK saves the values alone.
      QImage mine(10, 8, QImage::Format_RGB32);
      mine.fill(QColor(0, 160, 0));
      ASSERT_TRUE(mine.save(png, "PNG"));
      QFile::remove(File(QStringLiteral("AAAAAAAA.bmp")));
      ASSERT_TRUE(QDir(db).mkdir(QStringLiteral("AAAAAAAA.bmp")));
    }
    OnEditor([&](editCard& ed) {
      DataBox(ed, 2)->setText(QStringLiteral("3"));
      if (c.when == When::WhileOpen) otherProgram();
      if (twoOks) {
        ed.Picture1_OLEDragDrop(png);
        if (c.changedBeforeTheFirstOk)
          WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), shown + '"' + c.changedBeforeTheFirstOk + "\"\r\n");
        ClickOn(ed, "ok_but");
        ASSERT_TRUE(ed.isVisible());
        otherProgram();
        ASSERT_TRUE(QDir(db).rmdir(QStringLiteral("AAAAAAAA.bmp")));
      }
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))), PetsCard({"01200045", "Rex", "3", "Blue", c.hiddenAfter}));
    // Only the reading of the folder tells of the hidden value, naming the card and what was kept.
    ASSERT_EQ(told, c.when == When::BeforeARefreshTick ? 1 : 0);
    if (told > 0) {
      const QString text = sp->messages[0].text;
      EXPECT_TRUE(text.contains(QLatin1String("AAAAAAAA.zcd")) && text.contains(QLatin1String("\"Rex\"")) &&
                  text.contains(QLatin1String("cut short")) &&
                  text.contains(QLatin1String("The values read before are kept")))
          << text.toStdString();
    }
    ASSERT_EQ(sp->messages.size(), told + (c.editorSays || twoOks ? 1 : 0)) << "the editor asks nothing about it";
    if (c.editorSays) {
      const ShownMessage& said = sp->messages[told];
      EXPECT_TRUE(said.text.contains(QLatin1String(c.editorSays)) || said.title.contains(QLatin1String(c.editorSays)))
          << said.title.toStdString() << ": " << said.text.toStdString();
    }
    if (twoOks) {
      EXPECT_TRUE(sp->messages[told].text.startsWith(
          QLatin1String("Your card's values were saved, but its picture could not be saved.")))
          << sp->messages[told].text.toStdString();
    }
    Form1::destroyInstance();
  }
}

// The design's field count changed on this machine since the cards were read
// (the design dialog's spin buttons and OK, which read no card again): the
// fourth value was shown before and is hidden now, or hidden before and
// shown now. Another program then cuts the card file; OK keeps the value as
// it was read, or asks, as it does when the count did not change. The editor
// opened under the new count and cancelled (no reading of the folder since)
// leaves what was read of the value for a refresh tick after the cut to
// compare with: the tick keeps it as read and tells the pupil, and the next
// OK writes it.
TEST_F(TwoPupilsTest, AValueCutShortAfterTheFieldCountChangedIsSavedAsItWasRead) {
  const QByteArray three = PetsCard({"01200045", "Rex", "7", "Blue"});
  const struct {
    const char* what;
    int fieldsRead, fieldsNow;
    QByteArray cut;
    bool cancelledThenTick = false;  // the editor opened and cancelled before the cut, a tick after it
  } cases[] = {
      {"four fields lowered to three, cut before the fourth value's line", 4, 3, three},
      {"four fields lowered to three, cut in the fourth value", 4, 3, three + "\"75"},
      {"three fields raised to four, cut before the fourth value's line", 3, 4, three},
      {"three fields raised to four, the fourth value unquoted and cut", 3, 4, three + "75"},
      {"four fields lowered to three, the editor cancelled, cut in the fourth value, a tick", 4, 3, three + "\"75",
       true},
      {"three fields raised to four, the editor cancelled, cut in the fourth value, a tick", 3, 4, three + "\"75",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
    OpenPets();
    M.setNumFields(c.fieldsRead);
    ASSERT_TRUE(SaveDbInfo());
    WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), three + "\"750\"\r\n");
    // Opened anew: nothing read before the card file was made so counts.
    Form1::destroyInstance();
    Form1* f = Form1::instance();
    f->resize(800, 600);
    ASSERT_TRUE(f->LoadAllCards());
    // The design dialog: its spin buttons set the count, its OK writes the design.
    M.setNumFields(c.fieldsNow);
    ASSERT_TRUE(SaveDbInfo());
    sp->messages.clear();
    sp->answers.clear();
    if (c.cancelledThenTick) {
      OnEditor([&](editCard& ed) { ClickOn(ed, "cancel_but"); });
      EXPECT_FALSE(OpenCardEditor(1));
    }
    WriteBytes(File(QStringLiteral("AAAAAAAA.zcd")), c.cut);
    if (c.cancelledThenTick) {
      f->SetAutoRefresh(QStringLiteral("On"));
      f->refreshTimer_Timer();
      f->SetAutoRefresh(QStringLiteral("Off"));
      // The tick tells of the cut and keeps what was read; the editor's
      // questions about the file it finds cut (the fourth value shown) are answered Yes.
      ASSERT_EQ(sp->messages.size(), 1);
      const QString text = sp->messages[0].text;
      EXPECT_TRUE(text.contains(QLatin1String("cut short")) &&
                  text.contains(QLatin1String("The values read before are kept")))
          << text.toStdString();
      sp->answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    }
    OnEditor([&](editCard& ed) {
      DataBox(ed, 2)->setText(QStringLiteral("3"));
      ClickOn(ed, "ok_but");
    });
    OpenCardEditor(1);
    const QByteArray kept = PetsCard({"01200045", "Rex", "3", "Blue", "750"});
    if (c.cancelledThenTick) {
      EXPECT_EQ(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))), kept);
    }
    EXPECT_TRUE(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))) == kept || !sp->messages.isEmpty())
        << "written without a word: " << ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).toStdString();
    EXPECT_FALSE(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).contains("Kennel"))
        << "a value of the card's slot read under another design: "
        << ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).toStdString();
    Form1::destroyInstance();
  }
}

// A picture or a sound too large to be read whole is told apart by its size
// and times: replacing it asks only when another pupil replaced it meanwhile.
TEST_F(TwoPupilsTest, APictureOrSoundTooLargeToReadIsAskedAboutOnlyWhenAnotherPupilChangedIt) {
  Setting("Sound", "Status", "1");
  QImage green(10, 8, QImage::Format_RGB32);
  green.fill(QColor(0, 160, 0));
  const QString png = tempPath(QStringLiteral("green.png"));
  ASSERT_TRUE(green.save(png, "PNG"));
  const QString chosen = tempPath(QStringLiteral("mine.wav"));
  WriteBytes(chosen, Wav('m'));
  const struct {
    const char* what;
    bool picture;
    bool replaced;
  } cases[] = {
      {"picture, nobody else", true, false},
      {"picture, another pupil replaced it", true, true},
      {"sound, nobody else", false, false},
      {"sound, another pupil replaced it", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(tempPath(QStringLiteral("pets"))).removeRecursively();
    OpenPets();
    const QString big = File(QString::fromLatin1(c.picture ? "AAAAAAAA.bmp" : "AAAAAAAA.snd"));
    const qint64 limit = c.picture ? kMaxPictureBytes : kMaxCardSoundBytes;
    WriteBytes(big, c.picture ? ReadBytes(big) : Wav('a'));
    ASSERT_TRUE(QFile::resize(big, limit + 1));  // sparse: nothing of it is written
    sp->messages.clear();
    sp->answers.clear();
    sp->openFileAnswers = {chosen};
    OnEditor([&](editCard& ed) {
      if (c.replaced) { ASSERT_TRUE(QFile::resize(big, limit + 4097)); }
      if (c.picture) {
        ed.Picture1_OLEDragDrop(png);
      } else {
        Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
        ClickOn(ed, "BtnImport");
      }
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    int asked = 0;
    for (const auto& m : sp->messages) asked += m.buttons == MsgButtons::YesNoKeepTheirs;
    EXPECT_EQ(asked, c.replaced ? 1 : 0);
    EXPECT_EQ(QFileInfo(big).size() > limit, c.replaced) << "theirs kept only when they replaced it";
    Form1::destroyInstance();
  }
}

class TwoDesignersTest : public OpeningTest {};

// Another pupil's design saved before the dialog opens is the one it shows;
// one saved while it is open is kept without a word when this dialog changed
// nothing (Cancel writes the information file, but not over theirs), and is
// asked about otherwise, Enter keeping theirs.
TEST_F(TwoDesignersTest, AnotherPupilsDesignIsShownAndKeptUnlessThePupilChangedTheirsAndSaysYes) {
  const QByteArray theirs =
      CrLf({" 3 ", " 1 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "False", "\"C\"", "\"Abc\"",
            "False", "RW", "VER=\"1.1.0\""});
  const struct {
    const char* what;
    bool savedBeforeOpening;
    bool change;  // this pupil adds a field
    const char* button;
    std::optional<MsgAnswer> answer;  // none: Enter
    bool asked, mineKept;
  } cases[] = {
      {"saved before, Cancel", true, false, "cancel_but", std::nullopt, false, false},
      {"saved before, a field added, OK", true, true, "ok_but", std::nullopt, false, true},
      {"saved meanwhile, Cancel after a change", false, true, "cancel_but", std::nullopt, false, false},
      {"saved meanwhile, OK without a change", false, false, "ok_but", std::nullopt, false, false},
      {"saved meanwhile, a field added, OK, Enter", false, true, "ok_but", std::nullopt, true, false},
      {"saved meanwhile, a field added, OK, Yes", false, true, "ok_but", MsgAnswer::Yes, true, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form1::instance();
    M.setDbPath(tempPath(QStringLiteral("db%1").arg(++round)));
    QDir().mkpath(M.dbPath());
    M.setNumFields(2);
    // This pupil's names, also for the field added (not the last case's).
    for (int f = 1; f <= 4; ++f) M.setFieldName(f, QStringLiteral("Mine%1").arg(f));
    ASSERT_TRUE(SaveDbInfo());
    const QString info = M.dbPath() + QStringLiteral("/db-info.zdb");
    if (c.savedBeforeOpening) WriteBytes(info, theirs);
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    QString shownFields;
    WhenShown<DesignForm>([&](DesignForm* d) {
      shownFields = Child<QLabel>(d, "numFieldsBox")->text();
      if (!c.savedBeforeOpening) WriteBytes(info, theirs);
      if (c.change) QTest::mouseClick(Child<QToolButton>(d, "spinUp"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(d, c.button), Qt::LeftButton);
    });
    DesignCards();
    EXPECT_EQ(shownFields, c.savedBeforeOpening ? "3" : "2");
    ASSERT_EQ(sp->messages.size(), c.asked ? 1 : 0);
    if (c.asked) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs); }
    const QByteArray now = ReadBytes(info);
    if (c.mineKept) {
      EXPECT_TRUE(now.contains("\"Mine")) << now.constData();
      EXPECT_NE(now, theirs);
    } else {
      EXPECT_EQ(now, theirs);
      EXPECT_EQ(M.numFields(), 3) << "theirs read back";
      EXPECT_EQ(M.fieldName(1), "A");
    }
    ResetDesignForm();
    Form1::destroyInstance();
  }
}

// A design whose save was refused stays the one in memory until it is saved:
// a reload of the folder (a refresh tick, a view button) does not read the
// stored design over it, Design Cards opens on it again, and its OK or Cancel
// writes it once the file can be written; another pupil's design stored
// meanwhile is asked about, Enter keeping theirs. A design in memory that is
// the one last read or written still gives way to another pupil's stored
// since: the dialog opens on theirs.
TEST_F(TwoDesignersTest, ADesignWhoseSaveWasRefusedIsOpenedAgainAndSavedOnceTheFileCanBeWritten) {
  const QByteArray stored = CrLf({" 2 ", " 1 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "False",
                                  "RW", "VER=\"1.1.0\""});
  const QByteArray theirs =
      CrLf({" 4 ", " 1 ", "\"none\"", "\"T1\"", "\"Abc\"", "False", "\"T2\"", "\"Abc\"", "False", "\"T3\"", "\"Abc\"",
            "False", "\"T4\"", "\"Abc\"", "False", "RW", "VER=\"1.1.0\""});
  // What this pupil's design (a third field added to the stored two) is written as.
  const QByteArray mine = CrLf({" 3 ", " 1 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "False",
                                "\"fieldname3\"", "\"Abc\"", "False", "RW", "VER=\"1.1.0\""});
  enum class Reload { None, Tick, ViewButton };
  const struct {
    const char* what;
    bool refused;      // the first save meets a read-only file
    bool otherSaves;   // another pupil stores their design before the dialog opens again
    Reload reload;     // before it opens again
    const char* button;
    std::optional<MsgAnswer> answer;  // none: Enter
    const char* shown;
    bool asked;
    const QByteArray& after;
  } cases[] = {
      {"refused, OK", true, false, Reload::None, "ok_but", std::nullopt, "3", false, mine},
      {"refused, a refresh tick, OK", true, false, Reload::Tick, "ok_but", std::nullopt, "3", false, mine},
      {"refused, the view button, Cancel", true, false, Reload::ViewButton, "cancel_but", std::nullopt, "3", false,
       mine},
      {"refused, theirs stored, a tick, OK, Enter", true, true, Reload::Tick, "ok_but", std::nullopt, "3", true, theirs},
      {"refused, theirs stored, Cancel, Yes", true, true, Reload::None, "cancel_but", MsgAnswer::Yes, "3", true, mine},
      {"saved, theirs stored, OK", false, true, Reload::None, "ok_but", std::nullopt, "4", false, theirs},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString db = tempPath(QStringLiteral("db%1").arg(++round));
    QDir().mkpath(db);
    const QString info = db + QStringLiteral("/db-info.zdb");
    WriteBytes(info, stored);
    SetDefaultFields();  // a field added is "fieldname3" in every case
    Form1* f = Form1::instance();
    M.setDbPath(db);
    ASSERT_TRUE(f->LoadAllCards());
    ASSERT_EQ(M.numFields(), 2);
    f->SetAutoRefresh(QStringLiteral("On"));
    sp->messages.clear();
    sp->answers.clear();
    {
      const AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
      if (c.refused) { ASSERT_EQ(::chmod(QFile::encodeName(info).constData(), 0444), 0); }
      WhenShown<DesignForm>([](DesignForm* d) {
        QTest::mouseClick(Child<QToolButton>(d, "spinUp"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(d, "ok_but"), Qt::LeftButton);
      });
      DesignCards();
      EXPECT_EQ(M.numFields(), 3);
      if (c.refused) {
        ASSERT_EQ(sp->messages.size(), 1);
        EXPECT_EQ(sp->messages[0].text, ReadOnlyRefusedMessage(info));
        EXPECT_EQ(ReadBytes(info).toStdString(), stored.toStdString());
        // The teacher makes the file writable again.
        ASSERT_EQ(::chmod(QFile::encodeName(info).constData(), 0644), 0);
      } else {
        EXPECT_TRUE(sp->messages.isEmpty());
        EXPECT_EQ(ReadBytes(info).toStdString(), mine.toStdString());
      }
      if (c.otherSaves) WriteBytes(info, theirs);
      if (c.reload == Reload::Tick) f->refreshTimer_Timer();
      if (c.reload == Reload::ViewButton) f->btnCards_Click();
      if (c.refused) { EXPECT_EQ(M.numFields(), 3) << "the refused design stays in memory"; }

      sp->messages.clear();
      if (c.answer) sp->answers = {*c.answer};
      QString shown;
      WhenShown<DesignForm>([&](DesignForm* d) {
        shown = Child<QLabel>(d, "numFieldsBox")->text();
        QTest::mouseClick(Child<QPushButton>(d, c.button), Qt::LeftButton);
      });
      DesignCards();
      EXPECT_EQ(shown, c.shown);
      ASSERT_EQ(sp->messages.size(), c.asked ? 1 : 0);
      if (c.asked) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNoKeepTheirs); }
      EXPECT_EQ(ReadBytes(info).toStdString(), c.after.toStdString());
      EXPECT_EQ(M.numFields(), c.after == theirs ? 4 : 3);
    }
    f->SetAutoRefresh(QStringLiteral("Off"));
    ResetDesignForm();
    Form1::destroyInstance();
  }
}

}  // namespace
}  // namespace zvtest
