// Two pupils saving one card (or one design) from two programs: the second
// save asks whose values stay instead of overwriting the other's.
#include <QTest>

#include "editing/designform.h"
#include "editing/editing_support.h"
#include "mainwindow/opening_support.h"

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
    if (c.otherSaves) EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(M.cardData(1, 1), QString::fromLatin1(c.nameAfter));
    EXPECT_TRUE(ReadBytes(File(QStringLiteral("AAAAAAAA.zcd"))).contains("\"" + QByteArray(c.nameAfter) + "\""));
    EXPECT_EQ(editCard::existing() && editCard::existing()->isVisible(), false);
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
