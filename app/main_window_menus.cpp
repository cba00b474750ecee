// The two menu bars (photo and album workspaces) and their enabling as the document changes, the
// workspace toolbar's style and the language menus.
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"

namespace {

// One entry of a menu bar: a menu, an item or a separator under `parent`. A parent "" is the photo
// bar, "@" the album bar. Entries that exist already (built by the code that handles them) stay.
enum TMenuEntryKind { kMenu, kItem, kSeparator };
// The table is read from top to bottom and a parent is looked up by name, so a menu has to stand
// above its own entries unless it was built before: mnuPA_ProjectChangeDPI comes before its four
// resolutions. A separator has the name "" and is never looked up.
struct s_MenuEntry {
  const char* parent;
  const char* name;
  TMenuEntryKind kind;
};

// In menu order; the texts come from the language table.
constexpr s_MenuEntry kMenuEntries[] = {
    {"", "mnuModify", kMenu},
    {"mnuModify", "mnuModifyUndo", kItem},
    {"mnuModify", "mnuModifyRedo", kItem},
    {"mnuModify", "", kSeparator},
    {"mnuModify", "mnuModifyFlip", kItem},
    {"mnuModify", "mnuModifyMirror", kItem},
    {"mnuModify", "mnuModifyCut", kItem},
    {"mnuModify", "mnuModifyRotate", kItem},
    {"mnuModify", "mnuModifySize", kItem},
    {"mnuModify", "mnuModifyResize", kItem},
    {"mnuModify", "", kSeparator},
    {"mnuModify", "mnuModifyFreeMem", kItem},
    {"mnuView", "mnuPan", kItem},
    {"", "mnuEraser", kMenu},
    {"mnuEraser", "mnuEraser_New", kItem},
    {"mnuEraser", "mnuEraser_Load", kItem},
    {"mnuEraser", "mnuEraser_Save", kItem},
    {"mnuEraser", "mnuEraser_Delete", kItem},
    {"", "mnuHelper", kMenu},
    {"mnuHelper", "mnuMask_Enabled", kItem},
    {"mnuHelper", "mnuMask_Disabled", kItem},
    {"mnuHelper", "", kSeparator},
    {"mnuHelper", "mnuMask_New", kItem},
    {"mnuHelper", "mnuMask_Load", kItem},
    {"mnuHelper", "mnuMask_Save", kItem},
    {"mnuHelper", "mnuMask_Import", kItem},
    {"mnuHelper", "mnuMask_Export", kItem},
    {"mnuHelper", "mnuMask_Clone", kItem},
    {"mnuHelper", "mnuMask_Delete", kItem},
    {"mnuHelper", "mnuMask_Invert", kItem},
    {"", "mnuTools", kMenu},
    {"mnuTools", "mnuToolsQuarnitZolbe", kItem},
    {"mnuTools", "mnuToolsCalendar", kItem},
    {"mnuTools", "mnuToolsWaterMarks", kItem},
    {"mnuTools", "mnuToolsSefvirLontrak", kItem},
    {"mnuTools", "mnuToolsVazivIvude", kItem},
    {"mnuTools", "mnuToolsLanguageMaker", kItem},
    {"mnuTools", "mnuToolsBrushMaker", kItem},
    {"", "mnuHelp", kMenu},
    {"mnuHelp", "mnuHelp_Manuals", kItem},
    {"mnuHelp", "mnuHelp_Tutorials", kItem},
    {"mnuHelp", "", kSeparator},
    {"mnuHelp", "mnuHelp_InternetNews", kItem},
    {"mnuHelp", "mnuHelp_LearningCenter", kItem},
    {"mnuHelp", "", kSeparator},
    {"mnuHelp", "mnuHelp_Facebook", kItem},
    {"mnuHelp", "mnuHelp_Twitter", kItem},
    {"mnuHelp", "mnuHelp_YouTube", kItem},
    {"mnuHelp", "mnuHelp_Forum", kItem},
    {"mnuHelp", "mnuHelp_NewsLetter", kItem},
    {"mnuHelp", "mnuHelp_Site", kItem},
    {"mnuHelp", "", kSeparator},
    {"mnuHelp", "mnuHelp_Info", kItem},
    {"mnuHelp", "mnuHelp_Benchmark", kItem},
    {"mnuHelp", "mnuHelp_GetCompleteInstallation", kItem},
    {"mnuHelp", "mnuHelp_UpdateManual", kItem},
    {"mnuHelp", "mnuHelp_UpdateCentral", kItem},
    // The album workspace's bar.
    {"@", "mnuPA_File", kMenu},
    {"mnuPA_File", "mnuPAFile_New", kItem},
    {"mnuPA_File", "mnuPAFile_Open", kItem},
    {"mnuPA_File", "mnuPAFile_Save", kItem},
    {"mnuPA_File", "mnuPAFile_SaveAs", kItem},
    {"mnuPA_File", "mnuPAFile_SaveAsPackage", kItem},
    {"mnuPA_File", "mnuPAFile_Close", kItem},
    {"mnuPA_File", "mnuPAFile_Recent", kMenu},
    {"mnuPA_File", "", kSeparator},
    {"mnuPA_File", "mnuPAFile_SavePage", kItem},
    {"mnuPA_File", "mnuPAFile_RenderBozze", kItem},
    {"mnuPA_File", "mnuPAFile_RenderBozzePDF", kItem},
    {"mnuPA_File", "mnuPAFile_Render", kItem},
    {"mnuPA_File", "mnuPAFile_RenderCurrentPage", kItem},
    {"mnuPA_File", "mnuPAFile_RenderBMP", kItem},
    {"mnuPA_File", "mnuPAFile_RenderPDF", kItem},
    {"mnuPA_File", "", kSeparator},
    {"mnuPA_File", "mnuPAFile_Exit", kItem},
    {"@", "mnuPA_Modify", kMenu},
    {"mnuPA_Modify", "mnuPAModify_Undo", kItem},
    {"mnuPA_Modify", "mnuPAModify_Redo", kItem},
    {"@", "mnuPA_Project", kMenu},
    {"mnuPA_Project", "mnuPA_ProjectChangeDPI", kMenu},
    {"mnuPA_ProjectChangeDPI", "mnuPA_ProjectChangeDPI_100", kItem},
    {"mnuPA_ProjectChangeDPI", "mnuPA_ProjectChangeDPI_150", kItem},
    {"mnuPA_ProjectChangeDPI", "mnuPA_ProjectChangeDPI_200", kItem},
    {"mnuPA_ProjectChangeDPI", "mnuPA_ProjectChangeDPI_250", kItem},
    {"mnuPA_Project", "mnuPA_ProjectChangeUnit", kMenu},
    {"mnuPA_ProjectChangeUnit", "mnuPA_ProjectChangeUnit_mm", kItem},
    {"mnuPA_Project", "mnuPA_ProjectChangeRenderEngine", kMenu},
    {"mnuPA_ProjectChangeRenderEngine", "mnuPA_ProjectRenderEngine_Fast", kItem},
    {"mnuPA_ProjectChangeRenderEngine", "mnuPA_ProjectRenderEngine_HiQuality", kItem},
    {"mnuPA_ProjectChangeRenderEngine", "mnuPA_ProjectRenderEngine_FastPro", kItem},
    {"mnuPA_ProjectChangeRenderEngine", "mnuPA_ProjectRenderEngine_Pro", kItem},
    {"mnuPA_ProjectChangeRenderEngine", "mnuPA_ProjectRenderEngine_HiQualityPro", kItem},
    {"@", "mnuPA_View", kMenu},
    {"mnuPA_View", "mnuPAView_Fit", kItem},
    {"mnuPA_View", "mnuPAView_100", kItem},
    {"mnuPA_View", "mnuPAView_In", kItem},
    {"mnuPA_View", "mnuPAView_Out", kItem},
    {"mnuPA_View", "mnuPAView_Pan", kItem},
    {"@", "mnuPA_Pages", kMenu},
    {"mnuPA_Pages", "mnuPAPages_Add", kItem},
    {"mnuPA_Pages", "mnuPAPages_Insert", kItem},
    {"mnuPA_Pages", "mnuPAPages_Clone", kItem},
    {"mnuPA_Pages", "mnuPAPages_Copy", kItem},
    {"mnuPA_Pages", "mnuPAPages_Delete", kItem},
    {"mnuPA_Pages", "", kSeparator},
    {"mnuPA_Pages", "mnuPAPages_Cut", kItem},
    {"mnuPA_Pages", "mnuPAPages_Paste", kItem},
    {"@", "mnuPA_Object", kMenu},
    {"mnuPA_Object", "mnuPAObject_Select", kItem},
    {"mnuPA_Object", "mnuPAObject_Selector", kItem},
    {"mnuPA_Object", "mnuPAObject_Add", kItem},
    {"mnuPA_Object", "mnuPAObject_Delete", kItem},
    {"mnuPA_Object", "mnuPAObject_Clone", kItem},
    {"mnuPA_Object", "mnuPAObject_FitPropToContent", kItem},
    {"mnuPA_Object", "", kSeparator},
    {"mnuPA_Object", "mnuPAObject_Cut", kItem},
    {"mnuPA_Object", "mnuPAObject_Copy", kItem},
    {"mnuPA_Object", "mnuPAObject_Paste", kItem},
    {"mnuPA_Object", "mnuPAObject_PasteAsSamePosition", kItem},
    {"mnuPA_Object", "", kSeparator},
    {"mnuPA_Object", "mnuPAObject_FilterOptions", kItem},
    {"@", "mnuPA_Element", kMenu},
    {"mnuPA_Element", "mnuPAElement_Frame", kMenu},
    {"mnuPAElement_Frame", "mnuPAElement_FrameSelect", kItem},
    {"mnuPAElement_Frame", "mnuPAElement_FrameLoad", kItem},
    {"mnuPAElement_Frame", "mnuPAElement_FrameCutLoad", kItem},
    {"mnuPAElement_Frame", "mnuPAElement_FrameInvert", kItem},
    {"mnuPAElement_Frame", "mnuPAElement_FrameClear", kItem},
    {"mnuPA_Element", "mnuPAElement_Mask", kMenu},
    {"mnuPAElement_Mask", "mnuPAElement_MaskSelect", kItem},
    {"mnuPAElement_Mask", "mnuPAElement_MaskLoad", kItem},
    {"mnuPAElement_Mask", "mnuPAElement_MaskInvert", kItem},
    {"mnuPAElement_Mask", "mnuPAElement_MaskClear", kItem},
    {"mnuPA_Element", "mnuPAElement_Photo", kMenu},
    {"mnuPAElement_Photo", "mnuPAElement_PhotoSelect", kItem},
    {"mnuPAElement_Photo", "mnuPAElement_PhotoLoad", kItem},
    {"mnuPAElement_Photo", "mnuPAElement_PhotoClear", kItem},
    {"mnuPAElement_Photo", "mnuPAElement_PhotoOpenRetouch", kItem},
    {"mnuPAElement_Photo", "mnuPAElement_PhotoDeleteFilter", kItem},
    {"@", "mnuPA_Cover", kMenu},
    {"mnuPA_Cover", "mnuPACover_View", kItem},
    {"mnuPA_Cover", "mnuPACover_Setting", kItem},
    {"@", "mnuPA_InstalledLibraries", kMenu},
    {"@", "mnuPA_Help", kMenu},
    {"mnuPA_Help", "mnuPAHelp_Manual", kItem},
    {"mnuPA_Help", "mnuPAHelp_Info", kItem},
    {"mnuPA_Help", "mnuPAHelp_InstallNewLibrary", kItem},
};

// The photo bar's menus in their order; a new one goes before the first later one that exists.
constexpr const char* kPhotoBarOrder[] = {"mnuFile",   "mnuModify", "mnuView",    "mnuEraser", "mnuHelper",
                                          "mnuFilter", "mnuTools",  "mnuOptions", "mnuHelp"};

// Swallows the shortcut of an item while a menu above it is disabled.
class TMenuShortcutGuard : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the delivery of the event, so the action is not triggered. The walk goes
  // up through the object parents and so covers nested menus: with mnuPA_Element disabled, a
  // shortcut of mnuPAElement_FrameLoad passes the enabled mnuPAElement_Frame, reaches
  // mnuPA_Element and is dropped. It is needed because disabling a menu leaves the enabled state
  // of the actions in it unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    for (QObject* up = watched->parent(); up; up = up->parent()) {
      auto* menu = qobject_cast<QMenu*>(up);
      if (menu && !menu->menuAction()->isEnabled()) return true;
    }
    return false;
  }
};

// The companions the Tools menu hands an image to.
enum TCompanion : int32_t { kPoster = 0, kPdfSheets = 1, kCameraCard = 2, kWatermarks = 3 };

}  // namespace

// A menu is tried first and answers with the action that stands for it in its bar or parent menu,
// so callers can show, hide or enable menus and items alike. The result is null when neither has
// the name.
QAction* TfrmMain::MenuItem(const char* name) const {
  if (QMenu* menu = Menu(name)) return menu->menuAction();
  return findChild<QAction*>(name);
}

// The search goes through all levels below the window, so submenus are found too. It relies on
// object names being unique, as do the table and the enabling methods.
QMenu* TfrmMain::Menu(const char* name) const { return findChild<QMenu*>(name); }

// Needs mnuFile, its export and close items, mnuFileWizard and mnuUpdate to exist already. A
// repeated call doubles nothing: the File items are guarded by mnuFileExportPDF, named entries
// that exist are skipped, and separators go only into menus made during the same call.
void TfrmMain::BuildSideMenus() {
  // The File menu's items between the export and the close items.
  if (!MenuItem("mnuFileExportPDF")) {
    QAction* exportPdf = new QAction(mnuFile);
    exportPdf->setObjectName("mnuFileExportPDF");
    // The position is that of the action after mnuFileExportImage. If that is the last one,
    // value() gives null and insertAction appends.
    mnuFile->insertAction(mnuFile->actions().value(mnuFile->actions().indexOf(mnuFileExportImage) + 1), exportPdf);
    // The anchor is the action just ahead of mnuFileClose, read after the PDF item went in so that
    // the index counts it. Inserting each new item before this same anchor keeps the order of the
    // list: import, import source, separator, printer set-up, print, separator, then the anchor
    // and the close item.
    QAction* beforeClose = mnuFile->actions().value(mnuFile->actions().indexOf(mnuFileClose) - 1);
    for (const char* name : {"mnuFileImport", "mnuFileImportSource", "", "mnuFileConfigPrinter", "mnuFilePrint", ""}) {
      QAction* item = new QAction(mnuFile);
      if (*name) {
        item->setObjectName(name);
      } else {
        item->setSeparator(true);
      }
      mnuFile->insertAction(beforeClose, item);
    }
    MenuItem("mnuFilePrint")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The connections sit inside the guarded block so that they are made once; a second connection
    // would run the handler twice for one click.
    connect(MenuItem("mnuFileConfigPrinter"), &QAction::triggered, this, [this] { mnuFileConfigPrinterClick(); });
    connect(MenuItem("mnuFilePrint"), &QAction::triggered, this, [this] { mnuFilePrintClick(); });
    connect(MenuItem("mnuFileWizard"), &QAction::triggered, this, [this] { mnuFileWizardClick(); });
  }
  // From here on the item is found only under its new name, so code that enables or translates it
  // has to use mnuOptionsPreferences.
  if (QAction* preferences = findChild<QAction*>("mnuPreferences")) preferences->setObjectName("mnuOptionsPreferences");

  // Separators go only into menus made here; a menu built by its own code keeps its layout.
  std::vector<QMenu*> made;
  for (const s_MenuEntry& entry : kMenuEntries) {
    // The name is looked for both as a menu and as an action, so an entry built elsewhere keeps
    // its place, parent and handler.
    if (entry.kind != kSeparator && (Menu(entry.name) || findChild<QAction*>(entry.name))) continue;
    const std::string parent = entry.parent;
    if (parent == "" || parent == "@") {
      auto* menu = new QMenu(this);
      menu->setObjectName(entry.name);
      made.push_back(menu);
      if (parent == "@") {
        // Album menus are not put into the menu bar here. Their actions are collected in table
        // order, which is the order the album bar takes from this list.
        menuPhotoAlbumActions_.push_back(menu->menuAction());
        continue;
      }
      // Before the first menu that follows it in the bar's order and is already there.
      QAction* before = mnuUpdate;
      // The flag turns true only after the menu's own name has been passed, so just later names
      // count. For mnuEraser, mnuHelper is not made yet, so with mnuFilter in the bar the new menu
      // goes before mnuFilter; mnuHelper then goes to the same spot and lands between the two.
      // mnuHelp is last in the order, finds no successor and goes before mnuUpdate.
      bool after = false;
      for (const char* name : kPhotoBarOrder) {
        // A later menu serves as the anchor only if its action is in the bar already; one that
        // merely exists is passed over, since inserting needs a position in the bar.
        if (after && Menu(name) && Menu(name) != menu && menuBar()->actions().contains(Menu(name)->menuAction())) {
          before = Menu(name)->menuAction();
          break;
        }
        if (std::string(name) == entry.name) after = true;
      }
      menuBar()->insertMenu(before, menu);
      continue;
    }
    QMenu* owner = Menu(entry.parent);
    // An entry whose parent menu does not exist is left out without an error.
    if (!owner) continue;
    if (entry.kind == kSeparator) {
      if (std::find(made.begin(), made.end(), owner) != made.end()) owner->addSeparator();
    } else if (entry.kind == kMenu) {
      // The owner must also be the object parent: the shortcut guard climbs through parents, and
      // SetMenuEnabled collects the items below a menu through its children.
      auto* submenu = new QMenu(owner);
      submenu->setObjectName(entry.name);
      made.push_back(submenu);
      owner->addMenu(submenu);
    } else {
      // The item starts without text or handler. Its object name is what later lookups go by, so
      // it is set at once.
      owner->addAction(QString())->setObjectName(entry.name);
    }
  }
  if (QMenu* help = Menu("mnuHelp")) help->setTitle("?");
  if (QMenu* help = Menu("mnuPA_Help")) help->setTitle("?");
}

// Takes the name of a menu or of a single item; an unknown name does nothing. For a menu the items
// keep their own enabled state, so enabling it again brings back the earlier mix of enabled and
// disabled items.
void TfrmMain::SetMenuEnabled(const char* name, bool on) {
  QMenu* menu = Menu(name);
  if (!menu) {
    if (QAction* item = MenuItem(name)) item->setEnabled(on);
    return;
  }
  menu->menuAction()->setEnabled(on);
  menu->setEnabled(on);
  // Every item below listens to the guard, also items added since the last call.
  QObject* guard = findChild<QObject*>("menuShortcutGuard", Qt::FindDirectChildrenOnly);
  // One guard serves every menu. It is a direct child of the window, is found again by its name
  // and goes away with the window.
  if (!guard) {
    guard = new TMenuShortcutGuard(this);
    guard->setObjectName("menuShortcutGuard");
  }
  // findChildren descends into submenus. Installing the same filter again on an action does not
  // make it run twice, so repeated calls are harmless.
  for (QAction* item : menu->findChildren<QAction*>()) item->installEventFilter(guard);
}

// Sets menus and panels for a photo being open or not. Without an image it also turns off the
// album's menus and panels and returns early. With one it enables the photo panels only: the album
// panels, gbAssistenteTools and gbBrushAssistente stay as they are, and the album side is switched
// on by EnableAlbumMenus.
void TfrmMain::EnableDocumentMenus(bool withImage) {
  auto enable = [this](std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) SetMenuEnabled(name, on);
  };
  auto companion = [this](TCompanion which) { return IsCompanionInstalled(which) == 1; };
  auto panels = [this](std::initializer_list<const char*> names, int32_t on) {
    for (const char* name : names) {
      // A name for which the right frame has no panel is skipped.
      if (TMyGroupBox* panel = frameMainRight->Panel(name)) frameMainRight->SetPanelEnabled(panel, on);
    }
  };
  // Copies the state once rather than linking the two items, so it has to run after the source
  // item has been set. A missing source disables the follower.
  auto follow = [this](const char* item, const char* source) {
    QAction* from = MenuItem(source);
    if (QAction* to = findChild<QAction*>(item)) to->setEnabled(from && from->isEnabled());
  };
  enable({"mnuFileSave", "mnuFileSaveAs", "mnuFileExportImage", "mnuFileExportPDF", "mnuFileConfigPrinter",
          "mnuFilePrint", "mnuModify", "mnuView", "mnuHelper", "mnuEraser", "mnuFilter"},
         withImage);
  // These two are disabled with or without an image.
  enable({"mnuFileImport", "mnuFileImportSource"}, false);
  SetMenuEnabled("mnuToolsQuarnitZolbe", companion(kPoster));
  SetMenuEnabled("mnuToolsVazivIvude", companion(kPdfSheets));
  // This tool and the watermarks need both an open image and their companion, while the two before
  // them need only the companion. With kWatermarks installed but no image, mnuToolsWaterMarks
  // stays disabled.
  SetMenuEnabled("mnuToolsSefvirLontrak", withImage && companion(kCameraCard));
  SetMenuEnabled("mnuToolsWaterMarks", withImage && companion(kWatermarks));
  enable({"mnuToolsCalendar", "mnuToolsBrushMaker"}, false);
  follow("mnupopupToolsQuarnitZolbe", "mnuToolsQuarnitZolbe");
  // The popup item and its source have unlike names here; the pairing is the one written in this
  // call.
  follow("mnupopupToolsDrumbalYenk", "mnuToolsVazivIvude");
  follow("mnupopupToolsSefvirLontrak", "mnuToolsSefvirLontrak");
  if (gbFilterLab) gbFilterLab->setEnabled(withImage);
  if (!withImage) {
    // The same names as in EnableAlbumMenus. A menu added to one list has to be added to the
    // other, or it would stay enabled after closing or never be enabled on opening.
    enable({"mnuPAFile_Save", "mnuPAFile_SaveAs", "mnuPAFile_SavePage", "mnuPAFile_Close",
            "mnuPAFile_RenderBozze", "mnuPAFile_RenderBozzePDF", "mnuPAFile_Render", "mnuPAFile_RenderCurrentPage",
            "mnuPAFile_RenderBMP", "mnuPAFile_RenderPDF", "mnuPA_Modify", "mnuPA_Project", "mnuPA_View",
            "mnuPA_Pages", "mnuPA_Object", "mnuPA_Element", "mnuPA_Cover", "mnuPA_InstalledLibraries"},
           false);
    panels({"gbAlbumBrowser", "gbAlbumCover", "gbAlbumElement", "gbAlbumProject", "gbAssistenteTools", "gbBrushArt",
            "gbBrushAssistente", "gbBrushPhoto", "gbBrushScontorno", "gbColor", "gbColorOzm", "gbColorOzmPro",
            "gbDivineProportion", "gbExif", "gbFilterLab", "gbFilterLabOptions", "gbFiltri", "gbFiltriArt",
            "gbFiltriArtPRO", "gbFusionSimple", "gbFusionPath", "gbFrame", "gbHelperLab", "gbHelperLabLayer",
            "gbHelperToolsAdvanced", "gbInpaintSimple", "gbModify", "gbPaper", "gbPrinter", "gbPhotoOzm",
            "gbScontornoSimple", "gbStory", "gbText"},
           0);
    repaint();
    // The complete installation is offered only where its address is set.
    const bool offer = !onlineSettings_.Page("COMPLETE INSTALLATION").empty();
    if (QAction* item = MenuItem("mnuHelp_GetCompleteInstallation")) item->setVisible(offer);
    if (auto* picture = findChild<QWidget*>("imgCompletePack")) picture->setVisible(offer);
    return;
  }
  panels({"gbBrushArt", "gbBrushPhoto", "gbBrushScontorno", "gbColor", "gbColorOzm", "gbColorOzmPro",
          "gbDivineProportion", "gbExif", "gbFilterCurves", "gbFilterCurvesAlpha", "gbFilterLab", "gbFilterLabOptions",
          "gbFiltri", "gbFiltriArt", "gbFiltriArtPRO", "gbFrame", "gbFusionSimple", "gbFusionPath", "gbHelperLab",
          "gbHelperLabLayer", "gbHelperToolsAdvanced", "gbInpaintSimple", "gbModify", "gbPaper", "gbPrinter",
          "gbPhotoOzm", "gbScontornoSimple", "gbStory", "gbText"},
         1);
  // A new document has one eraser layer and no helper mask.
  EnableEraserItems(1);
  // These are only starting values: RefreshLeftPanel calls the same two methods with the live mask
  // and eraser counts.
  EnableMaskItems(0);
  repaint();
  frameMainRight->RelayoutPanels();
}

// Switches the album menus and the four album panels together. mnuPA_File itself, its new, open,
// recent and exit entries and the help menu are not in the list, so they are left alone when no
// album is open.
void TfrmMain::EnableAlbumMenus(int32_t on) {
  for (const char* name : {"mnuPAFile_Save", "mnuPAFile_SaveAs", "mnuPAFile_SavePage", "mnuPAFile_Close",
                           "mnuPAFile_RenderBozze", "mnuPAFile_RenderBozzePDF", "mnuPAFile_Render",
                           "mnuPAFile_RenderCurrentPage", "mnuPAFile_RenderBMP", "mnuPAFile_RenderPDF", "mnuPA_Modify",
                           "mnuPA_Project", "mnuPA_View", "mnuPA_Pages", "mnuPA_Object", "mnuPA_Element", "mnuPA_Cover",
                           "mnuPA_InstalledLibraries"}) {
    SetMenuEnabled(name, on != 0);
  }
  for (const char* name : {"gbAlbumBrowser", "gbAlbumCover", "gbAlbumElement", "gbAlbumProject"}) {
    // Any value other than zero counts as on and is passed on as exactly 1.
    if (TMyGroupBox* panel = frameMainRight->Panel(name)) frameMainRight->SetPanelEnabled(panel, on != 0 ? 1 : 0);
  }
  repaint();
  frameMainRight->RelayoutPanels();
}
