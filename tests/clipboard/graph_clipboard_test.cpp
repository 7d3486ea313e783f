// "Copy Graph" on the real X11 clipboard: another program (xclip) reads the
// picture while this one keeps serving the clipboard from its event loop.
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "board/windowstate.h"
#include "controls/chart.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "output/graph.h"
#include "output/graphdata.h"
#include "platform/qt_platform.h"
#include "platform/scripted_platform.h"

namespace {

// Messages are recorded as in every test; the clipboard is the system's.
class SystemClipboardPlatform : public zv::ScriptedPlatform {
 public:
  // Only the three clipboard calls go to a real Qt platform, so the picture lands on the X11
  // clipboard; the other platform calls stay with the scripted base, which records messages.
  void clearClipboard() override { real_.clearClipboard(); }
  bool setClipboardText(const QString& text) override { return real_.setClipboardText(text); }
  bool setClipboardImage(const QImage& image) override { return real_.setClipboardImage(image); }

 private:
  zv::QtPlatform real_;
};

}  // namespace

TEST(GraphClipboard, AnotherProgramReadsTheCopiedGraphAsAPictureOfTheChart) {
  // xclip talks to an X server, so the test needs the xcb platform; under any other platform it
  // stops here.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this test on an X server";
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  ASSERT_FALSE(xclip.isEmpty()) << "xclip is not installed (scripts/install-deps installs it)";

  QTemporaryDir home;
  // Points the program's home at a fresh temporary folder, so settings written during the test go
  // there.
  qputenv("ZORVANE_HOME", home.path().toLocal8Bit());
  SystemClipboardPlatform platform;
  zv::setPlatform(&platform);
  zv::ResetModule1();
  zv::ResetWindowState();

  zv::Form1* form = zv::Form1::instance();
  form->resize(800, 600);
  form->show();
  zv::GraphTable table;
  // Counts start at 1.5 and grow by one per label: Cat 1.5, Dog 2.5, Fish 3.5, and catCount ends
  // at 3.
  for (const char* label : {"Cat", "Dog", "Fish"}) {
    table.graphLabels.append(QString::fromLatin1(label));
    table.graphCounts.append(table.catCount + 1.5);
    ++table.catCount;
  }
  zv::FindMaxCount(table);
  ASSERT_TRUE(zv::DrawGraph(table, zv::GraphChoice{}));
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdCopyGraph")), Qt::LeftButton);
  // The copy must raise exactly one message, titled "Notice"; any other title fails, and the
  // message's text is printed.
  ASSERT_EQ(platform.messages.size(), 1);
  ASSERT_EQ(platform.messages[0].title, QStringLiteral("Notice")) << platform.messages[0].text.toStdString();

  QProcess reader;
  QEventLoop loop;
  // Finishing, failing to start, or the 20 s single shot all end the loop, so exec cannot wait
  // forever.
  QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  reader.start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                       QStringLiteral("image/png"), QStringLiteral("-o")});
  loop.exec();  // the clipboard is served from here while xclip asks
  // Still running means the timer ended the loop; the process is killed and reaped before the test
  // fails.
  if (reader.state() != QProcess::NotRunning) {
    reader.kill();
    reader.waitForFinished(2000);
    FAIL() << "xclip did not answer within 20 s";
  }
  ASSERT_EQ(reader.exitStatus(), QProcess::NormalExit) << reader.errorString().toStdString();
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QImage png = QImage::fromData(reader.readAllStandardOutput(), "PNG");
  ASSERT_FALSE(png.isNull()) << "xclip gave no PNG picture";
  EXPECT_EQ(png.size(), form->board().chart()->size());
  // Both pictures are turned into RGB32 first, so only their colours are compared and not their
  // alpha or stored format.
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), form->board().chart()->picture().convertToFormat(QImage::Format_RGB32));

  zv::Form1::destroyInstance();
  zv::setPlatform(nullptr);
}
