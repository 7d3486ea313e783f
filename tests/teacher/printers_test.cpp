// The teacher options list the printers a real CUPS daemon has, in its order,
// and follow queues as they come and go.
#include <QComboBox>
#include <QProcess>
#include <QPushButton>

#include "mainwindow/opening_support.h"
#include "platform/qt_platform.h"
#include "teacher/teacher.h"
#include "teacher/teacherops.h"

using namespace zv;

namespace zvtest {
namespace {

// The scripted platform, with the real printer list of the private daemon.
class RealPrinters : public ScriptedPlatform {
 public:
  QStringList printerNames() override { return real.printerNames(); }
  QString defaultPrinterName() override { return real.defaultPrinterName(); }
  QtPlatform real;
};

// Runs lpadmin against the daemon CUPS_SERVER names; the test fails with its message.
void Lpadmin(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("lpadmin"), args);
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    ADD_FAILURE() << "lpadmin " << args.join(' ').toStdString() << ": " << p.errorString().toStdString()
                  << p.readAllStandardError().toStdString();
}

class TeacherPrintersOnCups : public OpeningTest {};

TEST_F(TeacherPrintersOnCups, TheListFollowsTheDaemonsQueues) {
  ASSERT_FALSE(qEnvironmentVariable("CUPS_SERVER").isEmpty()) << "the test runs against the private daemon";
  RealPrinters printers;
  setPlatform(&printers);
  const QString ppd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
  auto listed = [&] {
    QStringList names;
    WhenShown<TeacherOps>([&](TeacherOps* d) {
      QComboBox* list = Child<QComboBox>(d, "Printercombo");
      for (int i = 0; i < list->count(); ++i) names.append(list->itemText(i));
      EXPECT_EQ(list->currentText(), QStringLiteral("PDF")) << "the stored name, wherever it stands";
      Child<QPushButton>(d, "cancel_but")->click();
    });
    ShowTeacherOptions();
    return names;
  };
  SetIni("Printer", "Device Name", "PDF");
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("PDF"), QStringLiteral("Spare")}));
  Lpadmin({QStringLiteral("-p"), QStringLiteral("Art_Room"), QStringLiteral("-E"), QStringLiteral("-v"),
           QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd});
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("Art_Room"), QStringLiteral("PDF"), QStringLiteral("Spare")}));
  Lpadmin({QStringLiteral("-x"), QStringLiteral("Spare")});
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("Art_Room"), QStringLiteral("PDF")}));
  // The daemon is shared with other tests: put its queues back as they were.
  Lpadmin({QStringLiteral("-x"), QStringLiteral("Art_Room")});
  Lpadmin({QStringLiteral("-p"), QStringLiteral("Spare"), QStringLiteral("-E"), QStringLiteral("-v"),
           QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd});
  setPlatform(sp);
}

}  // namespace
}  // namespace zvtest
