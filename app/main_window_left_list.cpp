// The left list: the helper masks or eraser layers of the photo, or the album's pages or objects,
// each a node with a 48 x 48 picture and the same picture framed in red for the selected node.
#include <QPainter>
#include <QTreeWidget>

#include "album/photo_album.h"
#include "app/frames.h"
#include "engine/album_project.h"
#include "app/main_window.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/colors.h"
#include "surface/surface_data.h"

namespace {

constexpr int32_t kCmdAlbumObjectGetFilter = 270;
constexpr int kCell = 48;
constexpr TColor kLeftFrameColour = 0x3E3E3E;
constexpr int kImageIndexRole = Qt::UserRole + 2;
constexpr int kSelectedIndexRole = Qt::UserRole + 3;

// One listed item: what the node's Data names, its text and its picture.
struct s_LeftItem {
  void* item;
  std::string name;
  const CSurfaceData* picture;
};

// The live items the list shows, in tree order, and the current one: helper masks or eraser
// layers of the photo; in the album workspace the pages, or the current page's objects with the
// last one first and the background last.
std::vector<s_LeftItem> LeftItems(bool album, bool firstTab, void*& current) {
  std::vector<s_LeftItem> items;
  current = nullptr;
  if (album) {
    CTavrix_PhotoAlbum* pages = gEngine->GetAlbum();
    if (!pages || !pages->IsOpen()) return items;
    s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
    if (firstTab) {
      for (s_TavrixPhotoAlbumPage* page = pages->GetPage(1, 0); page; page = pages->GetPage(0, 0)) {
        items.push_back({page, page->name, page->previewBitmap});
      }
      current = project.currentPage;
      return items;
    }
    if (s_TavrixPhotoAlbumObject* background = pages->GetCurrentBackground()) {
      items.push_back({background, background->name, background->thumbnail});
    }
    if (cList<s_TavrixPhotoAlbumObject*>* objects = pages->GetCurrentObjects()) {
      for (auto* e = objects->GetHead(); e; e = e->next) {
        if (e->item && e->item->deleted != 1) items.insert(items.begin(), {e->item, e->item->name, e->item->thumbnail});
      }
    }
    current = project.selectedObject;
    return items;
  }
  if (firstTab) {
    CTavrix_Assistenti* masks = gEngine->GetMaskManager();
    if (!masks) return items;
    for (s_TavrixSurface* s = masks->EnumMasks(1, 0); s; s = masks->EnumMasks(0, 0)) {
      items.push_back({s, s->name, s->cachedBitmap});
    }
    current = masks->GetCurrentMask();
    return items;
  }
  CTavrix_Eraser* erasers = gEngine->GetEraserManager();
  if (!erasers) return items;
  for (s_TavrixSurface* s = erasers->EnumErasers(1, 0); s; s = erasers->EnumErasers(0, 0)) {
    items.push_back({s, s->name, s->cachedBitmap});
  }
  current = erasers->GetCurrentEraser();
  return items;
}
}  // namespace

// The cell picture of a preview: filled with the frame's colour, the preview at its own size
// centred on its shorter axis.
QImage LeftListPicture(const CSurfaceData* preview, bool selected) {
  QImage cell(kCell, kCell, QImage::Format_ARGB32);
  cell.fill(ToQColor(kLeftFrameColour));
  QPainter painter(&cell);
  if (preview && preview->GetBytesPerPixel() == 4) {
    const int w = preview->GetWidth(), h = preview->GetHeight();
    const QImage picture(preview->GetRowPtr(0), w, h, static_cast<qsizetype>(preview->GetRowBytes()),
                         QImage::Format_ARGB32);
    const QPoint at = h < w ? QPoint(0, (kCell - h) / 2) : QPoint((kCell - w) / 2, 0);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, picture.convertToFormat(QImage::Format_RGB32));
  }
  if (selected) {
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, kCell - 1, kCell - 1);
  }
  return cell;
}

void TfrmMain::RefreshLeftPanel(int32_t refreshOnly) {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  if (refreshOnly == 0) {
    imglistLeft.clear();
    tree->clear();
  }
  if (!gEngine) return;
  if (IsWorkspaceDown(wsPhotoAlbum)) {
    if (gEngine->IsAlbumOpen() != 1) return;
    // The filter items follow whether the selected object has a filter.
    ExecuteCommand(kCmdAlbumObjectGetFilter);
    int32_t filter = 0;
    const bool hasFilter = CopyCommandResult(&filter, 4) == 1 && filter > 0;
    if (auto* button = frameMainRight->findChild<QWidget*>("toolbutPhotoAlbumElement_Filter")) {
      button->setEnabled(hasFilter);
    }
    for (const char* name : {"mnuPAObject_FilterOptions", "mnuPAElement_PhotoDeleteFilter"}) {
      if (QAction* item = MenuItem(name)) item->setEnabled(hasFilter);
    }
    frameMainLeft->DrawFastCommandStrip(frameMainLeft->imgUtility, 0);
  } else {
    if (gEngine->HasImage() != 1) return;
    // The menus that depend on the counts come first, then the strip with the masks' switch.
    CTavrix_Assistenti* masks = gEngine->GetMaskManager();
    EnableMaskItems(masks && masks->GetMaskCount() > 0 ? 1 : 0);
    EnableEraserItems(gEngine->GetEraserManager() && gEngine->GetEraserManager()->GetEraserCount() > 0 ? 1 : 0);
    frameMainLeft->DrawFastCommandStrip(frameMainLeft->imgUtility, masks ? masks->IsEnabled() : 0);
  }
  // After an opening or New the nodes may name freed items: then the list is built anew.
  if (refreshOnly == 1 && !LeftListIsCurrent()) {
    imglistLeft.clear();
    tree->clear();
    refreshOnly = 0;
  }
  if (refreshOnly == 1) {
    RedrawLeftList();
    return;
  }
  RebuildLeftList();
}

bool TfrmMain::LeftListIsCurrent() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  void* current = nullptr;
  const std::vector<s_LeftItem> items =
      LeftItems(IsWorkspaceDown(wsPhotoAlbum), frameMainLeft->IsHelperTab() == 1, current);
  if (static_cast<int>(items.size()) != tree->topLevelItemCount()) return false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (TframeMainLeft::NodeItem(tree->topLevelItem(i)) != items[static_cast<size_t>(i)].item) return false;
  }
  return true;
}

void TfrmMain::RebuildLeftList() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  void* current = nullptr;
  QTreeWidgetItem* selected = nullptr;
  const bool firstTab = frameMainLeft->IsHelperTab() == 1;
  for (const s_LeftItem& item : LeftItems(IsWorkspaceDown(wsPhotoAlbum), firstTab, current)) {
    auto* node = new QTreeWidgetItem(tree);
    node->setText(0, QString::fromStdString(item.name));
    TframeMainLeft::SetNodeItem(node, item.item);
    imglistLeft.push_back(LeftListPicture(item.picture, false));
    node->setData(0, kImageIndexRole, static_cast<int>(imglistLeft.size() - 1));
    imglistLeft.push_back(LeftListPicture(item.picture, true));
    node->setData(0, kSelectedIndexRole, static_cast<int>(imglistLeft.size() - 1));
    SetNodeIcon(node);
    if (item.item == current) selected = node;
  }
  tree->clearSelection();
  if (selected) selected->setSelected(true);
}

void TfrmMain::SetNodeIcon(QTreeWidgetItem* node) {
  const size_t normal = static_cast<size_t>(node->data(0, kImageIndexRole).toInt());
  const size_t selected = static_cast<size_t>(node->data(0, kSelectedIndexRole).toInt());
  if (normal >= imglistLeft.size() || selected >= imglistLeft.size()) return;
  QIcon icon(QPixmap::fromImage(imglistLeft[normal]));
  icon.addPixmap(QPixmap::fromImage(imglistLeft[selected]), QIcon::Selected);
  node->setIcon(0, icon);
}

// The pictures drawn again from the same items (the list matches them): order and selection stay.
void TfrmMain::RedrawLeftList() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  void* current = nullptr;
  const std::vector<s_LeftItem> items =
      LeftItems(IsWorkspaceDown(wsPhotoAlbum), frameMainLeft->IsHelperTab() == 1, current);
  for (int i = 0; i < tree->topLevelItemCount() && static_cast<size_t>(i) < items.size(); ++i) {
    QTreeWidgetItem* node = tree->topLevelItem(i);
    const size_t normal = static_cast<size_t>(node->data(0, kImageIndexRole).toInt());
    const size_t selected = static_cast<size_t>(node->data(0, kSelectedIndexRole).toInt());
    if (normal >= imglistLeft.size() || selected >= imglistLeft.size()) continue;
    imglistLeft[normal] = LeftListPicture(items[static_cast<size_t>(i)].picture, false);
    imglistLeft[selected] = LeftListPicture(items[static_cast<size_t>(i)].picture, true);
    SetNodeIcon(node);
  }
}

void TfrmMain::RedrawCurrentPagePicture() {
  if (!gEngine || frameMainLeft->IsHelperTab() != 1) return;
  const s_TavrixPhotoAlbumPage* page = gEngine->GetAlbumProject().currentPage;
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  for (int i = 0; page && i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree->topLevelItem(i);
    if (TframeMainLeft::NodeItem(node) != page) continue;
    const size_t normal = static_cast<size_t>(node->data(0, kImageIndexRole).toInt());
    const size_t selected = static_cast<size_t>(node->data(0, kSelectedIndexRole).toInt());
    if (normal >= imglistLeft.size() || selected >= imglistLeft.size()) return;
    imglistLeft[normal] = LeftListPicture(page->previewBitmap, false);
    imglistLeft[selected] = LeftListPicture(page->previewBitmap, true);
    SetNodeIcon(node);
    return;
  }
}
