#pragma once
// RIFF/WAVE files of plain PCM samples: a writer that a recording streams into
// and that leaves a complete file when it finishes, and a reader of the header.
#include <QFile>
#include <QString>

namespace zv {

struct WavFormat {
  int sampleRate = 22050;
  int channels = 1;
  int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)
  constexpr int blockAlign() const { return channels * (bitsPerSample / 8); }
  bool operator==(const WavFormat&) const = default;
};

// The largest file a card takes as its sound: ten minutes in the format
// recordings are made in (WavFormat's defaults: 22,050 samples a second,
// 16-bit mono, 44,100 bytes a second), about 26 MB with the header. A card's
// sound is a word or a few sentences, so a pupil's recording stays far below
// it; a larger file is refused before any of it is read.
constexpr int kMaxCardSoundMinutes = 10;
constexpr qint64 kMaxCardSoundBytes =
    44 + qint64(kMaxCardSoundMinutes) * 60 * WavFormat{}.sampleRate * WavFormat{}.blockAlign();

// Writes a WAV file as its samples arrive. The header is written first with
// empty lengths; finish() adds the pad byte an odd data length needs, fills in
// the RIFF and data lengths and closes the file, so the file is complete when
// it returns.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or empties the file and writes the header. False on failure.
  bool open(const QString& path, const WavFormat& format);
  bool write(const char* data, qint64 size);
  bool finish();
  bool isOpen() const { return file_.isOpen(); }
  qint64 dataBytes() const { return dataBytes_; }
  const WavFormat& format() const { return format_; }
  // Why the last step failed.
  QString errorString() const { return error_; }

 private:
  bool fail(const QString& why);
  QFile file_;
  WavFormat format_;
  qint64 dataBytes_ = 0;
  bool failed_ = false;
  QString error_;
};

// What a WAV file's header says. `valid` is false unless the file starts with
// "RIFF" and "WAVE" and holds a PCM "fmt " chunk followed somewhere by a "data" chunk.
struct WavInfo {
  bool valid = false;
  WavFormat format;
  quint32 riffLength = 0;   // as stored: the file's length less 8
  qint64 dataOffset = 0;    // where the samples begin
  quint32 dataLength = 0;   // as stored
};
WavInfo ReadWavInfo(const QString& path);

// Whether the file begins as a RIFF/WAVE file does ("RIFF", a length, "WAVE").
bool IsRiffWave(const QString& path);
// The same for a file's bytes (its first 12 are enough).
bool IsRiffWave(const QByteArray& bytes);

}  // namespace zv
