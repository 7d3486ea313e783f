#include "database/wmf.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace zv {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableBytes = 22;
constexpr int kHeaderBytes = 18;

// Record functions played.
enum : quint16 {
  kEof = 0x0000,
  kSetBkColor = 0x0201,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kSetTextAlign = 0x012E,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kSelectObject = 0x012D,
  kDeleteObject = 0x01F0,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kPolyPolygon = 0x0538,
  kTextOut = 0x0521,
  kExtTextOut = 0x0A32,
  kDibBitBlt = 0x0940,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
  // Objects that take a place in the object table but are not drawn with.
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kDibCreatePatternBrush = 0x0142,
  kCreateRegion = 0x06FF,
};

// Dashes drawn at once, so that Qt holds no more of them at a time.
constexpr int kDashesAtOnce = 256;

quint16 U16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
qint16 I16(const uchar* p) { return qint16(U16(p)); }
quint32 U32(const uchar* p) { return quint32(U16(p)) | (quint32(U16(p + 2)) << 16); }

// The parameters of one record, read with bounds checks.
struct Params {
  const uchar* data;
  qint64 size;  // bytes
  bool has(qint64 offset, qint64 bytes) const { return offset >= 0 && bytes >= 0 && offset + bytes <= size; }
  qint16 i16(qint64 offset) const { return I16(data + offset); }
  quint16 u16(qint64 offset) const { return U16(data + offset); }
  quint32 u32(qint64 offset) const { return U32(data + offset); }
};

// The part of the segment from a to b inside r, as the fractions t0 <= t1 of
// the way along it; false when none of it is.
bool ClipSegment(QPointF a, QPointF b, const QRectF& r, double* t0, double* t1) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double lo = 0, hi = 1;
  // Keeps the fractions t for which p * t <= q.
  auto keep = [&lo, &hi](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0)
      lo = std::max(lo, t);
    else
      hi = std::min(hi, t);
    return lo <= hi;
  };
  if (!keep(-dx, a.x() - r.left()) || !keep(dx, r.right() - a.x()) || !keep(-dy, a.y() - r.top()) ||
      !keep(dy, r.bottom() - a.y()))
    return false;
  *t0 = lo;
  *t1 = hi;
  return true;
}

double Distance(QPointF a, QPointF b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  return std::sqrt(dx * dx + dy * dy);
}

// Where a pattern of length `period` stands at `length` along: 0 <= result < period.
double PatternAt(double length, double period) {
  const double at = std::fmod(length, period);
  return at < 0 ? at + period : at;
}

QColor ColorRef(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

struct Object {
  enum Kind { Empty, Pen, Brush, Font, Other } kind = Empty;
  QPen pen;
  QBrush brush;
  QString face;
  int height = 0, weight = 400;
  bool italic = false, underline = false, strikeOut = false;
};

class Player {
 public:
  Player(QImage* target, QRect bounds, bool hasBounds) : target_(target), p_(target) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, false);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (hasBounds && bounds.width() != 0 && bounds.height() != 0) {
      orgX_ = bounds.left();
      orgY_ = bounds.top();
      extX_ = bounds.width();
      extY_ = bounds.height();
    } else {
      extX_ = target->width();
      extY_ = target->height();
    }
    pen_ = QPen(Qt::black);
    pen_.setCosmetic(true);
    pen_.setWidth(1);
    brush_ = QBrush(Qt::white);
    font_.face = QStringLiteral("Arial");
    font_.height = 12;
    font_.kind = Object::Font;
  }

  void setObjectCount(int n) { objects_.resize(size_t(std::clamp(n, 0, kMaxWmfObjects))); }

  // Plays one record; false with error_ set when it is damaged.
  bool play(quint16 function, const Params& a);
  QString error_;

 private:
  bool fail(const QString& why) {
    error_ = why;
    return false;
  }
  QTransform transform() const {
    return QTransform().scale(target_->width() / extX_, target_->height() / extY_).translate(-orgX_, -orgY_);
  }
  double scaleX() const { return std::abs(target_->width() / extX_); }
  double scaleY() const { return std::abs(target_->height() / extY_); }
  void prepare(bool withBrush) {
    p_.setTransform(transform());
    QPen pen = pen_;
    if (pen.style() != Qt::NoPen && !pen.isCosmetic() &&
        pen.widthF() * std::max(scaleX(), scaleY()) > 1000) {
      pen.setCosmetic(true);
      pen.setWidthF(1000);
    }
    p_.setPen(pen);
    p_.setBrush(withBrush ? brush_ : Qt::NoBrush);
  }
  bool addObject(const Object& o) {
    for (Object& slot : objects_)
      if (slot.kind == Object::Empty) {
        slot = o;
        return true;
      }
    if (int(objects_.size()) >= kMaxWmfObjects) return fail(QStringLiteral("The picture makes too many drawing objects."));
    objects_.push_back(o);
    return true;
  }
  // How the dashes of a dashed outline are laid out.
  struct Dashes {
    QPen pen;
    bool device;    // on the picture (a cosmetic pen), else in the file's own units
    double width;   // the dashes and gaps are multiples of it
    double period;  // the length of the whole pattern
    QRectF seen;    // the picture, with room for caps and joins
  };
  bool slowDashes() const;
  void shape(const std::vector<QPolygonF>& outlines, bool closed, const std::function<void()>& draw);
  void dashed(const QPolygonF& points, const Dashes& d);
  void dashedPart(const QPolygonF& part, double from, double to, const Dashes& d);
  bool points(const Params& a, qint64 offset, int count, QPolygonF* out) {
    if (count < 0 || !a.has(offset, qint64(count) * 4)) return fail(QStringLiteral("A shape in the picture has more points than its record holds."));
    out->reserve(count);
    for (int i = 0; i < count; ++i) out->append(QPointF(a.i16(offset + 4 * i), a.i16(offset + 4 * i + 2)));
    return true;
  }
  void text(double x, double y, const QByteArray& bytes, const QRectF* opaqueRect);
  bool bitmap(const Params& a, qint64 dibOffset, QRectF dest, QRectF src);

  QImage* target_;
  QPainter p_;
  double orgX_ = 0, orgY_ = 0, extX_ = 1, extY_ = 1;
  std::vector<Object> objects_;
  QPen pen_;
  QBrush brush_;
  Object font_;
  QColor textColour_ = Qt::black, bkColour_ = Qt::white;
  int bkMode_ = 2;  // opaque
  int textAlign_ = 0;
  Qt::FillRule fillRule_ = Qt::OddEvenFill;
  QPointF pos_;
  qint64 bitmapPixels_ = 0;
  qint64 dashesLeft_ = kMaxWmfDashes;
};

QPen MakePen(quint16 style, int width, QColor colour) {
  QPen pen(colour);
  switch (style & 0x0F) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  switch (style & 0x0F00) {
    case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
  }
  switch (style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
  }
  if (width <= 1) {
    pen.setCosmetic(true);
    pen.setWidth(1);
  } else {
    pen.setWidthF(width);
  }
  return pen;
}

QBrush MakeBrush(quint16 style, QColor colour, quint16 hatch) {
  if (style == 1) return QBrush(Qt::NoBrush);
  if (style == 2) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(colour, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
  }
  return QBrush(colour);
}

void Player::text(double x, double y, const QByteArray& bytes, const QRectF* opaqueRect) {
  QStringDecoder decode("windows-1252");
  QString s = decode(bytes);
  const int nul = int(s.indexOf(QChar(0)));
  if (nul >= 0) s.truncate(nul);
  const QPointF at = transform().map(QPointF(x, y));
  QFont f(font_.face.isEmpty() ? QStringLiteral("Arial") : font_.face);
  const double h = std::abs(double(font_.height)) * scaleY();
  f.setPixelSize(std::clamp(int(std::lround(h > 0 ? h : 12)), 1, 500));
  f.setBold(font_.weight >= 600);
  f.setItalic(font_.italic);
  f.setUnderline(font_.underline);
  f.setStrikeOut(font_.strikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  p_.resetTransform();
  if (opaqueRect) p_.fillRect(transform().mapRect(*opaqueRect), bkColour_);
  if (s.isEmpty()) return;
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(s);
  double left = at.x();
  if ((textAlign_ & 6) == 6)
    left -= w / 2;
  else if (textAlign_ & 2)
    left -= w;
  double baseline = at.y() + fm.ascent();
  if ((textAlign_ & 24) == 24)
    baseline = at.y();
  else if (textAlign_ & 8)
    baseline = at.y() - fm.descent();
  if (bkMode_ == 2 && !opaqueRect) p_.fillRect(QRectF(left, baseline - fm.ascent(), w, fm.height()), bkColour_);
  p_.setFont(f);
  p_.setPen(textColour_);
  p_.drawText(QPointF(left, baseline), s);
}

bool Player::bitmap(const Params& a, qint64 off, QRectF dest, QRectF src) {
  const QString bad = QStringLiteral("A bitmap in the picture is damaged.");
  if (!a.has(off, 4)) return fail(bad);
  const quint32 headerSize = a.u32(off);
  qint64 width, height;
  int bits;
  quint32 compression = 0, used = 0;
  qint64 tableBytes = 0;
  if (headerSize == 12) {
    if (!a.has(off, 12)) return fail(bad);
    width = a.u16(off + 4);
    height = a.i16(off + 6);
    bits = a.u16(off + 10);
    if (bits <= 8) tableBytes = 3 * (qint64(1) << bits);
  } else if (headerSize >= 40 && headerSize <= 124) {
    if (!a.has(off, headerSize)) return fail(bad);
    width = qint32(a.u32(off + 4));
    height = qint32(a.u32(off + 8));
    bits = a.u16(off + 14);
    compression = a.u32(off + 16);
    used = a.u32(off + 32);
    if (bits <= 8) {
      const quint32 most = quint32(1) << std::min(bits, 8);
      if (used > most) return fail(bad);
      tableBytes = 4 * qint64(used ? used : most);
    } else if (used > 256) {
      return fail(bad);
    } else {
      tableBytes = 4 * qint64(used);
    }
    if (compression == 3 && headerSize == 40) tableBytes += 12;
  } else {
    return fail(bad);
  }
  if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) return fail(bad);
  if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min()) return fail(bad);
  const qint64 rows = std::abs(height);
  if (width > 65535 || rows > 65535 || width * rows > kMaxWmfBitmapPixels)
    return fail(QStringLiteral("A bitmap in the picture is too large."));
  // All bitmaps together: packed ones can claim many pixels in few bytes.
  bitmapPixels_ += width * rows;
  if (bitmapPixels_ > 4 * kMaxWmfBitmapPixels)
    return fail(QStringLiteral("The bitmaps in the picture are too large."));
  const qint64 dibBytes = a.size - off;
  const qint64 pixelsAt = headerSize + tableBytes;
  if (pixelsAt > dibBytes) return fail(bad);
  if (compression == 0 || compression == 3) {
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    if (pixelsAt + stride * rows > dibBytes) return fail(bad);
  }
  // A bitmap file around the record's bitmap, for the platform's own reader.
  QByteArray file;
  file.reserve(int(14 + dibBytes));
  auto put32 = [&file](quint32 v) {
    for (int i = 0; i < 4; ++i) file.append(char((v >> (8 * i)) & 0xFF));
  };
  file.append("BM");
  put32(quint32(14 + dibBytes));
  put32(0);
  put32(quint32(14 + pixelsAt));
  file.append(reinterpret_cast<const char*>(a.data + off), int(dibBytes));
  QImage img = QImage::fromData(file, "BMP");
  if (img.isNull()) return fail(bad);
  if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono ||
      img.format() == QImage::Format_MonoLSB)
    img = img.convertToFormat(QImage::Format_RGB32);
  // The source rectangle counts rows from the bottom of a bottom-up bitmap.
  if (height > 0) src.moveTop(img.height() - src.top() - src.height());
  const bool flipX = dest.width() < 0, flipY = dest.height() < 0;
  if (flipX || flipY) img = img.mirrored(flipX, flipY);
  p_.setTransform(transform());
  p_.drawImage(dest.normalized(), img, src.normalized());
  return true;
}

// Qt draws a dashed pen of at most a pixel on the picture pixel by pixel,
// only where the picture is. Any other dashed pen it lays out dash by dash
// along the whole outline first, seen or not, and keeps every dash's outline
// until the shape is drawn. (Without smoothing, its test of a pen scaled with
// the picture is its width scaled the more of the two ways.)
bool Player::slowDashes() const {
  const QPen& pen = p_.pen();
  if (pen.style() == Qt::NoPen || pen.style() == Qt::SolidLine) return false;
  if (pen.isCosmetic()) return pen.widthF() > 1;
  const QTransform& t = p_.transform();
  return pen.widthF() * std::max(std::abs(t.m11()), std::abs(t.m22())) > 1;
}

// Draws a shape with the pen and brush prepared: `draw` draws all of it as Qt
// does; `outlines` are the lines its pen follows (in the file's units; closed
// ones go back to their first point). A dashed outline Qt lays out dash by
// dash (slowDashes) costs in its whole length: one line of a small file
// zigzagging far beyond the picture, or across it thousands of times, took
// seconds and gigabytes. So an outline that reaches beyond the picture or has
// more than kDashesAtOnce dashes is filled without its pen, then cut to what
// the picture shows and drawn kDashesAtOnce dashes at a time, each part's
// pattern starting where it stands there. A file gets kMaxWmfDashes dashes in
// all; past them its dashed lines are drawn solid, which costs no more than
// the line's pixels.
void Player::shape(const std::vector<QPolygonF>& outlines, bool closed, const std::function<void()>& draw) {
  if (!slowDashes()) {
    draw();
    return;
  }
  const QPen pen = p_.pen();
  const QBrush brush = p_.brush();
  const QTransform toDevice = p_.transform();
  Dashes d{pen, pen.isCosmetic(), pen.widthF() > 0 ? pen.widthF() : 1, 0, QRectF(QPointF(0, 0), QSizeF(target_->size()))};
  for (qreal part : pen.dashPattern()) d.period += std::max<qreal>(part, 0);
  d.period *= d.width;
  if (!(d.period > 0)) {
    draw();
    return;
  }
  double pixel = 1;  // in the units the dashes are laid out in
  if (!d.device) {
    d.seen = toDevice.inverted().mapRect(d.seen);
    pixel = 1 / std::min(std::abs(toDevice.m11()), std::abs(toDevice.m22()));
  }
  const double margin = d.width * (std::max<double>(pen.miterLimit(), 1) + 1) + pixel;
  d.seen.adjust(-margin, -margin, margin, margin);

  std::vector<QPolygonF> laid;
  double length = 0;
  bool inside = true;
  for (QPolygonF o : outlines) {
    if (d.device) o = toDevice.map(o);
    if (closed && o.size() > 1) o.append(o.first());
    for (qsizetype i = 0; i < o.size(); ++i) {
      inside = inside && d.seen.contains(o[i]);
      if (i > 0) length += Distance(o[i - 1], o[i]);
    }
    laid.push_back(std::move(o));
  }
  const double dashes = std::ceil(length / d.period);
  if (inside && dashes <= double(std::min<qint64>(kDashesAtOnce, dashesLeft_))) {
    dashesLeft_ -= qint64(dashes);
    draw();
    return;
  }
  if (p_.brush().style() != Qt::NoBrush) {
    p_.setPen(Qt::NoPen);
    draw();
  }
  p_.setBrush(Qt::NoBrush);
  if (d.device) p_.resetTransform();
  for (const QPolygonF& o : laid) dashed(o, d);
  p_.setTransform(toDevice);
  p_.setPen(pen);
  p_.setBrush(brush);
}

// Draws the parts of the dashed line through `points` that lie in d.seen, as
// lines of at most kDashesAtOnce dashes.
void Player::dashed(const QPolygonF& points, const Dashes& d) {
  const double start = d.pen.dashOffset() * d.width;  // where the pattern stands at the first point
  const double most = kDashesAtOnce * d.period;
  QPolygonF part;
  double partFrom = 0, along = 0;
  auto finish = [&](double at) {
    if (part.size() > 1) dashedPart(part, partFrom, at, d);
    part.clear();
  };
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const double length = Distance(a, b);
    double t0 = 0, t1 = 1;
    if (!ClipSegment(a, b, d.seen, &t0, &t1)) {
      finish(along);
      along += length;
      continue;
    }
    QPointF from = t0 > 0 ? a + (b - a) * t0 : a;
    const QPointF to = t1 < 1 ? a + (b - a) * t1 : b;
    double fromAt = along + length * t0;
    const double toAt = along + length * t1;
    if (part.isEmpty()) {
      part << from;
      partFrom = fromAt;
    }
    // A part of too many dashes ends where a dash begins (once the file's
    // dashes are spent, its lines are solid and need no cutting).
    while (dashesLeft_ > 0 && toAt - partFrom > most) {
      double cut = partFrom + most;
      cut -= PatternAt(start + cut, d.period);
      if (cut <= fromAt) {
        finish(fromAt);
        part << from;
        partFrom = fromAt;
        continue;
      }
      const QPointF at = from + (to - from) * ((cut - fromAt) / (toAt - fromAt));
      part << at;
      finish(cut);
      part << at;
      partFrom = fromAt = cut;
      from = at;
    }
    part << to;
    if (t1 < 1) finish(toAt);
    along += length;
  }
  finish(along);
}

// Draws one part of a dashed line, from `from` to `to` along the whole line.
void Player::dashedPart(const QPolygonF& part, double from, double to, const Dashes& d) {
  const double dashes = std::ceil((to - from) / d.period);
  QPen pen = d.pen;
  if (dashes <= double(dashesLeft_)) {
    dashesLeft_ -= qint64(dashes);
    pen.setDashOffset(PatternAt(d.pen.dashOffset() * d.width + from, d.period) / d.width);
  } else {
    dashesLeft_ = 0;
    pen.setStyle(Qt::SolidLine);
  }
  p_.setPen(pen);
  p_.drawPolyline(part);
}

bool Player::play(quint16 function, const Params& a) {
  const QString shortRecord = QStringLiteral("A record of the picture is shorter than its contents.");
  switch (function) {
    case kSetWindowOrg:
      if (!a.has(0, 4)) return fail(shortRecord);
      orgY_ = a.i16(0);
      orgX_ = a.i16(2);
      return true;
    case kSetWindowExt:
      if (!a.has(0, 4)) return fail(shortRecord);
      // A zero extent would divide by zero: the picture keeps the one it had.
      if (a.i16(0) != 0 && a.i16(2) != 0) {
        extY_ = a.i16(0);
        extX_ = a.i16(2);
      }
      return true;
    case kSetBkColor:
      if (!a.has(0, 4)) return fail(shortRecord);
      bkColour_ = ColorRef(a.u32(0));
      return true;
    case kSetTextColor:
      if (!a.has(0, 4)) return fail(shortRecord);
      textColour_ = ColorRef(a.u32(0));
      return true;
    case kSetBkMode:
      if (!a.has(0, 2)) return fail(shortRecord);
      bkMode_ = a.u16(0);
      return true;
    case kSetPolyFillMode:
      if (!a.has(0, 2)) return fail(shortRecord);
      fillRule_ = a.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      return true;
    case kSetTextAlign:
      if (!a.has(0, 2)) return fail(shortRecord);
      textAlign_ = a.u16(0);
      return true;
    case kCreatePen: {
      if (!a.has(0, 10)) return fail(shortRecord);
      Object o;
      o.kind = Object::Pen;
      o.pen = MakePen(a.u16(0), a.i16(2), ColorRef(a.u32(6)));
      return addObject(o);
    }
    case kCreateBrush: {
      if (!a.has(0, 8)) return fail(shortRecord);
      Object o;
      o.kind = Object::Brush;
      o.brush = MakeBrush(a.u16(0), ColorRef(a.u32(2)), a.u16(6));
      return addObject(o);
    }
    case kCreateFont: {
      if (!a.has(0, 18)) return fail(shortRecord);
      Object o;
      o.kind = Object::Font;
      o.height = a.i16(0);
      o.weight = a.i16(8);
      o.italic = a.data[10] != 0;
      o.underline = a.data[11] != 0;
      o.strikeOut = a.data[12] != 0;
      QByteArray face(reinterpret_cast<const char*>(a.data + 18), int(std::min<qint64>(a.size - 18, 32)));
      const int nul = int(face.indexOf('\0'));
      if (nul >= 0) face.truncate(nul);
      o.face = QString::fromLatin1(face);
      return addObject(o);
    }
    case kDibCreatePatternBrush: {
      Object o;
      o.kind = Object::Brush;
      o.brush = QBrush(QColor(128, 128, 128));
      return addObject(o);
    }
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion: {
      Object o;
      o.kind = Object::Other;
      return addObject(o);
    }
    case kSelectObject: {
      if (!a.has(0, 2)) return fail(shortRecord);
      const int i = a.u16(0);
      if (i >= int(objects_.size()) || objects_[size_t(i)].kind == Object::Empty)
        return fail(QStringLiteral("The picture uses a drawing object that does not exist."));
      const Object& o = objects_[size_t(i)];
      if (o.kind == Object::Pen) pen_ = o.pen;
      if (o.kind == Object::Brush) brush_ = o.brush;
      if (o.kind == Object::Font) font_ = o;
      return true;
    }
    case kDeleteObject: {
      if (!a.has(0, 2)) return fail(shortRecord);
      const int i = a.u16(0);
      if (i >= int(objects_.size()))
        return fail(QStringLiteral("The picture deletes a drawing object that does not exist."));
      objects_[size_t(i)] = Object();
      return true;
    }
    case kMoveTo:
      if (!a.has(0, 4)) return fail(shortRecord);
      pos_ = QPointF(a.i16(2), a.i16(0));
      return true;
    case kLineTo: {
      if (!a.has(0, 4)) return fail(shortRecord);
      const QPointF to(a.i16(2), a.i16(0));
      prepare(false);
      shape({QPolygonF({pos_, to})}, false, [&] { p_.drawLine(pos_, to); });
      pos_ = to;
      return true;
    }
    case kRectangle:
    case kEllipse: {
      if (!a.has(0, 8)) return fail(shortRecord);
      const QRectF r(QPointF(a.i16(6), a.i16(4)), QPointF(a.i16(2), a.i16(0)));
      const QRectF n = r.normalized();
      prepare(true);
      if (function == kRectangle) {
        shape({QPolygonF({n.topLeft(), n.topRight(), n.bottomRight(), n.bottomLeft()})}, true,
              [&] { p_.drawRect(n); });
      } else {
        QPainterPath path;
        path.addEllipse(n);
        // The pen follows the ellipse in as many straight steps as the picture needs.
        std::vector<QPolygonF> outline;
        if (slowDashes()) {
          const QTransform t = transform();
          for (const QPolygonF& o : path.toSubpathPolygons(t)) outline.push_back(t.inverted().map(o));
        }
        shape(outline, true, [&] { p_.drawPath(path); });
      }
      return true;
    }
    case kPolygon:
    case kPolyline: {
      if (!a.has(0, 2)) return fail(shortRecord);
      QPolygonF poly;
      if (!points(a, 2, a.u16(0), &poly)) return false;
      prepare(function == kPolygon);
      if (function == kPolygon)
        shape({poly}, true, [&] { p_.drawPolygon(poly, fillRule_); });
      else
        shape({poly}, false, [&] { p_.drawPolyline(poly); });
      return true;
    }
    case kPolyPolygon: {
      if (!a.has(0, 2)) return fail(shortRecord);
      const int polys = a.u16(0);
      if (!a.has(2, qint64(polys) * 2)) return fail(QStringLiteral("A shape in the picture has more parts than its record holds."));
      qint64 offset = 2 + qint64(polys) * 2;
      QPainterPath path;
      path.setFillRule(fillRule_);
      std::vector<QPolygonF> outlines;
      for (int k = 0; k < polys; ++k) {
        QPolygonF poly;
        if (!points(a, offset, a.u16(2 + 2 * k), &poly)) return false;
        offset += qint64(poly.size()) * 4;
        path.addPolygon(poly);
        path.closeSubpath();
        outlines.push_back(poly);
      }
      prepare(true);
      shape(outlines, true, [&] { p_.drawPath(path); });
      return true;
    }
    case kTextOut: {
      if (!a.has(0, 2)) return fail(shortRecord);
      const int count = a.u16(0);
      const qint64 padded = (count + 1) & ~1;
      if (!a.has(2, padded + 4)) return fail(QStringLiteral("A text in the picture is longer than its record."));
      const QByteArray bytes(reinterpret_cast<const char*>(a.data + 2), count);
      text(a.i16(2 + padded + 2), a.i16(2 + padded), bytes, nullptr);
      return true;
    }
    case kExtTextOut: {
      if (!a.has(0, 8)) return fail(shortRecord);
      const double y = a.i16(0), x = a.i16(2);
      const int count = a.u16(4);
      const quint16 options = a.u16(6);
      qint64 offset = 8;
      QRectF rect;
      const bool hasRect = (options & 0x0006) != 0;
      if (hasRect) {
        if (!a.has(8, 8)) return fail(shortRecord);
        rect = QRectF(QPointF(a.i16(8), a.i16(10)), QPointF(a.i16(12), a.i16(14))).normalized();
        offset += 8;
      }
      if (!a.has(offset, count)) return fail(QStringLiteral("A text in the picture is longer than its record."));
      const QByteArray bytes(reinterpret_cast<const char*>(a.data + offset), count);
      if (options & 0x0004) {
        p_.save();
        p_.setClipRect(transform().mapRect(rect));
      }
      text(x, y, bytes, (options & 0x0002) ? &rect : nullptr);
      if (options & 0x0004) p_.restore();
      return true;
    }
    case kDibBitBlt: {
      if (a.size <= 18) return true;  // no bitmap: a pattern fill, not played
      if (!a.has(0, 16)) return fail(shortRecord);
      const double h = a.i16(8), w = a.i16(10);
      return bitmap(a, 16, QRectF(a.i16(14), a.i16(12), w, h), QRectF(a.i16(6), a.i16(4), w, h));
    }
    case kDibStretchBlt: {
      if (a.size <= 22) return true;
      if (!a.has(0, 20)) return fail(shortRecord);
      return bitmap(a, 20, QRectF(a.i16(18), a.i16(16), a.i16(14), a.i16(12)),
                    QRectF(a.i16(10), a.i16(8), a.i16(6), a.i16(4)));
    }
    case kStretchDib: {
      if (!a.has(0, 22)) return fail(shortRecord);
      return bitmap(a, 22, QRectF(a.i16(20), a.i16(18), a.i16(16), a.i16(14)),
                    QRectF(a.i16(12), a.i16(10), a.i16(8), a.i16(6)));
    }
    default:
      return true;  // a record this reader does not draw
  }
}

}  // namespace

bool LooksLikeWmf(const QByteArray& bytes) {
  if (bytes.size() >= 4 && U32(reinterpret_cast<const uchar*>(bytes.constData())) == kPlaceableKey) return true;
  if (bytes.size() < kHeaderBytes) return false;
  const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
  return (U16(d) == 1 || U16(d) == 2) && U16(d + 2) == 9;
}

Result PlayWmf(const QByteArray& bytes, QImage* target) {
  const QString notWmf = QStringLiteral("This file is not a picture this program can read.");
  const QString cut = QStringLiteral("The picture file is cut short.");
  if (!target || target->isNull()) return Result::Failed(notWmf);
  if (bytes.size() > kMaxWmfBytes) return Result::Failed(QStringLiteral("The picture file is too large."));
  const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  qint64 at = 0;
  QRect bounds;
  bool hasBounds = false;
  if (n >= 4 && U32(d) == kPlaceableKey) {
    if (n < kPlaceableBytes) return Result::Failed(cut);
    const int left = I16(d + 6), top = I16(d + 8), right = I16(d + 10), bottom = I16(d + 12);
    bounds = QRect(QPoint(left, top), QSize(right - left, bottom - top));
    hasBounds = true;
    at = kPlaceableBytes;
  }
  if (n - at < kHeaderBytes) return Result::Failed(hasBounds ? cut : notWmf);
  const uchar* h = d + at;
  if (!(U16(h) == 1 || U16(h) == 2) || U16(h + 2) != 9) return Result::Failed(notWmf);
  const qint64 declared = qint64(U32(h + 6)) * 2;
  if (declared < kHeaderBytes) return Result::Failed(QStringLiteral("The picture file's header gives a wrong size."));
  if (declared > n - at) return Result::Failed(cut);
  const qint64 end = at + declared;

  Player player(target, bounds, hasBounds);
  player.setObjectCount(U16(h + 10));
  qint64 pos = at + kHeaderBytes;
  int played = 0;
  while (pos < end) {
    if (end - pos < 6) return Result::Failed(cut);
    const qint64 words = U32(d + pos);
    const quint16 function = U16(d + pos + 4);
    if (words < 3) return Result::Failed(QStringLiteral("A record of the picture gives a wrong length."));
    if (words * 2 > end - pos) return Result::Failed(cut);
    if (function == kEof) return Result::Ok();
    if (++played > kMaxWmfRecords) return Result::Failed(QStringLiteral("The picture has too many drawing steps."));
    const Params params{d + pos + 6, words * 2 - 6};
    if (!player.play(function, params)) return Result::Failed(player.error_);
    pos += words * 2;
  }
  return Result::Ok();  // ended at its declared size without an end record
}

}  // namespace zv
