#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
}

void ZvTest::TearDown() {
  zv::setPlatform(nullptr);
  zv::ResetModule1();
}

QString ZvTest::tempPath(const QString& name) const {
  return name.isEmpty() ? tmp_.path() : tmp_.path() + QLatin1Char('/') + name;
}

}  // namespace zvtest
