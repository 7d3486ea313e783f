// The real open-file chooser: the picture preview stands beside the file list
// without squeezing it.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QTimer>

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
