// The card editor driven as a pupil drives it: opening, the value boxes and
// their rules, the list of possible answers, the picture, the settings, OK and
// Cancel with what they write.
#include <QFile>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "board/windowstate.h"
#include "controls/refusaltip.h"
#include "database/safefile.h"
#include "editing/picedit_support.h"
#include "support/card_images.h"

using namespace zv;
using zvtest::CardBox;
using zvtest::Child;
using zvtest::ClickOn;
using zvtest::CrLf;
using zvtest::DataBox;
using zvtest::OnEditor;
using zvtest::ReadBytes;
using zvtest::WriteBytes;

namespace {

class EditCardTest : public zvtest::EditingTest {};

void Drop(QWidget* target, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  // as a drag from a file manager arrives: it enters the target, then drops
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

QString SolidPng(const QString& path, QColor colour) {
  QImage img(10, 8, QImage::Format_RGB32);
  img.fill(colour);
  img.save(path, "PNG");
  return path;
}

void TypeChar(QWidget* w, const QString& ch) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
  QCoreApplication::sendEvent(w, &press);
}

}  // namespace

TEST_F(EditCardTest, OpensWithTheCardsValuesAndRows) {
  OpenPets();
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(ed.windowTitle(), "Edit Card 1");
    EXPECT_EQ(W().currentCard, 1);
    const char* values[] = {"", "Rex", "7", "Blue", "Kennel", "Big"};
    const char* names[] = {"", "Name", "Age", "Colour", "Home", "Size"};
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(DataBox(ed, i)->text(), values[i]);
      EXPECT_EQ(Child<QLabel>(&ed, "fieldName", i)->text(), names[i]);
      EXPECT_TRUE(DataBox(ed, i)->isVisible());
      const bool list = i == 3 || i == 5;
      EXPECT_EQ(Child<QToolButton>(&ed, "pullDownBut", i)->isVisible(), list) << i;
      EXPECT_EQ(DataBox(ed, i)->isReadOnly(), list) << i;
    }
    for (int i = 6; i <= 12; ++i) {
      EXPECT_FALSE(DataBox(ed, i)->isVisible());
      EXPECT_FALSE(Child<QLabel>(&ed, "fieldName", i)->isVisible());
      EXPECT_FALSE(Child<QToolButton>(&ed, "pullDownBut", i)->isVisible());
    }
    EXPECT_TRUE(Child<QWidget>(&ed, "Picture1")->isVisible());
    EXPECT_EQ(Child<QWidget>(&ed, "Picture1")->size(), QSize(161, 122));
    EXPECT_EQ(DataBox(ed, 1)->size(), QSize(161, 31));
    EXPECT_FALSE(Child<QTabBar>(&ed, "FTab1")->isVisible());  // [Sound] Status "0" by default
    EXPECT_FALSE(Child<QWidget>(&ed, "AnswerHolder")->isVisible());
    // the card's picture: 20 x 15 red in the top-left corner of a white area
    EXPECT_EQ(CardBoard::cardPicture().pixelColor(5, 5), QColor(200, 40, 40));
    EXPECT_EQ(CardBoard::cardPicture().pixelColor(100, 100), QColor(Qt::white));
    EXPECT_TRUE(sp->messages.isEmpty());
  });
  EXPECT_FALSE(OpenCardEditor(1));
  EXPECT_EQ(editCard::existing(), nullptr);  // unloaded
}

TEST_F(EditCardTest, StoredValuesAreShownAndSavedAsStored) {
  OpenPets();
  const QByteArray wide(60, 'W');
  const QByteArray card = CrLf({"\"01200045\"", ("\"" + wide + "\"").constData(), "\"7 years\"", "\"Blue\"",
                                "\"Kennel\"", "\"Big\""});
  WriteBytes(File("AAAAAAAA.zcd"), card);
  Form1::instance()->LoadAllCards();
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(DataBox(ed, 1)->text(), QString::fromLatin1(wide));
    EXPECT_EQ(DataBox(ed, 2)->text(), "7 years");
    EXPECT_EQ(sp->beeps, 0);
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")), card);

  // editing such a value: the rules act on what is typed, not on what was stored
  OnEditor([&](editCard& ed) {
    QLineEdit* name = DataBox(ed, 1);
    name->end(false);
    QTest::keyClicks(name, "x");  // too wide already: it may not grow
    EXPECT_EQ(name->text(), QString::fromLatin1(wide));
    EXPECT_EQ(sp->beeps, 1);
    QTest::keyClick(name, Qt::Key_Backspace);  // but it may shrink, one character at a time
    EXPECT_EQ(name->text(), QString(59, QLatin1Char('W')));
    EXPECT_EQ(sp->beeps, 1);
    QLineEdit* age = DataBox(ed, 2);
    age->end(false);
    QTest::keyClicks(age, "1a.");
    EXPECT_EQ(age->text(), "7 years1.");
    EXPECT_EQ(sp->beeps, 1);
  });
  OpenCardEditor(1);

  // A value longer than a value box holds at all shows cut, and a box the
  // pupil left alone keeps it whole when another field is saved.
  const QByteArray huge(40000, 'H');
  WriteBytes(File("AAAAAAAA.zcd"), CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"Blue\"",
                                         ("\"" + huge + "\"").constData(), "\"Big\""}));
  Form1::instance()->LoadAllCards();
  OnEditor([&](editCard& ed) {
    EXPECT_LT(DataBox(ed, 4)->text().size(), huge.size());
    DataBox(ed, 2)->setText(QStringLiteral("8"));
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")), CrLf({"\"01200045\"", "\"Rex\"", "\"8\"", "\"Blue\"",
                                                   ("\"" + huge + "\"").constData(), "\"Big\""}));
}

TEST_F(EditCardTest, TypedTextFollowsTheBoxRules) {
  OpenPets();
  OnEditor([&](editCard& ed) {
    QLineEdit* name = DataBox(ed, 1);
    QLineEdit* age = DataBox(ed, 2);
    QLineEdit* home = DataBox(ed, 4);

    // "Abc" takes anything; "123" keeps digits and full stops, without beeps
    name->clear();
    QTest::keyClicks(name, "Ab c-9!");
    EXPECT_EQ(name->text(), "Ab c-9!");
    age->clear();
    QTest::keyClicks(age, "1a2.5-3.x");
    EXPECT_EQ(age->text(), "12.53.");
    EXPECT_EQ(sp->beeps, 0);

    // a double quote and characters Windows-1252 cannot hold are refused with
    // a beep and a tip saying why, once per run of refused keys
    home->clear();
    QTest::keyClicks(home, "a\"\"b");
    EXPECT_EQ(home->text(), "ab");
    EXPECT_EQ(sp->beeps, 1);
    EXPECT_EQ(QToolTip::text(), RefusalText(Refusal::DoubleQuote));
    TypeChar(home, QString::fromUtf8("\xe2\x82\xac"));  // the euro sign has a place
    TypeChar(home, QString::fromUtf8("\xe6\xbc\xa2"));  // a Chinese character has none
    TypeChar(home, QString::fromUtf8("\xf0\x9f\x98\x80"));  // nor has an emoji
    EXPECT_EQ(home->text(), QString::fromUtf8("ab\xe2\x82\xac"));
    EXPECT_EQ(sp->beeps, 2);
    EXPECT_EQ(QToolTip::text(), RefusalText(Refusal::Character));

    // a text as wide as the box loses its last character, one beep each
    sp->beeps = 0;
    name->clear();
    QTest::keyClicks(name, QString(40, QLatin1Char('W')));
    const int kept = int(name->text().size());
    EXPECT_GT(kept, 3);
    EXPECT_EQ(name->text(), QString(kept, QLatin1Char('W')));
    EXPECT_EQ(sp->beeps, 40 - kept);
    EXPECT_LT(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->width());
    EXPECT_GE(QFontMetrics(name->font()).horizontalAdvance(name->text() + "W"), name->width());
    EXPECT_EQ(name->cursorPosition(), kept);

    // a box with a list takes no typing
    QTest::keyClicks(DataBox(ed, 3), "xyz");
    EXPECT_EQ(DataBox(ed, 3)->text(), "Blue");
  });
  OpenCardEditor(1);
}

TEST_F(EditCardTest, AnswerListOpensMovesPicksAndEmpties) {
  OpenPets();
  OnEditor([&](editCard& ed) {
    QWidget* list = Child<QWidget>(&ed, "AnswerHolder");
    ClickOn(ed, "pullDownBut", 3);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(ed.answerTag(), 3);
    EXPECT_EQ(list->x(), DataBox(ed, 3)->x());
    EXPECT_EQ(list->y(), Child<QToolButton>(&ed, "pullDownBut", 3)->geometry().bottom() + 2);
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 1)->text(), "Red");
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 3)->text(), "Green");
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 4)->text(), "");

    // the same button again hides it; another field's button moves it there
    ClickOn(ed, "pullDownBut", 3);
    EXPECT_FALSE(list->isVisible());
    ClickOn(ed, "pullDownBut", 3);
    ClickOn(ed, "pullDownBut", 5);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(ed.answerTag(), 5);
    EXPECT_EQ(list->x(), DataBox(ed, 5)->x());
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 1)->text(), "Small");
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 3)->text(), "");  // Colour's "Green" is gone

    // the answer under the mouse is lit white on navy
    QTest::mouseMove(Child<QLabel>(&ed, "possAnswer", 2), QPoint(10, 5));
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 2)->grab().toImage().pixelColor(2, 2), QColor(0, 0, 128));
    EXPECT_EQ(Child<QLabel>(&ed, "possAnswer", 1)->grab().toImage().pixelColor(2, 2), QColor(Qt::white));

    // picking an answer fills the field and closes the list
    QTest::mouseClick(Child<QLabel>(&ed, "possAnswer", 1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(DataBox(ed, 5)->text(), "Small");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(ed.answerTag(), 0);

    // an empty entry empties the field
    ClickOn(ed, "pullDownBut", 3);
    QTest::mouseClick(Child<QLabel>(&ed, "possAnswer", 4), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(DataBox(ed, 3)->text(), "");

    // a click on the window's background hides the list
    ClickOn(ed, "pullDownBut", 3);
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(&ed, Qt::LeftButton, Qt::NoModifier, QPoint(ed.width() - 5, ed.height() - 5));
    EXPECT_FALSE(list->isVisible());
    ClickOn(ed, "ok_but");
  });
  ASSERT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")),
            CrLf({"\"01200045\"", "\"Rex\"", "\"7\"", "\"\"", "\"Kennel\"", "\"Small\""}));
}

TEST_F(EditCardTest, OkWritesTheCardAndPictureAndReloads) {
  OpenPets();
  CardBox(Form1::instance(), 2)->setPos(250, 77);  // dragged since the last save
  Form1::instance()->StoreCardPosition(2);
  const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
  OnEditor([&](editCard& ed) {
    DataBox(ed, 1)->selectAll();
    QTest::keyClicks(DataBox(ed, 1), "Tiger");
    Drop(Child<QWidget>(&ed, "Picture1"), png);
    EXPECT_TRUE(ed.pictureChanged());
    EXPECT_EQ(CardBoard::cardPicture().pixelColor(150, 110), QColor(0, 160, 0));  // stretched over the whole area
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(2));
  EXPECT_EQ(ReadBytes(File("BBBBBBBB.zcd")),
            CrLf({"\"02500077\"", "\"Tiger\"", "\"12\"", "\"Red\"", "\"Basket\"", "\"Small\""}));
  const QImage saved(File("BBBBBBBB.bmp"));
  ASSERT_EQ(saved.size(), QSize(159, 120));
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(0, 160, 0));
  EXPECT_EQ(saved.pixelColor(158, 119), QColor(0, 160, 0));
  // reloaded: the card image shows the new title and picture
  EXPECT_EQ(M.cardData(2, 1), "Tiger");
  EXPECT_EQ(CardBox(Form1::instance(), 2)->hoverText(), "Tiger");
  EXPECT_TRUE(sp->messages.isEmpty());
}

// Fields hidden by a lowered field count keep their values on a card saved
// meanwhile: raised again, the count shows them on that card as on the others.
TEST_F(EditCardTest, ACardSavedWhileFieldsAreHiddenKeepsTheirValues) {
  OpenPets();
  M.setNumFields(3);
  ASSERT_TRUE(SaveDbInfo());
  Form1::instance()->LoadAllCards();
  // Saved twice: the second OK finds the file as the first one left it and asks nothing.
  for (const char* name : {"Rover", "Max"}) {
    OnEditor([&](editCard& ed) {
      EXPECT_FALSE(DataBox(ed, 4)->isVisible());
      DataBox(ed, 1)->setText(QString::fromLatin1(name));
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(1));
    EXPECT_EQ(M.cardData(1, 1), QString::fromLatin1(name));  // reloaded
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  M.setNumFields(5);
  ASSERT_TRUE(SaveDbInfo());
  Form1::instance()->LoadAllCards();
  EXPECT_EQ(M.cardData(1, 4), "Kennel");
  EXPECT_EQ(M.cardData(1, 5), "Big");
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")),
            CrLf({"\"01200045\"", "\"Max\"", "\"7\"", "\"Blue\"", "\"Kennel\"", "\"Big\""}));
}

TEST_F(EditCardTest, EnterInAValueBoxConfirms) {
  OpenPets();
  OnEditor([&](editCard& ed) {
    QTest::keyClicks(DataBox(ed, 4), "!");
    QTest::keyClick(DataBox(ed, 4), Qt::Key_Return);
    EXPECT_FALSE(ed.isVisible());
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(M.cardData(1, 4), "Kennel!");
}

TEST_F(EditCardTest, LongFieldNamesAreShownWhole) {
  OpenPets();
  const QString names[] = {"Favourite food eaten", "WWWWWWWWWWWWWWWWWWWW", "Number of legs today",
                           "Name",                 "Mmmmmmmmmm mmmmmmmmm", "Where it likes to go"};
  M.setNumFields(6);
  for (int i = 1; i <= 6; ++i) M.setFieldName(i, names[i - 1]);
  OnEditor([&](editCard& ed) {
    for (int i = 1; i <= 6; ++i) {
      QLabel* l = Child<QLabel>(&ed, "fieldName", i);
      EXPECT_EQ(QString(l->text()).remove(QChar(0x200B)), names[i - 1]);
      // What the label needs for its whole text, in its own type, fits inside it.
      const QRect need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width() - 2, 10000),
                                                              Qt::AlignRight | Qt::TextWordWrap, l->text());
      EXPECT_LE(need.width(), l->width() - 2) << i;
      EXPECT_LE(need.height(), l->height()) << i;
      EXPECT_GE(l->font().pointSizeF(), 6) << i;
    }
    // A short name keeps the usual type.
    EXPECT_EQ(Child<QLabel>(&ed, "fieldName", 4)->font().pointSizeF(), 9);
  });
  OpenCardEditor(1);
}

TEST_F(EditCardTest, CancelEscAndTheCloseBoxWriteNothing) {
  OpenPets();
  const QByteArray zcd = ReadBytes(File("AAAAAAAA.zcd"));
  const QByteArray bmp = ReadBytes(File("AAAAAAAA.bmp"));
  const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
  for (int way = 0; way < 3; ++way) {
    OnEditor([&](editCard& ed) {
      QTest::keyClicks(DataBox(ed, 1), "zzz");
      Drop(Child<QWidget>(&ed, "Picture1"), png);
      if (way == 0) {
        ClickOn(ed, "cancel_but");
      } else if (way == 1) {
        QTest::keyClick(DataBox(ed, 1), Qt::Key_Escape);
      } else {
        ed.close();  // the title bar's close box
      }
      EXPECT_FALSE(ed.isVisible());
    });
    EXPECT_FALSE(OpenCardEditor(1)) << way;
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")), zcd);
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.bmp")), bmp);
    EXPECT_EQ(M.cardData(1, 1), "Rex");
  }
}

TEST_F(EditCardTest, AFailedSaveKeepsTheEditorOpenAndWhatWasWritten) {
  OpenPets();
  const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
  // The card file cannot be written while a folder stands in its place.
  QFile::remove(File("AAAAAAAA.zcd"));
  QDir(db).mkdir("AAAAAAAA.zcd");
  QFile::remove(File("AAAAAAAA.bmp"));
  QDir(db).mkdir("AAAAAAAA.bmp");
  OnEditor([&](editCard& ed) {
    DataBox(ed, 1)->selectAll();
    QTest::keyClicks(DataBox(ed, 1), "Max");
    Drop(Child<QWidget>(&ed, "Picture1"), png);
    ClickOn(ed, "ok_but");
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(DataBox(ed, 1)->text(), "Max");
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, "Error");
    // First what the pupil needs to know, then the reason for the teacher.
    EXPECT_TRUE(sp->messages[0].text.startsWith("Your card could not be saved.\n")) << sp->messages[0].text.toStdString();
    EXPECT_TRUE(sp->messages[0].text.contains("AAAAAAAA.zcd")) << sp->messages[0].text.toStdString();

    // now the card file can be written, the picture still cannot
    QDir(db).rmdir("AAAAAAAA.zcd");
    ClickOn(ed, "ok_but");
    EXPECT_TRUE(ed.isVisible());
    ASSERT_EQ(sp->messages.size(), 2);
    // What was saved and what was not.
    EXPECT_TRUE(sp->messages[1].text.startsWith("Your card's values were saved, but its picture could not be saved.\n"))
        << sp->messages[1].text.toStdString();
    EXPECT_TRUE(sp->messages[1].text.contains("AAAAAAAA.bmp")) << sp->messages[1].text.toStdString();
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")),
              CrLf({"\"01200045\"", "\"Max\"", "\"7\"", "\"Blue\"", "\"Kennel\"", "\"Big\""}));
    ClickOn(ed, "cancel_but");
  });
  EXPECT_FALSE(OpenCardEditor(1));
  // what was saved stays saved
  EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")),
            CrLf({"\"01200045\"", "\"Max\"", "\"7\"", "\"Blue\"", "\"Kennel\"", "\"Big\""}));
}

// A card file or picture made read-only is not replaced at OK: the pupil is
// told which file cannot be changed and what of the card was saved all the
// same (at a second OK too), the editor stays open, and the file keeps its bytes.
TEST_F(EditCardTest, AReadOnlyCardFileOrPictureIsRefusedAtOkWithAMessage) {
  OpenPets();
  const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
  const struct {
    const char* name;
    const char* told;
  } cases[] = {
      {"AAAAAAAA.zcd", "Your card's picture was saved, but its values could not be saved.\n\n"},
      {"AAAAAAAA.bmp", "Your card's values were saved, but its picture could not be saved.\n\n"},
  };
  for (const auto& [name, told] : cases) {
    SCOPED_TRACE(name);
    const QString at = File(QString::fromLatin1(name));
    const QByteArray before = ReadBytes(at);
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0444), 0);
    sp->messages.clear();
    {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
      OnEditor([&](editCard& ed) {
        DataBox(ed, 1)->selectAll();
        QTest::keyClicks(DataBox(ed, 1), "Max");
        Drop(Child<QWidget>(&ed, "Picture1"), png);
        ClickOn(ed, "ok_but");
        EXPECT_TRUE(ed.isVisible());
        ASSERT_EQ(sp->messages.size(), 1);
        EXPECT_EQ(sp->messages[0].title, "Error");
        EXPECT_EQ(sp->messages[0].text, QString::fromLatin1(told) + ReadOnlyRefusedMessage(at));
        // OK again: what the first OK saved is saved still.
        ClickOn(ed, "ok_but");
        EXPECT_TRUE(ed.isVisible());
        ASSERT_EQ(sp->messages.size(), 2);
        EXPECT_EQ(sp->messages[1].text, QString::fromLatin1(told) + ReadOnlyRefusedMessage(at));
      });
      EXPECT_FALSE(OpenCardEditor(1));
    }
    EXPECT_EQ(ReadBytes(at), before);
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0644), 0);
  }
}

TEST_F(EditCardTest, AMissingOrDamagedPictureIsLeftAloneUnlessChanged) {
  OpenPets();
  QFile::remove(File("AAAAAAAA.bmp"));
  WriteBytes(File("BBBBBBBB.bmp"), "not a picture");
  sp->messages.clear();
  for (int card = 1; card <= 2; ++card) {
    sp->messages.clear();
    OnEditor([&](editCard& ed) {
      EXPECT_FALSE(ed.pictureLoaded());
      EXPECT_EQ(CardBoard::cardPicture().pixelColor(5, 5), QColor(Qt::white));  // blank
      EXPECT_TRUE(sp->messages.isEmpty());
      ClickOn(ed, "ok_but");
    });
    EXPECT_TRUE(OpenCardEditor(card));
  }
  EXPECT_FALSE(QFile::exists(File("AAAAAAAA.bmp")));
  EXPECT_EQ(ReadBytes(File("BBBBBBBB.bmp")), "not a picture");

  // a new picture replaces the damaged file
  const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
  OnEditor([&](editCard& ed) {
    Drop(Child<QWidget>(&ed, "Picture1"), png);
    ClickOn(ed, "ok_but");
  });
  OpenCardEditor(2);
  EXPECT_EQ(QImage(File("BBBBBBBB.bmp")).pixelColor(3, 3), QColor(0, 160, 0));
}

// A photo far larger than the card picture is made small while it is read;
// decoded whole it would be too large to load.
TEST_F(EditCardTest, ALargePhotoDroppedOnThePictureShowsOnTheCard) {
  OpenPets();
  const QString photo = tempPath("photo.jpg");
  QImage big(4000, 3000, QImage::Format_RGB32);
  big.fill(QColor(0, 96, 200));
  ASSERT_TRUE(big.save(photo, "JPEG"));
  OnEditor([&](editCard& ed) {
    Drop(Child<QWidget>(&ed, "Picture1"), photo);
    EXPECT_TRUE(sp->messages.isEmpty());
    const QColor shown = CardBoard::cardPicture().pixelColor(80, 60);
    EXPECT_LT(qAbs(shown.red() - 0) + qAbs(shown.green() - 96) + qAbs(shown.blue() - 200), 20);
  });
  OpenCardEditor(1);
}

TEST_F(EditCardTest, ADroppedFileThatIsNoPictureChangesNothing) {
  OpenPets();
  WriteBytes(tempPath("notes.txt"), "hello");
  OnEditor([&](editCard& ed) {
    const QImage before = CardBoard::cardPicture();
    Drop(Child<QWidget>(&ed, "Picture1"), tempPath("notes.txt"));
    EXPECT_EQ(CardBoard::cardPicture(), before);
    EXPECT_FALSE(ed.pictureChanged());
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, "Sorry. This file can't be opened.");
    EXPECT_EQ(sp->beeps, 1);
    // The picture editor opens on the picture; its Cancel leaves the picture unchanged.
    zvtest::OnPicEdit([](picEdit& w) { w.NoBut_Click(); });
    ClickOn(ed, "Picture1");
    EXPECT_EQ(CardBoard::cardPicture(), before);
    EXPECT_FALSE(ed.pictureChanged());
    EXPECT_TRUE(ed.isVisible());
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_EQ(QImage(File("AAAAAAAA.bmp")).pixelColor(5, 5), QColor(200, 40, 40));
}

TEST_F(EditCardTest, TheLockLeavesOnlyLookingAndCancel) {
  // Locked by the teacher, or in a folder that cannot be written from here.
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "folder cannot be written");
    Setting("LockDB", "Status", locked ? "1" : "0");
    Setting("Sound", "Status", "1");
    OpenPets();
    M.setFolderWritable(locked);  // only the lock keeps this one from saving
    const QByteArray zcd = ReadBytes(File("AAAAAAAA.zcd"));
    const QString png = SolidPng(tempPath("green.png"), QColor(0, 160, 0));
    OnEditor([&](editCard& ed) {
      zvtest::WaitForLockCheck(ed);
      EXPECT_EQ(ed.txtDBLock(), locked ? "1" : "0");
      EXPECT_FALSE(Child<QPushButton>(&ed, "ok_but")->isEnabled());
      EXPECT_FALSE(Child<QWidget>(&ed, "Picture1")->isEnabled());
      EXPECT_FALSE(Child<QTabBar>(&ed, "FTab1")->isEnabled());
      EXPECT_TRUE(Child<QPushButton>(&ed, "cancel_but")->isEnabled());
      QTest::keyClicks(DataBox(ed, 1), "y");  // the boxes can still be edited
      EXPECT_EQ(DataBox(ed, 1)->text(), "Rexy");
      Drop(Child<QWidget>(&ed, "Picture1"), png);
      EXPECT_FALSE(ed.pictureChanged());
      QTest::keyClick(DataBox(ed, 1), Qt::Key_Return);
      ed.ok_but_Click();
      EXPECT_TRUE(ed.isVisible());
      ClickOn(ed, "cancel_but");
    });
    EXPECT_FALSE(OpenCardEditor(1));
    EXPECT_EQ(ReadBytes(File("AAAAAAAA.zcd")), zcd);
    M.setFolderWritable(true);
  }
}

TEST_F(EditCardTest, TheSoundSettingShowsTheTabs) {
  OpenPets();
  for (const char* status : {"0", "1"}) {
    Setting("Sound", "Status", status);
    OnEditor([&](editCard& ed) {
      zvtest::WaitForLockCheck(ed);
      const bool on = QByteArray(status) == "1";
      QTabBar* tabs = Child<QTabBar>(&ed, "FTab1");
      const QWidget* cover = Child<QWidget>(&ed, "Cover");
      EXPECT_EQ(tabs->isVisible(), on);
      EXPECT_FALSE(cover->isVisible());
      if (on) {
        EXPECT_EQ(tabs->tabText(0), "Card");
        EXPECT_EQ(tabs->tabText(1), "Add/Edit Sound");
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        EXPECT_TRUE(cover->isVisible());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        EXPECT_FALSE(cover->isVisible());
      }
    });
    OpenCardEditor(1);
  }
}

TEST_F(EditCardTest, TextOnlyCardsHaveNoPicture) {
  OpenPets();
  QByteArray info = ReadBytes(File("db-info.zdb"));
  info.replace(" 1 \r\n", " 2 \r\n");
  WriteBytes(File("db-info.zdb"), info);
  QFile::remove(File("AAAAAAAA.bmp"));
  Form1::instance()->LoadAllCards();
  ASSERT_EQ(M.cardSize(), 2);
  OnEditor([&](editCard& ed) {
    EXPECT_FALSE(Child<QWidget>(&ed, "Picture1")->isVisible());
    ClickOn(ed, "ok_but");
  });
  EXPECT_TRUE(OpenCardEditor(1));
  EXPECT_FALSE(QFile::exists(File("AAAAAAAA.bmp")));
}

TEST_F(EditCardTest, FieldLabelCaptionsAreKeptForTheEditor) {
  OpenPets();  // the information file's reader names the labels before any editor exists
  EXPECT_EQ(M.fieldLabel(9), "Fieldname9");
  M.setFieldLabel(8, "Eight");
  OnEditor([&](editCard& ed) {
    EXPECT_EQ(Child<QLabel>(&ed, "fieldName", 8)->text(), "Eight");  // above numFields: hidden, but named
    EXPECT_EQ(Child<QLabel>(&ed, "fieldName", 1)->text(), "Name");
    M.setFieldLabel(10, "Later");  // reaches an open editor too
    EXPECT_EQ(Child<QLabel>(&ed, "fieldName", 10)->text(), "Later");
  });
  OpenCardEditor(1);
}
