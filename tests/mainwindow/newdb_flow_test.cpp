// A pupil makes a new database from the start, with keys and clicks only.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "mainwindow/frmnewdoc.h"
#include "mainwindow/newform.h"
#include "mainwindow/opening_support.h"
#include "mainwindow/startup.h"

using namespace zv;

namespace zvtest {
namespace {

// Inherits OpeningTest's set-up, which loads the default fields and starts a watchdog that closes
// and fails any modal dialog left open for ten seconds, and its tear-down, which unloads the file,
// design and main forms.
class NewDatabaseFlowTest : public OpeningTest {};

void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Field dialog: a new name typed over the old one, a type, and answers.
void DesignField(DesignForm* d, int field, const QString& name, bool numbers, const QStringList& answers) {
  // The handler is queued before the click below, which opens the field dialog modally; the
  // polling timer then finds that dialog as the active modal widget and fills it in.
  WhenShown<FieldForm>([=](FieldForm* f) {
    // Clearing first makes the typed name replace the field's old name instead of being added to
    // its end.
    Click(Child<QToolButton>(f, "BtnClear"));
    QTest::keyClicks(Child<QLineEdit>(f, "fieldNameBox"), name);
    // One step down the type list gives the number type, written as "123" in the information file,
    // where text fields get "Abc".
    if (numbers) QTest::keyClick(Child<QComboBox>(f, "fieldType"), Qt::Key_Down);
    if (!answers.isEmpty()) {
      QTest::keyClick(Child<QCheckBox>(f, "UseList"), Qt::Key_Space);
      // Answer boxes are numbered from 1, so answer k goes into possAnswer k+1.
      for (int k = 0; k < answers.size(); ++k) QTest::keyClicks(Child<QLineEdit>(f, "possAnswer", k + 1), answers[k]);
    }
    Click(Child<QPushButton>(f, "ok_but"));
  });
  Click(Child<QPushButton>(d, "EditFieldBut", field));
}

TEST_F(NewDatabaseFlowTest, StartNewNameFinishThreeFieldsOk) {
  const QString work = tempPath(QStringLiteral("School"));
  QDir().mkpath(work);
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), work);
  M.setCardSize(1);  // medium cards

  // The start chooser: "Start a new Database" is chosen already; Enter is OK.
  WhenShown<frmNewDoc>([](frmNewDoc* c) { QTest::keyClick(c, Qt::Key_Return); });
  // The design dialog's handler is nested here and queued before Finish, because Finish is the
  // click that opens that dialog.
  WhenShown<NewForm>([](NewForm* w) {
    Click(Child<QPushButton>(w, "N1"));
    QTest::keyClicks(Child<QLineEdit>(w, "DBName"), QStringLiteral("Our Pets"));
    Click(Child<QPushButton>(w, "N2"));
    WhenShown<DesignForm>([](DesignForm* d) {
      DesignField(d, 1, QStringLiteral("Name"), false, {});
      DesignField(d, 2, QStringLiteral("Age"), true, {});
      DesignField(d, 3, QStringLiteral("Colour"), false, {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
      Click(Child<QPushButton>(d, "ok_but"));
    });
    Click(Child<QPushButton>(w, "BtnOK"));
  });
  // The queued handlers drive the chooser, the wizard and the design dialog in turn while this
  // call runs.
  ShowStartChooser();

  const QString db = work + QStringLiteral("/Our Pets");
  // Each field is written as its name, its type and whether it has a list; the list field is
  // followed by twelve answer slots, the three typed answers and then nine empty ones, and the
  // file ends with the RW status.
  EXPECT_EQ(ReadBytes(db + QStringLiteral("/db-info.zdb")),
            CrLf({" 3 ", " 1 ", "\"none\"",                        //
                  "\"Name\"", "\"Abc\"", "False",                  //
                  "\"Age\"", "\"123\"", "False",                   //
                  "\"Colour\"", "\"Abc\"", "True",                 //
                  "\"Red\"", "\"Blue\"", "\"Green\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
                  "\"\"",  //
                  "RW", "VER=\"1.1.0\""}));
  // No card has been made yet, so the folder holds only the information file.
  EXPECT_EQ(QDir(db).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("db-info.zdb")});
  EXPECT_EQ(QDir(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path"))), QDir(db));
  EXPECT_EQ(GetIni(QStringLiteral("Database"), QStringLiteral("Status")), QStringLiteral("RW"));
  Form1* f = Form1::instance();
  // Only the start is compared, because a release suffix can follow the product name.
  EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("[") + M.dbPath() + QStringLiteral("] - Zorvane")));
  EXPECT_TRUE(f->menuTitleEnabled(1));
  EXPECT_FALSE(Child<QWidget>(f, "SelectBox")->isVisibleTo(f)) << "no card yet: no outline on its own";
  EXPECT_TRUE(sp->messages.isEmpty());
}

// Settings that cannot be written stop nothing: the database is made and
// designed, and each step that stored a setting says what was not saved.
TEST_F(NewDatabaseFlowTest, ANewDatabaseIsMadeAllTheSameWhenTheSettingsCannotBeWritten) {
  sp->documents = tempPath(QStringLiteral("Documents")) + QLatin1Char('/');
  ASSERT_TRUE(QDir().mkpath(IniFilePath()));  // a folder where the settings file belongs
  WhenShown<NewForm>([](NewForm* w) {
    Click(Child<QPushButton>(w, "N1"));
    QTest::keyClicks(Child<QLineEdit>(w, "DBName"), QStringLiteral("Our Pets"));
    Click(Child<QPushButton>(w, "N2"));
    WhenShown<DesignForm>([](DesignForm* d) { Click(Child<QPushButton>(d, "ok_but")); });
    Click(Child<QPushButton>(w, "BtnOK"));
  });
  // Called directly, without the start chooser, so only the wizard and the design dialog have to
  // be driven.
  Form1::instance()->StartNewDatabase();

  const QString db = tempPath(QStringLiteral("Documents/Our Pets"));
  EXPECT_EQ(QDir(M.dbPath()), QDir(db));
  EXPECT_TRUE(QFile::exists(db + QStringLiteral("/db-info.zdb")));
  EXPECT_TRUE(Form1::instance()->menuTitleEnabled(1));
  // The remembered last database is reported first, then the read-only choice.
  ASSERT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
  EXPECT_TRUE(sp->messages[0].text.startsWith(
      QStringLiteral("This database is open, but Zorvane could not remember it as the last database opened.\n")));
  EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[1].icon, MsgIcon::Critical);
  EXPECT_TRUE(sp->messages[1].text.startsWith(
      QStringLiteral("The \"Read Only Database\" choice could not be saved in Zorvane's settings.\n")));
  // Each message names the settings file, written with the platform's own separators.
  for (const ShownMessage& m : sp->messages)
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(IniFilePath()))) << m.text.toStdString();
}

}  // namespace
}  // namespace zvtest
