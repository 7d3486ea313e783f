/*
 * Writes sample databases to disk for the tests and draws the fruit set used for them.
 * WriteDatabase fills the shared model M field by field, saves the information file, then stages
 * each card in card slot 1 and saves it before the next card overwrites that slot. Afterwards it
 * calls the two reset functions. FruitCards pairs each of twelve cards with three values that
 * match FruitFields and with a picture at the card picture size. Fruit paints a sky and a ground
 * shadow and then hands the painter to a lambda, which builds its shapes with Round and Leaf.
 */
#include "mainwindow/sample_db.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "database/module1.h"

namespace zvtest {

void WriteDatabase(const QString& folder, const QStringList& fieldNames, const QList<SampleCard>& cards,
                   int cardSize) {
  QDir().mkpath(folder);
  // The windows hear nothing of the sample written behind them.
  const QSignalBlocker quiet(&zv::M);
  zv::M.setDbPath(folder);
  zv::M.setNumFields(int(fieldNames.size()));
  for (int f = 1; f <= zv::M.numFields(); ++f) {
    zv::M.setFieldName(f, fieldNames[f - 1]);
    // Every field is plain Abc text with no list of answers, whatever the names are.
    zv::M.setFieldType(f, zv::FieldKind::Abc);
    zv::M.setFieldHasList(f, false);
  }
  zv::M.setCardSize(cardSize);
  // A sample file that could not be written fails the test here, with why.
  const auto saved = [](const zv::Result& r) { EXPECT_TRUE(r.ok) << r.message.toStdString(); };
  saved(zv::SaveDbInfo());
  // Only slot 1 of M is used, so any number of cards is written one at a time.
  for (const SampleCard& c : cards) {
    zv::M.setCardName(1, c.name);
    zv::M.setCardData(1, 0, c.position);
    // The array is indexed like the fields, from 1; index 0 stays empty.
    std::array<QString, zv::kFieldSlots> values{};
    // A value missing from the card is written as an empty string. For example, a card with two
    // values and three fields gets values[3] empty.
    for (int f = 1; f <= zv::M.numFields(); ++f) values[f] = f - 1 < c.values.size() ? c.values[f - 1] : QString();
    saved(zv::SaveCardFile(1, values));
    // A null picture writes no picture file for that card.
    if (!c.picture.isNull()) saved(zv::SaveCardPicture(1, c.picture));
  }
  // The signal blocker lives to the end of the function, so these resets also run unheard by the
  // windows.
  zv::ResetModule1();
  zv::ResetWindowState();
}

QImage PlainPicture(const QColor& colour) {
  QImage img(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

namespace {

QImage Fruit(const QColor& sky, const std::function<void(QPainter&)>& draw) {
  QImage img(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  // Antialiasing is turned on before anything is drawn, so the gradient, shadow and outlines are
  // all smoothed.
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, img.height());
  // The sky runs from 15% lighter at the top to the given colour at the bottom.
  g.setColorAt(0, sky.lighter(115));
  g.setColorAt(1, sky);
  p.fillRect(img.rect(), g);
  p.setBrush(QColor(255, 255, 255, 90));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(20, 92, 120, 22));
  // The dark brown pen is set before draw runs, so each shape outline is brown unless the lambda
  // changes the pen.
  p.setPen(QPen(QColor(60, 40, 30), 2.5));
  draw(p);
  return img;
}

// The leaf path is built at the origin and points along +x for 30 pixels. save and restore stop
// the move, turn and green brush from reaching later drawing.
void Leaf(QPainter& p, QPointF at, double angle) {
  p.save();
  p.translate(at);
  p.rotate(angle);
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  leaf.cubicTo(8, -12, 26, -10, 30, 0);
  leaf.cubicTo(22, 8, 8, 8, 0, 0);
  p.setBrush(QColor(80, 170, 60));
  p.drawPath(leaf);
  p.restore();
}

void Round(QPainter& p, QRectF r, const QColor& c) {
  // The highlight sits up and to the left of centre. For the apple's 70 by 66 rectangle at
  // (45,30), the centre (80,63) moves by (14,16.5) to (66,46.5), with a radius of 52.5.
  QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25), r.width() * 0.75);
  g.setColorAt(0, c.lighter(150));
  g.setColorAt(1, c);
  p.setBrush(g);
  p.drawEllipse(r);
}

}  // namespace

QStringList FruitFields() { return {QStringLiteral("Name"), QStringLiteral("Colour"), QStringLiteral("Taste")}; }

QList<SampleCard> FruitCards() {
  const QColor sky(200, 230, 255), sun(255, 240, 200), mint(210, 245, 220), pink(255, 222, 230);
  QList<SampleCard> cards;
  auto add = [&](const char* name, const char* fruit, const char* colour, const char* taste, QImage pic) {
    cards.append({QString::fromLatin1(name), QString(), {QString::fromLatin1(fruit), QString::fromLatin1(colour),
                                                        QString::fromLatin1(taste)},
                  pic});
  };
  add("AAPPLEXX", "Apple", "Red", "Sweet", Fruit(sky, [](QPainter& p) {
        Round(p, QRectF(45, 30, 70, 66), QColor(220, 40, 40));
        p.drawLine(QPointF(80, 34), QPointF(84, 18));
        Leaf(p, QPointF(84, 24), -20);
      }));
  add("BBANANAX", "Banana", "Yellow", "Sweet", Fruit(mint, [](QPainter& p) {
        QPainterPath b;
        b.moveTo(30, 50);
        b.cubicTo(50, 105, 110, 105, 132, 45);
        b.cubicTo(112, 80, 60, 85, 30, 50);
        p.setBrush(QColor(250, 215, 50));
        p.drawPath(b);
      }));
  add("CCHERRYX", "Cherry", "Red", "Sweet", Fruit(sun, [](QPainter& p) {
        p.drawLine(QPointF(60, 62), QPointF(85, 18));
        p.drawLine(QPointF(104, 66), QPointF(85, 18));
        Round(p, QRectF(38, 58, 40, 38), QColor(180, 20, 40));
        Round(p, QRectF(86, 62, 40, 38), QColor(180, 20, 40));
        Leaf(p, QPointF(85, 20), 10);
      }));
  add("DGRAPESX", "Grapes", "Purple", "Sweet", Fruit(pink, [](QPainter& p) {
        // Rows hold 4, 3, 2 and 1 grapes, each row centred on x 80. The row of 4 starts at 80 - 44
        // = 36 and ends at 36 + 3 * 22 + 22 = 124. Rows step down 17 pixels, so 22-pixel grapes
        // overlap.
        const int rows[] = {4, 3, 2, 1};
        for (int r = 0; r < 4; ++r)
          for (int i = 0; i < rows[r]; ++i)
            Round(p, QRectF(80 - rows[r] * 11 + i * 22, 30 + r * 17, 22, 22), QColor(120, 60, 160));
        Leaf(p, QPointF(80, 28), -60);
      }));
  add("ELEMONXX", "Lemon", "Yellow", "Sour", Fruit(sky, [](QPainter& p) {
        Round(p, QRectF(35, 38, 92, 56), QColor(245, 225, 40));
        Leaf(p, QPointF(112, 42), -35);
      }));
  add("FORANGEX", "Orange", "Orange", "Sweet", Fruit(mint, [](QPainter& p) {
        Round(p, QRectF(44, 28, 72, 72), QColor(250, 150, 30));
        Leaf(p, QPointF(80, 30), -30);
      }));
  add("GPEARXXX", "Pear", "Green", "Sweet", Fruit(sun, [](QPainter& p) {
        QPainterPath b;
        b.moveTo(80, 22);
        b.cubicTo(98, 22, 94, 50, 112, 70);
        b.cubicTo(124, 96, 100, 104, 80, 104);
        b.cubicTo(60, 104, 36, 96, 48, 70);
        b.cubicTo(66, 50, 62, 22, 80, 22);
        p.setBrush(QColor(170, 205, 60));
        p.drawPath(b);
        p.drawLine(QPointF(80, 22), QPointF(82, 10));
      }));
  add("HPLUMXXX", "Plum", "Purple", "Sweet", Fruit(pink, [](QPainter& p) {
        Round(p, QRectF(48, 34, 64, 62), QColor(110, 40, 110));
        Leaf(p, QPointF(80, 36), -40);
      }));
  add("ISTRAWBX", "Strawberry", "Red", "Sweet", Fruit(sky, [](QPainter& p) {
        QPainterPath b;
        b.moveTo(45, 40);
        b.cubicTo(50, 25, 110, 25, 115, 40);
        b.cubicTo(118, 70, 90, 100, 80, 104);
        b.cubicTo(70, 100, 42, 70, 45, 40);
        p.setBrush(QColor(230, 40, 60));
        p.drawPath(b);
        p.setBrush(QColor(255, 235, 120));
        p.setPen(Qt::NoPen);
        // Ten seeds in rows of four, with column i % 4 and row i / 4, give rows of 4, 4 and 2.
        // They are drawn with no pen, and the brown pen comes back before the leaves.
        for (int i = 0; i < 10; ++i) p.drawEllipse(QPointF(58 + (i % 4) * 14, 50 + (i / 4) * 16), 2.5, 3.5);
        p.setPen(QPen(QColor(60, 40, 30), 2.5));
        Leaf(p, QPointF(80, 34), -150);
        Leaf(p, QPointF(80, 34), -30);
      }));
  add("JCARROTX", "Carrot", "Orange", "Sweet", Fruit(mint, [](QPainter& p) {
        QPainterPath b;
        b.moveTo(50, 40);
        b.lineTo(110, 40);
        b.lineTo(80, 108);
        b.closeSubpath();
        p.setBrush(QColor(245, 130, 30));
        p.drawPath(b);
        Leaf(p, QPointF(80, 40), -100);
        Leaf(p, QPointF(80, 40), -70);
      }));
  add("KTOMATOX", "Tomato", "Red", "Savoury", Fruit(sun, [](QPainter& p) {
        Round(p, QRectF(38, 34, 84, 66), QColor(230, 50, 40));
        Leaf(p, QPointF(80, 38), -160);
        Leaf(p, QPointF(80, 38), -20);
      }));
  add("LMELONXX", "Melon", "Green", "Sweet", Fruit(pink, [](QPainter& p) {
        Round(p, QRectF(30, 30, 100, 72), QColor(60, 150, 60));
        p.setPen(QPen(QColor(30, 100, 30), 3));
        // The angles are in sixteenths of a degree, so the two stripes span 60 to 120 and 240 to
        // 300 degrees.
        p.drawArc(QRectF(50, 30, 60, 72), 60 * 16, 60 * 16);
        p.drawArc(QRectF(40, 30, 80, 72), 240 * 16, 60 * 16);
      }));
  return cards;
}

}  // namespace zvtest
