#include "platform/qt_platform.h"

#include "database/imageload.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

namespace zv {

namespace {

// A key held down to close a chooser goes on repeating once the chooser has
// gone, and its repeats would act on the window below: Enter held a moment too
// long clicks the focused button that opened the chooser, which opens it again,
// and the next repeat takes whatever folder or file it shows first. Repeats
// are dropped until a key comes up or another is pressed.
class HeldKeyGuard : public QObject {
 public:
  HeldKeyGuard() : QObject(qApp) { qApp->installEventFilter(this); }

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(e)->isAutoRepeat()) return true;
        if (e->type() != QEvent::ShortcutOverride) deleteLater();
        break;
      case QEvent::MouseButtonPress:
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }
};

// Shows a chooser modally; the key that closes it does not repeat into the window below.
int ExecChooser(QDialog& dlg) {
  const int answer = dlg.exec();
  new HeldKeyGuard;
  return answer;
}

}  // namespace

MsgAnswer QtPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
  // Over the window that asks: a question that follows another comes while
  // no window is active yet, and the open dialog is still the one asking.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(title);
  box.setText(text);
  box.setTextFormat(Qt::PlainText);
  switch (icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
  }
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNoKeepTheirs:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoKeepTheirs ? MsgAnswer::No : MsgAnswer::Ok;
  }
}

void QtPlatform::notice(const QString& title, const QString& text) {
  messageBox(text, title, MsgIcon::None, MsgButtons::Ok);
}

void QtPlatform::beep() { QApplication::beep(); }

// ---- folders, drives, documents and outside programs ----

QString QtPlatform::browseForFolder(const QString& title, const QString& prompt, const QString& startFolder) {
  QFileDialog dlg(QApplication::activeWindow(), title);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  dlg.setLabelText(QFileDialog::LookIn, prompt);
  // Never the program's own current folder, which means nothing to a teacher.
  const QString start = QFileInfo(startFolder).isDir() ? startFolder : documentsFolder();
  if (!start.isEmpty()) dlg.setDirectory(start);
  const int answer = ExecChooser(dlg);
  if (answer != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dlg.selectedFiles().first());
}

QStringList QtPlatform::drives() {
  QStringList out;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    const QString root = QDir::toNativeSeparators(v.rootPath());
    if (!out.contains(root)) out.append(root);
  }
  return out;
}

int QtPlatform::driveKind(const QString& root) {
  const QStorageInfo v(root);
  if (!v.isValid()) return 0;
  const QByteArray type = v.fileSystemType().toLower();
  if (type == "iso9660" || type == "udf" || type == "cdfs") return 5;
  if (type.startsWith("nfs") || type == "cifs" || type == "smbfs" || type == "smb3" || type.startsWith("fuse.sshfs"))
    return 4;
  const QString dev = QString::fromLocal8Bit(v.device());
  if (v.rootPath().startsWith(QLatin1String("/media/")) || v.rootPath().startsWith(QLatin1String("/run/media/")))
    return 2;
  if (dev.startsWith(QLatin1String("/dev/"))) return 3;
#ifdef Q_OS_WIN
  return 3;
#else
  return v.rootPath() == QLatin1String("/") ? 3 : 0;
#endif
}

QString QtPlatform::currentDriveRoot() { return QDir::toNativeSeparators(QDir::rootPath()); }

QString QtPlatform::documentsFolder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) return {};
  return QDir::toNativeSeparators(docs) + QDir::separator();
}

bool QtPlatform::startProgram(const QString& program, const QStringList& arguments) {
  if (!QFileInfo(program).isFile()) return false;
  return QProcess::startDetached(program, arguments);
}

bool QtPlatform::shellOpen(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace zv

#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

namespace zv {

namespace {

// The widest text a column of the file list shows for one of these samples,
// with the room the view leaves around a cell's text.
int ColumnWidth(const QFontMetrics& metrics, const QStringList& samples, int padding) {
  int widest = 0;
  for (const QString& s : samples) widest = std::max(widest, metrics.horizontalAdvance(s));
  return widest + padding;
}

// The detailed file list of our own file dialog.
QTreeView* FileList(QFileDialog* dlg) {
  auto* list = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
  return list && list->model() && list->model()->columnCount() >= 4 ? list : nullptr;
}

// Gives the file list's Size, Type and Date columns the width of their texts
// (a picture's size, the kinds of picture, a date) and the names a fair
// share; a folder that loads afterwards widens a column that still cuts a text.
void FitFileColumns(QFileDialog* dlg) {
  QTreeView* list = FileList(dlg);
  if (!list) return;
  QHeaderView* header = list->header();
  const QFontMetrics metrics(list->font());
  const int padding = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 16;
  QStringList kinds;
  const QMimeDatabase mime;
  for (const char* name : {"image/jpeg", "image/png", "image/bmp", "image/gif", "image/wmf"})
    kinds << mime.mimeTypeForName(QLatin1String(name)).comment();
  const QLocale locale;
  const int widths[4] = {
      ColumnWidth(metrics, {QStringLiteral("a picture of the zoo.jpeg")}, padding),
      ColumnWidth(metrics, {locale.formattedDataSize(999'990'000), locale.formattedDataSize(1000)}, padding),
      ColumnWidth(metrics, kinds, padding),
      ColumnWidth(metrics, {locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)},
                  padding),
  };
  for (int c = 0; c < 4; ++c)
    header->resizeSection(c, std::max({widths[c], header->sectionSizeHint(c), header->sectionSize(c)}));
  if (auto* files = dlg->findChild<QFileSystemModel*>())
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
      const QAbstractItemView* view = list;
      for (int c = 1; c < 4; ++c) {
        const int wanted = view->sizeHintForColumn(c);
        if (wanted > list->columnWidth(c)) list->setColumnWidth(c, wanted);
      }
    });
}

// When the dialog is about to appear (its parts laid out, not yet on the
// screen), it grows by what its file list lacks for the columns.
class WidenForColumns : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    watched->removeEventFilter(this);
    auto* dlg = static_cast<QFileDialog*>(watched);
    if (QTreeView* list = FileList(dlg)) {
      const int lacking =
          list->header()->length() + list->verticalScrollBar()->sizeHint().width() - list->contentsRect().width();
      if (lacking > 0) dlg->resize(dlg->width() + lacking, dlg->height());
    }
    return false;
  }
};

}  // namespace

QString QtPlatform::chooseOpenFile(const OpenFileRequest& request) {
  QFileDialog dlg(QApplication::activeWindow(), request.title, request.startFolder, request.filter);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  if (request.imagePreview) {
    // Our own dialog, so that a preview pane can stand beside the file list;
    // the filter shows its description only (its patterns spell every case).
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    auto* preview = new QLabel(&dlg);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedSize(200, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setWordWrap(true);
    preview->setTextFormat(Qt::PlainText);
    preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
      grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
      // The pane gets room of its own rather than taking it from the file list.
      dlg.resize(dlg.width() + preview->width() + std::max(0, grid->horizontalSpacing()), dlg.height());
    }
    FitFileColumns(&dlg);
    dlg.installEventFilter(new WidenForColumns(&dlg));
    const auto showPreview = [preview](const QString& path) {
      if (!QFileInfo(path).isFile()) {
        preview->setText(QString());
        return;
      }
      QImage picture;
      if (const Result shown = PreviewImage(path, preview->size() - QSize(4, 4), &picture))
        preview->setPixmap(QPixmap::fromImage(picture));
      else
        preview->setText(shown.message);
    };
    QObject::connect(&dlg, &QFileDialog::currentChanged, preview, showPreview);
    // The file chosen last is shown at once, before its folder has loaded.
    if (!request.selectFile.isEmpty()) showPreview(QDir(request.startFolder).absoluteFilePath(request.selectFile));
  }
  if (!request.selectFile.isEmpty()) dlg.selectFile(request.selectFile);
  if (ExecChooser(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dlg.selectedFiles().first());
}

void QtPlatform::clearClipboard() {
  if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

bool QtPlatform::setClipboardText(const QString& text) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  c->setText(text);
  return c->text() == text;
}

bool QtPlatform::setClipboardImage(const QImage& image) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c || image.isNull()) return false;
  c->setImage(image);
  const QMimeData* m = c->mimeData();
  return m && m->hasImage();
}

QColor QtPlatform::chooseColour(const QColor& initial) {
  return QColorDialog::getColor(initial, QApplication::activeWindow());
}

void QtPlatform::openAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace zv
