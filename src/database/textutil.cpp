#include "database/textutil.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <optional>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zv {

// ---------------------------------------------------------------- Windows-1252

namespace {

const char kCodePage[] = "windows-1252";

// The five byte values that Windows-1252 leaves without a character.
bool IsUnassigned1252(uchar b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

}  // namespace

QByteArray ToCp1252(const QString& text) {
  QStringEncoder enc(kCodePage);
  if (!enc.isValid()) return text.toLatin1();
  QByteArray out = enc.encode(text);
  return out;
}

namespace {
// The character of each byte as the code page's decoder gives it, asked once:
// a single-byte code page decodes byte by byte. Empty when some byte does not
// decode to exactly one character (then every text goes through the decoder).
const std::array<char16_t, 256>* Cp1252Table() {
  static const std::optional<std::array<char16_t, 256>> table = []() -> std::optional<std::array<char16_t, 256>> {
    QStringDecoder dec(kCodePage, QStringConverter::Flag::Stateless);
    if (!dec.isValid()) return std::nullopt;
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char c = char(b);
      const QString one = dec.decode(QByteArrayView(&c, 1));
      if (one.size() != 1) return std::nullopt;
      t[size_t(b)] = one.at(0).unicode();
    }
    return t;
  }();
  return table ? &*table : nullptr;
}
}  // namespace

QString FromCp1252(const QByteArray& bytes) {
  if (const auto* table = Cp1252Table()) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (const char c : bytes) *d++ = (*table)[uchar(c)];
    return out;
  }
  QStringDecoder dec(kCodePage);
  if (!dec.isValid()) return QString::fromLatin1(bytes);
  return dec.decode(bytes);
}

bool FitsCp1252(const QString& text) {
  QStringEncoder enc(kCodePage, QStringConverter::Flag::Stateless);
  if (!enc.isValid()) {
    for (QChar c : text)
      if (c.unicode() > 0xFF) return false;
    return true;
  }
  const QByteArray bytes = enc.encode(text);
  if (enc.hasError()) return false;
  // The encoder puts "?" where a character has no place; a real "?" stays one.
  const QString back = FromCp1252(bytes);
  if (back != text) return false;
  for (char b : bytes)
    if (IsUnassigned1252(uchar(b))) return false;
  return true;
}

// ---------------------------------------------------------------- notes

QString NotesFromFile(QByteArray bytes) {
  if (bytes.endsWith("\r\n")) bytes.chop(2);
  QString notes = FromCp1252(bytes);
  notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return notes;
}

QByteArray NotesFileBytes(QString notes) {
  notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToCp1252(notes + QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- number value

namespace {

bool Skipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

double Saturate(double v) {
  constexpr double kMax = std::numeric_limits<double>::max();
  if (std::isnan(v)) return 0;
  if (v > kMax) return kMax;
  if (v < -kMax) return -kMax;
  return v;
}

// "&H" / "&O" whole numbers; digits stop at the first character that is not one.
double RadixValue(const QString& s, int start, int radix) {
  double value = 0;
  for (int i = start; i < s.size(); ++i) {
    const char16_t u = s[i].toUpper().unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9') digit = u - u'0';
    else if (u >= u'A' && u <= u'F') digit = 10 + (u - u'A');
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
  }
  return Saturate(value);
}

}  // namespace

double NumberValue(const QString& text) {
  // Blanks, tabs and line feeds are left out wherever they stand.
  QString s;
  s.reserve(text.size());
  for (QChar c : text)
    if (!Skipped(c)) s.append(c);

  if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
    const QChar kind = s[1].toUpper();
    if (kind == QLatin1Char('H')) return RadixValue(s, 2, 16);
    if (kind == QLatin1Char('O')) return RadixValue(s, 2, 8);
    return 0;
  }

  std::string number;  // what strtod reads: sign, digits, ".", "e", sign, digits
  int i = 0;
  auto isDigit = [&](int at) { return at < s.size() && s[at].unicode() >= u'0' && s[at].unicode() <= u'9'; };
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    if (s[i] == QLatin1Char('-')) number += '-';
    ++i;
  }
  bool anyDigit = false;
  while (isDigit(i)) {
    number += char(s[i].unicode());
    anyDigit = true;
    ++i;
  }
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    ++i;
    std::string fraction;
    while (isDigit(i)) {
      fraction += char(s[i].unicode());
      ++i;
    }
    if (!fraction.empty()) {
      number += '.';
      number += fraction;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;
  if (i < s.size()) {
    const QChar e = s[i].toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
      int j = i + 1;
      bool negative = false;
      if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
        negative = s[j] == QLatin1Char('-');
        ++j;
      }
      if (isDigit(j)) {
        long long exponent = 0;
        while (isDigit(j)) {
          if (exponent < 100000) exponent = exponent * 10 + (s[j].unicode() - u'0');
          ++j;
        }
        number += 'e';
        if (negative) number += '-';
        number += std::to_string(exponent);
      }
    }
  }
  // Read in the "C" locale: the program runs in the user's locale, where the
  // decimal point may be a comma and "1.5" would read as 1.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  errno = 0;
  char* end = nullptr;
  double v = strtod_l(number.c_str(), &end, cLocale);  // digits, "." and "e" only
  if (errno == ERANGE && std::abs(v) > 1) {
    v = number[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  }
  return Saturate(v);
}

// ---------------------------------------------------------------- colours

bool ParseColourNumber(const QString& text, qint64* out) {
  QString s = text.trimmed();
  if (s.isEmpty()) return false;
  qint64 value = 0;
  if (s.size() >= 2 && s[0] == QLatin1Char('&') && s[1].toUpper() == QLatin1Char('H')) {
    s = s.mid(2);
    if (s.endsWith(QLatin1Char('&'))) s.chop(1);  // a long constant "&H...&"
    if (s.isEmpty() || s.size() > 8) return false;
    bool ok = false;
    value = s.toLongLong(&ok, 16);
    if (!ok || value < 0) return false;
  } else {
    if (s.size() > 12) return false;
    for (int i = 0; i < s.size(); ++i) {
      const QChar c = s[i];
      const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
      if (!sign && !(c.unicode() >= u'0' && c.unicode() <= u'9')) return false;
    }
    bool ok = false;
    value = s.toLongLong(&ok, 10);
    if (!ok) return false;
    // A colour is a 32-bit word; negative numbers are its signed form (&H8000000F = -2147483633).
    if (value < -2147483648LL || value > 0xFFFFFFFFLL) return false;
    if (value < 0) value += 0x100000000LL;
  }
  if (out) *out = value;
  return true;
}

namespace {

struct SystemColour {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// System colour n of the stored encoding, taken from the application palette.
bool SystemColourRole(int n, SystemColour* sc) {
  using P = QPalette;
  static const SystemColour table[] = {
      {P::Active, P::Button},             // 0 scroll bar
      {P::Active, P::Window},             // 1 desktop
      {P::Active, P::Highlight},          // 2 active title bar
      {P::Inactive, P::Highlight},        // 3 inactive title bar
      {P::Active, P::Window},             // 4 menu bar
      {P::Active, P::Base},               // 5 window background
      {P::Active, P::WindowText},         // 6 window frame
      {P::Active, P::WindowText},         // 7 menu text
      {P::Active, P::Text},               // 8 window text
      {P::Active, P::HighlightedText},    // 9 title bar text
      {P::Active, P::Button},             // 10 active border
      {P::Inactive, P::Button},           // 11 inactive border
      {P::Active, P::Dark},               // 12 application workspace
      {P::Active, P::Highlight},          // 13 highlight
      {P::Active, P::HighlightedText},    // 14 highlighted text
      {P::Active, P::Button},             // 15 button face
      {P::Active, P::Dark},               // 16 button shadow
      {P::Disabled, P::Text},             // 17 grey text
      {P::Active, P::ButtonText},         // 18 button text
      {P::Inactive, P::HighlightedText},  // 19 inactive title bar text
      {P::Active, P::Light},              // 20 button highlight
      {P::Active, P::Shadow},             // 21 3-D dark shadow
      {P::Active, P::Midlight},           // 22 3-D light
      {P::Active, P::ToolTipText},        // 23 tooltip text
      {P::Active, P::ToolTipBase},        // 24 tooltip background
  };
  if (n < 0 || n >= int(sizeof(table) / sizeof(table[0]))) return false;
  *sc = table[n];
  return true;
}

}  // namespace

QColor ColourFromNumber(qint64 number) {
  const quint32 word = quint32(number & 0xFFFFFFFFLL);
  if (word & 0x80000000u) {
    SystemColour sc{QPalette::Active, QPalette::Button};
    if (!SystemColourRole(int(word & 0x00FFFFFFu), &sc)) sc = {QPalette::Active, QPalette::Button};
    return QGuiApplication::palette().color(sc.group, sc.role);
  }
  return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

QColor ColourFromText(const QString& text, const QColor& fallback) {
  qint64 n = 0;
  if (!ParseColourNumber(text, &n)) return fallback;
  return ColourFromNumber(n);
}

// ---------------------------------------------------------------- whole files

Result WriteFileWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  auto fail = [&](const QString& why) {
    f.cancelWriting();
    return Result::Failed(why);
  };
  // Unbuffered: a buffered flush can take a short write (a full disk, a size
  // limit) for success, and the commit would then replace the file with a part of it.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) {
      const QString why = f.errorString().isEmpty() || f.error() == QFileDevice::NoError
                              ? QStringLiteral("the disc may be full")
                              : f.errorString();
      return fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
    }
    done += n;
  }
  if (!f.commit())
    return Result::Failed(
        QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
  return Result::Ok();
}

Result ReadFileWhole(const QString& path, QByteArray* bytes) {
  QFile f(path);
  if (!QFileInfo(path).isFile())
    return Result::Failed(QStringLiteral("File not found: \"%1\"").arg(QDir::toNativeSeparators(path)));
  if (!f.open(QIODevice::ReadOnly))
    return Result::Failed(
        QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError)
    return Result::Failed(
        QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
  if (bytes) *bytes = all;
  return Result::Ok();
}

QString FormatNumber(double value) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  if (value == 0) value = 0;  // no "-0"
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

}  // namespace zv
