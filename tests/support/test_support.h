#pragma once
// Helpers every test program shares: temporary folders, file bytes, a fresh state.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/scripted_platform.h"

namespace zvtest {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Lines joined with CR LF, the last one ended too.
QByteArray CrLf(std::initializer_list<const char*> lines);
// The path of a file or folder under tests/fixtures.
QString Fixture(const QString& name);
// Copies a folder (not recursive into sub-folders' sub-folders) and returns the copy's path.
QString CopyFolder(const QString& from, const QString& to);

// A GIF of a picture of at most four colours (Qt writes no GIF).
QByteArray GifOf(const QImage& image);

// Every test starts from a fresh shared state, a scripted platform and its own
// program folder (ZORVANE_HOME) inside a temporary folder.
class ZvTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString tempPath(const QString& name = QString()) const;
  QTemporaryDir tmp_;
  zv::ScriptedPlatform* sp = nullptr;

 private:
  zv::ScriptedPlatform platform_;
};

}  // namespace zvtest
