// The album workspace's panels of the right frame: object and element tools, the library items and
// album filters offered in the side list, the cover measurements and the folder of photos.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QToolButton>
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QMenu>
#include <cstring>
#include <functional>
#include <limits>
#include <tuple>

#include "app/album_drop.h"
#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/album_filter_list.h"
#include "panels/album_panels.h"
#include "platform/vcl/events.h"
#include "surface/surface_data.h"

namespace {

constexpr int kToolButtonSide = 55;
constexpr int kIconSide = 48;  // the album tool buttons' icons

// Runs `onResize` after each resize of the watched widget.
class TResizeWatcher : public QObject {
 public:
  // The parent owns the watcher, so a watcher whose parent is the watched widget lives as long as
  // that widget.
  TResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends the resize event after the new size is in place, so the callback can lay out
    // children from width() and height(). The event then goes on to the widget.
    if (event->type() == QEvent::Resize) onResize_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onResize_;
};

// The parent owns the button, which sits at a fixed place inside it. Buttons are 55 wide and 54
// high, so x positions 55 apart put neighbours edge to edge.
QToolButton* ToolButton(QWidget* parent, const char* name, int x, int y, bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, kToolButtonSide, kToolButtonSide - 1);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  return button;
}

// Runs `onClick` when the left button is released over the watched widget.
class TClickWatcher : public QObject {
 public:
  TClickWatcher(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      onClick_();
      // True ends the event here; the watched widget does not get the release.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

namespace tvx::panels {

// Text after the first non-digit is dropped and no digits at all give 0: "12.7" gives 12, "-5"
// gives 0.
int32_t ReadLeadingDigits(const QString& text) {
  int64_t value = 0;
  for (QChar c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c.unicode() - '0');
    // Tested after each digit, so a long number stops at the 32-bit maximum well before the 64-bit
    // value could overflow.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

// Items refer to their pictures by index, so the list and the image list are emptied together.
void TAlbumListSink::Clear() {
  list_->clear();
  images_->Clear();
}

void TAlbumListSink::SetThumbnailSize(int side) {
  images_->SetSize(side, side);
  list_->setIconSize(QSize(side, side));
}

void TAlbumListSink::AddThumbnail(const CSurfaceData& thumbnail) {
  // `wide` owns the converted copy and stays null for a surface that already has four bytes per
  // pixel. It must live as long as `source`, which may refer to it.
  const std::unique_ptr<CSurfaceData> wide =
      thumbnail.GetBytesPerPixel() == 4 ? nullptr : WidenToFourBytes(thumbnail);
  const CSurfaceData& source = wide ? *wide : thumbnail;
  QImage image(source.GetWidth(), source.GetHeight(), QImage::Format_ARGB32);
  for (int y = 0; y < source.GetHeight(); ++y)
    std::memcpy(image.scanLine(y), source.GetRowPtr(y), static_cast<size_t>(source.GetWidth()) * 4);
  images_->Add(image);
}

// The picture is fetched here, so the thumbnail has to be added before the item that shows it. The
// index is also kept as the item's user data.
void TAlbumListSink::AddItem(const std::string& caption, int imageIndex) {
  auto* item = new QListWidgetItem(QString::fromStdString(caption));
  item->setIcon(QIcon(images_->Picture(imageIndex)));
  item->setData(Qt::UserRole, imageIndex);
  list_->addItem(item);
}

}  // namespace tvx::panels

// Builds the widgets of four panels of the right frame. A panel that Panel() does not find is
// skipped with all its widgets. The icons come later from LoadAlbumIcons, and the folder tree and
// photo list from BindAlbumBrowser.
void TframeMainRight::BuildAlbumPanels() {
  // Starts empty: TfrmMain::FillAlbumFilterList adds the entries and FreeAlbumFilterList deletes
  // the object.
  AlbumFiltri = new classAlbumFiltri;

  if (TMyGroupBox* box = Panel("gbAlbumProject")) {
    auto* objectLabel = new TMyStaticText(box);
    objectLabel->setObjectName("stPhotoAlbumObject");
    objectLabel->setGeometry(8, 30, 300, 18);
    auto* objects = new QWidget(box);
    objects->setObjectName("toolbarPhotoAlbumObject");
    objects->setGeometry(4, 50, 310, kToolButtonSide);
    toolbutAlbumObject_Add = ToolButton(objects, "toolbutAlbumObject_Add", 0, 0, false);
    toolbutAlbumObject_Delete = ToolButton(objects, "toolbutAlbumObject_Delete", 55, 0, false);
    // The second button ends at 110, so starting at 118 leaves an 8-pixel gap between add and
    // delete and the clipboard buttons.
    toolbutAlbumObject_Cut = ToolButton(objects, "toolbutAlbumObject_Cut", 118, 0, false);
    toolbutAlbumObject_Copy = ToolButton(objects, "toolbutAlbumObject_Copy", 173, 0, false);
    toolbutAlbumObject_Paste = ToolButton(objects, "toolbutAlbumObject_Paste", 228, 0, false);
    auto* elementLabel = new TMyStaticText(box);
    elementLabel->setObjectName("stPhotoAlbumElement");
    elementLabel->setGeometry(8, 112, 300, 18);
    auto* elements = new QWidget(box);
    elements->setObjectName("toolbarPhotoAlbumElement");
    elements->setGeometry(4, 132, 310, kToolButtonSide);
    toolbutPhotoAlbumElement_All = ToolButton(elements, "toolbutPhotoAlbumElement_All", 0, 0, true);
    toolbutPhotoAlbumElement_Frame = ToolButton(elements, "toolbutPhotoAlbumElement_Frame", 55, 0, true);
    toolbutPhotoAlbumElement_Mask = ToolButton(elements, "toolbutPhotoAlbumElement_Mask", 110, 0, true);
    toolbutPhotoAlbumElement_Photo = ToolButton(elements, "toolbutPhotoAlbumElement_Photo", 165, 0, true);
    toolbutPhotoAlbumElement_Filter = ToolButton(elements, "toolbutPhotoAlbumElement_Filter", 228, 0, false);
    // A button group is exclusive by default, so checking one of these four unchecks the others.
    // The filter button is a plain command and stays out of the group.
    auto* group = new QButtonGroup(elements);
    for (QToolButton* b : {toolbutPhotoAlbumElement_All, toolbutPhotoAlbumElement_Frame, toolbutPhotoAlbumElement_Mask,
                           toolbutPhotoAlbumElement_Photo}) {
      group->addButton(b);
      connect(b, &QToolButton::clicked, this, [](bool) {
        if (frmMain) frmMain->mnuPAObject_SelectClick(nullptr);
      });
    }
    // setChecked does not emit clicked, so this first choice does not call the main window.
    toolbutPhotoAlbumElement_All->setChecked(true);
    // The table copies the button pointers, so it has to come after the buttons are made.
    const std::pair<QToolButton*, void (TfrmMain::*)()> handlers[] = {
        {toolbutAlbumObject_Add, &TfrmMain::mnuPAObject_AddClick},
        {toolbutAlbumObject_Delete, &TfrmMain::mnuPAObject_DeleteClick},
        {toolbutAlbumObject_Cut, &TfrmMain::mnuPAObject_CutClick},
        {toolbutAlbumObject_Copy, &TfrmMain::mnuPAObject_CopyClick},
        {toolbutAlbumObject_Paste, &TfrmMain::mnuPAObject_PasteClick},
        {toolbutPhotoAlbumElement_Filter, &TfrmMain::mnuPAObject_FilterOptionsClick}};
    for (const auto& [button, handler] : handlers) {
      // The handler is captured by value because the table is gone when the click arrives. frmMain
      // is looked up at each click.
      connect(button, &QToolButton::clicked, this, [h = handler](bool) {
        if (frmMain) (frmMain->*h)();
      });
    }
  }

  if (TMyGroupBox* box = Panel("gbAlbumElement")) {
    cbPhotoAlbumLibraries = new QComboBox(box);
    cbPhotoAlbumLibraries->setObjectName("cbPhotoAlbumLibraries");
    cbPhotoAlbumLibraries->setGeometry(8, 32, 300, 22);
    // activated comes only from the user's choice, so filling the box or setting its index from
    // code does not select a library.
    connect(cbPhotoAlbumLibraries, &QComboBox::activated, this, [this](int) { cbPhotoAlbumLibrariesClick(); });
    // The number is the entry's tag and the kind that stAlbumElement_Click passes to the library.
    // Rows follow the order on screen, not that of the kinds: the first row is kind 5. The table
    // needs a row for each element of stAlbumElement.
    const std::pair<const char*, int> entries[] = {
        {"stAlbumElement_Template", 5}, {"stAlbumElement_TemplateCover", 6}, {"stAlbumElement_Background", 1},
        {"stAlbumElement_Frames", 3},   {"stAlbumElement_Mask", 4},          {"stAlbumElement_ClipArt", 2}};
    int y = 64;
    for (size_t i = 0; i < stAlbumElement.size(); ++i, y += 30) {
      auto* entry = new TMyStaticText(box);
      entry->setObjectName(entries[i].first);
      entry->setGeometry(8, y, 300, 26);
      SetTag(entry, entries[i].second);
      entry->OnClick = [this](QObject* sender) { stAlbumElement_Click(sender); };
      stAlbumElement[i] = entry;
    }
    // The loop has left `y` one step below its last entry, so the filters entry continues the
    // column. It has its own handler because its items come from AlbumFiltri and not from a
    // library.
    stAlbumElement_Filters = new TMyStaticText(box);
    stAlbumElement_Filters->setObjectName("stAlbumElement_Filters");
    stAlbumElement_Filters->setGeometry(8, y, 300, 26);
    stAlbumElement_Filters->OnClick = [this](QObject*) { stAlbumElement_FiltersClick(); };
  }

  if (TMyGroupBox* box = Panel("gbAlbumCover")) {
    // Each row holds the address of the member that receives the new edit, the edit's object name
    // and its starting text in millimetres.
    const std::tuple<QLineEdit**, const char*, const char*> edits[] = {
        {&editEdgeAddWidth, "editEdgeAddWidth", "5"}, {&editEdgeAddHeight, "editEdgeAddHeight", "5"},
        {&editSpine, "editSpine", "10"},               {&editFoldWidth, "editFoldWidth", "25.4"},
        {&editFoldHeight, "editFoldHeight", "25.4"}};
    int y = 32;
    for (const auto& [member, name, text] : edits) {
      auto* caption = new QLabel(box);
      // The caption's name is derived from the edit's: "editSpine" gives "lblSpine".
      caption->setObjectName(QString(name).replace("edit", "lbl"));
      caption->setGeometry(8, y + 2, 180, 18);
      auto* edit = new QLineEdit(text, box);
      edit->setObjectName(name);
      edit->setGeometry(192, y, 80, 21);
      FilterNumberKeys(edit, [this](QObject* sender) { editPrintKeyUp(sender); });
      auto* unit = new QLabel("mm", box);
      unit->setGeometry(278, y + 2, 24, 18);
      *member = edit;
      y += 28;
    }
    butAlbumCoverApply = new TMyButton(box);
    butAlbumCoverApply->setObjectName("butAlbumCoverApply");
    butAlbumCoverApply->setGeometry(8, y + 6, 300, 28);
    butAlbumCoverApply->OnClick = [this](QObject*) { butAlbumCoverApplyClick(); };
  }

  if (TMyGroupBox* box = Panel("gbAlbumBrowser")) {
    toolbarAlbumBrowser = new QWidget(box);
    toolbarAlbumBrowser->setObjectName("toolbarAlbumBrowser");
    toolbarAlbumBrowser->setGeometry(4, 32, 120, kToolButtonSide);
    toolbutAlbumBrowserNew = ToolButton(toolbarAlbumBrowser, "toolbutAlbumBrowserNew", 0, 0, true);
    toolbutAlbumBrowserChange = ToolButton(toolbarAlbumBrowser, "toolbutAlbumBrowserChange", 55, 0, true);
    auto* group = new QButtonGroup(toolbarAlbumBrowser);
    group->addButton(toolbutAlbumBrowserNew);
    group->addButton(toolbutAlbumBrowserChange);
    toolbutAlbumBrowserNew->setChecked(true);
    // Keeps the folder tree fitted to the box whenever the box changes size.
    box->installEventFilter(new TResizeWatcher(box, [this] { gbAlbumBrowserResize(); }));
  }
  // The browser panel's on-open handler shows the folder's photos.
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    // The slot is found by its box's object name; slots without a box are passed over. The
    // assignment replaces an on-open handler the slot may already have.
    if (slot.groupBox && slot.groupBox->objectName() == "gbAlbumBrowser")
      slot.onOpen = [this](QObject*) { treeviewAlbumClick(); };
  }
}

// Cuts both icon strips and hands the pictures to the buttons, so it has to run after
// BuildAlbumPanels. The close picture is set only if its label is already in the side panel.
void TframeMainRight::LoadAlbumIcons(QWidget* sidePanel) {
  imglistAlbumCommand = CutIconStrip(LoadInterfacePicture("gfx/right/albumcommand.b_"), kIconSide, kIconSide, 12, 12);
  imglistAlbumBrowser = CutIconStrip(LoadInterfacePicture("gfx/right/albumbrowser.b_"), kIconSide, kIconSide, 2, 2);
  const auto give = [](QToolButton* button, const std::vector<QImage>& list, size_t index) {
    // A strip with too few pictures leaves the remaining buttons without an icon.
    if (!button || index >= list.size()) return;
    button->setIcon(QIcon(QPixmap::fromImage(list[index])));
    button->setIconSize(QSize(kIconSide, kIconSide));
  };
  // The second value is the picture's place in the strip, which differs from the order of the
  // buttons on screen. Pictures 9 and 10 go to no button here.
  const std::pair<QToolButton*, size_t> commands[] = {
      {toolbutPhotoAlbumElement_All, 0},   {toolbutPhotoAlbumElement_Frame, 1}, {toolbutPhotoAlbumElement_Mask, 2},
      {toolbutPhotoAlbumElement_Photo, 3}, {toolbutAlbumObject_Add, 4},         {toolbutAlbumObject_Delete, 5},
      {toolbutAlbumObject_Cut, 6},         {toolbutAlbumObject_Copy, 7},        {toolbutAlbumObject_Paste, 8},
      {toolbutPhotoAlbumElement_Filter, 11}};
  for (const auto& [button, index] : commands) give(button, imglistAlbumCommand, index);
  give(toolbutAlbumBrowserNew, imglistAlbumBrowser, 0);
  give(toolbutAlbumBrowserChange, imglistAlbumBrowser, 1);
  if (QLabel* closer = sidePanel ? sidePanel->findChild<QLabel*>("imgAlbumClose") : nullptr)
    closer->setPixmap(QPixmap::fromImage(LoadInterfacePicture("gfx/right/albumclose.b_")));
}

// Takes over a tree and a list that were made elsewhere and moves them into this frame's box and
// the side panel. Either may be null; the handlers below test the stored pointers. Each call adds
// another pair of tree connections, so binding the same tree twice would run its handlers twice.
void TframeMainRight::BindAlbumBrowser(QTreeWidget* tree, QListWidget* list, QWidget* sidePanel) {
  treeviewAlbum_ = tree;
  listviewPhotoAlbum_ = list;
  if (list) {
    // The list's tag tells what it shows: 100 the folder's photos, 1 to 6 a kind of library item,
    // 10 the album filters, 0 an unknown kind.
    SetTag(list, 100);
    list->setDragEnabled(true);
    if (sidePanel) {
      list->setParent(sidePanel);
      // setParent hides a widget, so it has to be shown again.
      list->show();
    }
  }
  TMyGroupBox* box = Panel("gbAlbumBrowser");
  if (tree && box) {
    tree->setParent(box);
    tree->show();
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { treeviewAlbumClick(); });
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem*) { treeviewAlbumExpanding(); });
    // The box may already have its final size, in which case no resize event would place the tree.
    gbAlbumBrowserResize();
  }
}

// Items still in the side list keep addresses of the deleted entries' filter fields, so they must
// not be read after this. The null pointer makes later filter clicks and fills do nothing.
void TframeMainRight::FreeAlbumFilterList() {
  delete AlbumFiltri;
  AlbumFiltri = nullptr;
}

void TframeMainRight::ShowAlbumSideList() {
  // While the learning panel is visible it keeps its place, and the list is refilled without being
  // brought up.
  if (!frmMain || !frmMain->panelLearning || frmMain->panelLearning->isVisible()) return;
  frmMain->ShowSidePanel(frmMain->gbAlbum);
  frmMain->panelLearningResize();
}

// Shows one kind of library item in the side list. The kind comes from the sender's tag, so the
// menu entry's own click and refillAlbumSideList can both use this method.
void TframeMainRight::stAlbumElement_Click(QObject* sender) {
  if (!sender || !listviewPhotoAlbum_ || !frmMain) return;
  int32_t kind = static_cast<int32_t>(GetTag(sender));
  for (TMyStaticText* entry : stAlbumElement) entry->SetSelected(false);
  TMyStaticText* chosen = nullptr;
  // Marks the entry by its tag and not by the sender, so another object with the same tag selects
  // it too. A tag that matches no entry turns the kind into 0.
  for (TMyStaticText* entry : stAlbumElement)
    if (GetTag(entry) == kind) chosen = entry;
  if (chosen) {
    chosen->SetSelected(true);
  } else {
    kind = 0;
  }
  SetTag(listviewPhotoAlbum_, kind);
  // Sorting goes off before the fill, so the items keep the order in which the library adds them.
  listviewPhotoAlbum_->setSortingEnabled(false);
  if (CTavrix_PhotoAlbumLibrary* library = gEngine ? gEngine->GetAlbumLibrary() : nullptr) {
    // The sink lives only for this call; it writes into the list and into the image list shared
    // with the folder's photos, which is why treeviewAlbumClick has to restore the thumbnails.
    tvx::panels::TAlbumListSink sink(listviewPhotoAlbum_, &frmMain->folderTrees->imglistPhotoAlbum);
    library->FillListView(&sink, kind);
  }
  ShowAlbumSideList();
}

void TframeMainRight::stAlbumElement_FiltersClick() {
  if (!listviewPhotoAlbum_ || !AlbumFiltri) return;
  // 10 lies outside the library kinds 1 to 6, so a change of library leaves the filters in the
  // list.
  SetTag(listviewPhotoAlbum_, 10);
  listviewPhotoAlbum_->setSortingEnabled(false);
  listviewPhotoAlbum_->setIconSize(QSize(48, 48));
  AlbumFiltri->FillListView(listviewPhotoAlbum_, gEngine ? gEngine->GetLanguage() : nullptr, imglistFiltri);
  ShowAlbumSideList();
}

void TframeMainRight::cbPhotoAlbumLibrariesClick() {
  if (!cbPhotoAlbumLibraries || !gEngine || !gEngine->GetAlbumLibrary()) return;
  // The library is switched first, because the refill at the end reads the items of the selected
  // one.
  gEngine->GetAlbumLibrary()->SelectLibrary(cbPhotoAlbumLibraries->currentIndex());
  // The menu's mark follows; a side list of library items shows the new library's.
  if (QMenu* menu = frmMain ? frmMain->Menu("mnuPA_InstalledLibraries") : nullptr) {
    // Each menu item's tag is its library's index, so just the item of the current index is
    // checked.
    for (QAction* item : menu->actions()) item->setChecked(GetTag(item) == cbPhotoAlbumLibraries->currentIndex());
  }
  // The function is empty until BindAlbumPanels has set it.
  if (frmMain && frmMain->refillAlbumSideList) frmMain->refillAlbumSideList();
}

void TframeMainRight::butAlbumCoverApplyClick() {
  if (!frmMain) return;
  int32_t sizes[5] = {};
  // The order is the argument order of command 238 below; the two must change together.
  QLineEdit* edits[5] = {editEdgeAddWidth, editEdgeAddHeight, editSpine, editFoldWidth, editFoldHeight};
  // The command's result is the album project, needed for its dpi. Without one nothing is applied.
  CommandResult project = frmMain->ExecuteCommand(224);
  if (!project) return;
  const int32_t dpi = static_cast<const s_TavrixPhotoAlbumProject*>(project)->dpi;
  for (int i = 0; i < 5; ++i) {
    // Only whole millimetres count, and an edit that was not built counts as 0.
    const int32_t mm = edits[i] ? tvx::panels::ReadLeadingDigits(edits[i]->text()) : 0;
    sizes[i] = static_cast<int32_t>(CTavrixOzm::ConvertLength(mm, 2, 3, dpi));
  }
  // The command gets addresses of local values, which are valid only until this method returns.
  frmMain->ExecuteCommand(238, &sizes[0], &sizes[1], &sizes[2], &sizes[3], &sizes[4]);
  frmMain->RefreshView(1, 0, 0);
  frmMain->RefreshLeftPanel(0);
}

void TframeMainRight::SelectAlbumTreeNode() {
  if (!treeviewAlbum_ || GetTag(treeviewAlbum_) != 0) return;
  // Tag 1 marks the tree as busy: if SelectNode makes the tree emit a click or an expansion, the
  // handlers see the tag and return instead of starting again. Every path from here must reach the
  // reset to 0.
  SetTag(treeviewAlbum_, 1);
  QTreeWidgetItem* node = treeviewAlbum_->currentItem();
  if (node && frmMain && frmMain->folderTrees && frmMain->folderTrees->albumThumbs)
    frmMain->folderTrees->albumThumbs->SelectNode(node);
  SetTag(treeviewAlbum_, 0);
}

// Runs on a click in the tree and when the browser panel opens. It selects the current folder and
// turns the side list back to photos if it showed something else.
void TframeMainRight::treeviewAlbumClick() {
  if (!treeviewAlbum_ || GetTag(treeviewAlbum_) != 0 || !listviewPhotoAlbum_ || !frmMain) return;
  SelectAlbumTreeNode();
  TFolderTrees* trees = frmMain->folderTrees.get();
  if (GetTag(listviewPhotoAlbum_) != 100 && trees) {
    // The list showed library items or filters: back to 64-pixel photos of the folder.
    trees->imglistPhotoAlbum.SetSize(64, 64);
    listviewPhotoAlbum_->setIconSize(QSize(64, 64));
    if (trees->albumThumbs) {
      trees->albumThumbs->SetThumbSize(64, 64);
      trees->albumThumbs->Refresh();
    }
  }
  // Library items and filters were shown unsorted; photos are sorted again.
  listviewPhotoAlbum_->setSortingEnabled(true);
  // Set only now, because the test above needs the old tag to know whether the thumbnails must be
  // restored.
  SetTag(listviewPhotoAlbum_, 100);
  ShowAlbumSideList();
}

void TframeMainRight::treeviewAlbumExpanding() {
  // This handler works on the tree's current item, not on the one being expanded, and leaves the
  // list's tag and icon size as they are.
  if (!treeviewAlbum_ || GetTag(treeviewAlbum_) != 0) return;
  SelectAlbumTreeNode();
  ShowAlbumSideList();
}

void TframeMainRight::gbAlbumBrowserResize() {
  TMyGroupBox* box = Panel("gbAlbumBrowser");
  if (!box || !toolbarAlbumBrowser) return;
  toolbarAlbumBrowser->move(toolbarAlbumBrowser->x(), 32);
  // The tree is placed only once BindAlbumBrowser has moved it into this box; until then its
  // geometry belongs to another parent.
  if (treeviewAlbum_ && treeviewAlbum_->parent() == box) {
    // The tree fills the space under the toolbar. In a box 400 high with the toolbar at 32 and 55
    // high, it starts at 87 and is 400 - 55 - 34 = 311 high, which leaves 2 pixels at the bottom.
    treeviewAlbum_->setGeometry(4, toolbarAlbumBrowser->y() + toolbarAlbumBrowser->height(), box->width() - 8,
                                box->height() - toolbarAlbumBrowser->height() - 34);
  }
}

// --- The main window's side of the album panels -------------------------------------------------

void TfrmMain::FillAlbumFilterList() {
  classAlbumFiltri* list = frameMainRight->AlbumFiltri;
  // A filled table is left alone, so repeated calls add no duplicates.
  if (!list || list->Count() > 0) return;
  // The 16 entries fit the capacity of 50, so Add's result needs no test.
  for (const auto& entry : kAlbumFilterEntries) list->Add(entry[0], entry[1], entry[2], 1);
}

void TfrmMain::BindAlbumPanels() {
  // Needs the folder trees, and the right frame's panels must have been built, since the calls
  // below fill and place their widgets.
  if (!folderTrees) return;
  frameMainRight->BindAlbumBrowser(folderTrees->treeviewAlbum, folderTrees->listviewPhotoAlbum, gbAlbum);
  FillAlbumFilterList();
  BindAlbumDrops(*this);
  // The side panel's close picture puts the panel away.
  if (gbAlbum && !gbAlbum->findChild<QLabel*>("imgAlbumClose")) {
    auto* closer = new QLabel(gbAlbum);
    closer->setObjectName("imgAlbumClose");
    closer->setFixedSize(16, 16);
    // A QLabel has no click signal, so an event filter stands in for one; the label owns it.
    closer->installEventFilter(new TClickWatcher(closer, [this] { imgAlbumCloseClick(*this); }));
  }
  // Comes after the close label is made, since LoadAlbumIcons finds that label by name.
  frameMainRight->LoadAlbumIcons(gbAlbum);
  refillAlbumSideList = [this] {
    QListWidget* list = folderTrees ? folderTrees->listviewPhotoAlbum : nullptr;
    const intptr_t kind = list ? GetTag(list) : 0;
    // Photos (100) and filters (10) do not depend on the chosen library and stay as they are.
    if (kind < 1 || kind > 6) return;
    // Repeats the click on the entry already shown: with tag 3 the frames entry runs again and
    // fills the list from the new library.
    for (TMyStaticText* entry : frameMainRight->stAlbumElement)
      if (entry && GetTag(entry) == kind) frameMainRight->stAlbumElement_Click(entry);
  };
}
