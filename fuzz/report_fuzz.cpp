// The report's merge of a template with every card, as "View Report" builds
// it from what pupils typed and what a class folder holds. The input is a
// head of three bytes, then parts split at each pair of zero bytes: the
// template, the field names (one a line), then the cards' values (one a line,
// a card a part). The head chooses how the parts are read (a byte a letter,
// or two bytes a letter, which reaches letters written as two halves), how
// many cards there are (up to 100; the parts are taken in turn) and the bound
// of the report's length.
//
// The merge is held to a plain merge of its own here (each place of the
// template tried against each field's placeholder in field order): a report
// never holds more letters than its bound; one that is not cut is the plain
// merge; one that is cut holds the plain merge's first cards whole, or the
// beginning of the first card when not even that one fits, and says so. Run
// it with a short time limit and inputs the size of a typed template:
//
//   build-fuzz/fuzz/zorvane_report_fuzz corpus/report -timeout=2 -max_len=4096
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/windowstate.h"
#include "database/module1.h"
#include "fuzz_support.h"
#include "output/reportform.h"

namespace {

void Check(bool rule) {
  if (!rule) __builtin_trap();
}

QList<QByteArray> Parts(const QByteArray& input) {
  QList<QByteArray> parts;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = input.indexOf(QByteArrayView("\0\0", 2), from);
    if (at < 0) break;
    parts.append(input.mid(from, at - from));
    from = at + 2;
  }
  parts.append(input.mid(from));
  return parts;
}

QString Text(const QByteArray& bytes, bool twoBytes) {
  if (!twoBytes) return QString::fromLatin1(bytes);
  QString s;
  for (qsizetype k = 0; k + 1 < bytes.size(); k += 2) s.append(QChar(char16_t(uchar(bytes[k]) | (uchar(bytes[k + 1]) << 8))));
  return s;
}

// The plain merge's blocks, one a card, until they hold more than `most`
// letters in all (the last one is then cut there too).
std::vector<QString> PlainBlocks(const QString& templ, const QStringList& tokens, int cards, qsizetype most) {
  std::vector<int> hit(size_t(templ.size()), 0);
  for (qsizetype p = 0; p < templ.size(); ++p)
    for (int f = 1; f <= int(tokens.size()) && !hit[size_t(p)]; ++f)
      if (QStringView(templ).mid(p).startsWith(tokens[f - 1])) hit[size_t(p)] = f;
  std::vector<QString> blocks;
  qsizetype total = 0;
  for (int c = 1; c <= cards && total <= most; ++c) {
    QString block;
    for (qsizetype p = 0; p < templ.size() && total + block.size() <= most;) {
      if (const int f = hit[size_t(p)]) {
        block += zv::M.cardData(c, f);
        p += tokens[f - 1].size();
      } else {
        block += templ[p++];
      }
    }
    block += QStringLiteral(" \r\n");
    total += block.size();
    blocks.push_back(block);
  }
  return blocks;
}

void CheckMerge(const QString& templ, const QStringList& tokens, int cards, qsizetype bound) {
  const zv::MergedReport report = zv::MergeReport(templ, bound);
  Check(report.text.size() <= bound);
  Check(report.cards == cards);
  Check(report.cut == !zv::ReportCutSentence(report).isEmpty());
  const std::vector<QString> plain = PlainBlocks(templ, tokens, cards, bound);
  QString whole;
  qsizetype fit = 0;  // blocks that fit whole
  for (const QString& block : plain) {
    if (whole.size() + block.size() > bound) break;
    whole += block;
    ++fit;
  }
  if (fit == qsizetype(plain.size()) && fit == cards) {
    Check(!report.cut && report.cardsWhole == cards && report.text == whole);
    return;
  }
  Check(report.cut && report.cardsWhole == fit);
  if (fit > 0) {
    Check(report.text == whole);
    return;
  }
  // Within the first card: as far as the bound, but never between the two
  // halves of a letter or of a line end.
  QString first = plain.front().left(bound);
  if (!first.isEmpty() && (first.back().isHighSurrogate() || first.back() == QLatin1Char('\r'))) first.chop(1);
  Check(report.text == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  if (size < 3) return 0;
  const bool twoBytes = data[0] & 1;
  const int cards = data[1] % 101;
  const qsizetype bound = data[2] == 255 ? zv::kMaxReportLetters : qsizetype(data[2]) * 8;
  const QList<QByteArray> parts = Parts(QByteArray(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3)));

  zv::ResetModule1();
  zv::ResetWindowState();
  const QString templ = Text(parts.value(0), twoBytes);
  QStringList names = Text(parts.value(1), twoBytes).split(QLatin1Char('\n'));
  names = names.mid(0, zv::kFieldSlots - 1);
  zv::M.setNumFields(int(names.size()));
  QStringList tokens;
  for (int f = 1; f <= int(names.size()); ++f) {
    zv::M.setFieldName(f, names[f - 1]);
    tokens << QStringLiteral("<<") + names[f - 1] + QStringLiteral(">>");
  }
  zv::M.setNumCards(cards);
  const int given = std::max<int>(int(parts.size()) - 2, 0);
  for (int c = 1; c <= cards && given > 0; ++c) {
    const QStringList values = Text(parts[2 + (c - 1) % given], twoBytes).split(QLatin1Char('\n'));
    for (int f = 1; f <= int(names.size()) && f <= int(values.size()); ++f) zv::M.setCardData(c, f, values[f - 1]);
  }
  CheckMerge(templ, tokens, cards, bound);
  if (bound != zv::kMaxReportLetters) CheckMerge(templ, tokens, cards, zv::kMaxReportLetters);
  return 0;
}
