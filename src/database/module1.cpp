#include "database/module1.h"

namespace zv {

Module1 M;

namespace {
DbView g_noView;
}

DbView& Module1::ui() { return view ? *view : g_noView; }

QImage BlankCardPicture() {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

void ResetModule1() {
  DbView* keep = nullptr;  // a reset never keeps a window's hooks
  M = Module1{};
  M.view = keep;
  M.cardPicture = BlankCardPicture();
}

void SetDefaultFields() {
  for (int j = 1; j <= 12; ++j) {
    M.fieldName[j] = QStringLiteral("fieldname") + QString::number(j);
    M.fieldType[j] = QStringLiteral("Abc");
    M.fieldHasList[j] = false;
  }
}

void ClearAllCardTables() {
  for (int i = 1; i <= M.maxCards && i < kCardSlots; ++i) {
    for (int f = 0; f <= M.maxFields && f < kFieldSlots; ++f) M.cardData[i][f].clear();
    M.cardName[i].clear();
  }
}

void ClearCardData(int card) {
  if (card < 0 || card >= kCardSlots) return;
  for (int f = 1; f <= M.maxFields && f < kFieldSlots; ++f) M.cardData[card][f].clear();
}

}  // namespace zv
