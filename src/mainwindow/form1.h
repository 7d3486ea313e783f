#pragma once
// The main window: the toolbar band with the drawn menu, the card view (card
// images on the window's background), the table view and the graph. One
// instance, created on first use.
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

#include "database/module1.h"
#include "mainwindow/cardimage.h"

namespace zv {

class Form1 : public QWidget, public DbView {
  Q_OBJECT
 public:
  // The one main window, created (and loaded) on first use.
  static Form1* instance();
  // The main window if it exists, else nullptr.
  static Form1* existing();
  static void destroyInstance();
  ~Form1() override;

  // ---- card images ----
  CardImage* box(int i) const { return box_[i]; }
  QWidget* SelectBox() const { return selectBox_; }
  // Width and height of the inner drawing area.
  int areaWidth() const { return width(); }
  int areaHeight() const { return height(); }
  // The off-screen surface card images are composed on.
  QImage& drawingSurface() { return surface_; }

  void MakeCardThumbnail(int card);
  void StoreCardPosition(int card);
  void PlaceCardFromData(int card);
  void PlaceCardRandomly(int card);
  bool CardOverlaps(int card);
  void ApplyCardSize();
  void ShowSelectBox(int card);
  void TileCards();

  // ---- the database ----
  void ClearAllCards();     // tables, then card images
  void ClearDatabase();     // overlays, default fields, all cards
  void LoadAllCards();
  void SetAutoRefresh(const QString& onOff);
  void UpdateTitle();
  void SetNoDatabaseTitle();

  // ---- views ----
  // "card" or "table"; callers press the matching view button first.
  void SwitchView(const QString& mode);
  // Presses the card-view button, releases the table-view button and switches to card view.
  void ShowCardView();
  // Hides the overlays of the last arrangement (group labels, search titles, Venn view).
  void ClearOverlays();

  // ---- settings mirrored from the settings file ----
  QString ColText = QStringLiteral("0");   // card title colour
  QString BCol = QStringLiteral("&H8000000F");  // background colour
  QString txtDelRandomCard = QStringLiteral("1");

  // ---- overlays of arrangements ----
  static constexpr int kGroupLabels = 41;
  std::array<QLabel*, kGroupLabels> GroupLabel{};
  QLabel* searchTitle = nullptr;
  QLabel* otherTitle = nullptr;
  // ---- Venn view shapes (card arranging): made hidden on first use, found by
  // their object names "VennBox", "VennLeftCircle", "VennRightCircle" ----
  QWidget* VennBox();
  QWidget* VennLeftCircle();
  QWidget* VennRightCircle();

  QTimer* refreshTimer = nullptr;

  // ---- opening and creating databases (form1_open.cpp) ----
  // File / "Open..." and the start chooser: a folder from the icon file dialog.
  void OpenDatabase();
  // The start chooser: the folder of [Last DB] Path, without a dialog.
  void OpenLastDatabase();
  // File / "New": empties the window and runs the new-database wizard.
  void StartNewDatabase();
  // Makes the database commands available: File / "Print...", the selection
  // outline, the titles Card, Data and Help, the refresh box and the view buttons.
  void EnableDatabaseCommands();
  // The controls' owners show these states; the database commands only set them.
  void setMenuTitleEnabled(int title, bool on);
  bool menuTitleEnabled(int title) const { return title >= 0 && title < 4 && menuTitleOn_[title]; }
  void setRefreshBoxEnabled(bool on) { refreshBoxOn_ = on; }
  bool refreshBoxEnabled() const { return refreshBoxOn_; }
  void setViewButtonsEnabled(bool on) { viewButtonsOn_ = on; }
  bool viewButtonsEnabled() const { return viewButtonsOn_; }
  // ---- end of opening and creating databases ----

  // DbView
  void setCardHoverText(int card, const QString& text) override;
  void setMapPicture(const QString& path) override;

  // ---- card editor hook (body in editing/editcard.cpp) ----
  void setEditorFieldLabel(int field, const QString& text) override;

 protected:
  explicit Form1(QWidget* parent = nullptr);
  void paintEvent(QPaintEvent* e) override;

 private:
  void Form_Load();
  std::array<CardImage*, kCardSlots> box_{};
  QWidget* selectBox_ = nullptr;
  QImage surface_;
  QImage mapPicture_;
  // opening and creating databases: File and Help titles start enabled
  std::array<bool, 4> menuTitleOn_{true, false, false, true};
  bool refreshBoxOn_ = false;
  bool viewButtonsOn_ = false;
};

// The window title pieces: " Release 1.2 (Build 71)".
QString ReleaseSuffix();

}  // namespace zv
