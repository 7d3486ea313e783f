#pragma once
// The questions asked before this pupil's save or removal would replace or
// take away what another pupil saved meanwhile. Each is a Yes/No question
// whose Enter and Esc answer No, which keeps the other pupil's work (or the
// file as it is): a key pressed in haste never loses anyone's work.
#include <QString>
#include <QStringList>

namespace zv {

// What of another pupil's a question is about.
enum class TheirWork {
  Values,   // a card's values
  Picture,  // a card's picture
  Sound,    // a card's sound
  Card,     // a whole card (deleting it)
  Design,   // the card design of the database
  Notes,    // the notes files of the database
};

// When a window read what it is about to replace: "since you opened it".
QString SinceOpened();

// Whether this pupil's work is saved over theirs. `since` says when this
// window read it; `fields` (for Values) names the fields both pupils changed,
// whose values alone the answer decides (empty: the card as a whole). True
// only for Yes.
bool KeepMineOverTheirs(TheirWork work, const QString& since = SinceOpened(), const QStringList& fields = {});

// Whether to remove what another pupil changed since this window read it (a
// sound, a card) all the same. `now` (when not empty) names it as it stands
// now. True only for Yes.
bool RemoveTheirChange(TheirWork work, const QString& since, const QString& now = QString());

// Whether to delete a card whose sound another pupil changed (or gave it)
// since this window read the card, their sound with it. `now` (when not
// empty): they changed the card's values too, and it is now named so. True
// only for Yes.
bool DeleteCardWithTheirSound(const QString& since, const QString& now = QString());

// Whether to save over a file that could not be read whole when this window
// read it (damaged, cut short, unreadable), so that what it holds may not
// all be shown; `sinceOpened`: it was read whole then, and has been damaged
// since. True only for Yes.
bool ReplaceUnreadFile(TheirWork work, bool sinceOpened = false);

// Whether to put back a card another pupil deleted while this pupil had it
// open. True only for Yes.
bool PutBackDeletedCard();

}  // namespace zv
