#include "database/gifframe.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zv {

namespace {

int Le16(const uchar* p) { return p[0] | p[1] << 8; }

// Steps through a frame's LZW codes the way the decoder does, counting the
// pixels each code stands for instead of drawing them. The decoder draws one
// pixel per step, so the steps counted here are the decoder's work.
class CodeCounter {
 public:
  CodeCounter(int minimumSize, qint64 wanted) : wanted_(wanted) {
    clear_ = 1 << minimumSize;
    end_ = clear_ + 1;
    first_ = minimumSize + 1;
    restart();
    for (int i = 0; i < clear_ && i < kCodes; ++i) prefix_[size_t(i)] = 0;
  }

  // Takes the next data byte; false once the decoder would draw nothing more:
  // the frame is complete, the end code came, or the codes went wrong.
  bool feed(uchar ch) {
    if (bits_ < 0 || bits_ > 31) return false;
    accum_ |= quint32(ch) << bits_;
    bits_ += 8;
    while (bits_ >= codeSize_) {
      const int code = int(accum_ & ((1u << codeSize_) - 1));
      bits_ -= codeSize_;
      accum_ >>= codeSize_;
      if (!step(code)) return false;
    }
    return pixels_ < wanted_;
  }

 private:
  static constexpr int kCodes = 1 << 13;  // codes are at most 13 bits wide
  static constexpr int kLongest = 2 * 4096;

  void restart() {
    codeSize_ = first_;
    maxCodeSize_ = 2 * clear_;
    maxCode_ = clear_ + 2;
  }

  bool step(int code) {
    if (code == clear_) {
      if (!needFirst_) restart();
      needFirst_ = true;
      return true;
    }
    if (code == end_) return false;
    if (needFirst_) {
      oldCode_ = code;
      needFirst_ = false;
      ++pixels_;
      return pixels_ < wanted_;
    }
    const int in = code;
    qint64 n = 0;
    if (code >= maxCode_) {
      ++n;
      code = oldCode_;
    }
    while (code >= clear_ + 2) {
      if (code >= maxCode_ || code == prefix_[size_t(code)] || n >= kLongest) return false;
      ++n;
      code = prefix_[size_t(code)];
    }
    ++n;
    if (maxCode_ < 4096) {
      prefix_[size_t(maxCode_)] = oldCode_;
      ++maxCode_;
      if (maxCode_ >= maxCodeSize_ && maxCodeSize_ < 4096) {
        maxCodeSize_ *= 2;
        ++codeSize_;
      }
    }
    oldCode_ = in;
    pixels_ += n;
    return pixels_ < wanted_;
  }

  qint64 wanted_;
  qint64 pixels_ = 0;
  int clear_ = 0, end_ = 0, first_ = 0;
  int codeSize_ = 0, maxCodeSize_ = 0, maxCode_ = 0;
  int oldCode_ = 0;
  bool needFirst_ = true;
  quint32 accum_ = 0;
  int bits_ = 0;
  std::array<int, kCodes> prefix_{};
};

}  // namespace

bool LooksLikeGif(const QByteArray& head) {
  return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

std::optional<GifFirstFrame> FirstGifFrame(const QByteArray& bytes, qint64 maxPixels) {
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype n = bytes.size();
  if (n < 13 || !LooksLikeGif(bytes)) return std::nullopt;
  const int screenWidth = Le16(b + 6), screenHeight = Le16(b + 8);
  qsizetype p = 13;
  if (b[10] & 0x80) p += 3 * (2 << (b[10] & 7));  // the global colour table
  for (;;) {
    if (p >= n) return std::nullopt;
    const uchar introducer = b[p++];
    if (introducer == '!') {
      if (p >= n) return std::nullopt;
      const uchar label = b[p++];
      // The decoder takes a control or application extension's first block
      // whole, even one of length 0; then blocks follow up to an empty one.
      if (label == 0xF9 || label == 0xFF) {
        if (p >= n) return std::nullopt;
        p += 1 + b[p];
      }
      for (;;) {
        if (p >= n) return std::nullopt;
        const uchar length = b[p++];
        if (length == 0) break;
        p += length;
      }
      continue;
    }
    if (introducer != ',') return std::nullopt;  // the trailer, or something unknown

    if (p + 9 > n) return std::nullopt;
    const int left = Le16(b + p), top = Le16(b + p + 2), width = Le16(b + p + 4), height = Le16(b + p + 6);
    const uchar flags = b[p + 8];
    p += 9;
    if (flags & 0x80) p += 3 * (2 << (flags & 7));  // the frame's own colour table
    if (p >= n) return std::nullopt;
    const int minimumSize = b[p++];
    if (minimumSize > 12) return std::nullopt;
    const qsizetype dataStart = p;

    GifFirstFrame frame;
    // A side the screen gives as 0 is the frame's far edge.
    frame.size = QSize(screenWidth > 0 ? screenWidth : left + width, screenHeight > 0 ? screenHeight : top + height);
    frame.frame = QSize(width, height);
    const qint64 framePixels = qint64(width) * height;
    if (qint64(frame.size.width()) * frame.size.height() > maxPixels || framePixels > maxPixels) return frame;

    // The data, up to the byte that completes the frame. However the codes
    // are written, a frame never needs more than a few bytes a pixel.
    const qint64 mostBytes = 4 * framePixels + 4096;
    CodeCounter counter(minimumSize, framePixels);
    struct Slice {
      qsizetype at, length;
    };
    std::vector<Slice> kept;
    qint64 total = 0;
    for (bool more = true; more;) {
      const int declared = p < n ? b[p++] : -1;
      if (declared == 0) break;
      const qsizetype length = std::min<qsizetype>(declared, n - p);
      if (length <= 0) {
        if (kept.empty()) return std::nullopt;  // cut short before any data
        break;
      }
      qsizetype used = 0;
      while (used < length && more) more = counter.feed(b[p + used++]) && total + used < mostBytes;
      kept.push_back({p, used});
      total += used;
      p += length;
    }
    // Everything up to the data as it was; then the data kept, in blocks of
    // at most 255 bytes, the empty block and the trailer.
    frame.bytes = bytes.left(dataStart);
    frame.bytes.reserve(dataStart + total + total / 255 + 3);
    for (const Slice& slice : kept) {
      frame.bytes.append(char(slice.length));
      frame.bytes.append(bytes.constData() + slice.at, slice.length);
    }
    frame.bytes.append('\0').append(';');
    return frame;
  }
}

}  // namespace zv
