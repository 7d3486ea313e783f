// Tutorials started through the real process starter: stand-in shell scripts
// named as the tutorials log the arguments they were given.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/qt_platform.h"
#include "teacher/frmhelp.h"
#include "teacher/teacher_support.h"
#include "teacher/tutorialarchive.h"

using namespace zv;

namespace zvtest {
namespace {

// Scripted message boxes, the real starter.
class RealStarterPlatform : public ScriptedPlatform {
 public:
  // Records each program with its arguments, then hands the call to the real starter and returns
  // its result, so a failed start is still seen.
  bool startProgram(const QString& program, const QStringList& arguments) override {
    started.append(QStringList{program} + arguments);
    return real.startProgram(program, arguments);
  }
  QtPlatform real;
};

class StarterTest : public TeacherTest {
 protected:
  void SetUp() override {
    TeacherTest::SetUp();
    ASSERT_TRUE(QFileInfo(QStringLiteral("/bin/sh")).isExecutable())
        << "the stand-in tutorials are shell scripts, and /bin/sh cannot be run here";
    // A program folder whose path holds a blank.
    qputenv("ZORVANE_HOME", QFile::encodeName(tempPath(QStringLiteral("my programs"))));
    // The platform is installed after the base SetUp. The member lives as long as the fixture, so
    // the pointer stays valid for the whole test.
    setPlatform(&real_);
  }
  // A stand-in tutorial: writes the number of its arguments and each argument, one a line.
  QString standIn(const QString& name, bool runnable) {
    const QString path = videos() + QLatin1Char('/') + name;
    const QString log = logOf(name);
    // The script writes to a .part file and renames it, so waitForLog's existence check never sees
    // a half-written log. For the one argument "/shc" the log reads "1\n/shc\n".
    WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + QFile::encodeName(log) + ".part\" && mv \"" +
                         QFile::encodeName(log) + ".part\" \"" + QFile::encodeName(log) + "\"\n");
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Without execute bits the real starter cannot run the script, and the failure test relies on
    // that.
    if (runnable) p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, p);
    return path;
  }
  // Logs go to the temp folder, apart from the scripts in Videos, and their names hold a blank.
  QString logOf(const QString& name) const { return tempPath(QStringLiteral("logs of ") + name + QStringLiteral(".log")); }
  // Waits, bounded, for a stand-in's log.
  QByteArray waitForLog(const QString& name) {
    // It waits at most 500 times for 20 ms, about ten seconds, then reads the log whatever its
    // state.
    for (int i = 0; i < 500 && !QFileInfo::exists(logOf(name)); ++i) QTest::qWait(20);
    return ReadBytes(logOf(name));
  }
  RealStarterPlatform real_;
};

// Each tutorial program, under a program folder with a blank in its path, must be started with
// "/shc" as its one argument and raise no message.
TEST_F(StarterTest, EveryTutorialGetsExactlyOneArgument) {
  for (const QString& name : TutorialProgramNames()) standIn(name, true);
  for (const QString& name : TutorialProgramNames()) EXPECT_TRUE(HelpVideoButton(name)) << name.toStdString();
  for (const QString& name : TutorialProgramNames())
    EXPECT_EQ(waitForLog(name), QByteArray("1\n/shc\n")) << name.toStdString();
  EXPECT_TRUE(real_.messages.isEmpty());
}

// The Option button with index 3 and YesBut start the non-executable script. The test expects one
// Error naming its path and the help window still open; after 100 ms, no log shows the script
// never ran.
TEST_F(StarterTest, AScriptThatCannotRunIsReportedByName) {
  const QString path = standIn(QStringLiteral("Using Databases.exe"), false);
  FrmHelp w;
  w.show();
  Child<QRadioButton>(&w, "Option", 3)->setChecked(true);
  QTest::mouseClick(Child<QPushButton>(&w, "YesBut"), Qt::LeftButton);
  ASSERT_EQ(real_.messages.size(), 1);
  EXPECT_EQ(real_.messages[0].title, QStringLiteral("Error"));
  EXPECT_TRUE(real_.messages[0].text.contains(QDir::toNativeSeparators(path))) << real_.messages[0].text.toStdString();
  EXPECT_TRUE(w.isVisible());
  QTest::qWait(100);
  EXPECT_FALSE(QFileInfo::exists(logOf(QStringLiteral("Using Databases.exe"))));
}

// The first YesBut click installs from Videos.rar, answering the two prompts Yes then Ok, and
// keeps the window open. The second click starts the installed script with "/shc" and closes the
// window without a further message.
TEST_F(StarterTest, InstalledFromTheArchiveAndStartedFromTheHelpWindow) {
  // The archive's member carries no execute bit; the installer gives it one.
  const QString script = standIn(QStringLiteral("Making a report.exe"), false);
  WriteBytes(videos() + QStringLiteral("/Videos.rar"), Rar4({{"Making a report.exe", ReadBytes(script)}}));
  // Removing the loose script leaves the archive as the only source of this tutorial.
  QFile::remove(script);
  FrmHelp w;
  w.show();
  Child<QRadioButton>(&w, "Option", 10)->setChecked(true);
  real_.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
  QTest::mouseClick(Child<QPushButton>(&w, "YesBut"), Qt::LeftButton);
  ASSERT_EQ(real_.messages.size(), 2);
  EXPECT_EQ(real_.messages[1].title, QStringLiteral("Information"));
  EXPECT_TRUE(w.isVisible());
  QTest::mouseClick(Child<QPushButton>(&w, "YesBut"), Qt::LeftButton);
  EXPECT_EQ(waitForLog(QStringLiteral("Making a report.exe")), QByteArray("1\n/shc\n"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(real_.messages.size(), 2);
}

}  // namespace
}  // namespace zvtest
