// A reload keeps a card's image only while drawing it again would give the
// same image: the same picture bytes, title, title colour and card size.
#include <functional>

#include "database/teachersettings.h"
#include "mainwindow/mainwindow_support.h"

namespace zvtest {
namespace {

using zv::M;

struct Change {
  const char* what;
  bool everyCard;  // the change concerns every card, not only the first
  std::function<void(MainWinTest*, const QString& db, zv::Form1* f)> apply;
};

QList<SampleCard> Cards(const QColor& firstPicture, const QString& firstTitle) {
  return {{QStringLiteral("CARD0001"), QStringLiteral("01000100"), {firstTitle}, PlainPicture(firstPicture)},
          {QStringLiteral("CARD0002"), QStringLiteral("02000100"), {QStringLiteral("Cat")}, PlainPicture(Qt::green)},
          {QStringLiteral("CARD0003"), QStringLiteral("03000100"), {QStringLiteral("Dog")}, PlainPicture(Qt::blue)}};
}

class ThumbnailReuseTest : public MainWinTest {
 protected:
  QList<QImage> Load(const QString& db, const QString& colText) {
    zv::Form1* f = form();
    zv::teacherSettings().setColText(colText);
    M.setDbPath(db);
    EXPECT_TRUE(f->LoadAllCards());
    f->waitForPictures();
    QList<QImage> images;
    for (int i = 1; i <= M.numCards(); ++i) images.append(CardBox(f, i)->picture());
    return images;
  }
};

TEST_F(ThumbnailReuseTest, AReloadRedrawsACardWhoseLookChangedAndKeepsTheOthers) {
  const QStringList fields{QStringLiteral("Name")};
  const QList<Change> changes{
      {"the picture rewritten, same size", false,
       [&](MainWinTest*, const QString& db, zv::Form1*) {
         WriteDatabase(db, fields, Cards(Qt::red, QStringLiteral("Rex")));
       }},
      {"the title changed", false,
       [&](MainWinTest*, const QString& db, zv::Form1*) {
         WriteDatabase(db, fields, Cards(Qt::yellow, QStringLiteral("Rexi")));
       }},
      {"the title colour changed", true, [](MainWinTest*, const QString&, zv::Form1*) { zv::teacherSettings().setColText(QStringLiteral("255")); }},
      {"the image drawn over by another window", false,
       [](MainWinTest*, const QString&, zv::Form1* f) { f->MakeCardThumbnail(1, PlainPicture(Qt::magenta)); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const QString db = tempPath(QString::fromLatin1(c.what));
    WriteDatabase(db, fields, Cards(Qt::yellow, QStringLiteral("Rex")));
    Load(db, QStringLiteral("0"));
    const qint64 secondKey = CardBox(form(), 2)->picture().cacheKey();
    c.apply(this, db, form());
    const QString colText = zv::teacherSettings().ColText();
    const QList<QImage> reloaded = Load(db, colText);
    if (!c.everyCard) EXPECT_EQ(CardBox(form(), 2)->picture().cacheKey(), secondKey) << "an unchanged card keeps its image";

    // As a window that never showed the cards draws them.
    zv::Form1::destroyInstance();
    const QList<QImage> fresh = Load(db, colText);
    ASSERT_EQ(reloaded.size(), 3);
    ASSERT_EQ(fresh.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reloaded[i], fresh[i]) << "card " << i + 1;
    EXPECT_EQ(CardBox(form(), 1)->hoverText(), M.cardData(1, 1));
    zv::Form1::destroyInstance();
  }
}

}  // namespace
}  // namespace zvtest
