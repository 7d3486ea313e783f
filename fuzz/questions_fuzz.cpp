// A database's notes file ("Questions.txt") as the jotter of the report window
// and the clues viewer read it, and as the jotter's Save writes it back. The
// input is the file.
//
// What must hold for every file:
// - the jotter holds no CR, and a save of it (the jotter's text as the box
//   gives it) reads back as the same jotter, so a second save writes the same
//   bytes again;
// - a save of an unchanged jotter leaves the file byte for byte as it was
//   exactly when the file is in the form the program writes: every line end
//   CR LF, one CR LF after the last line, no no-break space (the box gives one
//   back as a plain space) and a jotter that is not empty (an empty one is
//   not saved);
// - a save takes in the file what the box counts against its room (the box's
//   count plus the final CR LF), so that the box's room and the Save's limit
//   agree; and a save is at most twice the file and two bytes;
// - the viewer shows the jotter's lines, with the file's last line end.
// The conversions are each one pass over the file; what takes time is the
// box's document, which the jotter is given twice here: a file at the largest
// size the program reads (256 KB) of nothing but line ends takes under two
// seconds, five under the sanitizers. Run it with files up to that size and a
// time limit of ten seconds; the replay holds each kept input to three.
//
//   build-fuzz/fuzz/zorvane_questions_fuzz corpus/questions -timeout=10 -max_len=262144
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "controls/storabletext.h"
#include "database/safefile.h"
#include "database/textutil.h"
#include "fuzz_support.h"

namespace {

// Line ends made line feeds, as a text box shows them.
QString LineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The form the jotter's Save writes: every CR before an LF, every LF after a CR,
// a CR LF at the end, and no byte the box gives back otherwise.
bool InOwnForm(const QByteArray& bytes) {
  if (!bytes.endsWith("\r\n")) return false;
  for (qsizetype k = 0; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n')) return false;
    if (c == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
    if (c == '\xA0') return false;
  }
  return true;
}

}  // namespace

// The font library keeps its caches to the end of the process (the jotter box
// asks it for its font); that is not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(zv::kMaxTextFileBytes)) return 0;  // never read: the window says it is too large
  zv::fuzz::EnsureQuietApplication();
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));

  // The report window's jotter, made as the window makes it.
  static auto* box = new zv::StorableArea(nullptr, {.maxLength = int(zv::kMaxTextFileBytes) - 2});
  const QString notes = zv::NotesFromFile(file);
  if (notes.contains(QLatin1Char('\r'))) __builtin_trap();
  box->setPlainText(notes);
  const QString jotter = box->toPlainText();

  const QByteArray saved = zv::NotesFileBytes(jotter);
  if (saved.size() != zv::SavedSize(jotter) + 2 || saved.size() > 2 * file.size() + 2) __builtin_trap();
  box->setPlainText(zv::NotesFromFile(saved));
  if (box->toPlainText() != jotter) __builtin_trap();
  if (zv::NotesFileBytes(box->toPlainText()) != saved) __builtin_trap();
  if (!jotter.isEmpty() && (saved == file) != InOwnForm(file)) __builtin_trap();

  // What the box left for the event loop, which a run does not turn.
  QCoreApplication::sendPostedEvents();

  // The clues viewer shows the file as it is.
  const QString clues = zv::FromCp1252(file);
  if (clues.size() != file.size()) __builtin_trap();
  if (LineFeeds(clues) != (file.endsWith("\r\n") ? notes + QLatin1Char('\n') : notes)) __builtin_trap();
  return 0;
}
