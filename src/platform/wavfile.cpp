/*
 * Writes and inspects plain PCM WAV files. WavWriter writes a 44-byte header with zero lengths at
 * open, and write appends samples while counting them in dataBytes_. finish then pads an odd
 * length, seeks back and rewrites the header with the real lengths. The first failure is kept in
 * error_, and write refuses every later call. ReadWavInfo and IsRiffWave open a path only when it
 * is an ordinary file, and read just the header.
 */
#include "platform/wavfile.h"

#include <QDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

// Opens a sound file for reading when it is an ordinary file: a FIFO (which
// would wait for a writer for ever), a device or a folder is not opened.
bool OpenOrdinaryFile(QFile* f, const QString& path) {
#ifdef Q_OS_UNIX
  // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; fstat on
  // that same descriptor then checks what was really opened, and QFile takes over the descriptor
  // and closes it.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  return f->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
  f->setFileName(path);
  return f->open(QIODevice::ReadOnly);
#endif
}

// The RIFF length counts everything after the first 8 bytes, i.e. kHeaderBytes - 8 + data + pad,
// and kMaxDataBytes keeps that sum within 32 bits: 36 + 4294967258 + 1 = 4294967295.
constexpr qint64 kHeaderBytes = 44;
// The largest data length the 32-bit RIFF length can still count.
constexpr qint64 kMaxDataBytes = 0xFFFFFFFFLL - (kHeaderBytes - 8) - 1;

QByteArray Le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

QByteArray Le16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

QByteArray Header(const WavFormat& f, quint32 riffLength, quint32 dataLength) {
  QByteArray h;
  h += "RIFF" + Le32(riffLength) + "WAVE";
  h += "fmt " + Le32(16);
  h += Le16(1);  // PCM
  h += Le16(quint16(f.channels));
  h += Le32(quint32(f.sampleRate));
  // Byte rate: with the defaults, 22050 × 2 = 44100 bytes a second.
  h += Le32(quint32(f.sampleRate * f.blockAlign()));
  h += Le16(quint16(f.blockAlign()));
  h += Le16(quint16(f.bitsPerSample));
  h += "data" + Le32(dataLength);
  return h;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_.isOpen()) finish();
}

bool WavWriter::fail(const QString& why) {
  if (!failed_) error_ = why;
  failed_ = true;
  return false;
}

bool WavWriter::open(const QString& path, const WavFormat& format) {
  if (file_.isOpen()) file_.close();
  failed_ = false;
  error_.clear();
  dataBytes_ = 0;
  format_ = format;
  if ((format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.channels < 1 || format.channels > 2 ||
      format.sampleRate <= 0)
    return fail(QStringLiteral("This sound format cannot be written."));
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), file_.errorString()));
  // The header is written with data length 0 and RIFF length 36, so a file left unfinished still
  // parses as an empty sound.
  const QByteArray header = Header(format, quint32(kHeaderBytes - 8), 0);
  if (file_.write(header) != header.size())
    return fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), file_.errorString()));
  return true;
}

bool WavWriter::write(const char* data, qint64 size) {
  if (!file_.isOpen() || failed_) return false;
  if (size <= 0) return true;
  // The check comes before the write, so the counted length never passes what the header can
  // store.
  if (dataBytes_ + size > kMaxDataBytes) return fail(QStringLiteral("The recording is too long."));
  if (file_.write(data, size) != size)
    return fail(QStringLiteral("Cannot write \"%1\": %2")
                    .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
  dataBytes_ += size;
  return true;
}

bool WavWriter::finish() {
  // A writer never opened, or already finished, returns whether a failure was kept, so a second
  // finish gives the first one's outcome.
  if (!file_.isOpen()) return !failed_;
  const QString name = QDir::toNativeSeparators(file_.fileName());
  bool ok = !failed_;
  // Example: 44101 data bytes get one zero pad byte, and the header then stores RIFF length 36 +
  // 44101 + 1 = 44138 and data length 44101.
  if (ok && dataBytes_ % 2 == 1 && file_.write("\0", 1) != 1) ok = false;
  if (ok) {
    const qint64 pad = dataBytes_ % 2;
    const QByteArray header = Header(format_, quint32(kHeaderBytes - 8 + dataBytes_ + pad), quint32(dataBytes_));
    ok = file_.seek(0) && file_.write(header) == header.size() && file_.flush();
  }
  if (!ok && !failed_) fail(QStringLiteral("Cannot write \"%1\": %2").arg(name, file_.errorString()));
  file_.close();
  // close flushes what is still buffered, so a write error may show only here.
  if (ok && file_.error() != QFileDevice::NoError) {
    fail(QStringLiteral("Cannot write \"%1\": %2").arg(name, file_.errorString()));
    ok = false;
  }
  return ok;
}

WavInfo ReadWavInfo(const QString& path) {
  WavInfo info;
  QFile f;
  if (!OpenOrdinaryFile(&f, path)) return info;
  const QByteArray head = f.read(12);
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return info;
  info.riffLength = qFromLittleEndian<quint32>(head.constData() + 4);
  bool haveFormat = false;
  // Walk the chunks: each is a 4-letter id, a length, the contents and a pad
  // byte when the length is odd.
  for (int chunks = 0; chunks < 64; ++chunks) {
    // At most 64 chunks are walked; a file with more before its data chunk comes back invalid.
    const QByteArray chunk = f.read(8);
    if (chunk.size() < 8) return info;
    const quint32 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
    const QByteArray id = chunk.left(4);
    if (id == "fmt ") {
      // At most 64 bytes of a fmt chunk are read; the seek steps back over what was read and
      // forward by the full length plus pad, e.g. length 100 reads 64 and lands 100 bytes past the
      // chunk's contents start.
      const QByteArray fmt = f.read(qMin<quint32>(length, 64));
      if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1) return info;
      info.format.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
      info.format.sampleRate = int(qFromLittleEndian<quint32>(fmt.constData() + 4));
      info.format.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
      haveFormat = true;
      if (!f.seek(f.pos() - fmt.size() + length + (length % 2))) return info;
    } else if (id == "data") {
      info.dataOffset = f.pos();
      info.dataLength = length;
      // A data chunk met before any fmt chunk leaves valid false.
      info.valid = haveFormat;
      return info;
    } else if (!f.seek(f.pos() + length + (length % 2))) {
      return info;
    }
  }
  return info;
}

bool IsRiffWave(const QString& path) {
  QFile f;
  if (!OpenOrdinaryFile(&f, path)) return false;
  return IsRiffWave(f.read(12));
}

bool IsRiffWave(const QByteArray& bytes) {
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

}  // namespace zv
