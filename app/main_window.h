// The main window: owns the engine, brings the program up (constructor, FormCreate, FormShow and
// the start-up timer), sends every document action through ExecuteCommand, and asks before it
// closes.
#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/interface_pictures.h"
#include "app/splash.h"
#include "app/handle_manager.h"
#include "app/tool_modes.h"
#include "app/zoom_view.h"
#include "app/net/online_settings.h"
#include "panels/filter_lab_editor.h"
#include "engine/command_template.h"
#include "platform/vcl/colors.h"

class CMain_Configuration;
class CTavrixOzm;
class CTavrixInterface_HelperLab;
class TCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TMyButton;
class TMyGroupBox;
class TBrowserPanel;
class TFolderTrees;
class QAction;
class QMenu;
class QTimer;
class TframeMainLeft;
class QPrinter;
class QTableWidget;
class TCanvas;
class TPrintPreview;
class TBatchPanel;
class TframeMainRight;
class TframeMainTop;
class TQtUiHooks;
class TImgMain;
class TMyScrollBar;
class INetClient;
class IUrlOpener;
class IUpdateHost;
class TfrmUpdate;
class TNewsPanel;

// The workspaces, as the Tag of their toolbar buttons.
enum TWorkspace : int {
  wsBrowser = 0, wsRetouch = 1, wsArt = 2, wsHelper = 3, wsFusion = 4, wsCutout = 5, wsPhotoOzm = 6,
  wsColor = 7, wsFilterLab = 8, wsExif = 9, wsPrinter = 10, wsBatch = 11, wsPhotoAlbum = 12, wsHelperLab = 13
};

// The canvas tool.
using TToolMode = int16_t;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget* owner = nullptr);
  ~TfrmMain() override;

  // The command bus. Arguments a command does not use are null. Null while there is no engine (the
  // stored results then stay); an exception out of the engine is shown and gives null.
  CommandResult ExecuteCommand(int32_t id, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr,
                               void* p4 = nullptr, void* p5 = nullptr, void* a = nullptr, void* b = nullptr);
  // 0 when the last result is null; else 1 after copying its first `n` bytes.
  int32_t CopyCommandResult(void* destination, int32_t n) const;
  // 0 when the last result is null; else 1 after storing it.
  int32_t GetCommandResult(CommandResult* out) const;
  // One box with the catalogue text of id 0 and the operation name as caption, whatever the code.
  void ShowCommandError(int32_t code, const char* operation);
  int ShowLangMessage(int16_t id, const char* caption);
  // The text of `id` in the current language; empty while there is no engine.
  const char* GetLangText(int16_t id) const;
  // True while the engine runs a command (a close then waits for it to end).
  bool IsEngineBusy();

  void SetToolMode(TToolMode mode, int16_t subValue);
  TToolMode GetToolMode() const { return toolMode_; }
  int16_t GetToolSubValue() const { return toolSubValue_; }
  void toolbutCategorieClick(QToolButton* sender);
  void SetMenuShortcuts();
  // Puts the texts of the current language on the menus and buttons.
  void ApplyLanguageTexts();
  // Removes our left-over temporary files under the program's tmp/ folder.
  static void DeleteTempFiles();

  // --- The File menu -----------------------------------------------------------------------------
  // File > Save As; true when the document was saved.
  bool mnuFileSaveAsClick();
  void mnuFileSaveClick();
  // File > New: a blank image of a size chosen in the new-image dialog.
  void mnuFileNewClick();
  // File > Open; `sender` is the start wizard when it asks (the dialog's owner then).
  void mnuFileLoadClick(QObject* sender);
  void mnuFileCloseClick();
  // File > Export image: the image in a format chosen by its extension.
  void mnuFileExportImageClick();
  // Every way of opening a picture or project ends here.
  void OpenImageFile(const std::string& path, int32_t flag);
  // 1 when the document was opened.
  int32_t LoadImageFile(const std::string& path, int32_t flag);
  void RecentImageClick(QAction* item);
  // The question before the document is replaced or the window closes: false when the user
  // cancelled or the asked-for save did not happen.
  bool AskToSaveChanges();
  QToolButton* WorkspaceButton(TWorkspace workspace) const;
  // Every filter item of the Filters menu: the filter its Tag (a caption text id) names.
  void mnuFilter_Click(QAction* sender);
  // The text of a slider caption placeholder such as "__RAGGIO__"; an unknown one reads "undefined".
  const char* GetParamCaption(const char* name) const;

  // The start-up sequence, on the first tick of timerTimer.
  void timerTimerTimer();

  // Injectable for tests: the splash clock and its poll interval, the pause after the save question.
  TSplashClock splashClock = SplashClockNow;
  int splashPollMs = 20;
  int closePauseMs = 250;

  // The form's parts, under the names the rest of the program uses.
  TframeMainTop* frameMainTop;
  TframeMainLeft* frameMainLeft;
  TframeMainRight* frameMainRight;
  QToolBar* toolbarMain;
  std::array<QToolButton*, 14> workspaceButtons{};
  QWidget* panelMain;
  QWidget* scrollboxMain;
  QTimer* timerTimer;
  QTimer* timerPromo;
  QTimer* timerMainEvent;

  QMenu* mnuFile;
  QAction* mnuFileNew;
  QAction* mnuFileLoad;
  QAction* mnuFileSave;
  QAction* mnuFileSaveAs;
  QMenu* mnuFilesRecenti;
  QAction* mnuFileExportImage;
  QAction* mnuFileClose;
  QMenu* mnuView;
  QAction* mnuZoomFit;
  QAction* mnuZoom100;
  QAction* mnuZoomIn;
  QAction* mnuZoomOut;
  QMenu* mnuFilter;
  QMenu* mnuOptions;
  QMenu* mnuLingue;
  QAction* mnuUpdate;
  QAction* mnuNewVersion;
  QAction* mnuPromo;

  // --- The canvas view ---------------------------------------------------------------------------
  // Recomputes the visible part and has the engine render it onto imgMain.
  void RefreshView(int32_t sendZoom, int32_t renderOption = 0, int32_t noOverlays = 0);
  // Paint event of imgMain: the engine's last rendering again.
  void RepaintView();
  int32_t RefreshPreview();
  int32_t RefreshHelperLabPreview();
  // Scroll bars, caption, zoom slider and the engine's zoom after a zoom change.
  void UpdateZoomDisplay(int32_t recentre);
  void SetZoomStep(int32_t index);
  void mnuZoomFitClick();
  void mnuZoom100Click();
  void mnuZoomInClick();
  void mnuZoomOutClick();
  void FormResize();
  void scrollboxMainResize();
  void scrollbarMainScroll(QObject* sender);
  // The mouse wheel over the canvas: scrolls vertically, with Shift (or a sideways wheel)
  // horizontally; with Ctrl it zooms a step of the zoom table, keeping the image point under the
  // pointer. `at` is in canvas pixels.
  void CanvasWheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers);
  void frameMainRighttbZoomChange(QObject* sender);
  double GetZoom() const { return zoom_; }
  const s_ViewRect& GetVisiblePart() const { return visiblePart_; }
  const s_ViewRect& GetViewRect() const { return viewRect_; }
  int32_t ViewWidth() const { return viewWidth_; }
  int32_t ViewHeight() const { return viewHeight_; }
  // The document's size: the album view in the album workspace, else the image.
  int32_t DocumentWidth() const;
  int32_t DocumentHeight() const;
  bool IsWorkspaceDown(TWorkspace workspace) const;
  const std::string& GetDocumentName() const { return documentName_; }

  TImgMain* imgMain = nullptr;
  TMyScrollBar* scrollbarMainH = nullptr;
  TMyScrollBar* scrollbarMainV = nullptr;
  // The browser workspace and the folder trees of the browser, batch and album workspaces.
  TBrowserPanel* panelBrowser = nullptr;
  std::unique_ptr<TFolderTrees> folderTrees;
  // A move of the browser's or the batch workspace's splitter: accepted, and the browser's
  // thumbnails sorted by caption again.
  bool splitterLeftCanResize();

  // --- The update centre and the news panel -------------------------------------------------------
  // Made by the program after the window, in the order of the start windows.
  TfrmUpdate* CreateUpdateWindow();
  int IsInternetAvailable();
  // Sends the registration when due and loads the news page (`first` 1 at start, 0 from the menu).
  void ShowInternetNews(int first);
  void ShowOfflineUpgradePage(bool italian);
  void ShowOfflineSponsorPage(bool italian);
  void mnuHelp_InternetNewsClick();
  void mnuHelp_UpdateCentralClick();
  void mnuUpdateClick();
  void mnuNewVersionClick();
  void mnuPromoClick();
  // Switches the highlighted menu items' drawing off and stops their timer.
  void StopPromotions();
  bool MenuOwnerDraw() const { return menuOwnerDraw_; }
  TNewsPanel* panelInternetNews = nullptr;
  // For tests: where the network client and the browser opener come from (null: the real ones).
  static std::function<std::unique_ptr<INetClient>(int timeoutMs)> netClientFactory;
  static std::function<std::unique_ptr<IUrlOpener>()> urlOpenerFactory;

  bool optionsLoaded() const { return optionsLoaded_; }
  bool versionChanged() const { return versionChanged_; }
  // The window's one printer: File > Printer set-up edits it, the print panel prints on it. Made on
  // first use with the system's default printer (a PDF file where there is none).
  QPrinter* Printer();

  // --- Album guides on the canvas (main-window rest) ----------------------------------------------
  // The bleed, fold and safety lines of the album page, and the cover's outline, spine and safety
  // line, drawn on `canvas` at the current zoom and scroll offset (command 224's album record).
  void DrawAlbumPageGuides(class TCanvas* canvas);
  void DrawAlbumCoverGuides(class TCanvas* canvas);
  // After an album render: the guides of what is shown (command 12 tells the cover).
  void DrawAlbumGuides();
  const struct s_TavrixPhotoAlbumProject* AlbumProjectForGuides();
  // The program's cursors (gfx/cursor/) into the numbered cursor table; cursor 8 to the workspace
  // buttons but the helper lab's.
  void LoadProgramCursors();
  // The interface pictures the window reads at its first show, and the icon lists cut from the
  // three icon strips. The frames' panels take theirs from here.
  void LoadInterfacePictures();
  const QImage& InterfacePicture(const std::string& relativePath) const;
  std::vector<QImage> imglistFiltri, imglistFilterOptions, imglistEngineHot, imglistEngine;
  std::map<std::string, QImage> interfacePictures;
  // The album libraries installed under album/ (scanned at start, the first one selected).
  void LoadAlbumLibraries();
  std::vector<std::string> albumLibraryNames;
  // The album workspace's installed-libraries menu and library list from albumLibraryNames.
  void RebuildAlbumLibraryLists();
  // The top frame's engine toolbar 8 pixels from the window's right edge.
  void PlaceEngineToolbar();
  // --- Canvas tools: tool modes, mouse routing, the tool handlers and the view overlays ----------
  // 1 for the brushes that paint on the view (130, 140, 155).
  bool IsViewBrushMode() const;
  // Sets the control's cursor (numbered or standard) at once.
  void ApplyCursor(QWidget* control, TCursor cursor);
  TCursor ImgMainCursor() const { return imgMainCursor_; }
  // The routing handlers of imgMain's mouse events (X, Y: imgMain client pixels).
  void imgMainOldDblClick(QObject* Sender, int X, int Y);
  void imgMainOldMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void imgMainOldMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void imgMainOldMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Over the first spread's left half (the inside of the cover) the hint line says why it is washed.
  void ShowAlbumInsideCoverHint(int X, int Y);
  // Selects the object under the view point (X, Y) when it is not the selected one, as a click of
  // the selection mode does.
  void SelectAlbumObjectAt(int X, int Y);
  // Every 200 ms: a brush stroke ends when the pointer has left the canvas.
  void timerMainEventTimer();
  // The hint line's text colour (the eraser and helper brushes show their own).
  TColor CommentoColour() const { return commentoColour_; }
  // The overlays of the view (crop rectangle in mode 3, then the handles unless `noOverlays`).
  void DrawViewOverlays(int32_t noOverlays);
  void DrawHandleOverlay();
  // imgMain's canvas: the engine's rendering, with the overlays drawn over it.
  TCanvas* ImgMainCanvas();
  // The content point and image point of a view point (scroll offset and zoom of the last render).
  QPoint ContentPoint(int X, int Y) const;
  QPoint ImagePoint(int X, int Y) const;
  // The tool state the handlers keep.
  struct s_ToolState {
    int32_t lastX = 0, lastY = 0;          // last image point
    int32_t grabX = -1, grabY = -1;        // view point of a grab
    int32_t pressX = 0, pressY = 0;        // image point of a press (helper-lab tools)
    double cloneX = 0, cloneY = 0;         // clone source, content pixels at cloneZoom
    double cloneZoom = 0;                  // zoom of the Alt+click (0: none yet)
    s_HandleRect crop;                     // crop rectangle, image pixels
    float cropFactorX = 0, cropFactorY = 0;  // crop proportion; both 0 = free
    uint8_t pickedColour[4] = {};          // B, G, R, A
    uint8_t spotMove = 0, spotResize = 0;  // helper-lab spot editing, set by hovering
    int32_t spotCentreX = 0, spotCentreY = 0;
    uint32_t lastLassoClick = 0;           // tick of the last lasso release
    bool transformBegun = false;           // a handle press sent the begin of 704/705
  } tools;
  int32_t DoubleClickFlag() const { return doubleClicked_; }
  int32_t ButtonHeldFlag() const { return mouseHeld_; }
  // Injectable for tests: the pointer in imgMain client pixels (null: the real pointer) and the
  // millisecond tick of the lasso (null: the monotonic clock).
  std::function<QPoint()> pointerSource;
  std::function<uint32_t()> tickSource;
  // Sees every command the window sends, before it runs (tests).
  std::function<void(int32_t id, const s_CommandParams& params)> commandSpy;

  // --- Modify, Eraser and Helper menus: the handlers ---------------------------------------------
  void mnuModifyUndoClick();
  void mnuModifyRedoClick();
  void mnuModifyFlipClick();
  void mnuModifyMirrorClick();
  void mnuModifyCutClick();
  void mnuModifyRotateClick();
  void mnuModifyResizeClick();
  void mnuModifySizeClick() {}
  void mnuModifyFreeMemClick() {}
  void mnuPanClick();
  void mnuEraser_NewClick();
  void mnuEraser_LoadClick();
  void mnuEraser_SaveClick();
  void mnuEraser_DeleteClick();
  void mnuMask_EnabledClick();
  void mnuMask_DisabledClick();
  void mnuMask_NewClick();
  void mnuMask_LoadClick();
  void mnuMask_SaveClick();
  void mnuMask_ImportClick();
  void mnuMask_ExportClick();
  void mnuMask_CloneClick();
  void mnuMask_DeleteClick();
  void mnuMask_InvertClick();
  // --- Workspaces, side panel, File menu, menu enabling and languages (workspaces-menus) -----------
  // (toolbutCategorieClick above switches the workspace: a null sender only puts the full-size
  // panels away.) The side panel under the work area shows `groupBox` when it is one of its four
  // group boxes, else it is hidden.
  void ShowSidePanel(QWidget* groupBox);
  void panelLearningResize();
  // 0 rebuilds the left list of masks, erasers, pages or objects; 1 redraws its pictures.
  void RefreshLeftPanel(int32_t refreshOnly);
  void EnableDocumentMenus(bool withImage);
  void EnableAlbumMenus(int32_t on);
  // 0 pictures and captions, 1 pictures only (40 pixels wide), any other captions only.
  void SetToolbarStyle(int32_t style);
  void BuildLanguageMenus(const std::vector<std::string>& names);
  void LanguageItemClick(QAction* item);
  // Selects the language of `code` (an unknown one at start falls back to the user's or the first
  // listed language), stores the code in the options and writes every text again.
  void SetLanguage(const char* code);
  void ApplyLanguage();
  void ApplyTopFrameHints(int32_t album);
  void ApplyLeftFrameTabs(int32_t album);
  // The top bar's background: the top frame's picture from its current strip, the strip's head
  // followed by repeats of its tile.
  void FormPaint();
  void mnuFileConfigPrinterClick();
  void mnuFilePrintClick();
  void mnuFileWizardClick();
  // A hint line for the workspace buttons and the panels: `sender`'s status tip, or empty.
  void CommentoMouseMove(QObject* sender);
  void NoCommentoMouseMove();
  // Paints a workspace button in its state's colours; false leaves it to the toolbar's own drawing.
  bool toolbarMainCustomDrawButton(QToolButton* button);
  // A menu or item of either bar by its name; null when it is not built.
  QAction* MenuItem(const char* name) const;
  QMenu* Menu(const char* name) const;
  // Enables a whole menu: its bar entry and, while disabled, its items' shortcuts stay silent.
  void SetMenuEnabled(const char* name, bool on);
  void SetWorkspaceButtonVisible(TWorkspace workspace, bool on);
  // True while the album workspace's menus are on the bar.
  bool AlbumMenusShown() const { return albumMenusShown_; }
  // The project file that File > Save writes (empty: none yet).
  const std::string& GetProjectPath() const { return projectPath_; }
  // Shows the print panel once the image was written for it: 0 when there is no printer.
  std::function<int32_t()> initPrintPreview;
  // Poster, PDF-sheet, camera-card and watermark companions: 1 when installed.
  std::function<int32_t(int32_t companion)> isCompanionInstalled;
  // The printer set-up dialog on the window's printer (QPrintDialog); replaceable for tests.
  std::function<int(QPrinter*)> printerSetupDialog;
  // The start wizard, shown modally: its result (1 = a choice was made) and the choice in `tag`.
  // Empty until the wizard window exists: File > Wizard then does nothing.
  std::function<int(int32_t& tag)> showWizard;
  std::function<bool()> wizardVisible;
  std::function<void()> hideWizard;
  // The form or control that `object` names in the form `form`; null when it is not built.
  QObject* TextTarget(const char* form, const char* object) const;
  QWidget* panelLearning = nullptr;
  class QSplitter* splitterLearning = nullptr;
  QWidget* gbAlbum = nullptr;
  QWidget* gbLearning = nullptr;
  // The EXIF workspace's panel and its key/value table; null until the panel is built.
  QWidget* panelExif = nullptr;
  QTableWidget* valueEditor = nullptr;
  QWidget* gbText = nullptr;
  QLabel* imgHelp = nullptr;
  QLabel* lblCommento = nullptr;
  QLabel* imgStampa = nullptr;
  std::array<QImage, 14> imglistCategorie;
  // The left list's pictures: each node's normal and selected picture by index.
  std::vector<QImage> imglistLeft;

  // --- Modify, Eraser and Helper menus, View > Pan: items and the eraser/helper enabling ---------
  QMenu* mnuModify = nullptr;
  QAction* mnuModifyUndo = nullptr;
  QAction* mnuModifyRedo = nullptr;
  QAction* mnuModifyFlip = nullptr;
  QAction* mnuModifyMirror = nullptr;
  QAction* mnuModifyCut = nullptr;
  QAction* mnuModifyRotate = nullptr;
  QAction* mnuModifyResize = nullptr;
  QAction* mnuModifySize = nullptr;
  QAction* mnuModifyFreeMem = nullptr;
  QAction* mnuPan = nullptr;
  QMenu* mnuEraser = nullptr;
  QAction* mnuEraser_New = nullptr;
  QAction* mnuEraser_Load = nullptr;
  QAction* mnuEraser_Save = nullptr;
  QAction* mnuEraser_Delete = nullptr;
  QMenu* mnuHelper = nullptr;
  QAction* mnuMask_Enabled = nullptr;
  QAction* mnuMask_Disabled = nullptr;
  QAction* mnuMask_New = nullptr;
  QAction* mnuMask_Load = nullptr;
  QAction* mnuMask_Save = nullptr;
  QAction* mnuMask_Import = nullptr;
  QAction* mnuMask_Export = nullptr;
  QAction* mnuMask_Clone = nullptr;
  QAction* mnuMask_Delete = nullptr;
  QAction* mnuMask_Invert = nullptr;
  // Makes the three menus and the pan item (called once, after BuildMenus).
  void BuildEditMenus();
  // Eraser > Save and Delete take `on` (non-zero enables).
  void EnableEraserItems(int32_t on);
  // Every helper item but New, Load and Import, and the three helper panels, take `on`.
  void EnableMaskItems(int32_t on);

  // --- Helper-lab panel ----------------------------------------------------------------------------
  // The helper lab's controller, made with the window; gHelperLabInterface points to it.
  std::unique_ptr<CTavrixInterface_HelperLab> helperLabInterface;
  // Binds the options panel's controls and the panel's events to the controller (FormCreate).
  void BindHelperLabPanel();
  // The current spot's mark on the canvas while the helper-lab workspace is shown.
  void DrawHelperLabOverlay(TCanvas* canvas);

  // --- Filter Lab editor ---------------------------------------------------------------------------
  // The strip of seven slots that shows the engine's chain, the pictures dragged onto it, each
  // slot's step controls and the editor's buttons, in the side panel gbFilterLab.
  void InitFilterLab();
  void RebuildFilterLabSlots();
  void SetFilterLabControlWidth(int32_t width);
  void AlignFilterLabControls();
  // The side panel's layout of the strip and buttons for the panel's current size.
  void FilterLabPanelResize();
  int32_t FindLabFilterPosition(int32_t filterId) const;
  int32_t FindLabCompositePosition(int32_t mode) const;
  int32_t FindLabMaskPosition(int32_t maskId) const;
  // 1-7 for "imgSlot1".."imgSlot7", else -1.
  static int32_t SlotNumberOfName(const QString& name);
  void cbFilterLab_OzmChange(QObject* sender);
  void cbFilterLab_MaskChange(QObject* sender);
  void cbFilterLab_CompositeClick(QObject* sender);
  void cbFilterLab_OriginalClick(QObject* sender);
  void butFilterLab_OptionClick(QObject* sender);
  void butFilterLab_PreviewClick();
  void butFilterLab_ApplyClick();
  void butFilterLab_SalvaClick();
  void butFilterLab_ResetClick();
  bool imgSlotDragOver(TFilterLabPicture* slot, const QString& source);
  void imgSlotDragDrop(TFilterLabPicture* slot, const QString& source);
  // The editor's captions in the current language.
  void ApplyFilterLabEditorTexts();

  std::array<s_FilterLabFilter, kFilterLabFilterCount> FilterLabFilters{};
  std::array<s_FilterLabMask, kFilterLabMaskCount> FilterLabMasks{};
  std::array<s_FilterLabComposite, kFilterLabCompositeCount> FilterLabComposites{};
  std::array<QWidget*, 70> FilterLabControls{};
  std::vector<QIcon> imglistFilterLabMask;
  TMyGroupBox* gbFilterLab = nullptr;
  std::array<TFilterLabPicture*, kFilterLabSlots> imgSlot{};
  std::array<QLabel*, kFilterLabSlots - 1> imgFreccia{};
  TFilterLabPicture* imgCommandFiltri = nullptr;
  TFilterLabPicture* imgCommandMask = nullptr;
  TFilterLabPicture* imgCommandComposite = nullptr;
  TFilterLabPicture* imgSlotOff = nullptr;
  // The captions under the four sources.
  QLabel* lblCommandFiltri = nullptr;
  QLabel* lblCommandMask = nullptr;
  QLabel* lblCommandComposite = nullptr;
  QLabel* lblSlotOff = nullptr;
  QLabel* imgFilterLabClose = nullptr;
  TMyButton* butFilterLab_Preview = nullptr;
  TMyButton* butFilterLab_Apply = nullptr;
  TMyButton* butFilterLab_Salva = nullptr;
  TMyButton* butFilterLab_Reset = nullptr;
  // The prototypes the slot controls are copied from.
  QComboBox* cbFilterLab_Ozm = nullptr;
  QPushButton* butFilterLab_Option = nullptr;
  QCheckBox* cbFilterLab_Original = nullptr;
  QComboBox* cbFilterLab_Mask = nullptr;
  QComboBox* cbFilterLab_Composite = nullptr;

 private:
  void BuildFilterLabEditor();
  // The chain step that a slot control's Tag names (command 216), null when there is none.
  void* FilterLabStepOf(QObject* sender);
  bool filterLabInitialised_ = false;

 public:
  // --- Print preview and batch workspace -----------------------------------------------------------
  // The print preview in the work area (shown in the printer workspace), its resize and pointer
  // handlers, and the batch workspace.
  TPrintPreview* panelPrint = nullptr;
  TBatchPanel* panelBatch = nullptr;
  void panelPrintResize();
  void shapeFrontMouseMove(int x, int y, bool leftDown);
  void imgStampaMouseMove(int x, int y, bool leftDown);
  // Made in FormCreate after the folder trees; their texts with the window's.
  void CreatePrintAndBatchPanels();
  // Runs the menu item a handler name stands for ("mnuModifyUndoClick" triggers mnuModifyUndo).
  void RunMenuHandler(const char* name);
  void ApplyWorkspacePanelTexts();
  // --- end of the print preview and batch workspace ------------------------------------------------
  // --- Window wiring: the frames' hook-ups, the top panel and the print and batch hooks ------------
  // Made in FormCreate after the print and batch panels: the top bar follows the frame's width.
  void BuildWindowWiring();
  // The helper workspace's colour panel of the right frame; empty until that panel is built.
  std::function<void()> showHelperColor;
  // The top panel under the top bar: the hint line with its picture and the top progress bar (shown
  // by long album operations), the help picture, and the workspace buttons in three rows (breaks
  // after toolbutHelper and toolbutFilterLab) on toolbarMain.
  QWidget* panelTop = nullptr;
  QLabel* imgCommento = nullptr;
  class TMyProgressBar* pbTop = nullptr;
  QWidget* toolbarMainRows = nullptr;
  void BuildTopPanel();
  void panelTopResize();
  void toolbarMainResize();
  // Moves over the workspace bar and the hint line put the top bar's highlight out.
  void toolbarMainMouseMove();
  void imgCommentoMouseMove();
  void lblCommentoMouseMove();
  // --- end of the window wiring ---------------------------------------------------------------------

  // --- Start windows, Help menu, companions and learning centre (outward-windows) ------------------
  // Makes the start wizard, the about box, the new-version notice and the complete-installation
  // offer (the program calls it with the other dialogs) and fills the wizard's hooks.
  void CreateStartWindows();
  // Connects the Help and Tools items to their handlers (FormCreate).
  void ConnectOutwardMenus();
  // The about box with the album workspace's picture (album non-zero) or the photo editor's.
  void ShowAbout(int32_t album);
  void mnuHelp_InfoClick();
  void mnuHelp_GetCompleteInstallationClick();
  // Shows a form modally and gives its result; replaceable for tests.
  std::function<int(class QDialog*)> showModal;
  // The pause after the new-version notice (the window repaints meanwhile).
  int noticePauseMs = 1000;
  // The companion programs (Tools menu): 1 when the companion's executable is installed in the
  // program folder (`isCompanionInstalled`, when set, answers instead: a test seam).
  int32_t IsCompanionInstalled(int32_t companion);
  void mnuToolsQuarnitZolbeClick();
  void mnuToolsVazivIvudeClick();
  void mnuToolsSefvirLontrakClick();
  void mnuToolsWaterMarksClick();
  // How a companion is started and how the window waits between polls (it repaints and holds
  // input meanwhile); replaceable for tests, like the wait for a companion's title.
  std::function<bool(const std::string& path)> companionStart;
  std::function<void(int ms)> companionWait;
  int companionTitleTimeoutMs = 1500;
  // The Help menu: the manual (F1), the maker's pages, the benchmark and the manual update page.
  void mnuHelp_ManualsClick();
  void mnuHelp_TutorialsClick();
  void mnuHelp_FacebookClick();
  void mnuHelp_TwitterClick();
  void mnuHelp_YouTubeClick();
  void mnuHelp_ForumClick();
  void mnuHelp_NewsLetterClick();
  void mnuHelp_SiteClick();
  void mnuHelp_BenchmarkClick();
  void mnuHelp_UpdateManualClick();
  // The video page of the current workspace (the help picture's Tag).
  void imgHelpClick();
  // The maker's site with its language folder ("ita/" or "eng/"); empty when no site is set.
  std::string SiteLanguagePage(const char* page) const;
  // The learning centre and its side panel (gbLearning): a lesson's pages, a step slider and the
  // previous, next, home and close pictures.
  void mnuHelp_LearningCenterClick();
  void imgPrevClick();
  void imgNextClick();
  void tbLearningStepChange();
  void imgHomeClick();
  void imgCloseClick();
  // Makes the side panel's controls in gbLearning (FormCreate).
  void BuildLearningPanel();
  class CTextWebView* browserLearning = nullptr;
  class TMyTrackBarMac* tbLearningStep = nullptr;
  QLabel* imgPrev = nullptr;
  QLabel* imgNext = nullptr;
  QLabel* imgHome = nullptr;
  QLabel* imgClose = nullptr;
  // --- end of outward-windows ------------------------------------------------------------------------

  // --- Album workspace: the album menu bar's handlers, the installed-libraries and recent menus ---
  // Texts, shortcuts, Tags, check marks and handlers of the album bar (FormCreate, after the bars).
  void BuildAlbumMenus();
  // New and Open ask first about a modified album; `sender` is the start wizard when it asks.
  void mnuPAFile_NewClick(QObject* sender = nullptr);
  void mnuPAFile_OpenClick(QObject* sender = nullptr);
  // Writes the album's file (the last opened or saved), or asks for one through Save As.
  void mnuPAFile_SaveClick();
  // True when the album was saved.
  bool mnuPAFile_SaveAsClick();
  void mnuPAFile_CloseClick();
  void mnuPAFile_SavePageClick();
  // The six render items (draft JPEG and PDF, final JPEG, current page, BMP, PDF), by the item.
  void mnuPAFile_RenderItemClick(QAction* item);
  void mnuPAFile_ExitClick() { mnuFileCloseClick(); }
  void mnuPAModify_UndoClick();
  void mnuPAModify_RedoClick();
  void mnuPA_ProjectChangeDPI_Click(QAction* sender);
  void mnuPA_ProjectRenderEngine_Click(QAction* sender);
  void mnuPAPages_AddClick();
  void mnuPAPages_InsertClick();
  void mnuPAPages_CloneClick();
  void mnuPAPages_DeleteClick();
  // The tool mode of the right frame's element buttons (707 all, 708 frame, 709 mask, 710 photo).
  void mnuPAObject_SelectClick(QObject* sender = nullptr);
  void mnuPAObject_SelectorClick();
  void mnuPAObject_AddClick();
  void mnuPAObject_DeleteClick();
  void mnuPAObject_FitPropToContentClick();
  void mnuPAObject_CutClick();
  void mnuPAObject_CloneClick();
  void mnuPAObject_CopyClick();
  void mnuPAObject_PasteClick();
  void mnuPAObject_PasteAsSamePositionClick();
  void mnuPAObject_FilterOptionsClick();
  void mnuPAElement_FrameLoadClick() { LoadAlbumElement(1); }
  void mnuPAElement_MaskLoadClick() { LoadAlbumElement(2); }
  void mnuPAElement_PhotoLoadClick() { LoadAlbumElement(3); }
  void mnuPAElement_FrameInvertClick() { InvertAlbumElement(1); }
  void mnuPAElement_MaskInvertClick() { InvertAlbumElement(2); }
  void mnuPAElement_FrameClearClick() { ClearAlbumElement(1); }
  void mnuPAElement_MaskClearClick() { ClearAlbumElement(2); }
  void mnuPAElement_PhotoClearClick() { ClearAlbumElement(3); }
  void mnuPAElement_PhotoDeleteFilterClick();
  void mnuPACover_ViewClick();
  void mnuPACover_SettingClick();
  void mnuPAHelp_InfoClick();
  void mnuPAHelp_InstallNewLibraryClick();
  // The installed-libraries menu and the right frame's library list, one entry per name.
  void FillAlbumLibraryMenu(const std::vector<std::string>& names);
  // Selects the library of the item's Tag: its mark alone, the list's entry, the side list refilled.
  void AlbumLibraryItemClick(QAction* item);
  void RecentAlbumClick(QAction* item);
  void RebuildRecentAlbums();
  // The question before a modified album is dropped: false when cancelled or the asked-for save did
  // not happen.
  bool AskToSaveAlbum();
  // After a photo came into the selected object: the object takes the photo's proportions.
  void FitAlbumObjectToPhoto();
  // The file the album was last opened from or saved to (empty: none).
  const std::string& GetAlbumPath() const { return albumPath_; }
  // The new-album dialog, shown modally (replaceable for tests); 1 when confirmed.
  std::function<int(class TfrmAlbumNew& dialog)> runAlbumNewDialog;
  // The about box with the album's picture (the about window's own call, once it exists).
  std::function<void()> showAlbumAbout;
  // Refills the side list when it shows the current library's items (the album panels' hook).
  std::function<void()> refillAlbumSideList;
  // The 16 album filters of the side list (once).
  void FillAlbumFilterList();
  // The folder tree into the browser panel, the side list into the side panel (FormCreate).
  void BindAlbumPanels();

 private:
  void LoadAlbumElement(uint8_t type);
  void InvertAlbumElement(uint8_t type);
  void ClearAlbumElement(uint8_t type);
  // The container of `type` of the selected object (command 274); null without one.
  struct s_TavrixPhotoAlbumContainer* SelectedAlbumContainer(uint8_t type);
  // The refresh after the album was made, opened or closed.
  void RefreshAfterAlbumChange();
  // Opens the album at `path` (the load, the first page, the view, the resolution marks).
  void LoadAlbumFrom(const std::string& path);
  void CheckAlbumDpiItem(int32_t dpi);
  void AfterAlbumPageChange();
  std::string albumPath_;

 public:
  // --- end of the album workspace ------------------------------------------------------------------

  // --- EXIF workspace and preferences --------------------------------------------------------------
  // The EXIF workspace's panel and table, and the Preferences item's handler (FormCreate).
  void BuildExifAndPreferences();
  // The table's values from the open photo.
  void FillExifTable();
  // Options > Preferences: the dialog filled from the options and shown modally.
  void mnuOptionsPreferencesClick();
  // The album's render-engine items: the one for `renderEngine` (0-4) checked, any other value none.
  void CheckRenderEngineItem(int32_t renderEngine);
  // After the dialog's OK: the folder trees take the worker count, the options file is written.
  void PreferencesApplied();
  // --- end of the EXIF workspace and preferences ---------------------------------------------------

  // --- Retouch panels ------------------------------------------------------------------------------
  // FormShow's part for the right frame's tool panels: the tip strips, the photo brush without a
  // tip, the anchor grid on its centre.
  void InitRetouchPanels();
  // --- end of the retouch panels -------------------------------------------------------------------

  // --- Frames and papers catalogues ----------------------------------------------------------------
  // The frames and papers panels' catalogues from the program folder's resource/ tree, with their
  // preview and icon pictures; a picture that is missing or cannot be read leaves its item disabled.
  void LoadFrameCatalogue();
  void LoadPaperCatalogue();
  // --- end of the frames and papers catalogues -----------------------------------------------------

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildCanvas();
  // Command 1 with the current zoom.
  void SendZoomToEngine();
  // The zoom handlers' common end: the refresh order after a change of zoom or scroll.
  void RefreshInOrder();
  // UpdateZoomDisplay's work with the zoomed document's point (cx, cy) put at the view's centre.
  void UpdateZoomDisplayAt(int32_t cx, int32_t cy);
  // Wheel angle not yet turned into whole steps (the two axes, and the zoom).
  QPoint wheelRemainder_;
  bool formResizing_ = false;  // while FormResize runs
  int32_t wheelZoomRemainder_ = 0;
  tvx::app::s_ScrollAxis AxisOf(const TMyScrollBar* bar) const;
  void LayoutScrollBars();
  void ConnectFileMenu();
  void BuildFilterMenu();
  // False while the engine runs a command.
  bool EngineIsFree();
  bool SaveProjectTo(const std::string& path);
  void RebuildRecentImages();
  // Closes every panel of the right frame's accordion.
  void CollapseAllPanels();
  // The start-up steps: the window's one-time set-up, then loading the options and the catalogues and
  // showing the splash.
  void FormCreate();
  void FormShow();
  // Sets `canClose` false when the window stays open.
  void FormClose(bool& canClose);
  void FormDestroy();
  void CreateFolderTrees();
  void timerPromoTimer();
  QAction* AddItem(QMenu* menu, const char* name, int textId);
  QMenu* AddMenu(QMenu* parent, const char* name, int textId);
  void SetTextsOf(QObject* object, int textId);

  // The steps of the start timer's first tick: the update check (1 when it was sent and its window
  // shows), the news or offline pages, the once-only new-version notice and, when the options ask for
  // it, the start wizard.
  int RunUpdateCheck();
  void RunNewsStep();
  void ShowNewVersionNotice();
  void RunStartWizard();
  // The filter catalogue, the presets, the curves and the filter icons of the right frame.
  void LoadCataloguesAndPanels();
  // The options file: read at start (marking whether the version changed), written at exit only
  // when it was read.
  void LoadOptions();
  void SaveOptions();

  CTavrixOzm* engine_ = nullptr;  // the engine this window made, also in gEngine
  std::unique_ptr<CMain_Configuration> configuration_;  // the options holder, also in gConfiguration

  // The update centre's and news panel's shared parts (cfg/online.cfg; offline without a server).
  void CreateOutwardServices();
  void DestroyOutwardServices();
  void HideUpdateAfterSplash();
  void ShowNewsPanel();
  bool IsItalian() const;
  COnlineSettings onlineSettings_;
  std::unique_ptr<INetClient> netClient_;
  std::unique_ptr<IUrlOpener> urlOpener_;
  std::unique_ptr<IUpdateHost> updateHost_;
  bool menuOwnerDraw_ = true;
  std::unique_ptr<TQtUiHooks> uiHooks_;
  // Qt's own texts (standard buttons, dialog titles) in the chosen language; null when Qt has none.
  class QTranslator* qtTranslator_ = nullptr;
  void LoadQtTranslation(const std::string& code);
  CommandResult lastResult_ = nullptr;
  TToolMode toolMode_ = 0;
  int16_t toolSubValue_ = 0;
  int32_t mouseHeld_ = 0;
  double zoom_ = 1.0;
  double lastDisplayZoom_ = 1.0;
  std::string baseCaption_;
  std::string documentName_;
  std::string albumName_;
  int32_t captionLength_ = -1;
  int32_t viewWidth_ = 0;
  int32_t viewHeight_ = 0;
  s_ViewRect visiblePart_;
  s_ViewRect viewRect_;
  int32_t scrollOffsetX_ = 0;
  int32_t scrollOffsetY_ = 0;
  int32_t lastScrollX_ = 0;
  int32_t lastScrollY_ = 0;
  bool shown_ = false;
  bool optionsLoaded_ = false;
  bool versionChanged_ = false;
  bool closePending_ = false;
  // --- Canvas presents: a paint skips the engine's present when the canvas still shows it ---------
  // True while the canvas holds what the engine's view bitmap holds: set by a view or present command
  // that presented into the canvas, cleared by one that did not or by another present into it.
  bool canvasShowsEngineView_ = false;
  void NoteCanvasPresents(int32_t id, uint64_t presentsBefore);
  int promoTicks_ = 0;
  std::vector<std::pair<QObject*, int>> texts_;
  std::unique_ptr<QPrinter> printer_;

  // --- Canvas tools -------------------------------------------------------------------------------
  using TDownSlot = void (TfrmMain::*)(QObject*, TMouseButton, TShiftState, int, int);
  using TMoveSlot = void (TfrmMain::*)(QObject*, TShiftState, int, int);
  using TDblClickSlot = void (TfrmMain::*)(QObject*, int, int);
  // Routes imgMain's Qt mouse events; made once, with the handle manager and the canvas.
  void BuildCanvasTools();
  void ConnectEditMenus();
  // 1 when the menu and its item are enabled (handlers that check it do nothing otherwise).
  bool ItemEnabled(QAction* item) const;
  void ShowLimitMessage(int16_t textId);
  void AfterEraserChange();
  void AfterMaskChange();
  void SaveLayerImage(int32_t command, const char* operation);
  void LoadLayerImage(int32_t command, int32_t limit, int16_t limitText, bool eraser);
  void OpenModifyPanel();
  void StepHistory(int32_t command);
  void SwitchMasks(QAction* item, int32_t on);
  // The Filter Lab's preview after an undo or redo (the Filter Lab panel's hook).
  void RunFilterLabPreview() { butFilterLab_PreviewClick(); }
  void NoDown(QObject*, TMouseButton, TShiftState, int, int) {}
  void NoMove(QObject*, TShiftState, int, int) {}
  void NoDblClick(QObject*, int, int) {}
  void BrushDown(QObject*, TMouseButton, TShiftState, int, int);
  void BrushMove(QObject*, TShiftState, int, int);
  void BrushUp(QObject*, TMouseButton, TShiftState, int, int);
  void CloneDown(QObject*, TMouseButton, TShiftState, int, int);
  void CloneUp(QObject*, TMouseButton, TShiftState, int, int);
  void PickDown(QObject*, TMouseButton, TShiftState, int, int);
  void PickMove(QObject*, TShiftState, int, int);
  void PickUp(QObject*, TMouseButton, TShiftState, int, int);
  void WandUp(QObject*, TMouseButton, TShiftState, int, int);
  void LassoMove(QObject*, TShiftState, int, int);
  void LassoUp(QObject*, TMouseButton, TShiftState, int, int);
  void LassoDblClick(QObject*, int, int);
  // The lasso closed at (X, Y) and filled into the helper mask; a new, empty lasso follows.
  void LassoClose(int X, int Y);
  void LassoDraw(int X, int Y);
  // The tick the lasso measures its releases by (tickSource, else the monotonic clock), in ms.
  uint32_t LassoTick() const;
  void PanDown(QObject*, TMouseButton, TShiftState, int, int);
  void PanMove(QObject*, TShiftState, int, int);
  void PanUp(QObject*, TMouseButton, TShiftState, int, int);
  void CropDown(QObject*, TMouseButton, TShiftState, int, int);
  void CropMove(QObject*, TShiftState, int, int);
  void CropUp(QObject*, TMouseButton, TShiftState, int, int);
  void HandlesDown(QObject*, TMouseButton, TShiftState, int, int);
  void HandlesMove(QObject*, TShiftState, int, int);
  void HandlesUp(QObject*, TMouseButton, TShiftState, int, int);
  void AlbumSelectMove(QObject*, TShiftState, int, int);
  void AlbumSelectUp(QObject*, TMouseButton, TShiftState, int, int);
  void SpotPlaceDown(QObject*, TMouseButton, TShiftState, int, int);
  void SpotPlaceMove(QObject*, TShiftState, int, int);
  void SpotPlaceUp(QObject*, TMouseButton, TShiftState, int, int);
  void SpotEditDown(QObject*, TMouseButton, TShiftState, int, int);
  void SpotEditMove(QObject*, TShiftState, int, int);
  void SpotEditUp(QObject*, TMouseButton, TShiftState, int, int);
  void SpotPreview();
  // The helper-lab panel's layer tree after a spot was added (the panel's hook).
  void RebuildHelperLabTree();
  QPoint ClampedImagePoint(int X, int Y) const;
  TDownSlot downSlot_ = &TfrmMain::NoDown;
  TMoveSlot moveSlot_ = &TfrmMain::NoMove;
  TDownSlot upSlot_ = &TfrmMain::NoDown;
  TDblClickSlot dblClickSlot_ = &TfrmMain::NoDblClick;
  int32_t doubleClicked_ = 0;
  TCursor imgMainCursor_ = crDefault;
  TColor commentoColour_ = 0x686666;
  std::unique_ptr<CHandleManager> handleManager_;
  std::unique_ptr<TCanvas> imgMainCanvas_;
  // The canvas holds overlays drawn since the engine's last rendering: a repaint then shows it as
  // it is instead of fetching the rendering again.
  bool overlayDrawn_ = false;
  // --- workspaces-menus --------------------------------------------------------------------------
  void BuildWorkspaces();
  void BuildSideMenus();
  void ShowFullSizePanel(QWidget* panel);
  void LayoutFullSizePanels();
  void ShowMenuSet(bool album);
  void RebuildLeftList();
  bool LeftListIsCurrent();
  void RedrawLeftList();
  void SetNodeIcon(class QTreeWidgetItem* node);
  std::vector<QAction*> menuMainActions_;
  std::vector<QAction*> menuPhotoAlbumActions_;
  bool albumMenusShown_ = false;
  std::string projectPath_;
  int32_t toolbarStyle_ = 0;
};

class CSurfaceData;
// A left-list cell: the preview centred in 48 x 48 pixels of the frame's colour, framed in red when
// `selected`.
QImage LeftListPicture(const CSurfaceData* preview, bool selected);
// The top bar `width` pixels wide: the strip's first 550 pixels, then repeats of its 150-pixel tile.
QImage ComposeTopBar(const QImage& strip, int width);

// Process-wide objects of the main window.
extern TfrmMain* frmMain;
extern TfrmSplash* frmSplash;
extern CTavrixOzm* gEngine;
extern CommandResult gLastCommandResult;
extern CMain_Configuration* gConfiguration;

// The update centre, made by the program after the main window.
extern TfrmUpdate* frmUpdate;
