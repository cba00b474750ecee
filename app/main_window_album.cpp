// The album workspace's menu bar: making, opening, saving, closing and rendering albums, their
// pages, objects, containers and cover, the installed-libraries menu and the recent albums.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "album/album_container_edits.h"
#include "album/album_export.h"
#include "album/photo_album.h"
#include "app/album_paths.h"
#include "app/dialogs.h"
#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/qt_ui_hooks.h"
#include "app/recent_menu.h"
#include "app/version.h"
#include "classi/loadsave/recent_files.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "platform/os/clock.h"
#include "platform/os/ui_hooks.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

namespace {

// The resolutions of the new-album dialog's quality list, in its order.
constexpr std::array<int32_t, 4> kAlbumDpi = {100, 150, 200, 250};

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// other filter functions here work the same way.
const TFileFilterList& AlbumFileFilters() {
  static const TFileFilterList filters = {{"All files supported ( *.tmva )", "*.tmva"},
                                          {"Tavrix Photo Album Project files (*.tmva)", "*.tmva"}};
  return filters;
}

const TFileFilterList& PageTemplateFilters() {
  static const TFileFilterList filters = {{"All files supported ( *.tmvp )", "*.tmvp"},
                                          {"Tavrix Photo Album Page files (*.tmvp)", "*.tmvp"}};
  return filters;
}

// The first entry repeats the patterns of all the entries below it, so a new picture format has to
// go into both its own line and the combined one.
const TFileFilterList& ElementFileFilters() {
  static const TFileFilterList filters = {
      {"All files supported", "*.bmp;*.tmvz;*.jpg;*.jpeg;*.png;*.psd;*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw"},
      {"Bitmap files (*.bmp)", "*.bmp"},
      {"Tavrix Photo Ozm files (*.tmvz)", "*.tmvz"},
      {"Digital Camera (*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw)", "*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw"},
      {"JPEG files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"},
      {"PNG files(*.png)", "*.png"},
      {"PSD files(*.psd)", "*.psd"}};
  return filters;
}

const TFileFilterList& LibraryFileFilters() {
  static const TFileFilterList filters = {{"Tavrix Photo Album Libraries files (*.dat)", "*.dat"}};
  return filters;
}

// One render item of the File menu.
struct s_AlbumRenderItem {
  // Object name of the menu item. mnuPAFile_RenderItemClick finds the entry by it, so it must
  // match the item's name exactly and be unique in the table.
  const char* name;
  int32_t command;
  // Selects only the filter list of the save dialog. The export itself is told what to do by the
  // command and the path.
  int kind;  // 0 JPEG, 1 PDF, 2 BMP
  // Used twice: in the proposed file name, and appended to the chosen name when that has no dot.
  const char* extension;
  bool hourglass;
  const char* errorCaption;
};

// Two entries share command 232 and differ in kind and extension, which is why an item is looked
// up by name and not by command number.
constexpr s_AlbumRenderItem kRenderItems[] = {
    {"mnuPAFile_RenderBozze", 230, 0, ".jpg", false, "commandPhotoAlbum_MakeBozze"},
    {"mnuPAFile_RenderBozzePDF", 231, 1, ".pdf", false, "commandPhotoAlbum_MakeBozzePDF"},
    {"mnuPAFile_Render", 232, 0, ".jpg", true, "commandPhotoAlbum_Make"},
    {"mnuPAFile_RenderCurrentPage", 234, 0, ".jpg", true, "commandPhotoAlbum_Make"},
    {"mnuPAFile_RenderBMP", 232, 2, ".bmp", true, "commandPhotoAlbum_Make"},
    {"mnuPAFile_RenderPDF", 233, 1, ".pdf", true, "commandPhotoAlbum_MakePDF"},
};

// Kind 1 gives the PDF list and 2 the BMP list; any other value falls back to JPEG.
const TFileFilterList& RenderFilters(int kind) {
  static const TFileFilterList jpeg = {{"All files supported", "*.jpg;*.jpeg;"},
                                       {"JPEG files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"}};
  static const TFileFilterList pdf = {{"All files supported ( *.pdf )", "*.pdf;"}, {"PDF files(*.pdf)", "*.pdf;"}};
  static const TFileFilterList bmp = {{"All files supported", "*.bmp;"}, {"BMP files(*.bmp)", "*.bmp;"}};
  return kind == 1 ? pdf : kind == 2 ? bmp : jpeg;
}

// Reads a command's reply as a 32-bit status. A null reply becomes 0, which the callers treat as a
// failure because they compare with 1. Use it only for commands that reply with an int32_t, since
// the pointer is cast without a check.
int32_t StatusOf(CommandResult result) { return result ? *static_cast<const int32_t*>(result) : 0; }

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  // Must come first: the comparison below walks the whole length of tail backwards through text
  // and would run past the start of a shorter text.
  if (text.size() < tail.size()) return false;
  // Compares from the last character back, so "Trip.TMVA" ends with ".tmva". The uint8_t cast is
  // needed because std::tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  return std::equal(tail.rbegin(), tail.rend(), text.rbegin(),
                    [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
}

// The folder (with its '/') and the name `source`'s file name gets with `extension` in place of its
// own; both empty for a source of 3 characters or fewer.
void ProposeWithExtension(const std::string& source, const char* extension, std::string& folder, std::string& name) {
  folder.clear();
  name.clear();
  if (source.size() <= 3) return;
  const std::filesystem::path path(source);
  folder = path.parent_path().string();
  // parent_path drops the final separator, so it is put back here. A bare file name has no parent
  // and leaves the folder empty; the root "/" already ends with one.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Only the last extension is replaced: "/home/trip.v2.tmva" with ".tmvp" gives the folder
  // "/home/" and the name "trip.v2.tmvp".
  name = path.stem().string() + extension;
}

}  // namespace

// BuildAlbumMenus connects no handler to these names and disables them. A name should leave this
// list when it gets a handler, or its item would stay greyed out.
const char* const kAlbumItemsWithoutAction[4] = {"mnuPAFile_SaveAsPackage", "mnuPAPages_Cut", "mnuPAPages_Copy",
                                                 "mnuPAPages_Paste"};

// Only the exact extension counts, in upper or lower case: "trip.v2" becomes "trip.v2.tmva", while
// "trip.TMVA" is kept as it is.
std::string WithAlbumExtension(const std::string& path, const char* extension) {
  return EndsWithNoCase(path, extension) ? path : path + extension;
}

// More lenient than WithAlbumExtension: a name that already has a dot is kept as typed, so an
// extension other than the proposed one survives.
std::string WithRenderExtension(const std::string& path, const char* extension) {
  return FileNameHasDot(path) ? path : path + extension;
}

// Ties the menu items to their handlers, finding each by name and skipping those that are absent.
// It should run once for a given set of items: the connections are lambdas, so a second run would
// add to them and each click would then act twice.
void TfrmMain::BuildAlbumMenus() {
  using Handler = void (TfrmMain::*)();
  // Holds only handlers that take no argument and return nothing, as the Handler type demands.
  // Those with a sender parameter or a result are connected one by one after the loop.
  const std::pair<const char*, Handler> plain[] = {
      {"mnuPAFile_Save", &TfrmMain::mnuPAFile_SaveClick},
      {"mnuPAFile_Close", &TfrmMain::mnuPAFile_CloseClick},
      {"mnuPAFile_SavePage", &TfrmMain::mnuPAFile_SavePageClick},
      {"mnuPAFile_Exit", &TfrmMain::mnuPAFile_ExitClick},
      {"mnuPAModify_Undo", &TfrmMain::mnuPAModify_UndoClick},
      {"mnuPAModify_Redo", &TfrmMain::mnuPAModify_RedoClick},
      {"mnuPAView_Fit", &TfrmMain::mnuZoomFitClick},
      {"mnuPAView_100", &TfrmMain::mnuZoom100Click},
      {"mnuPAView_In", &TfrmMain::mnuZoomInClick},
      {"mnuPAView_Out", &TfrmMain::mnuZoomOutClick},
      {"mnuPAView_Pan", &TfrmMain::mnuPanClick},
      {"mnuPAPages_Add", &TfrmMain::mnuPAPages_AddClick},
      {"mnuPAPages_Delete", &TfrmMain::mnuPAPages_DeleteClick},
      {"mnuPAPages_Insert", &TfrmMain::mnuPAPages_InsertClick},
      {"mnuPAPages_Clone", &TfrmMain::mnuPAPages_CloneClick},
      {"mnuPAObject_Selector", &TfrmMain::mnuPAObject_SelectorClick},
      {"mnuPAObject_Add", &TfrmMain::mnuPAObject_AddClick},
      {"mnuPAObject_Delete", &TfrmMain::mnuPAObject_DeleteClick},
      {"mnuPAObject_FitPropToContent", &TfrmMain::mnuPAObject_FitPropToContentClick},
      {"mnuPAObject_Cut", &TfrmMain::mnuPAObject_CutClick},
      {"mnuPAObject_Clone", &TfrmMain::mnuPAObject_CloneClick},
      {"mnuPAObject_Copy", &TfrmMain::mnuPAObject_CopyClick},
      {"mnuPAObject_Paste", &TfrmMain::mnuPAObject_PasteClick},
      {"mnuPAObject_PasteAsSamePosition", &TfrmMain::mnuPAObject_PasteAsSamePositionClick},
      {"mnuPAObject_FilterOptions", &TfrmMain::mnuPAObject_FilterOptionsClick},
      {"mnuPAElement_FrameLoad", &TfrmMain::mnuPAElement_FrameLoadClick},
      {"mnuPAElement_FrameInvert", &TfrmMain::mnuPAElement_FrameInvertClick},
      {"mnuPAElement_FrameClear", &TfrmMain::mnuPAElement_FrameClearClick},
      {"mnuPAElement_MaskLoad", &TfrmMain::mnuPAElement_MaskLoadClick},
      {"mnuPAElement_MaskInvert", &TfrmMain::mnuPAElement_MaskInvertClick},
      {"mnuPAElement_MaskClear", &TfrmMain::mnuPAElement_MaskClearClick},
      {"mnuPAElement_PhotoLoad", &TfrmMain::mnuPAElement_PhotoLoadClick},
      {"mnuPAElement_PhotoClear", &TfrmMain::mnuPAElement_PhotoClearClick},
      {"mnuPAElement_PhotoDeleteFilter", &TfrmMain::mnuPAElement_PhotoDeleteFilterClick},
      {"mnuPACover_View", &TfrmMain::mnuPACover_ViewClick},
      {"mnuPACover_Setting", &TfrmMain::mnuPACover_SettingClick},
      {"mnuPAHelp_Info", &TfrmMain::mnuPAHelp_InfoClick},
      {"mnuPAHelp_InstallNewLibrary", &TfrmMain::mnuPAHelp_InstallNewLibraryClick},
  };
  for (const auto& [name, handler] : plain) {
    // The handler is copied into h because a structured binding cannot be captured directly in
    // C++17. The lambda also drops the checked flag that triggered carries.
    if (QAction* item = MenuItem(name)) connect(item, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });
  }
  if (QAction* item = MenuItem("mnuPAFile_New")) connect(item, &QAction::triggered, this, [this] { mnuPAFile_NewClick(); });
  if (QAction* item = MenuItem("mnuPAFile_Open")) connect(item, &QAction::triggered, this, [this] { mnuPAFile_OpenClick(); });
  if (QAction* item = MenuItem("mnuPAFile_SaveAs")) connect(item, &QAction::triggered, this, [this] { mnuPAFile_SaveAsClick(); });
  if (QAction* item = MenuItem("mnuPAObject_Select")) connect(item, &QAction::triggered, this, [this] { mnuPAObject_SelectClick(); });
  // One handler serves all render items; it receives the item itself and works out the export from
  // the item's name.
  for (const s_AlbumRenderItem& render : kRenderItems) {
    if (QAction* item = MenuItem(render.name))
      connect(item, &QAction::triggered, this, [this, item] { mnuPAFile_RenderItemClick(item); });
  }

  const std::pair<const char*, QKeySequence> shortcuts[] = {
      {"mnuPAFile_New", QKeySequence(Qt::CTRL | Qt::Key_N)},   {"mnuPAFile_Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"mnuPAFile_Save", QKeySequence(Qt::CTRL | Qt::Key_S)},  {"mnuPAFile_Exit", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)},
      {"mnuPAModify_Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)}, {"mnuPAModify_Redo", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)},
      {"mnuPAObject_Select", QKeySequence(Qt::CTRL | Qt::Key_T)}};
  for (const auto& [name, keys] : shortcuts) {
    if (QAction* item = MenuItem(name)) item->setShortcut(keys);
  }

  for (size_t i = 0; i < kAlbumDpi.size(); ++i) {
    // The resolution is part of the item's name, for instance mnuPA_ProjectChangeDPI_150 with tag
    // 150. CheckAlbumDpiItem builds the names the same way, and the click handler reads the
    // resolution back from the tag.
    const std::string name = "mnuPA_ProjectChangeDPI_" + std::to_string(kAlbumDpi[i]);
    QAction* item = MenuItem(name.c_str());
    if (!item) continue;
    SetTag(item, kAlbumDpi[i]);
    item->setCheckable(true);
    item->setText(QString::number(kAlbumDpi[i]) + " Dpi");
    connect(item, &QAction::triggered, this, [this, item] { mnuPA_ProjectChangeDPI_Click(item); });
  }
  if (QAction* mm = MenuItem("mnuPA_ProjectChangeUnit_mm")) mm->setText("mm");
  // The position in this array becomes the item's tag and later the albumRenderEngine option, so
  // reordering the names would change which engine number each item stores.
  const char* engines[] = {"mnuPA_ProjectRenderEngine_Fast", "mnuPA_ProjectRenderEngine_HiQuality",
                           "mnuPA_ProjectRenderEngine_FastPro", "mnuPA_ProjectRenderEngine_Pro",
                           "mnuPA_ProjectRenderEngine_HiQualityPro"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = MenuItem(engines[i]);
    if (!item) continue;
    SetTag(item, i);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, item] { mnuPA_ProjectRenderEngine_Click(item); });
  }

  // Items that have no function yet are shown but stay disabled, whatever the album's state.
  for (const char* name : kAlbumItemsWithoutAction) {
    if (QAction* item = MenuItem(name)) item->setEnabled(false);
  }
  // The package item has no text in any catalogue: shown, it would be an empty line in the menu.
  if (QAction* package = MenuItem("mnuPAFile_SaveAsPackage")) package->setVisible(false);
  if (QAction* retouch = MenuItem("mnuPAElement_PhotoOpenRetouch")) retouch->setEnabled(false);
  RebuildRecentAlbums();
}

// --- File ----------------------------------------------------------------------------------------

bool TfrmMain::AskToSaveAlbum() {
  // True tells the caller it may go on and replace or close the album. With no engine, no open
  // album or no changes there is nothing to ask. Callers must stop on false, or unsaved work is
  // lost.
  if (!gEngine || gEngine->IsAlbumOpen() != 1 || gEngine->IsAlbumModified() != 1) return true;
  const int answer = AskUser(GetLangText(LANG_ERROR_PHOTOALBUMMODIFY), GetProgramTitle(), mbYesNoCancel);
  // Holds the interface thread for the set time after the question closes; zero or less means no
  // pause.
  if (closePauseMs > 0) QThread::msleep(static_cast<unsigned long>(closePauseMs));
  if (answer == mrCancel) return false;
  // Yes goes on only once the album is saved.
  if (answer == mrYes) return mnuPAFile_SaveAsClick();
  // Any answer but Cancel and Yes lands here and lets the caller discard the changes.
  return true;
}

// Serves an opened and a closed album alike, because the menus are set from the engine's present
// state. Call it after the command that changes the album. The view is refreshed again at the end
// because the zoom and the left panel change after the first refresh.
void TfrmMain::RefreshAfterAlbumChange() {
  EnableAlbumMenus(gEngine && gEngine->GetAlbum() && gEngine->GetAlbum()->IsOpen() ? 1 : 0);
  repaint();
  RefreshView(1, 0, 0);
  mnuZoomFitClick();
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

// Checks the item whose resolution equals dpi and unchecks the others. A value outside the list,
// such as 0 or -1, leaves none checked.
void TfrmMain::CheckAlbumDpiItem(int32_t dpi) {
  for (int32_t value : kAlbumDpi) {
    const std::string name = "mnuPA_ProjectChangeDPI_" + std::to_string(value);
    if (QAction* item = MenuItem(name.c_str())) item->setChecked(value == dpi);
  }
}

void TfrmMain::mnuPAFile_NewClick(QObject* sender) {
  (void)sender;
  // Asked before the dialog opens, so cancelling here leaves the current album untouched.
  if (!AskToSaveAlbum()) return;
  // Created on first use and kept for later calls, so the language is applied at each opening to
  // pick up a change made in between.
  if (!frmAlbumNew) frmAlbumNew = new TfrmAlbumNew(this);
  if (gEngine) frmAlbumNew->ApplyLanguage(gEngine->GetLanguage());
  // A hook, when set, stands in for the modal dialog. It has to return 1 to confirm, the same
  // value as QDialog::Accepted.
  const int confirmed = runAlbumNewDialog ? runAlbumNewDialog(*frmAlbumNew) : frmAlbumNew->exec();
  if (confirmed == 1) {
    const TfrmAlbumNew& d = *frmAlbumNew;
    // The quality is an index into kAlbumDpi and is held within 0 to 3: 2 gives 200 dpi, and an
    // unset -1 would give 100.
    int32_t dpi = kAlbumDpi[static_cast<size_t>(std::clamp(d.quality, 0, 3))];
    // Copies dpi at this point, so the resolution has to be settled before the lambda is made.
    auto pixels = [dpi](int32_t mm) {
      return static_cast<int32_t>(CTavrixOzm::ConvertLength(mm, 2, 3, dpi));
    };
    int32_t width = pixels(d.pageWidth), height = pixels(d.pageHeight), bleed = pixels(d.bleed),
            safety = pixels(d.safety), glue = pixels(0);
    // Caps the page count at 35: 36 and 50 both become 35, while 35 and lower counts pass
    // unchanged.
    int32_t pages = d.pages >= 36 ? 35 : d.pages;
    // Seven pointers of the same type, so only their order tells the values apart; swapping two
    // would compile without a warning.
    ExecuteCommand(226, &width, &height, &bleed, &safety, &glue, &dpi, &pages);
    // A new album has no file yet. With the path empty, mnuPAFile_SaveClick asks for a name
    // instead of writing over the previous album's file.
    albumPath_.clear();
    CheckAlbumDpiItem(dpi);
  }
  // Runs after a cancelled dialog too.
  RefreshAfterAlbumChange();
}

// Shared by the Open item and the recent albums. It does not ask about unsaved changes, so callers
// must have passed AskToSaveAlbum first.
void TfrmMain::LoadAlbumFrom(const std::string& path) {
  // A copy, because the command is given a writable character pointer and path is const.
  std::string text = path;
  const int32_t status = StatusOf(ExecuteCommand(227, text.data()));
  if (status == 1) {
    albumPath_ = path;
  } else {
    // After a failed load the old path must not remain, or the next Save would aim at a file that
    // no longer goes with the engine's state.
    albumPath_.clear();
    ShowCommandError(status, "commandPhotoAlbum_Load");
  }
  // From here on the steps run after a failure as well, so panel, resolution marks and menus
  // follow whatever the engine now holds.
  RefreshLeftPanel(0);
  ExecuteCommand(249);
  RefreshView(1, 0, 0);
  CheckAlbumDpiItem(gEngine ? gEngine->GetAlbumProject().dpi : 0);
  EnableAlbumMenus(gEngine && gEngine->IsAlbumOpen() == 1 ? 1 : 0);
}

void TfrmMain::mnuPAFile_OpenClick(QObject* sender) {
  if (!AskToSaveAlbum()) return;
  if (!EngineIsFree()) return;
  QWidget* owner = this;
  // When the call comes from the wizard, the file dialog is opened over it and not over the main
  // window. The isWidgetType test is what makes the static_cast valid.
  if (sender && sender->objectName() == "frmWizard" && sender->isWidgetType()) owner = static_cast<QWidget*>(sender);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* path = dialog.OpenFile(owner, nullptr, kFileDialogFlags, AlbumFileFilters(), &filterIndex);
  if (!path) return;
  LoadAlbumFrom(path);
}

void TfrmMain::RecentAlbumClick(QAction* item) {
  if (!item || !gEngine || !gEngine->GetRecentAlbums()) return;
  // The item's tag is the position in the recent list, so it is valid only while menu and list are
  // in step.
  const char* path = gEngine->GetRecentAlbums()->GetItem(static_cast<int>(GetTag(item)));
  if (!path) return;
  // Copied before the question: answering Yes saves the album and rebuilds the recent menu, after
  // which neither the list's pointer nor the item should be relied on.
  const std::string chosen = path;
  if (!AskToSaveAlbum()) return;
  LoadAlbumFrom(chosen);
}

void TfrmMain::RebuildRecentAlbums() {
  BuildRecentMenu(gEngine ? gEngine->GetRecentAlbums() : nullptr, Menu("mnuPAFile_Recent"),
                  [this](QAction* item) { RecentAlbumClick(item); });
}

void TfrmMain::mnuPAFile_SaveClick() {
  if (!gEngine || gEngine->IsAlbumOpen() != 1) return;
  // An album that was never saved, or whose last load failed, has no path and goes through the
  // Save As dialog.
  if (albumPath_.empty()) {
    mnuPAFile_SaveAsClick();
    return;
  }
  // The command gets a writable copy, so albumPath_ itself cannot be altered by it.
  std::string path = albumPath_;
  const int32_t status = StatusOf(ExecuteCommand(228, path.data()));
  if (status != 1) ShowCommandError(status, "commandPhotoAlbum_Save");
  RebuildRecentAlbums();
}

// Returns true only when the album was really written. AskToSaveAlbum depends on this: cancelling
// the file dialog or a failed save gives false and stops the close, open or new that was under
// way.
bool TfrmMain::mnuPAFile_SaveAsClick() {
  if (!gEngine || gEngine->IsAlbumOpen() != 1) return false;
  std::string folder, name;
  // Without a path the folder and name stay empty, and the dialog opens with no proposal.
  if (!albumPath_.empty()) ProposeWithExtension(albumPath_, ".tmva", folder, name);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, folder.c_str(), name.c_str(), kFileDialogFlags, AlbumFileFilters(),
                                       &filterIndex);
  bool saved = false;
  if (chosen) {
    std::string path = WithAlbumExtension(chosen, ".tmva");
    const int32_t status = StatusOf(ExecuteCommand(228, path.data()));
    if (status == 1) {
      // The new path is taken over only on success, so after a failed attempt Save still writes to
      // the former file.
      albumPath_ = path;
      saved = true;
    } else {
      ShowCommandError(status, "commandPhotoAlbum_Save");
    }
  }
  RebuildRecentAlbums();
  FormResize();
  return saved;
}

// Writes a page template and leaves albumPath_ alone, so a later Save still goes to the album. For
// an album "/home/trip.tmva" the dialog proposes "trip.tmvp" in the same folder.
void TfrmMain::mnuPAFile_SavePageClick() {
  if (!gEngine || gEngine->IsAlbumOpen() != 1) return;
  std::string folder, name;
  if (!albumPath_.empty()) ProposeWithExtension(albumPath_, ".tmvp", folder, name);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, folder.c_str(), name.c_str(), kFileDialogFlags, PageTemplateFilters(),
                                       &filterIndex);
  if (chosen) {
    std::string path = WithAlbumExtension(chosen, ".tmvp");
    const int32_t status = StatusOf(ExecuteCommand(229, path.data()));
    if (status != 1) ShowCommandError(status, "commandPhotoAlbum_SavePageTemplate");
  }
  FormResize();
}

void TfrmMain::mnuPAFile_CloseClick() {
  if (!AskToSaveAlbum()) return;
  // The close command goes before the refresh, which reads from the engine whether an album is
  // still open to set the menus.
  ExecuteCommand(236);
  albumPath_.clear();
  RefreshAfterAlbumChange();
}

void TfrmMain::mnuPAFile_RenderItemClick(QAction* item) {
  const s_AlbumRenderItem* render = nullptr;
  for (const s_AlbumRenderItem& entry : kRenderItems) {
    if (item && item->objectName() == entry.name) render = &entry;
  }
  if (!render || !gEngine || gEngine->IsAlbumOpen() != 1) return;
  std::string folder, name;
  // The proposal comes from GetDocumentName, not from albumPath_ as in the save handlers.
  ProposeWithExtension(GetDocumentName(), render->extension, folder, name);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, folder.c_str(), name.c_str(), kFileDialogFlags,
                                       RenderFilters(render->kind), &filterIndex);
  if (chosen) {
    std::string path = WithRenderExtension(chosen, render->extension);
    // Set only once the file dialog is gone, and put back to the default below whether or not the
    // export succeeded.
    if (render->hourglass) tvx::os::Ui().SetCursor(crHourGlass);
    // Handed to the command by address together with topBar. Both are locals, so the addresses are
    // good only until this handler leaves the block.
    const AlbumRefresh refresh = [this] { repaint(); };
    tvx::os::HighResCounter& counter = tvx::os::Counter();
    const int64_t frequency = counter.Frequency();
    const int64_t start = counter.Read();
    // The export moves the top panel's bar; it is put away afterwards however the export ended.
    TQtProgressSink topBar;
    topBar.Bind(pbTop);
    // The order of the pointers is the contract with the command. The sink is cast to its base
    // class because the address of a base part can differ from that of the whole object.
    CommandResult result = ExecuteCommand(render->command, const_cast<AlbumRefresh*>(&refresh),
                                          static_cast<tvx::os::ProgressSink*>(&topBar), path.data());
    // Read before the bar is hidden and any error is shown, so the measured time covers the
    // command alone.
    const int64_t end = counter.Read();
    if (pbTop) pbTop->hide();
    // A null reply passes without a message here, whereas the save handlers count it as status 0
    // and report it.
    if (result && StatusOf(result) != 1) ShowCommandError(StatusOf(result), render->errorCaption);
    if (render->hourglass) tvx::os::Ui().SetCursor(crDefault);
    // Only the current-page export shows its time. A frequency of zero would make the division
    // below meaningless.
    if (render->command == 234 && lblCommento && frequency > 0) {
      char text[64];
      // Ticks to milliseconds: 2,500,000 ticks at 10,000,000 per second give 250, shown as
      // "250.000 ms".
      const double ms = static_cast<double>(end - start) * 1000.0 / static_cast<double>(frequency);
      // Four bytes are held back from the buffer for " ms" and its terminating zero, so the memcpy
      // below always fits. If the number itself does not fit, the hint line is left as it was.
      auto [tail, error] = std::to_chars(text, text + sizeof text - 4, ms, std::chars_format::fixed, 3);
      if (error == std::errc()) {
        std::memcpy(tail, " ms", 4);
        lblCommento->setText(text);
      }
    }
  }
  FormResize();
}

// --- Modify and Project --------------------------------------------------------------------------

void TfrmMain::mnuPAModify_UndoClick() {
  // Undo and redo differ only in the command number. Both then reset the tool mode and refresh
  // panel and view, so a change to one sequence usually belongs in the other.
  ExecuteCommand(37);
  SetToolMode(0, 0);
  RefreshLeftPanel(1);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPAModify_RedoClick() {
  ExecuteCommand(38);
  SetToolMode(0, 0);
  RefreshLeftPanel(1);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPA_ProjectChangeDPI_Click(QAction* sender) {
  if (!sender) return;
  int32_t dpi = static_cast<int32_t>(GetTag(sender));
  ExecuteCommand(235, &dpi);
  // -1 matches no resolution and so clears every mark before the chosen one is set.
  CheckAlbumDpiItem(-1);
  // Qt toggles a checkable action on each click, so choosing the current resolution again would
  // leave it unchecked without this.
  sender->setChecked(true);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPA_ProjectRenderEngine_Click(QAction* sender) {
  if (!sender || !gEngine) return;
  const int32_t quality = static_cast<int32_t>(GetTag(sender));
  gEngine->GetOptions()->albumRenderEngine = quality;
  // Repeats the names from BuildAlbumMenus; a new engine must be added in both places. Comparing
  // tags also restores the mark that Qt toggles off when the current engine is clicked again.
  for (const char* name : {"mnuPA_ProjectRenderEngine_Fast", "mnuPA_ProjectRenderEngine_HiQuality",
                           "mnuPA_ProjectRenderEngine_FastPro", "mnuPA_ProjectRenderEngine_Pro",
                           "mnuPA_ProjectRenderEngine_HiQualityPro"}) {
    if (QAction* item = MenuItem(name)) item->setChecked(GetTag(item) == quality);
  }
}

// --- Pages ---------------------------------------------------------------------------------------

void TfrmMain::AfterAlbumPageChange() {
  SetToolMode(0, 0);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPAPages_AddClick() {
  ExecuteCommand(241);
  AfterAlbumPageChange();
}

void TfrmMain::mnuPAPages_InsertClick() {
  ExecuteCommand(242);
  AfterAlbumPageChange();
}

void TfrmMain::mnuPAPages_CloneClick() {
  ExecuteCommand(243);
  AfterAlbumPageChange();
}

void TfrmMain::mnuPAPages_DeleteClick() {
  // Its reply is fetched by CopyCommandResult below, so no other command may run between the two.
  // A nonzero value brings up the question about the cover.
  ExecuteCommand(237);
  int32_t cover = 0;
  if (CopyCommandResult(&cover, 4) == 1 && cover != 0) {
    const int answer = AskUser(GetLangText(LANG_ERROR_PHOTOALBUMDELETECOVER), GetProgramTitle(), mbYesNo);
    if (closePauseMs > 0) QThread::msleep(static_cast<unsigned long>(closePauseMs));
    // Leaves before command 244 is sent, so the refresh is not needed either.
    if (answer == mrNo) return;
  }
  ExecuteCommand(244);
  AfterAlbumPageChange();
}

// --- Object --------------------------------------------------------------------------------------

void TfrmMain::mnuPAObject_SelectClick(QObject* sender) {
  (void)sender;
  // Stays 0 when none of the four buttons is checked. Should several be checked, the last in the
  // table wins.
  TToolMode mode = 0;
  const std::pair<const char*, TToolMode> buttons[] = {{"toolbutPhotoAlbumElement_All", 707},
                                                       {"toolbutPhotoAlbumElement_Frame", 708},
                                                       {"toolbutPhotoAlbumElement_Mask", 709},
                                                       {"toolbutPhotoAlbumElement_Photo", 710}};
  for (const auto& [name, value] : buttons) {
    auto* button = frameMainRight->findChild<QToolButton*>(name);
    if (button && button->isChecked()) mode = value;
  }
  SetToolMode(mode, 0);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPAObject_SelectorClick() { SetToolMode(300, 0); }

void TfrmMain::mnuPAObject_AddClick() {
  ExecuteCommand(256);
  // The object commands end with this call, so the tool mode again follows the checked element
  // button, and the panel and view show the result.
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_DeleteClick() {
  ExecuteCommand(257);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_FitPropToContentClick() {
  ExecuteCommand(267);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_CutClick() {
  ExecuteCommand(258);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_CloneClick() {
  ExecuteCommand(259);
  RefreshLeftPanel(1);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_CopyClick() {
  ExecuteCommand(260);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_PasteClick() {
  ExecuteCommand(261);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_PasteAsSamePositionClick() {
  ExecuteCommand(262);
  mnuPAObject_SelectClick();
}

void TfrmMain::mnuPAObject_FilterOptionsClick() {
  CommandResult object = ExecuteCommand(254);
  // With no object to show, panels and tool mode stay as they are.
  if (!object) return;
  frameMainRight->ShowAlbumFilterOptions(object);
  if (frameMainRight->stFilterLab_Name) frameMainRight->stFilterLab_Name->SetCaption(QString());
  TMyGroupBox* options = frameMainRight->Panel("gbFilterLabOptions");
  TMyGroupBox* project = frameMainRight->Panel("gbAlbumProject");
  if (options) {
    // Puts the options directly below the project panel: at y 40 with height 120, the options move
    // to y 160. The horizontal position is kept.
    if (project) options->move(options->x(), project->y() + project->height());
    options->setVisible(true);
    options->setEnabled(true);
    // Brings the panel above its siblings, which could otherwise cover it at the new place.
    options->raise();
  }
  SetToolMode(0, 0);
}

// --- Element -------------------------------------------------------------------------------------

s_TavrixPhotoAlbumContainer* TfrmMain::SelectedAlbumContainer(uint8_t type) {
  // The reply is cast unchecked to a container, so command 274 must return that type or null. The
  // address of the parameter is valid only during the call.
  return static_cast<s_TavrixPhotoAlbumContainer*>(ExecuteCommand(274, &type));
}

void TfrmMain::LoadAlbumElement(uint8_t type) {
  CFileDialog dialog;
  int filterIndex = 1;
  const char* path = dialog.OpenFile(this, nullptr, kFileDialogFlags, ElementFileFilters(), &filterIndex);
  if (path) {
    const std::string chosen = path;
    // Looked up after the dialog has closed, so the picture goes into the container selected at
    // that moment.
    if (s_TavrixPhotoAlbumContainer* container = SelectedAlbumContainer(type)) {
      LoadContainerImage(container, chosen.c_str());
      gEngine->SetAlbumModified(1);
      // Type 3 is the photo. Only a photo whose container has linkNew set makes the object adapt
      // to the picture; frames and masks never do.
      if (type == 3 && container->linkNew) FitAlbumObjectToPhoto();
    }
  }
  // Also reached when the dialog was cancelled or no container was found.
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::FitAlbumObjectToPhoto() {
  FitObjectToPhoto(static_cast<s_TavrixPhotoAlbumObject*>(ExecuteCommand(254)));
}

void TfrmMain::InvertAlbumElement(uint8_t type) {
  // The album counts as modified only if InvertContainer reports 1, so an inversion that did
  // nothing does not lead to a save question.
  if (InvertContainer(SelectedAlbumContainer(type)) == 1) gEngine->SetAlbumModified(1);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::ClearAlbumElement(uint8_t type) {
  if (s_TavrixPhotoAlbumContainer* container = SelectedAlbumContainer(type)) {
    ClearContainer(container);
    gEngine->SetAlbumModified(1);
  }
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPAElement_PhotoDeleteFilterClick() {
  if (s_TavrixPhotoAlbumContainer* container = SelectedAlbumContainer(3)) {
    RemoveContainerFilter(container);
    gEngine->SetAlbumModified(1);
  }
  // Sent whether or not a container was found; this handler does not call the panel and view
  // refreshes the other element handlers use.
  ExecuteCommand(269);
}

// --- Cover and Help ------------------------------------------------------------------------------

void TfrmMain::mnuPACover_ViewClick() {
  // The same value DrawAlbumGuides tests for when it chooses the cover's guides over the page's.
  int16_t flags = CTavrixOzm::kViewFlagAlbumCover;
  ExecuteCommand(11, &flags);
  ExecuteCommand(239);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuPACover_SettingClick() {
  if (TMyGroupBox* cover = frameMainRight->Panel("gbAlbumCover")) frameMainRight->OpenClick(cover);
}

void TfrmMain::mnuPAHelp_InfoClick() {
  // Without the hook the item does nothing.
  if (showAlbumAbout) showAlbumAbout();
}

void TfrmMain::mnuPAHelp_InstallNewLibraryClick() {
  CTavrix_PhotoAlbumLibrary* library = gEngine ? gEngine->GetAlbumLibrary() : nullptr;
  if (!library) return;
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.OpenFile(this, nullptr, kFileDialogFlags, LibraryFileFilters(), &filterIndex);
  if (!chosen) return;
  const std::string path = chosen;
  if (library->IsLibraryFile(path.c_str()) != 1) return;
  // Zero-filled, so both read as empty strings if the lookup leaves them unwritten. A version must
  // fit in 256 bytes with its terminator.
  char installed[256] = {}, offered[256] = {};
  if (library->FindInstalledVersion(path.c_str(), installed, offered) == 1) {
    const std::string text = std::string(GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYOVERWRITES)) +
                             GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYOLDVERSION) + " " + installed + " " +
                             GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYNEWVERSION) + " " + offered + " ";
    // The box has only an OK button: it tells the user both versions, and the installation then
    // goes ahead.
    AskUser(text, GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYALREADYEXISTS), mbOK);
  }
  if (library->InstallLibrary(path.c_str()) == 1) {
    AskUser(GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYRESTART), GetLangText(LANG_ERROR_PHOTOALBUMLIBRARYRESTART), mbOK);
  }
}

// --- Installed libraries -------------------------------------------------------------------------

void TfrmMain::RebuildAlbumLibraryLists() { FillAlbumLibraryMenu(albumLibraryNames); }

// Fills the menu and the combo box in one loop, so a library has the same index in names, in its
// item's tag and in the combo box. AlbumLibraryItemClick relies on that. Either control may be
// missing.
void TfrmMain::FillAlbumLibraryMenu(const std::vector<std::string>& names) {
  QMenu* menu = Menu("mnuPA_InstalledLibraries");
  auto* combo = frameMainRight->findChild<QComboBox*>("cbPhotoAlbumLibraries");
  if (menu) {
    // actions() returns a copy of the list, so items can be removed during the loop. deleteLater
    // keeps an item alive until control returns to the event loop, in case the rebuild was set off
    // by that item's own click.
    for (QAction* item : menu->actions()) {
      menu->removeAction(item);
      item->deleteLater();
    }
  }
  if (combo) {
    // Clearing changes the combo box's current index; blocked signals keep that from looking like
    // a choice by the user.
    const QSignalBlocker quiet(combo);
    combo->clear();
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const QString name = QString::fromStdString(names[i]);
    if (menu) {
      QAction* item = menu->addAction(name);
      SetTag(item, static_cast<intptr_t>(i));
      item->setCheckable(true);
      connect(item, &QAction::triggered, this, [this, item] { AlbumLibraryItemClick(item); });
    }
    if (combo) {
      // Blocked here too, because adding the first entry to an empty combo box makes it current.
      const QSignalBlocker quiet(combo);
      combo->addItem(name);
    }
  }
}

void TfrmMain::AlbumLibraryItemClick(QAction* item) {
  if (!item) return;
  const int32_t index = static_cast<int32_t>(GetTag(item));
  if (CTavrix_PhotoAlbumLibrary* library = gEngine ? gEngine->GetAlbumLibrary() : nullptr) library->SelectLibrary(index);
  if (QMenu* menu = Menu("mnuPA_InstalledLibraries")) {
    // Makes the items exclusive and restores the mark Qt toggles off when the current library is
    // clicked again.
    for (QAction* other : menu->actions()) other->setChecked(other == item);
  }
  if (auto* combo = frameMainRight->findChild<QComboBox*>("cbPhotoAlbumLibraries")) {
    // The library has already been selected above, so the combo box is moved without announcing a
    // second change.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  }
  // Comes after SelectLibrary, so that the side list is refilled with the new choice in place.
  if (refillAlbumSideList) refillAlbumSideList();
}
