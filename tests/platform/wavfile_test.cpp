// The WAV writer leaves complete files, byte for byte, and the reader finds
// their format and lengths again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <future>
#include <optional>
#include <utility>

#include "platform/wavfile.h"
#include "support/test_support.h"

using zv::WavFormat;
using zvtest::ReadBytes;
using zvtest::ZvTest;

TEST_F(ZvTest, WavWriterWritesCompleteFiles) {
  const struct {
    const char* name;
    int bits, channels;
    QByteArray data;
    const char* header;  // the 44 header bytes in hex
  } cases[] = {
      {"16-bit mono", 16, 1, QByteArray("\x01\x02\x03\x04", 4),
       "52494646" "28000000" "57415645" "666d7420" "10000000" "0100" "0100" "22560000" "44ac0000" "0200" "1000"
       "64617461" "04000000"},
      {"8-bit mono, odd length", 8, 1, QByteArray("\x80\x81\x82", 3),
       "52494646" "28000000" "57415645" "666d7420" "10000000" "0100" "0100" "22560000" "22560000" "0100" "0800"
       "64617461" "03000000"},
      {"16-bit stereo", 16, 2, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8),
       "52494646" "2c000000" "57415645" "666d7420" "10000000" "0100" "0200" "22560000" "88580100" "0400" "1000"
       "64617461" "08000000"},
      {"8-bit stereo", 8, 2, QByteArray("\x80\x81\x82\x83\x84\x85", 6),
       "52494646" "2a000000" "57415645" "666d7420" "10000000" "0100" "0200" "22560000" "44ac0000" "0200" "0800"
       "64617461" "06000000"},
      {"empty", 16, 1, QByteArray(),
       "52494646" "24000000" "57415645" "666d7420" "10000000" "0100" "0100" "22560000" "44ac0000" "0200" "1000"
       "64617461" "00000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = tempPath(QString::fromLatin1(c.name) + ".wav");
    zv::WavWriter w;
    const WavFormat format{22050, c.channels, c.bits};
    ASSERT_TRUE(w.open(path, format));
    // as a recording arrives: in pieces
    for (qsizetype at = 0; at < c.data.size(); at += 2)
      ASSERT_TRUE(w.write(c.data.constData() + at, std::min<qsizetype>(2, c.data.size() - at)));
    ASSERT_TRUE(w.finish());
    const QByteArray pad = c.data.size() % 2 ? QByteArray(1, '\0') : QByteArray();
    EXPECT_EQ(ReadBytes(path).toHex(), QByteArray(c.header) + (c.data + pad).toHex());

    const zv::WavInfo info = zv::ReadWavInfo(path);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.format, format);
    EXPECT_EQ(info.dataOffset, 44);
    EXPECT_EQ(info.dataLength, quint32(c.data.size()));
    EXPECT_TRUE(zv::IsRiffWave(path));
  }
}

// What `read` gives, read on a thread of its own, or nothing when it has not
// come back within a few seconds: then it waits for a writer at the FIFO
// `fifo`, which is opened for writing and closed until the read comes to its
// end, so that the test fails instead of hanging.
template <class Read>
auto ReadWithin(const QString& fifo, Read read) -> std::optional<decltype(read())> {
  auto result = std::async(std::launch::async, read);
  if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return result.get();
  while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  return std::nullopt;
}

TEST_F(ZvTest, WavFilesAreToldFromOtherFiles) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool riffWave, readable;
  } cases[] = {
      {"text", "This is not a sound.", false, false},
      {"empty", "", false, false},
      {"another RIFF kind", QByteArray("RIFF\x04\0\0\0AVI ", 12), false, false},
      {"WAVE cut after its name", QByteArray("RIFF\x04\0\0\0WAVE", 12), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = tempPath("file.wav");
    zvtest::WriteBytes(path, c.bytes);
    EXPECT_EQ(zv::IsRiffWave(path), c.riffWave);
    EXPECT_EQ(zv::ReadWavInfo(path).valid, c.readable);
  }
  EXPECT_FALSE(zv::IsRiffWave(tempPath("missing.wav")));
  // a file that cannot be made says why
  zv::WavWriter w;
  EXPECT_FALSE(w.open(tempPath(), WavFormat{}));
  EXPECT_FALSE(w.errorString().isEmpty());
  // A FIFO is no sound file: told at once, not waited on for a writer.
  {
    SCOPED_TRACE("a FIFO");
    const QString fifo = tempPath("fifo.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto looks = ReadWithin(fifo, [&] { return std::pair{zv::IsRiffWave(fifo), zv::ReadWavInfo(fifo).valid}; });
    ASSERT_TRUE(looks.has_value()) << "a FIFO was waited on for a writer instead of being refused";
    EXPECT_FALSE(looks->first);
    EXPECT_FALSE(looks->second);
  }
}
