/*
 * Holds the one TeacherSettings object and fills its fields from the settings file through
 * ini::Read. readAtStart fills every field except txtDelRandomCard_ and sends no signals.
 * readAgain reads four values again, stores and signals each one that changed, then always sends
 * rereadAsked. The read* methods each refresh one field and return it. reset puts back the
 * defaults that the constructor sets.
 */
#include "database/teachersettings.h"

#include "database/settings.h"

namespace zv {

// Made on the first call; its constructor runs reset() before any value is read.
TeacherSettings& teacherSettings() {
  static TeacherSettings settings;
  return settings;
}

void TeacherSettings::readAtStart() {
  refreshVisible_ = ini::Read(ini::RefreshVisible);
  colText_ = ini::Read(ini::CardsColour);
  borderColour_ = ini::Read(ini::BorderColour);
  bCol_ = ini::Read(ini::BackgroundColour);
  teacherKey_ = ini::TeacherKeyLetter(ini::Read(ini::KeysValue));
  txtDBLock_ = ini::Read(ini::LockDBStatus);
  readCaseSensitive();
  clueStatus_ = ini::Read(ini::ClueStatus);
}

void TeacherSettings::readCaseSensitive() {
  const QString caseSens = ini::Read(ini::CaseSensStatus);
  if (caseSens == QLatin1String("True")) caseSensitive_ = true;
  else if (caseSens == QLatin1String("False")) caseSensitive_ = false;
}

void TeacherSettings::readAgain() {
  const QString colText = ini::Read(ini::CardsColour);
  const QString border = ini::Read(ini::BorderColour);
  const QString bCol = ini::Read(ini::BackgroundColour);
  // Kept before readCaseSensitive() overwrites the field, so that a change can be seen afterwards.
  const bool wasCaseSensitive = caseSensitive_;
  readCaseSensitive();
  // The new value is stored before the signal carries it, so a slot that calls ColText() already
  // gets the new colour.
  if (colText != colText_) emit colTextChanged(colText_ = colText);
  if (border != borderColour_) emit borderColourChanged(borderColour_ = border);
  if (bCol != bCol_) emit bColChanged(bCol_ = bCol);
  if (caseSensitive_ != wasCaseSensitive) emit caseSensitiveChanged(caseSensitive_);
  // Sent even when none of the four values changed.
  emit rereadAsked();
}

QString TeacherSettings::readRefreshVisible() { return refreshVisible_ = ini::Read(ini::RefreshVisible); }

QString TeacherSettings::readClueStatus() { return clueStatus_ = ini::Read(ini::ClueStatus); }

QString TeacherSettings::readDelRandomCard() { return txtDelRandomCard_ = ini::Read(ini::DeleteCardRandom); }

QString TeacherSettings::readDBLock() { return txtDBLock_ = ini::Read(ini::LockDBStatus); }

// Reads the file on every call and ignores the cached txtDBLock_. Only the exact text "1" counts
// as locked; " 1" and "True" do not.
bool DatabaseLockedByTeacher(QString* status) {
  const QString value = ini::Read(ini::LockDBStatus);
  if (status) *status = value;
  return value == QLatin1String("1");
}

void TeacherSettings::reset() {
  colText_ = QStringLiteral("0");
  borderColour_ = QStringLiteral("0");
  bCol_ = QStringLiteral("&H8000000F");
  txtDelRandomCard_ = QStringLiteral("1");
  txtDBLock_ = QStringLiteral("0");
  teacherKey_.clear();
  caseSensitive_ = false;
  refreshVisible_.clear();
  clueStatus_ = QStringLiteral("0");
}

}  // namespace zv
