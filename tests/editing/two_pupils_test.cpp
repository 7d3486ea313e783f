// Two pupils saving one card (or one design) from two programs: the second
// save asks whose values stay instead of overwriting the other's.
#include <QFile>
#include <QImage>
#include <QTest>

#include "editing/designform.h"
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
    if (c.otherSaves) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo); }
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
    if (c.asked && !sp->messages.isEmpty()) { EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo); }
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

class TwoDesignersTest : public OpeningTest {};

TEST_F(TwoDesignersTest, TheDesignChangedOnDiscSinceItWasReadAsksWhoseDesignStays) {
  for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    Form1::instance();
    M.setDbPath(tempPath(answer == MsgAnswer::Yes ? QStringLiteral("a") : QStringLiteral("b")));
    QDir().mkpath(M.dbPath());
    M.setNumFields(2);
    ASSERT_TRUE(SaveDbInfo());
    const QByteArray theirs =
        CrLf({" 3 ", " 1 ", "\"none\"", "\"A\"", "\"Abc\"", "False", "\"B\"", "\"Abc\"", "False", "\"C\"", "\"Abc\"",
              "False", "RW", "VER=\"1.1.0\""});
    sp->messages.clear();
    sp->answers = {answer};
    WhenShown<DesignForm>([&](DesignForm* d) {
      WriteBytes(M.dbPath() + QStringLiteral("/db-info.zdb"), theirs);
      QTest::mouseClick(Child<QPushButton>(d, "ok_but"), Qt::LeftButton);
    });
    DesignCards();
    ASSERT_EQ(sp->messages.size(), 1);
    const QByteArray now = ReadBytes(M.dbPath() + QStringLiteral("/db-info.zdb"));
    if (answer == MsgAnswer::Yes) {
      EXPECT_TRUE(now.startsWith(" 2 ")) << "mine saved";
    } else {
      EXPECT_EQ(now, theirs);
      EXPECT_EQ(M.numFields(), 3) << "theirs read back";
    }
    ResetDesignForm();
    Form1::destroyInstance();
  }
}

}  // namespace
}  // namespace zvtest
