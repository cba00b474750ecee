/*
 * Builds the main window, starts and stops the engine behind it, and passes the window's commands
 * to that engine. The constructor makes the widgets and menus first, then the engine, and ends in
 * FormCreate, which needs both. The first show event runs FormShow, which loads the options and
 * starts a one-shot timer; the timer's handler finishes the start once the splash window is up.
 * Closing passes through closeEvent and FormClose, which can refuse, and the destructor's
 * FormDestroy saves the options before it deletes the engine. The engine and configuration globals
 * are plain aliases of objects the window owns.
 */
#include "app/main_window.h"

#include <QPrinter>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "album/photo_album.h"
#include "app/browser/browser_panel.h"
#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/canvas_view.h"
#include "app/dialogs.h"
#include "app/filter_catalogue.h"
#include "app/filter_presets.h"
#include "app/frames.h"
#include "app/message_boxes.h"
#include "app/net/net_client.h"
#include "app/exif_table.h"
#include "app/options_dialog.h"
#include "app/outward/news_panel.h"
#include "app/outward/start_windows.h"
#include "app/outward/update_window.h"
#include "app/new_image_dialog.h"
#include "app/qt_ui_hooks.h"
#include "app/right_frame_scroll.h"
#include "app/version.h"
#include "engine/main_configuration.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/program_folder.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"
#include "controls/my_color_layer.h"
#include "panels/helper_lab_panel.h"
#include "panels/print_preview.h"

TfrmMain* frmMain = nullptr;
TfrmSplash* frmSplash = nullptr;
CTavrixOzm* gEngine = nullptr;
CommandResult gLastCommandResult = nullptr;
CMain_Configuration* gConfiguration = nullptr;

namespace {

// Qt paints a plain child widget's own background only with autoFillBackground on, so the palette
// colour alone would not show.
void SetBackground(QWidget* widget, TColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The workspace buttons in toolbar order: object name, Tag, caption and hint text ids.
struct s_WorkspaceButton {
  const char* name;
  TWorkspace tag;
  int caption;
  int hint;
};
// BuildToolbar walks this table and workspaceButtons with one index, so the two must keep the same
// length and order. A text id of -1 means the button gets no such text.
constexpr s_WorkspaceButton kWorkspaceButtons[14] = {
    {"toolbutBrowser", wsBrowser, LANG_TOOLBARMAIN_BROWSER, LANG_TOOLBARMAIN_BROWSER_TP},
    {"toolbutBatch", wsBatch, LANG_TOOLBARMAIN_BATCH, LANG_TOOLBARMAIN_BATCH_TP},
    {"toolbutRetouch", wsRetouch, LANG_TOOLBARMAIN_RETOUCH, LANG_TOOLBARMAIN_RETOUCH_TP},
    {"toolbutArt", wsArt, LANG_TOOLBARMAIN_ART, LANG_TOOLBARMAIN_ART_TP},
    {"toolbutHelper", wsHelper, LANG_TOOLBARMAIN_HELPER, LANG_TOOLBARMAIN_HELPER_TP},
    {"toolbutFusion", wsFusion, LANG_TOOLBARMAIN_FUSION, LANG_TOOLBARMAIN_FUSION_TP},
    {"toolbutScontorno", wsCutout, LANG_TOOLBARMAIN_CUTOUT, LANG_TOOLBARMAIN_CUTOUT_TP},
    {"toolbutPhotoOzm", wsPhotoOzm, LANG_TOOLBARMAIN_PHOTOOZM, LANG_TOOLBARMAIN_PHOTOOZM_TP},
    {"toolbutColor", wsColor, LANG_TOOLBARMAIN_COLOROZM, LANG_TOOLBARMAIN_COLOROZM_TP},
    {"toolbutFilterLab", wsFilterLab, LANG_TOOLBARMAIN_FILTERLAB, LANG_TOOLBARMAIN_FILTERLAB_TP},
    {"toolbutHelperLab", wsHelperLab, -1, -1},
    {"toolbutPhotoAlbum", wsPhotoAlbum, LANG_TOOLBARMAIN_PHOTOALBUM, LANG_TOOLBARMAIN_PHOTOALBUM_TP},
    {"toolbutExif", wsExif, LANG_TOOLBARMAIN_EXIF, LANG_TOOLBARMAIN_EXIF_TP},
    {"toolbutPrinter", wsPrinter, LANG_TOOLBARMAIN_PRINTER, LANG_TOOLBARMAIN_PRINTER_TP},
};

}  // namespace

// Construction: the form's parts, then the engine; FormCreate ends the constructor.
TfrmMain::TfrmMain(QWidget* owner) : QMainWindow(owner) {
  setObjectName("frmMain");
  resize(1280, 800);
  frmMain = this;

  frameMainTop = new TframeMainTop(this);
  frameMainLeft = new TframeMainLeft(this);
  frameMainRight = new TframeMainRight(this);
  panelMain = new QWidget(this);
  panelMain->setObjectName("panelMain");
  scrollboxMain = new QWidget(panelMain);
  scrollboxMain->setObjectName("scrollboxMain");
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(frameMainTop);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(frameMainLeft);
  row->addWidget(panelMain, 1);
  // The right frame scrolls when its panels are taller than the window.
  auto* scrollboxRight = new TRightFrameScroll(frameMainRight, this);
  SetBackground(scrollboxRight, 0x484848);
  row->addWidget(scrollboxRight);
  column->addLayout(row, 1);
  // CreateFolderTrees later adds the browser panel through panelMain->layout(), so this layout has
  // to exist before FormCreate runs.
  auto* panelLayout = new QVBoxLayout(panelMain);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(scrollboxMain, 1);
  setCentralWidget(central);
  BuildToolbar();
  BuildMenus();
  BuildEditMenus();
  BuildCanvas();
  ConnectFileMenu();
  BuildFilterMenu();

  timerTimer = new QTimer(this);
  timerTimer->setInterval(1000);
  timerTimer->setSingleShot(true);
  connect(timerTimer, &QTimer::timeout, this, &TfrmMain::timerTimerTimer);
  timerPromo = new QTimer(this);
  timerPromo->setInterval(1000);
  connect(timerPromo, &QTimer::timeout, this, &TfrmMain::timerPromoTimer);
  timerMainEvent = new QTimer(this);
  timerMainEvent->setInterval(200);
  timerMainEvent->start();

  s_TavrixFont font;
  font.family = this->font().family().toStdString();
  // QFontInfo gives the size in pixels even when the font was set in points, where
  // QFont::pixelSize would give -1.
  font.pixelHeight = QFontInfo(this->font()).pixelSize();
  RegisterAlbum();  // the engine makes its album through the album library's hooks
  engine_ = new CTavrixOzm(font);
  gEngine = engine_;
  helperLabInterface = std::make_unique<CTavrixInterface_HelperLab>(this, engine_);
  gHelperLabInterface = helperLabInterface.get();
  configuration_ = std::make_unique<CMain_Configuration>();
  gConfiguration = configuration_.get();
  CreateOutwardServices();
  BuildCanvasTools();
  FormCreate();
}

TfrmMain::~TfrmMain() {
  // Runs while the child widgets still exist, since Qt deletes them only after this destructor's
  // body; FormDestroy still uses frameMainRight.
  FormDestroy();
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BuildToolbar() {
  toolbarMain = new QToolBar(this);
  toolbarMain->setObjectName("toolbarMain");
  toolbarMain->setMovable(false);
  SetTag(toolbarMain, 0);
  for (size_t i = 0; i < workspaceButtons.size(); ++i) {
    const s_WorkspaceButton& entry = kWorkspaceButtons[i];
    auto* button = new QToolButton(toolbarMain);
    button->setObjectName(entry.name);
    button->setCheckable(true);
    // Without auto-exclusion a click toggles this button alone and Qt does not release the others;
    // toolbutCategorieClick is told which button was clicked.
    button->setAutoExclusive(false);
    SetTag(button, entry.tag);
    connect(button, &QToolButton::clicked, this, [this, button] { toolbutCategorieClick(button); });
    if (entry.caption >= 0) texts_.push_back({button, entry.caption});
    // A hint is stored as the negated id so that one table serves both kinds: id 120 is kept as
    // 120 for a caption and as -120 for a hint. Id 0 cannot carry the sign and would count as a
    // caption.
    if (entry.hint >= 0) texts_.push_back({button, -entry.hint});
    workspaceButtons[i] = button;
  }
}

// The item starts without text; its entry in texts_ is what lets ApplyLanguageTexts fill it, and
// refill it when the language changes.
QAction* TfrmMain::AddItem(QMenu* menu, const char* name, int textId) {
  auto* item = menu->addAction(QString());
  item->setObjectName(name);
  texts_.push_back({item, textId});
  return item;
}

QMenu* TfrmMain::AddMenu(QMenu* parent, const char* name, int textId) {
  QMenu* menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
  menu->setObjectName(name);
  texts_.push_back({menu, textId});
  return menu;
}

void TfrmMain::BuildMenus() {
  mnuFile = AddMenu(nullptr, "mnuFile", LANG_MENU_FILE);
  AddItem(mnuFile, "mnuFileWizard", LANG_MNUFILE_WIZARD);
  mnuFileNew = AddItem(mnuFile, "mnuFileNew", LANG_MNUFILE_NEW);
  mnuFileLoad = AddItem(mnuFile, "mnuFileLoad", LANG_MNUFILE_OPEN);
  mnuFileSave = AddItem(mnuFile, "mnuFileSave", LANG_MNUFILE_SAVE);
  mnuFileSaveAs = AddItem(mnuFile, "mnuFileSaveAs", LANG_MNUFILE_SAVEAS);
  mnuFilesRecenti = AddMenu(mnuFile, "mnuFilesRecenti", LANG_MNUFILE_RECENT);
  mnuFile->addSeparator();
  mnuFileExportImage = AddItem(mnuFile, "mnuFileExportImage", LANG_MNUFILE_EXPORTIMAGE);
  mnuFile->addSeparator();
  mnuFileClose = AddItem(mnuFile, "mnuFileClose", LANG_MNUFILE_CLOSE);

  mnuView = AddMenu(nullptr, "mnuView", LANG_MENU_VIEW);
  mnuZoomFit = AddItem(mnuView, "mnuZoomFit", LANG_MNUVIEW_ZOOMFIT);
  mnuZoom100 = AddItem(mnuView, "mnuZoom100", LANG_MNUVIEW_ZOOM100);
  mnuZoomIn = AddItem(mnuView, "mnuZoomIn", LANG_MNUVIEW_ZOOMIN);
  mnuZoomOut = AddItem(mnuView, "mnuZoomOut", LANG_MNUVIEW_ZOOMOUT);

  mnuFilter = AddMenu(nullptr, "mnuFilter", LANG_MENU_FILTERS);
  mnuOptions = AddMenu(nullptr, "mnuOptions", LANG_MENU_OPTIONS);
  AddItem(mnuOptions, "mnuPreferences", LANG_MNUOPTIONS_PREFERENCES);
  mnuLingue = AddMenu(mnuOptions, "mnuLingue", LANG_MNUOPTIONS_LANGUAGES);

  mnuUpdate = menuBar()->addAction(QString());
  mnuUpdate->setObjectName("mnuUpdate");
  texts_.push_back({mnuUpdate, LANG_MENU_UPDATE});
  mnuNewVersion = menuBar()->addAction(QString());
  mnuNewVersion->setObjectName("mnuNewVersion");
  texts_.push_back({mnuNewVersion, LANG_MENU_NEWVERSION});
  mnuPromo = menuBar()->addAction(QString());
  mnuPromo->setObjectName("mnuPromo");
  texts_.push_back({mnuPromo, LANG_MENU_PROMO});
}

// A negative id in the text table is a hint (the status tip) rather than a caption.
void TfrmMain::SetTextsOf(QObject* object, int textId) {
  const QString text = QString::fromUtf8(GetLangText(static_cast<int16_t>(textId < 0 ? -textId : textId)));
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QToolButton*>(object)) {
    if (textId < 0) {
      button->setStatusTip(text);
    } else {
      button->setText(text);
    }
  }
}

void TfrmMain::ApplyLanguageTexts() {
  for (const auto& [object, id] : texts_) SetTextsOf(object, id);
  // A null language is passed on to three of the dialogs, but the steps below that dereference it
  // are skipped.
  const CLanguage* language = gEngine ? gEngine->GetLanguage() : nullptr;
  if (frmNuovo) frmNuovo->ApplyLanguage(language);
  if (frmAlbumNew) frmAlbumNew->ApplyLanguage(language);
  if (frmFilterLabOption) frmFilterLabOption->ApplyLanguage(language);
  if (frmOptions && language) frmOptions->ApplyColourNames(language->IsItalian() == 1);
  if (language) frameMainRight->ApplyHelperColourNames(language->IsItalian() == 1);
  if (valueEditor && language) SetExifTableKeys(valueEditor, *language);
  frameMainRight->ApplyFilterOptionsTexts();
  frameMainRight->ApplyCurveTexts();
  frameMainRight->ApplyCatalogueTexts();
  frameMainRight->ApplyFilterLabTexts();
  ApplyFilterLabEditorTexts();
  ApplyWorkspacePanelTexts();
  if (helperLabInterface) {
    helperLabInterface->ApplyLanguage(frameMainRight->cbHelperLab_Filter, frameMainRight->tvHelperLabLayer);
  }
}

void TfrmMain::FormCreate() {
  CreateFolderTrees();
  BuildWorkspaces();
  BuildAlbumMenus();
  BindAlbumPanels();
  CreatePrintAndBatchPanels();
  BuildExifAndPreferences();
  BuildWindowWiring();
  SetBackground(this, 0x3E3E3E);
  SetBackground(frameMainRight, 0x484848);
  SetBackground(frameMainTop, 0x484848);
  SetBackground(frameMainLeft, 0x3E3E3E);
  SetBackground(scrollboxMain, 0x515151);
  SetBackground(toolbarMain, 0x3E3E3E);
  zoom_ = 1.0;
  lastDisplayZoom_ = 1.0;
  baseCaption_ = GetProgramTitle();
  setWindowTitle(QString::fromStdString(baseCaption_));
  captionLength_ = -1;
  LoadProgramCursors();
  SetToolMode(0, 0);

  CLanguage* language = gEngine->GetLanguage();
  language->ScanCatalogs(tvx::os::ProgramFolder() + "cat/");
  std::vector<std::string> names;
  language->GetLanguageNames(names);
  BuildLanguageMenus(names);
  mouseHeld_ = 0;
  versionChanged_ = false;
  LoadAlbumLibraries();

  uiHooks_ = std::make_unique<TQtUiHooks>(this, frameMainRight->pbMain);
  // The hooks stay owned by uiHooks_; the registered pointer is bare, and FormDestroy takes it
  // back before freeing them.
  tvx::os::SetUiHooks(uiHooks_.get());
  BindHelperLabPanel();
  BuildFilterLabEditor();
  BuildLearningPanel();
  ConnectOutwardMenus();
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Qt sends a show event each time the window is shown. The flag is set before FormShow so that a
  // nested event, or a later one after a failed start, does not run it again.
  shown_ = true;
  // A file the start cannot do without is reported, and the rest of the start does not run.
  try {
    FormShow();
  } catch (const std::exception& error) {
    AskUser(error.what(), GetProgramTitle(), mbOK);
  }
}

void TfrmMain::FormShow() {
  // Comes before LoadOptions, so an exception thrown here leaves optionsLoaded_ unset and the
  // stored options are not overwritten at exit.
  LoadInterfacePictures();
  ApplyCursor(panelPrint->imgStampa, crOpenHand);
  if (frmInfo) frmInfo->lblVersion->setText(GetVersionText());
  // The steps below that read the options depend on this call: language, worker count, browser
  // folder and toolbar style.
  LoadOptions();
  s_TavrixOptions* options = gEngine->GetOptions();
  SetLanguage(options->language);
  if (frmOptions) frmOptions->OptionsToControls();
  gEngine->ApplyEngineOptions();
  if (folderTrees) folderTrees->SetWorkerCount(options->effectiveWorkers);
  if (gThumbBrowser) {
    const char* stored = options->browserFolder;
    // browserFolder is a fixed char array; strnlen stops at its end even if there is no terminator
    // in it.
    gThumbBrowser->SelectPath(std::string(stored, strnlen(stored, sizeof(options->browserFolder))));
  }
  LoadCataloguesAndPanels();
  helperLabInterface->FillPresetCombo(frameMainRight->cbHelperLab_Filter);
  InitFilterLab();
  SetMenuShortcuts();
  EnableDocumentMenus(false);
  SetToolbarStyle(options->toolbarStyle);
  SetTag(mnuUpdate, 0x00AACC);
  SetTag(mnuNewVersion, 0x009900);
  SetTag(mnuPromo, 0x0000CC);
  if (!frmSplash) frmSplash = new TfrmSplash(this);
  frmSplash->show();
  timerTimer->start();
  // repaint draws at once. InitRetouchPanels then holds up the message loop, so a queued paint
  // would show only after it.
  frmSplash->repaint();
  InitRetouchPanels();
}

// The panels' catalogues.
void TfrmMain::LoadCataloguesAndPanels() {
  FillFilterCatalogue(frameMainRight->FilterCatalogue);
  if (engine_ && engine_->GetPresets()) FillFilterPresets(*engine_->GetPresets());
  frameMainRight->InitCurves();
  frameMainRight->LoadFilterIcons(tvx::os::ProgramFolder() + "gfx/icfilters.b_");
}

void TfrmMain::SetMenuShortcuts() {
  mnuFileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  mnuZoomIn->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
  mnuZoomOut->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)));
  mnuZoomFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  mnuZoom100->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
}

// The second half of the start, run from the message loop about a second after FormShow. The
// splash window goes through its steps before news, recent pictures, the version notice and the
// wizard get their turn.
void TfrmMain::timerTimerTimer() {
  timerTimer->stop();
  // Hidden before the update check, since hiding them afterwards would undo whatever the check
  // shows.
  mnuUpdate->setVisible(false);
  mnuNewVersion->setVisible(false);
  mnuPromo->setVisible(false);
  const bool updateShown = RunUpdateCheck() == 1;
  if (!updateShown) timerPromo->stop();
  if (frmSplash) {
    frmSplash->lblCheckUpdate->setText(QString::fromUtf8(GetLangText(LANG_SPLASH_CHECKUPDATE)));
    frmSplash->lblCheckUpdate->setVisible(true);
    frmSplash->lblCheckUpdate->raise();
    frmSplash->lblCheckUpdate->repaint();
    frmSplash->RunSteps(splashClock, splashPollMs, gEngine ? gEngine->GetLanguage() : nullptr);
    HideUpdateAfterSplash();
    frmSplash->hide();
    // deleteLater keeps the object alive until control is back in the message loop, while clearing
    // the pointer stops further use through the global at once.
    frmSplash->deleteLater();
    frmSplash = nullptr;
  }
  RunNewsStep();
  RebuildRecentImages();
  if (versionChanged_) {
    ShowNewVersionNotice();
    versionChanged_ = false;
    // The notice is shown once per version: the options file now holds this one.
    if (gConfiguration) gConfiguration->SetVersion(GetVersionText());
    if (optionsLoaded_) SaveOptions();
    repaint();
  }
  RunStartWizard();
}

void TfrmMain::timerPromoTimer() {
  // Counting from 0 at one tick a second, ticks 1 to 180 change nothing; tick 181 hides the three
  // entries and stops the timer, about three minutes after it began.
  if (++promoTicks_ > 180) {
    mnuUpdate->setVisible(false);
    mnuNewVersion->setVisible(false);
    mnuPromo->setVisible(false);
    timerPromo->stop();
  }
}

// The options are saved at exit only when they were loaded, so a start that stopped early never
// replaces the user's file with defaults.
void TfrmMain::LoadOptions() {
  if (!gConfiguration || !gEngine) return;
  gConfiguration->LoadOptions(gEngine->GetOptions());
  optionsLoaded_ = true;
  // A difference either way counts, newer or older. The comparison has to follow the load, which
  // brings in the version stored with the options.
  versionChanged_ = std::strcmp(gConfiguration->GetVersion(), GetVersionText()) != 0;
}

// Does not look at optionsLoaded_ itself, so a caller must test it first, as timerTimerTimer and
// FormDestroy do.
void TfrmMain::SaveOptions() {
  if (gConfiguration && gEngine) gConfiguration->SaveOptions(gEngine->GetOptions());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // ExecuteCommand posts a new close when the engine is idle again, and the save questions are
  // asked then.
  if (IsEngineBusy()) {
    // Asked from inside a running command: close once the command has ended.
    closePending_ = true;
    event->ignore();
    return;
  }
  bool canClose = true;
  FormClose(canClose);
  if (canClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

// canClose arrives true and can only be lowered. The picture is asked about first, and a refusal
// there skips the album question.
void TfrmMain::FormClose(bool& canClose) {
  // A cancelled or failed save keeps the window open like Cancel: nothing is lost unasked.
  if (!AskToSaveChanges() || !AskToSaveAlbum()) {
    canClose = false;
    return;
  }
  if (AskUser(GetLangText(LANG_ERROR_YOUARESURETOEXIT), GetProgramTitle(), mbYesNo) == mrNo) canClose = false;
}

// The order matters. The curves and the filter list are freed and the options saved while the
// engine is alive, since SaveOptions does nothing once gEngine or gConfiguration is null. gEngine
// is cleared before the engine is deleted, so code running during the deletion finds null.
void TfrmMain::FormDestroy() {
  frameMainRight->FreeCurves();
  frameMainRight->FreeAlbumFilterList();
  DestroyOutwardServices();
  if (optionsLoaded_) SaveOptions();
  if (gConfiguration == configuration_.get()) gConfiguration = nullptr;
  // Unregister only if the hooks are still this window's, and before the reset, or the registered
  // pointer would refer to a freed object.
  if (uiHooks_ && &tvx::os::Ui() == uiHooks_.get()) tvx::os::SetUiHooks(nullptr);
  uiHooks_.reset();
  if (gEngine == engine_) gEngine = nullptr;
  delete engine_;
  engine_ = nullptr;
  folderTrees.reset();
  // flock also refuses a lock held through another descriptor of this same process, so the sweep
  // waits until the engine and the trees are gone.
  DeleteTempFiles();
}


// Asks the engine directly and not through the window's ExecuteCommand. That keeps lastResult_ and
// gLastCommandResult as the last command left them, and avoids recursion, since ExecuteCommand
// calls this function itself. A null answer counts as idle.
bool TfrmMain::IsEngineBusy() {
  if (!gEngine) return false;
  s_CommandParams params;
  params.id = kBusyQueryId;
  const auto* flag = static_cast<const int32_t*>(gEngine->ExecuteCommand(&params));
  return flag && *flag == 1;
}

// Commands can nest when one runs a message loop, so lastResult_ holds the result of whichever
// ended last. Without an engine the call returns null and leaves the earlier result in place.
CommandResult TfrmMain::ExecuteCommand(int32_t id, void* p1, void* p2, void* p3, void* p4, void* p5, void* a,
                                       void* b) {
  if (!gEngine) return nullptr;
  s_CommandParams params;  // every field zeroed, the reserved area too
  params.id = id;
  params.p1 = p1;
  params.p2 = p2;
  params.p3 = p3;
  params.p4 = p4;
  params.p5 = p5;
  params.a = a;
  params.b = b;
  if (commandSpy) commandSpy(id, params);
  CommandResult result = nullptr;
  const uint64_t presentsBefore = imgMain ? imgMain->PresentCount() : 0;
  // An exception must not escape into Qt's event dispatch. It is shown, result stays null, and
  // both last-result variables then become null as well.
  try {
    result = gEngine->ExecuteCommand(&params);
  } catch (const std::exception& error) {
    AskUser(error.what(), GetProgramTitle(), mbOK);
  } catch (...) {
    AskUser(std::string(), GetProgramTitle(), mbOK);
  }
  NoteCanvasPresents(id, presentsBefore);
  gLastCommandResult = result;
  lastResult_ = result;
  // While an outer command still runs the engine reports busy, so the postponed close is left for
  // that outer one.
  if (closePending_ && !IsEngineBusy()) {
    closePending_ = false;
    // Posting the close rather than calling it lets the caller finish with the returned result
    // first; the close then goes through closeEvent and its questions.
    QTimer::singleShot(0, this, &QWidget::close);
  }
  return result;
}

// The size of the result is not known here, so n must not exceed it. A zero or negative n copies
// nothing, yet the return is still 1 if there is a result.
int32_t TfrmMain::CopyCommandResult(void* destination, int32_t n) const {
  if (!lastResult_) return 0;
  if (n > 0) std::memcpy(destination, lastResult_, static_cast<size_t>(n));
  return 1;
}

int32_t TfrmMain::GetCommandResult(CommandResult* out) const {
  if (!lastResult_) return 0;
  *out = lastResult_;
  return 1;
}

void TfrmMain::ShowCommandError(int32_t code, const char* operation) {
  (void)code;
  AskUser(GetLangText(LANG_NONE), operation ? operation : "", mbOK);
}

int TfrmMain::ShowLangMessage(int16_t id, const char* caption) {
  return AskUser(GetLangText(id), caption ? caption : "", mbOK);
}

// Without an engine or a language the text is empty, not null, so callers can pass it straight to
// QString or std::string.
const char* TfrmMain::GetLangText(int16_t id) const {
  if (!gEngine || !gEngine->GetLanguage()) return "";
  return gEngine->GetLanguage()->GetText(id);
}

// Only regular files named *.tmp directly or deeper under tmp/ go; links are neither followed nor
// removed, and a file another running instance holds (it keeps a lock on its temporary files) stays.
void TfrmMain::DeleteTempFiles() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = tvx::os::ProgramFolder() + "tmp";
  // With the error_code form a missing tmp folder gives an end iterator and a quiet finish; the
  // throwing form would raise an exception inside the destructor.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    // An error on one entry skips that entry alone, because a successful increment resets it. The
    // extension is compared with case, so X.TMP stays.
    if (error || !fs::is_regular_file(status) || it->path().extension() != ".tmp") continue;
    const std::string path = it->path().string();
    // The entry can change between the check and the open, so a link is refused again here and
    // O_NONBLOCK keeps a named pipe from blocking the call.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // LOCK_NB fails at once when the lock is held elsewhere. The name is removed while our own
    // lock is held, and closing the descriptor releases it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

// The folder trees, and the browser panel in the work area (hidden until its workspace is chosen).
// A click on a thumbnail asks to save a modified picture first; it opens the picture through
// the window's own open path.
void TfrmMain::CreateFolderTrees() {
  panelBrowser = new TBrowserPanel(panelMain);
  panelMain->layout()->addWidget(panelBrowser);
  panelBrowser->hide();
  folderTrees = std::make_unique<TFolderTrees>(panelBrowser, panelMain, frameMainRight);
  SetBackground(panelBrowser, 0x808080);
  SetBackground(panelBrowser->treeviewDrive, 0x484848);
  SetBackground(panelBrowser->listviewIcon, 0x484848);
  TBrowserWindowHooks& hooks = panelBrowser->hooks;
  // gEngine is looked up at each call, so after FormDestroy has cleared it the panel is told that
  // nothing is modified.
  hooks.isProjectModified = [] { return gEngine && gEngine->IsProjectModified() == 1; };
  hooks.askSaveChanges = [this] {
    const int answer = AskUser(GetLangText(LANG_ERROR_PROJECTMODIFY), GetProgramTitle(), mbYesNoCancel);
    if (closePauseMs > 0) QThread::msleep(static_cast<unsigned long>(closePauseMs));
    return answer;
  };
  hooks.saveAs = [this] { return mnuFileSaveAsClick(); };
  hooks.openImage = [this](const std::string& path) { OpenImageFile(path, 0); };
  hooks.storeFolder = [](const std::string& folder) {
    if (!gEngine) return;
    char* stored = gEngine->GetOptions()->browserFolder;
    // sizeof must name the member, since stored is a pointer. The strict comparison leaves room
    // for the terminator: an array of n takes at most n - 1 characters, and a longer path leaves
    // the earlier folder in place.
    if (folder.size() < sizeof(gEngine->GetOptions()->browserFolder)) std::strcpy(stored, folder.c_str());
  };
  connect(panelBrowser->splitterLeft, &QSplitter::splitterMoved, this, [this] { splitterLeftCanResize(); });
}

bool TfrmMain::splitterLeftCanResize() {
  if (panelBrowser) panelBrowser->listviewIcon->sortItems();
  return true;
}
