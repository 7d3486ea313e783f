#pragma once
// Helpers of the help, tutorial and clues tests: tutorial archives made byte
// by byte or with libarchive's writer, and a fixture that starts without any
// installed tutorials.
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include "mainwindow/opening_support.h"
#include "teacher/frmquestion.h"
#include "teacher/helpvideo.h"

namespace zvtest {

quint32 Crc32(const QByteArray& bytes);

// A RAR 4 archive whose members are stored (not compressed), as made on Windows.
struct RarMember {
  QByteArray name;
  QByteArray data;
  bool folder = false;
};
QByteArray Rar4(const QList<RarMember>& members);

// A tar or zip archive written with libarchive, with links (and, in a tar, a
// named pipe: a Fifo member).
struct LinkMember {
  QByteArray name;
  enum Kind { File, Symlink, Hardlink, Fifo } kind = File;
  QByteArray dataOrTarget;
};
void WriteLinkArchive(const QString& path, bool zip, const QList<LinkMember>& members);

// Every file below a folder, relative, sorted; "<none>" when the folder is missing.
QStringList FilesBelow(const QString& folder);

class TeacherTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    ClearInstalls();
  }
  void TearDown() override {
    if (zv::frmQuestion* q = zv::frmQuestion::existing()) delete q;
    ClearInstalls();
    OpeningTest::TearDown();
  }
  static void ClearInstalls() {
    // The user's data folder lives in the test program's HOME, shared by every test.
    QDir(QFileInfo(zv::TutorialInstallFolder()).path()).removeRecursively();
  }
  QString videos() const { return zv::ProgramFolder() + QStringLiteral("/Videos"); }
};

}  // namespace zvtest
