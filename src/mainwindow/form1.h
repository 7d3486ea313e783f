#pragma once
// The main window: the toolbar band with the drawn menu, the card view (card
// images on the window's background), the table view and the graph. One
// instance, created on first use.
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

#include "controls/chart.h"
#include "controls/firstuse.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/result.h"
#include "mainwindow/cardimage.h"
#include "mainwindow/form1board.h"
#include "mainwindow/thumbnails.h"

class QCheckBox;
class QPushButton;

namespace zv {

class HoverTip;
class PictureButton;

class Form1 : public QWidget, public FirstUse<Form1> {
  Q_OBJECT
  friend FirstUse<Form1>;
  static Form1* make();
 public:
  // FirstUse: the one main window, made (and loaded) on first use.
  ~Form1() override;

  // ==== drawn menu bar, command dispatcher, card handling, waste bin ====
  // (form1_menu.cpp, dispatcher.cpp, form1_cards.cpp, wastebin.cpp)
 public:
  // Builds the menu bar, the waste bin and the card images' mouse wiring.
  void SetupMenusAndCards();

  // -- menu bar --
  void InitMenus();
  void ShowMenu(int column);
  void CloseMenu();
  // Closes an open panel without a command (its title clicked again, Esc,
  // another window taking the keyboard); the card outline stays.
  void PutAwayMenu();
  void HighlightMenuTop();
  // The panel's place under title t.
  void PlaceMenuUnder(int title);
  // -- command dispatcher --
  void DoMenuCommand(int row);

 private:
  std::array<class MenuLabel*, 4> MenuTop{};
  QFrame* MenuHolder = nullptr;
  std::array<class MenuLabel*, 6> menuHighlight{};
  std::array<class MenuLabel*, 6> menuPic{};
  std::array<class MenuLabel*, 6> menuCaption{};
  QWidget* ShadowTop = nullptr;
  QWidget* ShadowLeft = nullptr;
  QWidget* ShadowBot = nullptr;
  QWidget* ShadowRight = nullptr;
  // The row icons: icon (column, row) is entry row + 6 x column.
  std::array<QPixmap, 6 * kMenuColumns> menuIconStore{};

 public:
  // -- card view --
  enum class CardCursor { Arrow, OpenHand, GrabHand, SoundHand };
  // The cursor card image `card` shows now.
  CardCursor cardCursor(int card) const;
  void PlayCardSound(int card);

  // -- waste bin --
  void ShowDeleteBin();
  // Hides the bin in its normal look; it keeps its place for the next "Delete Card".
  void PutAwayBin();
  void CheckCardDroppedOnBin(int card);
  void ConfirmDeleteCard(int card);
  // Deletes the card's files and reads the cards again. With `shown` (taken
  // before the pupil was asked), a file of the card changed since stays, and
  // nothing of the card goes: false then, with nothing told, for the caller
  // to ask about it. True otherwise (a refusal is told).
  bool DeleteCard(int card, const CardFilesShown& shown = {});

 private:
  class PictureArea* BigBin = nullptr;
  class PictureArea* Image1 = nullptr;  // the lid

 public:
  QPixmap binUp, binDown;
  static constexpr const char* kBinTip =
      "Click and drag the bin anywhere on the screen , Click on the lid to close it";

 public slots:
  void MenuTop_Click(int index);
  void MenuTop_MouseMove(int index);
  void MenuTop_MouseLeave(int index);
  // menuCaption_Click, menuPic_Click and menuHighlight_Click are one handler.
  void menuRow_Click(int index);
  void menuRow_MouseMove(int index);
  void Form_Click();
  // button: 1 left, 2 right, 4 middle (added together); x, y in twips inside the image.
  void box_MouseDown(int card, int button, int shift, double x, double y);
  void box_MouseMove(int card, int button, int shift, double x, double y);
  void box_MouseUp(int card, int button, int shift, double x, double y);
  void box_DblClick(int card);
  // x, y in pixels inside the bin.
  void BigBin_MouseDown(int button, int shift, double x, double y);
  void BigBin_MouseMove(int button, int shift, double x, double y);
  void Image1_MouseDown();
  void Image1_MouseUp();

 private:
  // Brings a card image in front of the other card images only.
  void RaiseAmongCards(QWidget* w);
  // Puts the window's panels back in front of whatever was raised on the card
  // view (cards, the outline, titles, labels, shapes): the bin, then the table
  // panel and chart when shown, then an open menu.
  void KeepPanelsInFront();
  // Takes away the frame drawn round a menu title.
  void HideTitleFrame();
  void SetCardCursor(int card, CardCursor c);

 public:
  // The background colour from BCol (teacherSettings()); the default colour
  // when BCol is not a colour number.
  void SetBackColourFromBCol();

 private:
  std::array<CardCursor, kCardSlots> cardCursorPic_{};
  std::array<bool, kCardSlots> cardPressedOnce_{};
  // Where the card image pressed last stood when it was pressed.
  QPointF pressedAt_;

 public:
  // ==== end of menu bar, dispatcher, card handling, waste bin ====

  // ---- card images (objects "box0".."box100") and the selection outline ("SelectBox") ----
  // Width and height of the inner drawing area.
  int areaWidth() const { return width(); }
  int areaHeight() const { return height(); }
  // The off-screen surface card images are composed on.
  QImage& drawingSurface() { return surface_; }

  // From the card picture buffer (CardBoard::cardPicture).
  void MakeCardThumbnail(int card);
  // The same from the given card picture (the buffer is left alone).
  void MakeCardThumbnail(int card, const QImage& picture);
  void StoreCardPosition(int card);
  // The card's position item takes the place its image stands at, where the
  // program put it (a card without a place): no one's move, so a place
  // another pupil stores for it is taken at the next reading.
  void NoteShownPlace(int card);
  void PlaceCardFromData(int card);
  void PlaceCardRandomly(int card);
  bool CardOverlaps(int card);
  void ApplyCardSize();
  void ShowSelectBox(int card);
  // The outline takes the size of a card image with its margin again.
  void FitSelectBoxToCards();
  void TileCards();

  // ---- the database ----
  void ClearAllCards();     // tables, then card images
  void ClearDatabase();     // overlays, default fields, all cards
  // Reloads every card of dbPath. Returns false, changing nothing, when the
  // folder cannot be listed (missing, removed, no name).
  bool LoadAllCards();
  void SetAutoRefresh(const QString& onOff);
  // True while a load runs or card pictures it handed to the worker are not
  // yet drawn; refresh ticks then do nothing.
  bool loadRunning() const;
  // Waits until every card picture being decoded is drawn (tests, benchmarks).
  void waitForPictures();
  // The clock loads are timed with, in milliseconds (tests replace it).
  static qint64 (*loadClockMs)();
  void UpdateTitle();
  void SetNoDatabaseTitle();
  // No database open: dbPath empty, no cards, the database commands greyed.
  void DisableDatabaseCommands();

  // ---- views ----
  // "card" or "table"; callers press the matching view button first.
  void SwitchView(const QString& mode);
  // Presses the card-view button, releases the table-view button and switches to card view.
  void ShowCardView();
  // Hides the overlays of the last arrangement (group labels, search titles, Venn view).
  void ClearOverlays();

  // ---- the face the other subsystems use: the card board and its overlays ----
  CardBoard& board() { return board_; }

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
  // Stores dbPath in the settings as the last database opened. A settings
  // file that cannot take it is told of once: the database is open all the same.
  void RememberLastDatabase();
  // The controls' owners show these states; the database commands only set them.
  void setMenuTitleEnabled(int title, bool on);
  bool menuTitleEnabled(int title) const { return title >= 0 && title < 4 && menuTitleOn_[title]; }
  void setRefreshBoxEnabled(bool on);
  bool refreshBoxEnabled() const { return refreshBoxOn_; }
  void setViewButtonsEnabled(bool on);
  bool viewButtonsEnabled() const { return viewButtonsOn_; }
  // ---- end of opening and creating databases ----

  // ---- layout ----
  // Fits the band, the groove, the table panel and the chart to the window.
  void LayoutMainWindow();
  // The right end of a groove line (x of its last pixel + 1).
  static int lineRight(const QWidget* line);
  // The smallest inner size at which the band, the table and its rows fit.
  static QSize minimumArea();

  // ---- table view (the TableView on the window) ----
  void ClearGrid();
  void HidePullDown();

  // ---- colours in force ----
  QColor titleColour() const { return titleColour_; }
  QColor borderColour() const { return borderColour_; }
  // The window's background colour (its palette's window colour).
  QColor backgroundColour() const { return palette().color(QPalette::Window); }
  // Applies a colour text: only a colour number changes the colour in force.
  void ApplyBorderColour(const QString& text);
  void ApplyBackgroundColour(const QString& text);

 public slots:
  void TMF_Timer();
  void tmrClue_Timer();
  void tmrDelCard_Timer();
  void tmrDBLock_Timer();
  // True when the key opened the teacher options.
  bool Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
  void cmdQuestion_Click();
  void cmdQuestion_MouseMove();
  void btnCards_Click();
  // "Copy Graph".
  void cmdCopyGraph_Click();
  void btnTable_Click();
  void btnCards_MouseMove();
  void btnTable_MouseMove();
  void refreshCheck_Click();
  void refreshTimer_Timer();
  void Form_Resize();
  // Closing the main window: the answers file goes, then every other window.
  void Form_QueryUnload();
  void Form_Unload();

 signals:
  // Ctrl+Shift and the teacher's letter were pressed.
  void teacherHotKey();

 public:
  // The model tells: a card's hover text follows its first field, the
  // background follows the map picture's path.
  void setCardHoverText(int card, const QString& text);
  void setMapPicture(const QString& path);

 protected:
  explicit Form1(QWidget* parent = nullptr);
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // ---- widgets: the toolbar band, view buttons, refresh box (the menu titles use x 0..300) ----
  QWidget* toolbarBlock = nullptr;
  QWidget* menuGreyLine = nullptr;   // y 32
  QWidget* menuWhiteLine = nullptr;  // y 33
  PictureButton* cmdQuestion = nullptr;
  PictureButton* btnCards = nullptr;
  PictureButton* btnTable = nullptr;
  QLabel* PicRef = nullptr;
  QCheckBox* refreshCheck = nullptr;
  QPushButton* cmdCopyGraph = nullptr;
  Chart* MSChart = nullptr;  // the graph, shown over the cards
  HoverTip* TTP1 = nullptr;
  HoverTip* TTP2 = nullptr;

  // ---- settings re-read after the teacher options (one run per start) ----
  QTimer* tmrDelCard = nullptr;
  QTimer* TMF = nullptr;
  QTimer* tmrClue = nullptr;
  QTimer* tmrDBLock = nullptr;
  // Starts the one-shot timers that read the refresh box, clue, card-deletion
  // and lock settings again (when the settings are read again).
  void StartSettingsRereads();

  QTimer* refreshTimer = nullptr;
  class TableView* tablePanel = nullptr;

  void Form_Load();
  void BuildBand();
  // Places the band's buttons for the window's width (see form1.cpp).
  void LayoutBand();
  void BuildTablePanel();
  void ViewButtonClick(PictureButton* self, PictureButton* other);
  bool LoadCards(bool refreshing);
  // A load found no folder to list: a refresh stops and says so once.
  bool FolderNotListed(bool refreshing);
  // A card picture the worker decoded: drawn on the card that has that file now.
  void DeferredPictureReady(int card, const QString& path, const QImage& picture, const Result& loaded);
  void DeferredPicturesDone();
  // Reports pictures that did not load: one message for all of them.
  void ReportPictureFailures();
  void NotePictureFailure(int card, const QString& error);
  // The refresh tick's interval after a load that held the window that long.
  void BackOffRefresh(qint64 loadMs);
  class CardPictureLoader* pictures_ = nullptr;
  // What a card's thumbnail is drawn with now (the title colour follows ColText,
  // teacherSettings()).
  ThumbnailLook ThumbnailLookNow();
  // Threads that draw a load's thumbnails while this thread reads on; none
  // on a machine with a single core.
  std::unique_ptr<QThreadPool> thumbnailPool_;
  // The database folder: reads the cards and tells a refresh tick what changed.
  std::unique_ptr<class DbFolder> folder_;
  // Redraws the cards a refresh tick read again; a full load when cards came
  // or went or the information file changed.
  // `everyFile`: every file of the folder is looked at now (DbFolder::refresh).
  void RefreshChangedCards(bool everyFile = false);
  void ReloadOneCard(int card);
  int pictureFailures_ = 0;
  QString firstPictureError_;
  bool pictureRefreshing_ = false;
  // A filter in front of ShowIfFailed: during automatic refresh each problem
  // (by its key) is reported only the first time. Not critical: the failure's
  // message is an "Information" notice instead.
  void ReportOnce(const QString& key, const Result& result, bool refreshing, bool critical = true);
  QSet<QString> reported_;
  QString toldLeftOut_;  // the folder and the notice last told of card files left out
  bool toldLastDatabaseNotStored_ = false;
  bool loading_ = false;
  QColor titleColour_ = Qt::black;
  QColor borderColour_ = Qt::black;
  std::array<CardImage*, kCardSlots> box_{};
  QWidget* selectBox_ = nullptr;
  CardImage* box(int i) const { return box_[i]; }
  QWidget* SelectBox() const { return selectBox_; }
  QImage surface_;
  QImage mapPicture_;
  // opening and creating databases: File and Help titles start enabled
  std::array<bool, 4> menuTitleOn_{true, false, false, true};
  bool refreshBoxOn_ = false;
  bool viewButtonsOn_ = false;
  // The arrangements' labels, titles and Venn shapes.
  OverlayLayer* overlays_ = nullptr;
  Form1Board board_{this};
  friend class Form1Board;
};

// The window title pieces: " Release 1.2 (Build 71)".
QString ReleaseSuffix();

}  // namespace zv
