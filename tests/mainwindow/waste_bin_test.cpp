// The waste bin: showing, dragging and closing it, the drop test, the
// question window and the deletion of a card.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "board/windowstate.h"
#include "controls/hovertip.h"
#include "controls/teacherlock.h"
#include "database/dbfiles.h"
#include "database/safefile.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "editing/editing_support.h"
#include "mainwindow/commands.h"
#include "mainwindow/menus_fixture.h"
#include "mainwindow/newform.h"
#include "mainwindow/opening_support.h"

using zvtest::CardBox;
using zvtest::MenusTest;
using zvtest::SelectBoxOf;

namespace {

// `bytes` put at `path` as another pupil's save puts them: a new file
// written beside it and renamed onto the name.
void PutInPlace(const QString& path, const QByteArray& bytes) {
  const QString fresh = QFileInfo(path).dir().filePath("theirs.tmp");
  zvtest::WriteBytes(fresh, bytes);
  ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

class WasteBinTest : public MenusTest {
 protected:
  // Answers the next question window, if one comes, and tells whether it came.
  // `esc`: answered by the Esc key instead.
  // `whileAsked` runs while the question is open, before it is answered.
  bool DropWithAnswer(int card, bool yes, bool esc = false, const std::function<void()>& whileAsked = {}) {
    bool asked = false;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      zv::warnForm* w = zv::warnForm::existing();
      if (!w || !w->isVisible()) return;
      asked = true;
      if (whileAsked) whileAsked();
      shownWidth = w->width();
      shownText = zvtest::Child<QLabel>(w, "DiBoxCaption")->text();
      if (esc)
        QTest::keyClick(w, Qt::Key_Escape);
      else if (yes)
        zvtest::Child<QPushButton>(w, "YesBut")->click();
      else
        zvtest::Child<QPushButton>(w, "NoBut")->click();
    });
    answer.start(0);
    form->box_MouseDown(card, 1, 0, 15, 15);
    form->box_MouseUp(card, 1, 0, 15, 15);
    answer.stop();
    return asked;
  }

  // Puts card `card`'s centre at (x, y).
  void CentreAt(int card, double x, double y) {
    zv::CardImage* b = CardBox(form, card);
    b->setPos(x - b->width() / 2.0, y - b->height() / 2.0);
  }
  QPointF BinCentre() const {
    return QPointF(zvtest::Child<zv::PictureArea>(form, "BigBin")->x() + 21.5, zvtest::Child<zv::PictureArea>(form, "BigBin")->y() + 32);
  }

  // A copy of the small pets database, loaded, its cards in a row at top 100.
  // Each copy is a folder of its own, as another class's would be: what the
  // window noted of one is not held against the next.
  // `before` changes the copy before it is read.
  QString LoadPets(const QStringList& drop = {}, const std::function<void(const QString&)>& before = {}) {
    const QString folder =
        zvtest::CopyFolder(zvtest::Fixture("pets_small"), tempPath(QStringLiteral("pets%1").arg(++copies_)));
    for (const QString& f : drop) QFile::remove(folder + "/" + f);
    if (before) before(folder);
    M().setDbPath(folder);
    form->LoadAllCards();
    for (int i = 1; i <= M().numCards(); ++i) CardBox(form, i)->setPos(100 * i, 100);
    sp->messages.clear();
    return folder;
  }

  int shownWidth = 0;
  QString shownText;
  int copies_ = 0;
};

}  // namespace

TEST_F(WasteBinTest, TheBinShowsDragsAndIsPutAwayByItsLid) {
  PutCards({"Tiger"});
  CardBox(form, 1)->setPos(10, 50);
  EXPECT_FALSE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
  form->ShowDeleteBin();
  EXPECT_TRUE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->geometry(), QRect(12, 52, 43, 64));
  // The bin lies over the card images.
  EXPECT_EQ(form->childAt(30, 80), zvtest::Child<zv::PictureArea>(form, "BigBin"));

  form->BigBin_MouseMove(0, 0, 20, 30);  // no button: no move, but the tip
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos(), QPoint(12, 52));
  EXPECT_EQ(zvtest::Child<zv::HoverTip>(form, "TTP2")->text(), "Click and drag the bin anywhere on the screen , Click on the lid to close it");
  EXPECT_FALSE(zvtest::Child<zv::PictureArea>(form, "BigBin")->testAttribute(Qt::WA_SetCursor));
  form->BigBin_MouseDown(1, 0, 20, 30);
  form->BigBin_MouseMove(1, 0, 45, 20);
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos(), QPoint(37, 42));
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->cursor().shape(), Qt::BitmapCursor);
  form->BigBin_MouseMove(1, 0, -200, 30);  // no limit
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos(), QPoint(-183, 42));
  zvtest::Child<zv::PictureArea>(form, "BigBin")->move(300, 200);

  // The lid, with the mouse: pressed look, then hidden; the place is kept.
  QWindow* win = form->windowHandle();
  const QPoint lid = zvtest::Child<zv::PictureArea>(form, "Image1")->mapTo(form, QPoint(18, 8));
  QTest::mousePress(win, Qt::LeftButton, {}, lid);
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pixmap().cacheKey(), form->binDown.cacheKey());
  QTest::mouseRelease(win, Qt::LeftButton, {}, lid);
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pixmap().cacheKey(), form->binUp.cacheKey());
  EXPECT_FALSE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
  form->ShowDeleteBin();
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos(), QPoint(300, 200));
}

TEST_F(WasteBinTest, OnlyACardCentreStrictlyInsideTheBinAsks) {
  PutCards({"Tiger"});
  form->ShowDeleteBin();
  const QPointF c = BinCentre();
  struct Case {
    double dx, dy;
    bool asks;
  };
  const Case cases[] = {
      {0, 0, true},        {21.4, 0, true},  {21.5, 0, false}, {-21.4, 0, true}, {-21.5, 0, false},
      {0, 31.9, true},     {0, 32, false},   {0, -31.9, true}, {0, -32, false},  {21.4, 31.9, true},
      {30, 0, false},  // largely over the bin, its centre outside
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
    CentreAt(1, c.x() + k.dx, c.y() + k.dy);
    EXPECT_EQ(DropWithAnswer(1, false), k.asks);
  }
  // Answered No: the card stays over the bin, and dropping it again asks again.
  CentreAt(1, c.x(), c.y());
  EXPECT_TRUE(DropWithAnswer(1, false));
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), c.x() - 40);
  EXPECT_TRUE(DropWithAnswer(1, false));
  EXPECT_EQ(M().numCards(), 1);
  // A hidden bin asks nothing, even over its old place.
  form->Image1_MouseDown();
  form->Image1_MouseUp();
  EXPECT_FALSE(DropWithAnswer(1, true));
  EXPECT_EQ(M().numCards(), 1);
}

TEST_F(WasteBinTest, TheQuestionNamesTheCardAndFitsItsWidthToTheText) {
  const QString longTitle = "A very long card title that needs a much wider window";
  PutCards({"Tiger", "", longTitle});
  form->ShowDeleteBin();
  struct Case {
    int card;
    QString text;
  };
  const QList<Case> cases{{1, "Delete Tiger ?"}, {2, "Delete  ?"}, {3, "Delete " + longTitle + " ?"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.card);
    CentreAt(k.card, BinCentre().x(), BinCentre().y());
    ASSERT_TRUE(DropWithAnswer(k.card, false));
    EXPECT_EQ(shownText, k.text);
    zv::warnForm* w = zv::warnForm::existing();
    EXPECT_EQ(zvtest::Child<QLabel>(w, "ActionPic")->geometry(), QRect(28, 24, 80, 60));
    EXPECT_EQ(zvtest::Child<QLabel>(w, "DiBoxCaption")->x(), 116);
    const int textWidth = QFontMetrics(w->font()).horizontalAdvance(k.text);
    const int expected = std::max(285, textWidth + 116 + 28);
    EXPECT_EQ(shownWidth, expected);
    EXPECT_EQ(w->height(), 195);
    EXPECT_EQ(zvtest::Child<QPushButton>(w, "YesBut")->x(), expected / 2 - 121 - 12);
    EXPECT_EQ(zvtest::Child<QPushButton>(w, "NoBut")->x(), expected / 2 + 12);
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_EQ(zvtest::Child<QLabel>(w, "DiBoxCaption")->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(shownWidth > 285, true);  // the long title widened the window
}

// A title too long for the screen is named by its beginning, ended by "…":
// the question window is never wider than the screen, and a message about
// another pupil's change names the card in no more than a line.
TEST_F(WasteBinTest, ALongTitleIsNamedByItsBeginningNoWiderThanTheScreen) {
  const QString longTitle(85000, QLatin1Char('W'));
  const QString ellipsis(QChar(0x2026));
  PutCards({"Tiger", longTitle});
  form->ShowDeleteBin();
  CentreAt(2, BinCentre().x(), BinCentre().y());
  ASSERT_TRUE(DropWithAnswer(2, false));
  const int screen = form->screen()->availableGeometry().width();
  EXPECT_LE(shownWidth, screen);
  EXPECT_TRUE(shownText.startsWith("Delete WWWW")) << shownText.left(40).toStdString();
  EXPECT_TRUE(shownText.endsWith(ellipsis + " ?")) << shownText.right(40).toStdString();

  const QString folder = LoadPets();
  ASSERT_EQ(M().cardName(3), "HENBTRYU");
  form->ShowDeleteBin();
  CentreAt(3, BinCentre().x(), BinCentre().y());
  zvtest::WriteBytes(folder + "/HENBTRYU.zcd",
                     zvtest::CrLf({"\"03400080\"", ("\"" + longTitle.toLatin1() + "\"").constData(), "\"2\"", "\"White\""}));
  sp->messages.clear();
  sp->answers.clear();
  DropWithAnswer(3, false);
  ASSERT_EQ(sp->messages.size(), 1);
  const QString text = sp->messages[0].text;
  EXPECT_TRUE(text.contains("It is now \"WWWW")) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains(ellipsis + "\".")) << text.left(200).toStdString();
  EXPECT_LT(text.size(), screen);
  EXPECT_EQ(M().cardData(3, 1), longTitle) << "the card keeps its whole title";
}

TEST_F(WasteBinTest, YesDeletesTheCardsThreeFilesAndScattersTheRest) {
  const QString folder = LoadPets();
  ASSERT_EQ(M().numCards(), 3);
  zv::teacherSettings().setTxtDelRandomCard("1");
  form->ShowDeleteBin();
  sp->messages.clear();
  // Card 1 has a picture and a sound (named in capitals, as from Windows); all three go.
  ASSERT_TRUE(QFile::rename(folder + "/CATSKXQA.snd", folder + "/CATSKXQA.SND"));
  CentreAt(1, BinCentre().x(), BinCentre().y());
  const QPointF before1(CardBox(form, 1)->left(), CardBox(form, 1)->top());
  const QPointF before2(CardBox(form, 2)->left(), CardBox(form, 2)->top());
  ASSERT_TRUE(DropWithAnswer(1, true));
  for (const char* ext : {".zcd", ".bmp", ".SND"}) EXPECT_FALSE(QFile::exists(folder + "/CATSKXQA" + ext)) << ext;
  EXPECT_TRUE(QFile::exists(folder + "/DOGPWLMZ.zcd"));
  EXPECT_TRUE(QFile::exists(folder + "/HENBTRYU.bmp"));
  EXPECT_EQ(M().numCards(), 2);
  EXPECT_EQ(M().cardName(1), "DOGPWLMZ");
  EXPECT_FALSE(CardBox(form, 3)->isVisible());
  EXPECT_TRUE(form->windowTitle().startsWith("[" + folder + " - 2 Card(s)] - Zorvane"));
  // Every remaining card has a new place, stored in memory.
  EXPECT_NE(QPointF(CardBox(form, 1)->left(), CardBox(form, 1)->top()), before1);
  EXPECT_NE(QPointF(CardBox(form, 2)->left(), CardBox(form, 2)->top()), before2);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(M().cardData(c, 0).size(), 8) << c;
    EXPECT_GE(CardBox(form, c)->top(), 100) << c;
  }
  EXPECT_TRUE(sp->messages.isEmpty());
}

// A card file copied by a file manager is a card of its own: the Card
// menu's "Delete Card" and a drop on the bin, answered Yes, remove the
// deleted card's own files only, whichever of the two goes.
TEST_F(WasteBinTest, YesRemovesOnlyTheDeletedCardsOwnFiles) {
  struct Case {
    QString card;
    QStringList gone;
  };
  const QList<Case> cases{
      {"CATSKXQA", {"CATSKXQA.bmp", "CATSKXQA.snd", "CATSKXQA.zcd"}},
      {"CATSKXQA - Copy", {"CATSKXQA - Copy.zcd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card.toStdString());
    const QString folder = LoadPets();
    ASSERT_TRUE(QFile::copy(folder + "/CATSKXQA.zcd", folder + "/CATSKXQA - Copy.zcd"));
    form->LoadAllCards();
    ASSERT_EQ(M().numCards(), 4);
    int card = 0;
    for (int i = 1; i <= M().numCards(); ++i)
      if (M().cardName(i) == c.card) card = i;
    ASSERT_NE(card, 0);
    QStringList stays = QDir(folder).entryList(QDir::Files);
    for (const QString& f : c.gone) stays.removeOne(f);
    zv::RunCommand(*form, zv::CommandId::DeleteCard);
    ASSERT_TRUE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
    CentreAt(card, BinCentre().x(), BinCentre().y());
    ASSERT_TRUE(DropWithAnswer(card, true));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), stays);
    EXPECT_EQ(M().numCards(), 3);
    QDir(folder).removeRecursively();
  }
}

// The question names the card as it is stored now. One another pupil saved
// since the cards were read is read again first and asked about in their
// words, as is one saved while the question is open, or in the very moment
// its card file is removed (looked at once more as it goes): it goes only on
// Yes, and Enter keeps it, its picture too.
TEST_F(WasteBinTest, ACardAnotherPupilSavedIsNamedAsStoredAndGoesOnlyWhenThePupilSaysYes) {
  const QByteArray theirs = zvtest::CrLf({"\"03400080\"", "\"Hen by B\"", "\"2\"", "\"White\""});
  enum class When { BeforeTheDrop, WhileAsked, AsItIsRemoved };
  const struct {
    const char* what;
    When when;
    std::optional<zv::MsgAnswer> answer;  // to the question about their card; none: Enter
    bool gone;
  } cases[] = {
      {"saved before the drop, Enter", When::BeforeTheDrop, std::nullopt, false},
      {"saved before the drop, Yes", When::BeforeTheDrop, zv::MsgAnswer::Yes, true},
      {"saved while asked, Enter", When::WhileAsked, std::nullopt, false},
      {"saved while asked, Yes", When::WhileAsked, zv::MsgAnswer::Yes, true},
      {"saved as it is removed, Enter", When::AsItIsRemoved, std::nullopt, false},
      {"saved as it is removed, Yes", When::AsItIsRemoved, zv::MsgAnswer::Yes, true},
  };
  static std::function<void(const QString&)> looked;  // each look at whether a file may be removed
  static int (*asked)(const QByteArray&) = nullptr;
  asked = zv::FileWriteAccess;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = LoadPets();
    ASSERT_EQ(M().cardName(3), "HENBTRYU");
    form->ShowDeleteBin();
    CentreAt(3, BinCentre().x(), BinCentre().y());
    const QString card = folder + "/HENBTRYU.zcd";
    if (c.when == When::BeforeTheDrop) zvtest::WriteBytes(card, theirs);
    sp->messages.clear();
    sp->answers.clear();
    if (c.answer) sp->answers = {*c.answer};
    int looksAtCard = 0;
    looked = [&](const QString& path) {
      // The first look is made before any file goes, for all of them; the
      // second as the card file goes, after the last look at what it holds.
      if (path == card && ++looksAtCard == 2) zvtest::WriteBytes(card, theirs);
    };
    if (c.when == When::AsItIsRemoved)
      zv::FileWriteAccess = [](const QByteArray& native) {
        looked(QFile::decodeName(native));
        return asked(native);
      };
    const bool windowAsked = DropWithAnswer(3, true, false, [&] {
      if (c.when == When::WhileAsked) zvtest::WriteBytes(card, theirs);
    });
    zv::FileWriteAccess = asked;
    if (c.when == When::AsItIsRemoved) { ASSERT_GE(looksAtCard, 2); }
    EXPECT_EQ(windowAsked, c.when != When::BeforeTheDrop) << "the question window, for a card as it was read";
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].buttons, zv::MsgButtons::YesNoKeepTheirs);
    EXPECT_TRUE(sp->messages[0].text.contains("\"Hen by B\"")) << sp->messages[0].text.toStdString();
    EXPECT_EQ(QFile::exists(card), !c.gone);
    EXPECT_EQ(QFile::exists(folder + "/HENBTRYU.bmp"), !c.gone);
    if (!c.gone) { EXPECT_EQ(zvtest::ReadBytes(card), theirs); }
    EXPECT_EQ(M().numCards(), c.gone ? 2 : 3);
    if (!c.gone) { EXPECT_EQ(M().cardData(3, 1), "Hen by B") << "the card shows what it holds now"; }
  }
  looked = nullptr;
}

// A sound another pupil gave the card since the cards were read, or put in
// the place of its sound (a new file renamed over it), would go with the card:
// the bin asks about it in their words instead of the question window, and
// the card goes only on Yes (Enter keeps it, and a second drop asks plainly).
// So does one added before the cards were read again: a sound is never
// shown, so reading the cards does not make it known to this pupil. A sound
// nobody changed and one this pupil added in the card editor bring the
// question window.
TEST_F(WasteBinTest, ACardWhoseSoundAnotherPupilChangedGoesOnlyWhenThePupilSaysYes) {
  enum class Sound { Unchanged, Added, Replaced, AddedInTheEditor, AddedBeforeAReload, AddedWithNewValues };
  const struct {
    const char* what;
    int card;  // 1 CATSKXQA (with a sound), 3 HENBTRYU (without one)
    Sound sound;
    bool yes;  // the answer to the one question asked; false: Enter, or No in the window
  } cases[] = {
      {"nothing changed, Yes", 1, Sound::Unchanged, true},
      {"nothing changed, No", 1, Sound::Unchanged, false},
      {"a sound added, Yes", 3, Sound::Added, true},
      {"a sound added, Enter", 3, Sound::Added, false},
      {"a sound replaced, Yes", 1, Sound::Replaced, true},
      {"a sound replaced, Enter", 1, Sound::Replaced, false},
      {"a sound this pupil added in the card editor, Yes", 3, Sound::AddedInTheEditor, true},
      {"a sound added, then the cards read again, Enter", 3, Sound::AddedBeforeAReload, false},
      {"a sound added and the values changed, Enter", 3, Sound::AddedWithNewValues, false},
      {"a sound added and the values changed, Yes", 3, Sound::AddedWithNewValues, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = LoadPets();
    const QString name = M().cardName(c.card);
    const QString sound = folder + "/" + name + ".snd";
    QByteArray theirs = zvtest::Wav('t');
    switch (c.sound) {
      case Sound::Unchanged: break;
      case Sound::Added: zvtest::WriteBytes(sound, theirs); break;
      case Sound::AddedWithNewValues:
        zvtest::WriteBytes(sound, theirs);
        zvtest::WriteBytes(folder + "/" + name + ".zcd", zvtest::CrLf({"\"03400080\"", "\"Hen by B\"", "\"2\"", "\"White\""}));
        break;
      case Sound::AddedBeforeAReload:
        zvtest::WriteBytes(sound, theirs);
        form->LoadAllCards();
        break;
      case Sound::Replaced: {
        // Another recording of the same length, its file given the old one's
        // times: only that it is another file tells.
        theirs = zvtest::ReadBytes(sound);
        theirs[theirs.size() - 1] = char(theirs.back() ^ 1);
        const QString fresh = folder + "/theirs.tmp";
        zvtest::WriteBytes(fresh, theirs);
        struct stat old {};
        ASSERT_EQ(::stat(QFile::encodeName(sound).constData(), &old), 0);
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fresh).constData(), times, 0), 0);
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(sound).constData()), 0);
        break;
      }
      case Sound::AddedInTheEditor: {
        const QString chosen = tempPath("bark.wav");
        zvtest::WriteBytes(chosen, theirs);
        ASSERT_TRUE(zv::ini::Write(zv::ini::SoundStatus, "1"));
        sp->openFileAnswers = {chosen};
        zvtest::OnEditor([](zv::editCard& ed) {
          zvtest::Child<QTabBar>(&ed, "FTab1")->setCurrentIndex(1);
          zvtest::ClickOn(ed, "BtnImport");
          ed.cancel_but_Click();
        });
        form->box_DblClick(c.card);
        ASSERT_EQ(zvtest::ReadBytes(sound), theirs) << "the editor keeps a sound it adds, Cancel or not";
        break;
      }
    }
    const bool theirsAsked = c.sound != Sound::Unchanged && c.sound != Sound::AddedInTheEditor;
    const bool valuesToo = c.sound == Sound::AddedWithNewValues;
    form->ShowDeleteBin();
    CentreAt(c.card, BinCentre().x(), BinCentre().y());
    sp->messages.clear();
    sp->answers.clear();
    if (theirsAsked && c.yes) sp->answers = {zv::MsgAnswer::Yes};
    EXPECT_EQ(DropWithAnswer(c.card, c.yes), !theirsAsked) << "the question window";
    ASSERT_EQ(sp->messages.size(), theirsAsked ? 1 : 0);
    if (theirsAsked) {
      EXPECT_EQ(sp->messages[0].buttons, zv::MsgButtons::YesNoKeepTheirs);
      // One question names all of theirs that would go.
      EXPECT_EQ(sp->messages[0].title, valuesToo ? "This card has changed" : "This sound has changed");
      EXPECT_EQ(sp->messages[0].text,
                QString(valuesToo ? "Someone else has changed this card and its sound since it was shown here. It is "
                                    "now \"Hen by B\"."
                                  : "Someone else has changed the sound of this card since it was shown here.") +
                    "\n\nDo you still want to delete this card?\nYes: it is deleted, with their sound.\n"
                    "No: it is kept as they left it.");
    }
    EXPECT_EQ(QFile::exists(folder + "/" + name + ".zcd"), !c.yes);
    EXPECT_EQ(QFile::exists(sound), !c.yes);
    if (!c.yes && c.sound != Sound::Unchanged) { EXPECT_EQ(zvtest::ReadBytes(sound), theirs); }
    EXPECT_EQ(M().numCards(), c.yes ? 2 : 3);
    if (theirsAsked && !c.yes) {
      // Told of it once: the next drop brings the question window.
      sp->messages.clear();
      CentreAt(c.card, BinCentre().x(), BinCentre().y());
      EXPECT_TRUE(DropWithAnswer(c.card, false));
      EXPECT_TRUE(sp->messages.isEmpty());
    }
  }
}

// While the bin's question is open, a tick of the automatic refresh reads
// nothing: Yes deletes the card that was dropped, though another pupil added
// a card meanwhile whose name sorts before it (a reading would have given it
// the dropped card's number). So after the plain question, and after the
// one that names another pupil's change.
TEST_F(WasteBinTest, YesDeletesTheDroppedCardThoughAnotherPupilAddedOneWhileTheQuestionWasOpen) {
  const struct {
    const char* what;
    bool theirValues;  // another pupil changed the card before the drop
  } cases[] = {
      {"Delete Henrietta ?", false},
      {"This card has changed ...", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = LoadPets();
    form->SetAutoRefresh("On");
    form->ShowDeleteBin();
    ASSERT_EQ(M().cardName(3), "HENBTRYU");
    if (c.theirValues)
      zvtest::WriteBytes(folder + "/HENBTRYU.zcd", zvtest::CrLf({"\"03400080\"", "\"Hen by B\"", "\"2\"", "\"White\""}));
    CentreAt(3, BinCentre().x(), BinCentre().y());
    bool ticked = false;
    const auto addAndTick = [&] {
      if (ticked) return;
      ticked = true;
      for (const char* ext : {".zcd", ".bmp"})
        ASSERT_TRUE(QFile::copy(folder + "/DOGPWLMZ" + ext, folder + "/AARDVARK" + ext));
      form->waitForPictures();
      form->refreshTimer_Timer();
    };
    sp->messages.clear();
    sp->answers.clear();
    if (c.theirValues) sp->answers = {zv::MsgAnswer::Yes};
    sp->whileShown = [&](const zv::ShownMessage&) { addAndTick(); };
    DropWithAnswer(3, true, false, addAndTick);
    sp->whileShown = nullptr;
    form->SetAutoRefresh("Off");
    ASSERT_TRUE(ticked);
    EXPECT_EQ(sp->messages.size(), c.theirValues ? 1 : 0);
    for (const char* ext : {".zcd", ".bmp"}) {
      EXPECT_FALSE(QFile::exists(folder + "/HENBTRYU" + ext)) << ext;
      for (const char* stays : {"AARDVARK", "CATSKXQA", "DOGPWLMZ"})
        EXPECT_TRUE(QFile::exists(folder + "/" + stays + ext)) << stays << ext;
    }
    ASSERT_EQ(M().numCards(), 3);
    EXPECT_EQ(M().cardName(1), "AARDVARK");
    EXPECT_EQ(M().cardName(3), "DOGPWLMZ");
  }
}

// What a removal takes is checked as it removes: a sound another pupil gives
// the card, or puts in the place of its sound, while a question about
// deleting it is open, or in the very moment the card is to go, is kept and
// asked about, and the card goes only on Yes (Enter keeps it, their sound too).
// So is one given as the question is chosen again (their values changed
// while the first was open): what the question shows is taken before it is
// chosen, so the question names that sound too.
TEST_F(WasteBinTest, ASoundGivenToTheCardWhileItsQuestionIsOpenOrAsItGoesIsAskedAbout) {
  enum class When { WhilePlainQuestion, WhileTheirValuesQuestion, AsItGoes, AsTheQuestionIsChosenAgain };
  const struct {
    const char* what;
    int card;  // 1 CATSKXQA (with a sound: it is replaced), 3 HENBTRYU (without one: one is added)
    When when;
    bool yes;  // to the question about their sound; false: Enter
  } cases[] = {
      {"added while \"Delete ... ?\" is open, Enter", 3, When::WhilePlainQuestion, false},
      {"added while \"This card has changed\" is open, Enter", 3, When::WhileTheirValuesQuestion, false},
      {"added while \"This card has changed\" is open, Yes", 3, When::WhileTheirValuesQuestion, true},
      {"replaced while \"This card has changed\" is open, Enter", 1, When::WhileTheirValuesQuestion, false},
      {"added as the card goes, Enter", 3, When::AsItGoes, false},
      {"replaced as the card goes, Yes", 1, When::AsItGoes, true},
      {"added as the question is chosen again, Enter", 3, When::AsTheQuestionIsChosenAgain, false},
      {"added as the question is chosen again, Yes", 3, When::AsTheQuestionIsChosenAgain, true},
  };
  static std::function<void()> giveSoundOnce;
  static bool giveAsTaken = false;
  static int (*asked)(const QByteArray&) = nullptr;
  asked = zv::FileWriteAccess;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = LoadPets();
    const QString name = M().cardName(c.card);
    const QString sound = folder + "/" + name + ".snd";
    const QByteArray theirs = zvtest::Wav('t');
    bool given = false;
    giveSoundOnce = [&] {
      if (given) return;
      given = true;
      PutInPlace(sound, theirs);
    };
    const bool theirValues = c.when == When::WhileTheirValuesQuestion || c.when == When::AsTheQuestionIsChosenAgain;
    if (theirValues)
      zvtest::WriteBytes(folder + "/" + name + ".zcd", zvtest::CrLf({"\"03400080\"", "\"Hen by B\"", "\"2\"", "\"White\""}));
    form->ShowDeleteBin();
    CentreAt(c.card, BinCentre().x(), BinCentre().y());
    sp->messages.clear();
    sp->answers.clear();
    if (c.when == When::WhileTheirValuesQuestion) {
      sp->answers.push_back(zv::MsgAnswer::Yes);  // to their values
      sp->whileShown = [](const zv::ShownMessage&) { giveSoundOnce(); };
    }
    giveAsTaken = false;
    if (c.when == When::AsTheQuestionIsChosenAgain) {
      sp->answers.push_back(zv::MsgAnswer::Yes);  // to their values
      // Saved again while that question is open: the card is not deleted,
      // and the question is chosen again; the sound comes as what it shows
      // is taken.
      const QString cardFile = folder + "/" + name + ".zcd";
      sp->whileShown = [cardFile](const zv::ShownMessage&) {
        if (giveAsTaken) return;
        zvtest::WriteBytes(cardFile, zvtest::CrLf({"\"03400080\"", "\"Hen by C\"", "\"2\"", "\"White\""}));
        giveAsTaken = true;
      };
      zv::AboutToTakeCardFilesShown = [](int) {
        if (giveAsTaken) giveSoundOnce();
      };
    }
    if (c.yes) sp->answers.push_back(zv::MsgAnswer::Yes);
    if (c.when == When::AsItGoes)
      zv::FileWriteAccess = [](const QByteArray& native) {
        giveSoundOnce();  // as the first of the card's files is looked at to be removed
        return asked(native);
      };
    const bool windowAsked =
        DropWithAnswer(c.card, true, false, c.when == When::WhilePlainQuestion ? giveSoundOnce : std::function<void()>{});
    zv::FileWriteAccess = asked;
    zv::AboutToTakeCardFilesShown = [](int) {};
    sp->whileShown = nullptr;
    ASSERT_TRUE(given);
    EXPECT_EQ(windowAsked, !theirValues);
    ASSERT_FALSE(sp->messages.isEmpty());
    if (c.when == When::AsTheQuestionIsChosenAgain) {
      EXPECT_EQ(sp->messages.back().title, "This card has changed");
      EXPECT_TRUE(sp->messages.back().text.startsWith(
          "Someone else has changed this card and its sound since it was shown here. It is now \"Hen by C\"."))
          << sp->messages.back().text.toStdString();
    } else {
      EXPECT_EQ(sp->messages.back().title, "This sound has changed");
    }
    EXPECT_EQ(sp->messages.back().buttons, zv::MsgButtons::YesNoKeepTheirs);
    EXPECT_EQ(sp->messages.size(), theirValues ? 2 : 1);
    EXPECT_EQ(QFile::exists(folder + "/" + name + ".zcd"), !c.yes);
    EXPECT_EQ(QFile::exists(sound), !c.yes);
    if (!c.yes) { EXPECT_EQ(zvtest::ReadBytes(sound), theirs); }
    EXPECT_EQ(M().numCards(), c.yes ? 2 : 3);
  }
  giveSoundOnce = nullptr;
}

// The sound a question names is the one taken for it. One given after that,
// as the card is read again for the question about their values, is not made
// known by that question: Enter keeps the card, and the next drop asks about
// that sound (Enter keeps it too).
TEST_F(WasteBinTest, ASoundGivenAsTheCardIsReadAgainForItsQuestionIsAskedAboutAtTheNextDrop) {
  static std::function<void()> giveSoundOnce;
  static bool taken = false;
  static qint64 (*clock)() = nullptr;
  clock = zv::StampClockNs;
  const QString folder = LoadPets();
  const QString sound = folder + "/HENBTRYU.snd";
  const QByteArray theirs = zvtest::Wav('t');
  zvtest::WriteBytes(folder + "/HENBTRYU.zcd", zvtest::CrLf({"\"03400080\"", "\"Hen by B\"", "\"2\"", "\"White\""}));
  bool given = false;
  giveSoundOnce = [&] {
    if (given) return;
    given = true;
    PutInPlace(sound, theirs);
  };
  taken = false;
  zv::AboutToTakeCardFilesShown = [](int) { taken = true; };
  {
    // Reading the card again looks at the clock: the sound comes then.
    const zvtest::StampClockSet readAgain([] {
      if (taken) giveSoundOnce();
      return clock();
    });
    form->ShowDeleteBin();
    CentreAt(3, BinCentre().x(), BinCentre().y());
    sp->messages.clear();
    sp->answers.clear();
    EXPECT_FALSE(DropWithAnswer(3, false)) << "the question window";
  }
  zv::AboutToTakeCardFilesShown = [](int) {};
  giveSoundOnce = nullptr;
  ASSERT_TRUE(given);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "This card has changed");
  EXPECT_FALSE(sp->messages[0].text.contains("sound")) << "taken before the sound came";
  sp->messages.clear();
  CentreAt(3, BinCentre().x(), BinCentre().y());
  EXPECT_FALSE(DropWithAnswer(3, false)) << "the question window";
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, "This sound has changed");
  EXPECT_TRUE(QFile::exists(folder + "/HENBTRYU.zcd"));
  EXPECT_EQ(zvtest::ReadBytes(sound), theirs);
  EXPECT_EQ(M().numCards(), 3);
}

// The sound noted when the cards are read is the one a deletion would remove,
// by the same rule: where a link lies at the sound's name and a regular file
// of that name but for case beside it (a folder from Windows), the regular
// file is the card's sound, and dropping the card brings the question window.
TEST_F(WasteBinTest, TheSoundNotedWhenTheCardsAreReadIsTheOneADeletionWouldRemove) {
  const QString outside = tempPath("outside.wav");
  zvtest::WriteBytes(outside, zvtest::Wav('o'));
  const QString folder = LoadPets({"CATSKXQA.snd"}, [&](const QString& copy) {
    ASSERT_TRUE(QFile::link(outside, copy + "/CATSKXQA.snd"));
    zvtest::WriteBytes(copy + "/catskxqa.SND", zvtest::Wav('c'));
  });
  ASSERT_EQ(zv::FindCardSound(1), folder + "/catskxqa.SND");
  form->ShowDeleteBin();
  CentreAt(1, BinCentre().x(), BinCentre().y());
  sp->messages.clear();
  EXPECT_TRUE(DropWithAnswer(1, false)) << "the question window";
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_TRUE(QFile::exists(folder + "/catskxqa.SND"));
}

// When a picture or a sound of the card cannot be removed after its card file
// went (here the system refuses it only then, or another pupil puts a new one
// in its place then: each file is looked at as it goes), the card is deleted
// all the same and the message says which file stayed, and why.
TEST_F(WasteBinTest, AFileOfTheCardThatStaysAfterItsCardFileWentIsNamedInTheMessage) {
  static QString cardFile;  // the card file whose going makes the files below refused or put in place
  static QStringList refused;
  static bool putInPlace = false;
  static QHash<QString, QByteArray> theirs;  // by path: what was put in its place
  static int (*asked)(const QByteArray&) = nullptr;
  asked = zv::FileWriteAccess;
  const struct {
    const char* what;
    QStringList refused;  // extensions
    bool putInPlace;      // a new file of another pupil's renamed onto the name, instead of the refusal
    const char* told;
  } cases[] = {
      {"the picture", {".bmp"}, false, "This card was deleted, but its picture file could not be removed: it is still "
                                       "in the database folder."},
      {"the sound", {".snd"}, false, "This card was deleted, but its sound file could not be removed: it is still in "
                                     "the database folder."},
      {"both", {".bmp", ".snd"}, false, "This card was deleted, but its picture and sound files could not be removed: "
                                        "they are still in the database folder."},
      {"a picture put in place", {".bmp"}, true, "This card was deleted, but its picture file could not be removed: it "
                                                 "is still in the database folder."},
      {"a sound put in place", {".snd"}, true, "This card was deleted, but its sound file could not be removed: it is "
                                               "still in the database folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = LoadPets();
    cardFile = folder + "/CATSKXQA.zcd";
    refused.clear();
    theirs.clear();
    putInPlace = c.putInPlace;
    QStringList why;
    for (const QString& ext : c.refused) {
      refused << folder + "/CATSKXQA" + ext;
      why << (c.putInPlace ? zv::ChangedSinceReadMessage(refused.last(), zv::FileChange::Remove)
                           : zv::NotAllowedRefusedMessage(refused.last(), zv::FileChange::Remove));
    }
    form->ShowDeleteBin();
    CentreAt(1, BinCentre().x(), BinCentre().y());
    zv::FileWriteAccess = [](const QByteArray& native) {
      const QString path = QFile::decodeName(native);
      if (!refused.contains(path) || QFile::exists(cardFile)) return asked(native);
      if (!putInPlace) return EACCES;
      if (!theirs.contains(path)) {
        const QByteArray bytes = path.endsWith(".snd") ? zvtest::Wav('t')
                                                       : zvtest::ReadBytes(QFileInfo(path).dir().filePath("DOGPWLMZ.bmp"));
        theirs.insert(path, bytes);
        PutInPlace(path, bytes);
      }
      return asked(native);
    };
    const bool windowAsked = DropWithAnswer(1, true);
    zv::FileWriteAccess = asked;
    ASSERT_TRUE(windowAsked);
    EXPECT_FALSE(QFile::exists(cardFile));
    for (const char* ext : {".bmp", ".snd"})
      EXPECT_EQ(QFile::exists(folder + "/CATSKXQA" + ext), c.refused.contains(ext)) << ext;
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) EXPECT_EQ(zvtest::ReadBytes(it.key()), it.value());
    if (c.putInPlace) { EXPECT_EQ(theirs.size(), c.refused.size()) << "put in place after the card file went"; }
    EXPECT_EQ(M().numCards(), 2);
    EXPECT_EQ(M().cardName(1), "DOGPWLMZ");
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Error");
    EXPECT_EQ(sp->messages[0].text.toStdString(), (c.told + QStringLiteral("\n\n") + why.join("\n\n")).toStdString());
  }
}

// A card one of whose files this pupil may not change (read-only) is not
// deleted: none of its files goes, and the pupil is told which and why.
TEST_F(WasteBinTest, ACardWithAFileThisPupilMayNotChangeKeepsAllItsFiles) {
  for (const char* readOnly : {"CATSKXQA.zcd", "CATSKXQA.bmp", "CATSKXQA.snd"}) {
    SCOPED_TRACE(readOnly);
    const QString folder = LoadPets();
    const QString at = folder + "/" + readOnly;
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0444), 0);
    form->ShowDeleteBin();
    CentreAt(1, BinCentre().x(), BinCentre().y());
    {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok());
      ASSERT_TRUE(DropWithAnswer(1, true));
    }
    for (const char* ext : {".zcd", ".bmp", ".snd"}) EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA" + ext)) << ext;
    EXPECT_EQ(M().numCards(), 3);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Error");
    EXPECT_EQ(sp->messages[0].text, "This card was not deleted: it is kept whole.\n\n" +
                                         zv::ReadOnlyRefusedMessage(at, zv::FileChange::Remove));
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0644), 0);
  }
}

// A file of the card that this pupil may remove but not read (a picture or
// card file left write-only) is no change of another pupil's: Yes deletes
// the card as the old removal did, and no question comes back again and
// again after each Yes.
TEST_F(WasteBinTest, ACardWithAFileThatCannotBeReadGoesAtYesWithoutAskingAgainAndAgain) {
  for (const char* unreadable : {"HENBTRYU.bmp", "HENBTRYU.zcd"}) {
    SCOPED_TRACE(unreadable);
    const QString folder = LoadPets();
    const QString at = folder + "/" + unreadable;
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0200), 0);
    form->ShowDeleteBin();
    CentreAt(3, BinCentre().x(), BinCentre().y());
    sp->messages.clear();
    sp->answers = {zv::MsgAnswer::Yes, zv::MsgAnswer::Yes, zv::MsgAnswer::Yes, zv::MsgAnswer::Yes};
    {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok());
      DropWithAnswer(3, true);
    }
    int asked = 0;
    for (const auto& m : sp->messages) asked += m.buttons != zv::MsgButtons::Ok;
    EXPECT_LE(asked, 1) << "questions after the drop";
    EXPECT_FALSE(QFile::exists(folder + "/HENBTRYU.zcd"));
    EXPECT_EQ(M().numCards(), 2);
    if (QFile::exists(at)) { ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0644), 0); }
  }
}

TEST_F(WasteBinTest, WithoutScatterTheCardsKeepTheirPlaces) {
  const QString folder = LoadPets();
  // The setting, and its mirror (which the main window re-reads from the setting).
  ASSERT_TRUE(zv::ini::Write(zv::ini::DeleteCardRandom, "0"));
  zv::teacherSettings().setTxtDelRandomCard("0");
  form->ShowDeleteBin();
  sp->messages.clear();
  const double henLeft = CardBox(form, 3)->left(), henTop = CardBox(form, 3)->top();
  CentreAt(2, BinCentre().x(), BinCentre().y());  // card 2 has no sound file
  ASSERT_TRUE(DropWithAnswer(2, true));
  EXPECT_FALSE(QFile::exists(folder + "/DOGPWLMZ.zcd"));
  EXPECT_FALSE(QFile::exists(folder + "/DOGPWLMZ.bmp"));
  EXPECT_EQ(M().numCards(), 2);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), 100);
  EXPECT_EQ(M().cardName(2), "HENBTRYU");
  // The next card takes the number left, and stays where it stood.
  EXPECT_EQ(CardBox(form, 2)->left(), henLeft);
  EXPECT_EQ(CardBox(form, 2)->top(), henTop);
  EXPECT_FALSE(CardBox(form, 3)->isVisible());
  EXPECT_TRUE(sp->messages.isEmpty());
  // The outline goes with the card that takes the deleted one's number.
  EXPECT_TRUE(SelectBoxOf(form)->isVisible());
  EXPECT_EQ(SelectBoxOf(form)->geometry().topLeft(), QPoint(int(henLeft) - 2, int(henTop) - 2));

  // The last card deleted: no outline stays by the bin where it stood.
  CentreAt(2, BinCentre().x(), BinCentre().y());
  ASSERT_TRUE(DropWithAnswer(2, true));
  EXPECT_EQ(M().numCards(), 1);
  EXPECT_FALSE(SelectBoxOf(form)->isVisible()) << "an outline around nothing";
}

TEST_F(WasteBinTest, DeletingTheOnlyCardLeavesAnEmptyView) {
  const QString folder = LoadPets({"DOGPWLMZ.zcd", "HENBTRYU.zcd"});
  ASSERT_EQ(M().numCards(), 1);
  form->ShowDeleteBin();
  CentreAt(1, BinCentre().x(), BinCentre().y());
  ASSERT_TRUE(DropWithAnswer(1, true));
  EXPECT_EQ(M().numCards(), 0);
  EXPECT_FALSE(CardBox(form, 1)->isVisible());
  EXPECT_FALSE(SelectBoxOf(form)->isVisible()) << "an outline around nothing";
  EXPECT_TRUE(form->windowTitle().startsWith("[" + folder + " - 0 Card(s)]"));
}

TEST_F(WasteBinTest, EscAnswersTheQuestionNo) {
  const QString folder = LoadPets();
  form->ShowDeleteBin();
  CentreAt(1, BinCentre().x(), BinCentre().y());
  ASSERT_TRUE(DropWithAnswer(1, true, true));
  EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA.zcd"));
  EXPECT_EQ(M().numCards(), 3);
  EXPECT_FALSE(zv::warnForm::existing() && zv::warnForm::existing()->isVisible());
}

TEST_F(WasteBinTest, AReadOnlyDatabaseKeepsItsCards) {
  // Marked read-only in its information file, or in a folder that cannot be
  // written from here: the bin asks nothing and deletes nothing.
  for (const bool markedReadOnly : {true, false}) {
    SCOPED_TRACE(markedReadOnly ? "marked read-only" : "folder cannot be written");
    const QString folder = LoadPets();
    if (markedReadOnly)
      M().setDbAccess(zv::DbAccess::ReadOnly);
    else
      M().setFolderWritable(false);
    form->ShowDeleteBin();
    sp->messages.clear();
    CentreAt(1, BinCentre().x(), BinCentre().y());
    EXPECT_FALSE(DropWithAnswer(1, true));
    EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA.zcd"));
    EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA.snd"));
    EXPECT_EQ(M().numCards(), 3);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Information");
    // Nor does the deletion itself touch such a database.
    form->DeleteCard(1);
    EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA.bmp"));
    M().setDbAccess(zv::DbAccess::ReadWrite);
    M().setFolderWritable(true);
    QDir(folder).removeRecursively();
  }
}

// The bin was out before the teacher locked the database: a card dropped on
// it is not deleted, with the notice that says why; nor does the deletion
// itself touch a locked database.
TEST_F(WasteBinTest, ALockedDatabaseKeepsItsCards) {
  const QString folder = LoadPets();
  form->ShowDeleteBin();
  ASSERT_TRUE(zv::ini::Write(zv::ini::LockDBStatus, "1"));
  CentreAt(1, BinCentre().x(), BinCentre().y());
  EXPECT_FALSE(DropWithAnswer(1, true));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, zv::TeacherLockText());
  form->DeleteCard(1);
  for (const char* ext : {".zcd", ".bmp", ".snd"}) EXPECT_TRUE(QFile::exists(folder + "/CATSKXQA" + ext)) << ext;
  EXPECT_EQ(M().numCards(), 3);
}

TEST_F(WasteBinTest, OpeningOrMakingADatabaseTakesTheBinAway) {
  const QString zoo = zvtest::MakeDatabase(tempPath("Zoo"), 2);
  struct Case {
    const char* how;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"File > Open...",
       [&] {
         zvtest::SetIni("Last DB", "Path", zoo);  // the dialog opens beside it
         zvtest::WhenShown<zv::FileForm>([](zv::FileForm* ff) {
           for (int i = 0; i < zv::FileForm::kSlots; ++i) {
             QLabel* name = zvtest::Child<QLabel>(ff, "fileNameBox", i);
             if (name->text() == QLatin1String("Zoo"))
               QTest::mouseDClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
           }
         });
         form->OpenDatabase();
       }},
      {"the last database", [&] {
         zvtest::SetIni("Last DB", "Path", zoo);
         form->OpenLastDatabase();
       }},
      {"File > New", [&] {
         zvtest::WhenShown<zv::NewForm>([](zv::NewForm* w) { zvtest::Child<QPushButton>(w, "Btncancel")->click(); });
         form->StartNewDatabase();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LoadPets();
    form->EnableDatabaseCommands();
    form->ShowDeleteBin();
    ASSERT_TRUE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
    c.act();
    EXPECT_FALSE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
    // No card shows under it.
    if (M().numCards() >= 1) {
      EXPECT_NE(form->childAt(CardBox(form, 1)->geometry().center()), zvtest::Child<zv::PictureArea>(form, "BigBin"));
    }
    // It comes back where it was for the next "Delete Card".
    form->ShowDeleteBin();
    EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->geometry(), QRect(12, 52, 43, 64));
    zv::FileForm::unload();
  }
}

TEST_F(WasteBinTest, TheBinDoesNothingWhileAnArrangementGlides) {
  form->ShowDeleteBin();
  zv::W().arrangementRunning = true;
  form->BigBin_MouseDown(1, 0, 5, 5);
  form->BigBin_MouseMove(1, 0, 50, 50);
  form->Image1_MouseDown();
  form->Image1_MouseUp();
  EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos(), QPoint(12, 52));
  EXPECT_TRUE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
}

TEST_F(WasteBinTest, LaidOutCardsStayBeneathTheBin) {
  PutCards({"Tiger", "Rex"});
  form->ShowDeleteBin();
  form->TileCards();
  zvtest::Child<zv::PictureArea>(form, "BigBin")->move(CardBox(form, 1)->pos());
  EXPECT_EQ(form->childAt(zvtest::Child<zv::PictureArea>(form, "BigBin")->geometry().center()), zvtest::Child<zv::PictureArea>(form, "BigBin"));
}
