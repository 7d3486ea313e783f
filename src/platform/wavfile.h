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
  int blockAlign() const { return channels * (bitsPerSample / 8); }
  bool operator==(const WavFormat&) const = default;
};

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

}  // namespace zv
