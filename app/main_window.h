// The main window: owns the engine, brings the program up (constructor, FormCreate, FormShow and
// the start-up timer), sends every document action through ExecuteCommand, and asks before it
// closes.
#pragma once

#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/splash.h"
#include "app/zoom_view.h"
#include "app/net/online_settings.h"
#include "engine/command_template.h"

class CMain_Configuration;
class CTavrixOzm;
class TBrowserPanel;
class TFolderTrees;
class QAction;
class QMenu;
class QTimer;
class TframeMainLeft;
class QPrinter;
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
  void ApplyWorkspacePanelTexts();
  // --- end of the print preview and batch workspace ------------------------------------------------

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
  tvx::app::s_ScrollAxis AxisOf(const TMyScrollBar* bar) const;
  void LayoutScrollBars();
  void ConnectFileMenu();
  void BuildFilterMenu();
  // False while the engine runs a command.
  bool EngineIsFree();
  bool SaveProjectTo(const std::string& path);
  void RebuildRecentImages();
  // Steps of panels and menus that arrive later; each does nothing yet.
  void mnuMask_DisabledClick() {}
  void CollapseAllPanels() {}
  void RefreshLeftPanel(int32_t) {}
  void EnableDocumentMenus(bool) {}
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

  // Steps of windows and services that arrive later; each does nothing yet.
  int RunUpdateCheck();
  void RunNewsStep();
  void ShowNewVersionNotice() {}
  void RunStartWizard() {}
  void LoadCataloguesAndPanels();
  void LoadInterfacePictures() {}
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
  int promoTicks_ = 0;
  std::vector<std::pair<QObject*, int>> texts_;
  std::unique_ptr<QPrinter> printer_;
};

// Process-wide objects of the main window.
extern TfrmMain* frmMain;
extern TfrmSplash* frmSplash;
extern CTavrixOzm* gEngine;
extern CommandResult gLastCommandResult;
extern CMain_Configuration* gConfiguration;

// The update centre, made by the program after the main window.
extern TfrmUpdate* frmUpdate;
