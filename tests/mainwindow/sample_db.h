#pragma once
// Small database folders written through the program's own file writers.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace zvtest {

struct SampleCard {
  QString name;        // 8 letters
  QString position;    // cardPosition, "" for none
  QStringList values;  // fields 1..n
  QImage picture;      // null: no picture file
};

// Writes the information file (fields named after `fieldNames`, card size
// `cardSize`) and every card into `folder`. The shared state is left as a
// fresh start-up state afterwards.
void WriteDatabase(const QString& folder, const QStringList& fieldNames, const QList<SampleCard>& cards,
                   int cardSize = 1);
// A picture of one colour (159 x 120).
QImage PlainPicture(const QColor& colour);
// Twelve fruit and vegetable cards with drawn pictures: Name, Colour, Taste.
QList<SampleCard> FruitCards();
QStringList FruitFields();

}  // namespace zvtest
