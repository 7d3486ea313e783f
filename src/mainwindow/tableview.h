#pragma once
// The table view: a panel over the card view with one row per card (number,
// picture, values) under a header row of field names, and a scroll bar that
// moves the cards through the rows. A picture file dropped on a card's
// picture cell becomes that card's picture.
#include <QFont>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace zv {

class CardBoard;
class DbFolder;

// The children's font of the main window: Comic Sans MS at that size.
QFont ChildFont(int points, bool bold = false);

class TableView : public QWidget {
  Q_OBJECT
 public:
  // Made hidden on the main window (object name "tablePanel"), with the cover
  // that hides the card view round it while it shows. The rows show the card
  // images of `board` and a dropped picture is drawn on its card there;
  // `folder` tells whether another pupil saved a picture since the card's
  // image was read.
  TableView(QWidget* window, CardBoard& board, DbFolder& folder);

  // Columns for the fields, rows for the window's height, the scroll bar at
  // the top; shows the panel in front.
  void SetupTableGrid();
  // The header row and the cards from the scroll bar's place on.
  void FillTableGrid();
  void ClearGrid();
  void ShowGridEditor() {}
  void HidePullDown();
  // Hides the panel and its cell editor.
  void HideTable();
  // Fits the grid and its scroll bar to the panel; false when the panel is too small.
  bool LayoutGrid();
  // Rows of a grid of that height (header row included): the whole 60-pixel
  // rows below the header with 12 pixels to spare, plus the header.
  static int TableRowCount(int gridHeight, int headerHeight);
  static constexpr int kGridHeaderHeight = 28;
  // A picture file dropped on the grid at `pos` (pixels inside the grid).
  void Grid_OLEDragDrop(const QStringList& files, QPoint pos);

 public slots:
  void Grid_Click();
  void gridScroll_Change();

 private:
  CardBoard& board_;
  DbFolder& folder_;
  QTableWidget* Grid = nullptr;
  QScrollBar* gridScroll = nullptr;
  // The cell editor and the list of possible answers (shown by nothing yet).
  QLineEdit* editBox = nullptr;
  QPushButton* pullDownBut = nullptr;
  QWidget* AnswerHolder = nullptr;
  std::array<QLabel*, 13> possAnswer{};
};

}  // namespace zv
