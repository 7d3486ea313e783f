/*
 * Builds the Yes/No questions shown when this pupil's save or removal would meet another pupil's
 * work, and returns whether Yes was chosen. WordingOf picks a fixed set of phrases for each
 * TheirWork kind, the question builders fill them into their templates with QString::arg, and Ask
 * shows the text under the kind's title and turns the answer into a bool. Plurals come from
 * Wording::plural, or from how many fields are named.
 */
#include "controls/theirwork.h"

#include "platform/platform.h"

namespace zv {

namespace {

// How each question names the work it is about.
struct Wording {
  const char* theirs;  // "the picture of this card"
  const char* done;    // what the other pupil did to it: "changed"
  const char* yours;   // "picture"
  bool plural;         // "values are", "picture is"
  const char* title;
  const char* noKeeps;  // what No leaves of this pupil's work
  const char* file;     // the file it is kept in
  const char* damaged;  // the title of the question about that file damaged
};

// Returns a reference to a function-local static, so the phrases live for the whole program; the
// Notes set differs in its verb ("saved"), its title ("Confirm") and what No leaves.
const Wording& WordingOf(TheirWork work) {
  static const Wording kValues{"this card", "changed", "values", true, "This card has changed", "yours are dropped",
                                "the card file of this card", "This card is damaged"};
  static const Wording kPicture{"the picture of this card", "changed", "picture", false, "This picture has changed",
                                "yours is dropped", "the picture file of this card", "This picture is damaged"};
  static const Wording kSound{"the sound of this card", "changed", "sound", false, "This sound has changed",
                              "yours is dropped", "the sound file of this card", "This sound is damaged"};
  static const Wording kCard{"this card", "changed", "card", false, "This card has changed", "yours is dropped",
                             "the card file of this card", "This card is damaged"};
  static const Wording kDesign{"the design of this database", "changed", "design", false, "The design has changed",
                               "yours is dropped", "the information file of this database",
                               "The design is damaged"};
  static const Wording kNotes{"notes in this database", "saved", "notes", true, "Confirm",
                              "yours stay here, not saved", "the notes files of this database", "Confirm"};
  switch (work) {
    case TheirWork::Values: return kValues;
    case TheirWork::Picture: return kPicture;
    case TheirWork::Sound: return kSound;
    case TheirWork::Card: return kCard;
    case TheirWork::Design: return kDesign;
    // Notes, and any value outside the enum, leave the switch and get the notes wording.
    case TheirWork::Notes: break;
  }
  return kNotes;
}

// Every phrase passed here is a plain ASCII literal from this file, so Latin-1 reads it unchanged.
QString Latin(const char* text) { return QString::fromLatin1(text); }

// "Colour", "Colour and Legs", "Colour, Legs and Name", each in quotes.
QString NamesInWords(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
  // No names give an empty string (value(0) on an empty list); one name is returned alone, quoted,
  // with no "and".
  if (quoted.size() <= 1) return quoted.value(0);
  const QString last = quoted.takeLast();
  return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Only MsgAnswer::Yes counts: any other answer the box gives yields false.
bool Ask(const QString& text, const char* title) {
  return platform().messageBox(text, Latin(title), MsgIcon::Question, MsgButtons::YesNoKeepTheirs) ==
         MsgAnswer::Yes;
}

}  // namespace

QString SinceOpened() { return QStringLiteral("since you opened it"); }

bool KeepMineOverTheirs(TheirWork work, const QString& since, const QStringList& fields) {
  const Wording& w = WordingOf(work);
  QString text;
  // With no fields named, a Values question falls through to the general wording about the card as
  // a whole.
  if (work == TheirWork::Values && !fields.isEmpty()) {
    // Only the fields both pupils changed are asked about; every other change
    // of both is saved whatever the answer.
    const bool many = fields.size() > 1;
    // Example: fields {"Colour"} give "value", "is" and "that field"; two or more give "values",
    // "are" and "those fields". %3 and %5 each appear twice and are filled in both places.
    const QString value = many ? QStringLiteral("values") : QStringLiteral("value");
    const QString is = many ? QStringLiteral("are") : QStringLiteral("is");
    text = QStringLiteral("Someone else has changed %1 on this card %2, and so have you.\n\n"
                          "Do you want to keep your %3 of %4?\n"
                          "Yes: your %3 %5 saved over theirs.\nNo: their %3 %5 kept.\n\n"
                          "Every other change, yours and theirs, is saved either way.")
               .arg(NamesInWords(fields), since, value, many ? QStringLiteral("those fields") : QStringLiteral("that field"), is);
    return Ask(text, w.title);
  }
  // Traced for Picture: "Someone else has changed the picture of this card since you opened it."
  // then "Do you want to keep your picture?", with "is" because the picture wording is singular.
  const QString is = w.plural ? QStringLiteral("are") : QStringLiteral("is");
  text = QStringLiteral("Someone else has %1 %2 %3.\n\n"
                        "Do you want to keep your %4?\n"
                        "Yes: your %4 %5 saved over theirs.\nNo: their %4 %5 kept and %6.")
             .arg(Latin(w.done), Latin(w.theirs), since, Latin(w.yours), is, Latin(w.noKeeps));
  return Ask(text, w.title);
}

bool RemoveTheirChange(TheirWork work, const QString& since, const QString& now) {
  const Wording& w = WordingOf(work);
  const QString verb = work == TheirWork::Card ? QStringLiteral("delete") : QStringLiteral("remove");
  const QString gone = work == TheirWork::Card ? QStringLiteral("deleted") : QStringLiteral("removed");
  QString text = QStringLiteral("Someone else has %1 %2 %3.").arg(Latin(w.done), Latin(w.theirs), since);
  // The name of what it is now is added only when one is given, inside double quotes.
  if (!now.isEmpty()) text += QStringLiteral(" It is now \"%1\".").arg(now);
  text += QStringLiteral("\n\nDo you still want to %1 it?\nYes: it is %2.\nNo: it is kept as they left it.")
              .arg(verb, gone);
  return Ask(text, w.title);
}

bool DeleteCardWithTheirSound(const QString& since, const QString& now) {
  const QString what = now.isEmpty()
                           ? QStringLiteral("Someone else has changed the sound of this card %1.").arg(since)
                           : QStringLiteral("Someone else has changed this card and its sound %1. It is now \"%2\".")
                                 .arg(since, now);
  // The title follows the case: with no new name only the sound changed, so the Sound title is
  // used; with one the card changed too, so the Card title is used.
  return Ask(what + QStringLiteral("\n\nDo you still want to delete this card?\nYes: it is deleted, with their sound.\n"
                                   "No: it is kept as they left it."),
             WordingOf(now.isEmpty() ? TheirWork::Sound : TheirWork::Card).title);
}

bool ReplaceUnreadFile(TheirWork work, bool sinceOpened) {
  const Wording& w = WordingOf(work);
  // Notes get their own text and the "Confirm" title, and sinceOpened plays no part for them.
  if (work == TheirWork::Notes)
    return Ask(QStringLiteral("The notes already in this database could not be read, so they are not in your Jotter.\n\n"
                              "Do you want to save your notes over them?\n"
                              "Yes: your notes replace them.\nNo: they are kept and your notes stay here, not saved."),
               "Confirm");
  const QString is = w.plural ? QStringLiteral("are") : QStringLiteral("is");
  QString file = Latin(w.file);
  // Capitalises the first letter so the file phrase can start the sentence, e.g. "the picture file
  // of this card" becomes "The picture file of this card"; each file phrase in WordingOf is
  // non-empty, so index 0 exists.
  file[0] = file[0].toUpper();
  // sinceOpened chooses between a file damaged after this window read it whole and one already
  // unreadable when it was opened; both take the file phrase as %1.
  const QString what =
      sinceOpened ? QStringLiteral("%1 has been damaged since you opened it (it was cut short, or it can no longer be "
                                   "read), so what it holds now cannot all be read.")
                  : QStringLiteral("%1 could not be read whole when you opened it (it is damaged or cut short), so not "
                                   "all of what it holds could be shown.");
  return Ask(what.arg(file) + QStringLiteral("\n\n"
                                             "Do you want to save your %1 over it?\n"
                                             "Yes: your %1 %2 saved in its place.\nNo: the file is kept as it is and "
                                             "your %1 %2 not saved.")
                                  .arg(Latin(w.yours), is),
             w.damaged);
}

bool PutBackDeletedCard() {
  return Ask(QStringLiteral("Someone else has deleted this card.\n\n"
                            "Do you want to put it back?\n"
                            "Yes: the card is saved again, as you have it.\nNo: it stays deleted and your changes "
                            "are dropped."),
             "This card has been deleted");
}

}  // namespace zv
