/*
 * Builds archives for the tutorial tests and lists extracted files. One archive is RAR 4,
 * assembled byte by byte with stored members; the others are tar or zip archives written through
 * libarchive, which can hold symbolic links, hard links and named pipes. Rar4 writes the signature
 * and a main header block. Then, for each member, it writes a file header block followed at once
 * by the member's raw bytes, and it ends with an end block. Each header block starts with the low
 * 16 bits of the CRC-32 of the bytes after it; Crc32 also gives each member's data checksum. Put16
 * and Put32 write multi-byte fields little-endian.
 */
#include "teacher/teacher_support.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDirIterator>

namespace zvtest {

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= quint8(ch);
    // This is the reflected CRC-32 with polynomial 0xEDB88320. 0u - (crc & 1u) is all ones when
    // the low bit is set and zero otherwise, so the polynomial is XORed in only then. Empty input
    // gives ~0xFFFFFFFF, which is 0.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

namespace {
// Writes the low byte first: 0x1234 appends 0x34, then 0x12.
void Put16(QByteArray& b, quint16 v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
void Put32(QByteArray& b, quint32 v) {
  Put16(b, quint16(v & 0xFFFF));
  Put16(b, quint16(v >> 16));
}
// A block: its CRC (the low half of the CRC-32 of the rest) and the rest.
QByteArray Block(const QByteArray& rest) {
  QByteArray b;
  Put16(b, quint16(Crc32(rest) & 0xFFFF));
  return b + rest;
}
}  // namespace

QByteArray Rar4(const QList<RarMember>& members) {
  QByteArray out("Rar!\x1A\x07\x00", 7);
  QByteArray main;
  main.append(char(0x73));  // archive header
  Put16(main, 0);
  // The header size is 13: CRC 2, type 1, flags 2, size 2, then the 2-byte and 4-byte fields
  // below.
  Put16(main, 13);
  Put16(main, 0);
  Put32(main, 0);
  out += Block(main);
  for (const RarMember& m : members) {
    QByteArray h;
    h.append(char(0x74));  // file header
    Put16(h, quint16(0x8000 | (m.folder ? 0x00E0 : 0)));
    // The fixed part is 32 bytes: CRC 2, type 1, flags 2, size 2, sizes 4+4, host 1, CRC 4, time
    // 4, version 1, method 1, name length 2, attributes 4. A five-byte name therefore gives 37.
    Put16(h, quint16(32 + m.name.size()));
    Put32(h, quint32(m.data.size()));  // packed size
    Put32(h, quint32(m.data.size()));  // unpacked size
    h.append(char(2));                 // made on Win32
    Put32(h, Crc32(m.data));
    Put32(h, 0x50210000u);  // 1 January 2020, midnight
    h.append(char(29));     // version needed
    h.append(char(0x30));   // stored
    Put16(h, quint16(m.name.size()));
    // These are Windows attributes: directory 0x10 for folders and archive 0x20 for files.
    Put32(h, m.folder ? 0x10 : 0x20);
    h += m.name;
    // The member's bytes follow its header block directly, unchanged, since packed and unpacked
    // sizes are equal.
    out += Block(h) + m.data;
  }
  out += QByteArray("\xC4\x3D\x7B\x00\x40\x07\x00", 7);  // end of archive
  return out;
}

void WriteLinkArchive(const QString& path, bool zip, const QList<LinkMember>& members) {
  archive* a = archive_write_new();
  if (zip)
    archive_write_set_format_zip(a);
  else
    archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK)
      << archive_error_string(a);
  for (const LinkMember& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.name.constData());
    archive_entry_set_perm(e, 0644);
    switch (m.kind) {
      case LinkMember::File:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_size(e, m.dataOrTarget.size());
        break;
      case LinkMember::Symlink:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, m.dataOrTarget.constData());
        break;
      case LinkMember::Hardlink:
        // A hard link is a regular entry that names its target, declares no size and gets no data
        // written.
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_hardlink(e, m.dataOrTarget.constData());
        break;
      case LinkMember::Fifo:
        archive_entry_set_filetype(e, AE_IFIFO);
        break;
    }
    ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
    // Only File entries declared a size, so only they are given data; link and pipe entries carry
    // none.
    if (m.kind == LinkMember::File) archive_write_data(a, m.dataOrTarget.constData(), size_t(m.dataOrTarget.size()));
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

QStringList FilesBelow(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return {QStringLiteral("<none>")};
  QStringList out;
  QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(QDir(folder).relativeFilePath(it.next()));
  // The list is sorted so that comparisons do not depend on the order in which the directory is
  // iterated.
  out.sort();
  return out;
}

}  // namespace zvtest
