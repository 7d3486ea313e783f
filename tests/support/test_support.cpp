#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "board/windowstate.h"
#include "database/module1.h"

namespace zvtest {

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFileInfo(path).dir().mkpath(QStringLiteral("."));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

QByteArray CrLf(std::initializer_list<const char*> lines) {
  QByteArray out;
  for (const char* l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

QString Fixture(const QString& name) { return QStringLiteral(ZV_FIXTURES_DIR) + QLatin1Char('/') + name; }

void Link(const QString& target, const QString& at) {
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

QString CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDir src(from);
  for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (fi.isDir())
      CopyFolder(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    else
      QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
  }
  return to;
}

void ZvTest::SetUp() {
  ASSERT_TRUE(tmp_.isValid());
  QDir(tmp_.path()).mkpath(QStringLiteral("home"));
  qputenv("ZORVANE_HOME", QFile::encodeName(tempPath(QStringLiteral("home"))));
  platform_ = zv::ScriptedPlatform{};
  zv::setPlatform(&platform_);
  sp = &platform_;
  zv::ResetModule1();
  zv::ResetWindowState();
}

void ZvTest::TearDown() {
  zv::setPlatform(nullptr);
  zv::ResetModule1();
  zv::ResetWindowState();
}

QString ZvTest::tempPath(const QString& name) const {
  return name.isEmpty() ? tmp_.path() : tmp_.path() + QLatin1Char('/') + name;
}

QByteArray BmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

bool SetImmutable(const QString& path, bool on) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = false;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

QByteArray GifOf(const QImage& image) {
  QList<QRgb> palette;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!palette.contains(image.pixel(x, y)) && palette.size() < 4) palette.append(image.pixel(x, y));
  while (palette.size() < 4) palette.append(qRgb(0, 0, 0));
  QByteArray g("GIF89a");
  auto put16 = [&g](int v) { g.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  put16(image.width());
  put16(image.height());
  g.append(char(0x81)).append('\0').append('\0');  // a global table of 4 colours
  for (QRgb c : palette) g.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
  g.append(',');
  put16(0), put16(0), put16(image.width()), put16(image.height());
  g.append('\0');
  g.append(char(2));  // LZW minimum code size: codes of 3 bits
  // A clear code before every two pixels keeps the codes at 3 bits.
  QByteArray data;
  quint32 acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    acc |= quint32(c) << bits;
    bits += 3;
    while (bits >= 8) {
      data.append(char(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (n++ % 2 == 0) code(4);
      code(int(palette.indexOf(image.pixel(x, y))));
    }
  code(5);
  if (bits > 0) data.append(char(acc & 0xFF));
  for (int at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    g.append(char(block.size())).append(block);
  }
  g.append('\0').append(';');
  return g;
}

}  // namespace zvtest
