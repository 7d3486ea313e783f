// The real open-file chooser: the picture preview stands beside the file list
// without squeezing it.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "platform/qt_platform.h"
#include "support/test_support.h"

using zvtest::ZvTest;

namespace {

// Opens the chooser, measures the widest visible file view, then cancels it.
int FileListWidth(bool preview, const QString& folder) {
  int width = -1;
  QTimer::singleShot(0, [&width] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    dlg->layout()->activate();
    for (QAbstractItemView* v : dlg->findChildren<QAbstractItemView*>())
      if (v->isVisible()) width = std::max(width, v->width());
    dlg->reject();
  });
  zv::OpenFileRequest request;
  request.title = QStringLiteral("Import Image");
  request.filter = QStringLiteral("All Supported Images (*.png)");
  request.startFolder = folder;
  request.imagePreview = preview;
  zv::QtPlatform real;
  EXPECT_TRUE(real.chooseOpenFile(request).isEmpty());
  return width;
}

}  // namespace

TEST_F(ZvTest, ThePicturePreviewLeavesTheFileListItsWidth) {
  const int plain = FileListWidth(false, tempPath());
  const int withPreview = FileListWidth(true, tempPath());
  ASSERT_GT(plain, 0);
  EXPECT_GE(withPreview, plain) << "the preview pane took its room from the file list";
}

// Opened on the picture chosen last, in a folder of pictures: the file list's
// Size, Type and Date columns show their texts whole without scrolling, and
// the preview pane shows that picture from the start.
TEST_F(ZvTest, TheImportChooserShowsItsColumnsWholeAndThePictureChosenLast) {
  const QString folder = tempPath(QStringLiteral("Pictures"));
  QDir().mkpath(folder);
  QImage photo(900, 700, QImage::Format_RGB32);
  quint32 seed = 7;
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      photo.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, int(seed >> 24)));
    }
  ASSERT_TRUE(photo.save(folder + QStringLiteral("/beach-holiday-photo.jpg"), "JPEG", 95));
  ASSERT_TRUE(photo.copy(0, 0, 60, 40).save(folder + QStringLiteral("/cat.png")));
  ASSERT_TRUE(photo.copy(0, 0, 300, 200).save(folder + QStringLiteral("/drawing.bmp")));
  const QString last = folder + QStringLiteral("/zebra.jpg");
  ASSERT_TRUE(photo.copy(0, 0, 320, 240).save(last, "JPEG"));

  bool looked = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* list = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* preview = dlg->findChild<QLabel*>(QStringLiteral("preview"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->pixmap().isNull()) << "the preview is empty";
    // The folder is read in the background: wait for its four files.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 4; }, 10000));
    QTest::qWait(50);
    const QAbstractItemView* view = list;
    for (int column = 1; column <= 3; ++column)
      EXPECT_LE(view->sizeHintForColumn(column), list->columnWidth(column))
          << list->model()->headerData(column, Qt::Horizontal).toString().toStdString() << " is cut";
    EXPECT_LE(list->header()->length(), list->viewport()->width()) << "the columns do not fit the list";
    looked = true;
    dlg->reject();
  });
  zv::OpenFileRequest request;
  request.title = QStringLiteral("Import Image");
  request.filter = QStringLiteral("All Supported Images (*.jpg *.png *.bmp)");
  request.startFolder = folder;
  request.selectFile = last;
  request.imagePreview = true;
  zv::QtPlatform real;
  EXPECT_TRUE(real.chooseOpenFile(request).isEmpty());
  EXPECT_TRUE(looked);
}
