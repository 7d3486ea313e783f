#pragma once
// What arrangements draw over the card view: the group labels with the card
// number each last received, the two search titles and the Venn view's
// rectangle and circles. The layer owns these widgets; the arranging and
// printing code shows, places, reads back and clears them through it.
#include <QFont>
#include <QRect>
#include <QString>

#include <array>

class QLabel;
class QWidget;

namespace zv {

class OverlayLayer {
 public:
  static constexpr int kGroupLabels = 41;
  static constexpr int kGroupLabelHeight = 18;  // 270 twips
  enum class Title { Search, Other };
  enum class VennPart { Box, LeftCircle, RightCircle };

  // The widgets are made hidden on `window`; keepPanelsInFront runs after
  // something was brought to the front.
  OverlayLayer(QWidget* window, void (*keepPanelsInFront)(QWidget* window));
  OverlayLayer(const OverlayLayer&) = delete;
  OverlayLayer& operator=(const OverlayLayer&) = delete;

  // ---- group labels 0..kGroupLabels-1 (0 holds the cards of no group) ----
  // Gives the label the group look (bold caption centred in a framed strip),
  // that caption and place, shows it and brings it to the front. A caption
  // wider than the label shows its beginning, ended by "…".
  void showGroupLabel(int g, const QString& caption, const QRect& place);
  // What the label shows.
  QString groupLabelText(int g) const;
  // The whole caption it was given (the group's value), however little of it shows.
  QString groupLabelValue(int g) const;
  QRect groupLabelPlace(int g) const;
  bool groupLabelShown(int g) const;
  QFont groupLabelFont(int g) const;
  // The number of the last card that went to label g; 0 before any.
  int groupLabelCard(int g) const;
  void setGroupLabelCard(int g, int card);

  // ---- the search titles (find: Search; the Venn view: one per circle) ----
  // The title's look (bold underlined Arial 9.75 pt) and text, sized to the
  // text and wrapped to the area's width when wider; not shown yet.
  void setTitle(Title t, const QString& text, int areaWidth);
  void moveTitle(Title t, const QPoint& topLeft);
  // Shows the title and brings it to the front.
  void showTitle(Title t);
  QString titleText(Title t) const;
  QRect titlePlace(Title t) const;
  bool titleShown(Title t) const;
  QFont titleFont(Title t) const;
  // Both titles (a hover tip keeps clear of them).
  QList<QWidget*> titleWidgets() const;

  // ---- the Venn view (made at their design places on first use) ----
  QRect vennPlace(VennPart p);
  void placeVenn(VennPart p, const QRect& place);
  // Shows the circles and the rectangle and brings them to the front.
  void showVenn();
  bool vennShown() const;

  // Hides every overlay: group labels 1..numGroups get back their design
  // caption "Group Label"; the card numbers stay.
  void clear(int numGroups);

 private:
  QLabel* label(int g) const;
  QLabel* title(Title t) const;
  QWidget* venn(VennPart p);
  QWidget* existingVenn(VennPart p) const;
  void toFront(QWidget* w);

  QWidget* window_;
  void (*keepPanelsInFront_)(QWidget*);
  std::array<QLabel*, kGroupLabels> groupLabel_{};
  std::array<QString, kGroupLabels> groupValue_{};
  std::array<int, kGroupLabels> groupCard_{};
  QLabel* searchTitle_ = nullptr;
  QLabel* otherTitle_ = nullptr;
};

}  // namespace zv
