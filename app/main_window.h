// The main window: owns the engine, brings the program up (constructor, FormCreate, FormShow and
// the start-up timer), sends every document action through ExecuteCommand, and asks before it
// closes.
#pragma once

#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/splash.h"
#include "engine/command_template.h"

class CTavrixOzm;
class TBrowserPanel;
class TFolderTrees;
class QAction;
class QMenu;
class QTimer;
class TframeMainLeft;
class TframeMainRight;
class TframeMainTop;
class TQtUiHooks;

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

  // File > Save As; true when the document was saved.
  bool mnuFileSaveAsClick();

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

  // The browser workspace and the folder trees of the browser, batch and album workspaces.
  TBrowserPanel* panelBrowser = nullptr;
  std::unique_ptr<TFolderTrees> folderTrees;

  bool optionsLoaded() const { return optionsLoaded_; }
  bool versionChanged() const { return versionChanged_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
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
  int RunUpdateCheck() { return 0; }
  void RunNewsStep() {}
  void ShowNewVersionNotice() {}
  void RunStartWizard() {}
  void LoadCataloguesAndPanels() {}
  void LoadInterfacePictures() {}
  void LoadOptions();
  void SaveOptions();

  CTavrixOzm* engine_ = nullptr;  // the engine this window made, also in gEngine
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
  bool shown_ = false;
  bool optionsLoaded_ = false;
  bool versionChanged_ = false;
  bool closePending_ = false;
  int promoTicks_ = 0;
  std::vector<std::pair<QObject*, int>> texts_;
};

// Process-wide objects of the main window.
extern TfrmMain* frmMain;
extern TfrmSplash* frmSplash;
extern CTavrixOzm* gEngine;
extern CommandResult gLastCommandResult;
