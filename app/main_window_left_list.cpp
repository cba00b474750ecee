// The left list: the helper masks or eraser layers of the photo, each a node with a 48 x 48
// picture and the same picture framed in red for the selected node.
#include <QPainter>
#include <QTreeWidget>

#include "app/frames.h"
#include "app/main_window.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/colors.h"
#include "surface/surface_data.h"

namespace {

constexpr int kCell = 48;
constexpr TColor kLeftFrameColour = 0x3E3E3E;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kImageIndexRole = Qt::UserRole + 2;
constexpr int kSelectedIndexRole = Qt::UserRole + 3;

s_TavrixSurface* ItemOf(const QTreeWidgetItem* node) {
  return reinterpret_cast<s_TavrixSurface*>(node->data(0, kItemRole).value<quintptr>());
}

// The live items of the list the tab shows, in their order.
std::vector<s_TavrixSurface*> LiveItems(bool helperTab, s_TavrixSurface*& current) {
  std::vector<s_TavrixSurface*> items;
  current = nullptr;
  if (helperTab) {
    CTavrix_Assistenti* masks = gEngine->GetMaskManager();
    if (!masks) return items;
    for (s_TavrixSurface* s = masks->EnumMasks(1, 0); s; s = masks->EnumMasks(0, 0)) items.push_back(s);
    current = masks->GetCurrentMask();
  } else {
    CTavrix_Eraser* erasers = gEngine->GetEraserManager();
    if (!erasers) return items;
    for (s_TavrixSurface* s = erasers->EnumErasers(1, 0); s; s = erasers->EnumErasers(0, 0)) items.push_back(s);
    current = erasers->GetCurrentEraser();
  }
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
  if (IsWorkspaceDown(wsPhotoAlbum)) return;  // album pages and objects arrive with the album panels
  if (!gEngine || gEngine->HasImage() != 1) return;
  // After an opening or New the nodes may name freed items: then the list is built anew.
  if (refreshOnly == 1 && !LeftListIsCurrent()) {
    imglistLeft.clear();
    tree->clear();
    refreshOnly = 0;
  }
  // The menus that depend on the counts come first.
  EnableMaskItems(gEngine->GetMaskManager() && gEngine->GetMaskManager()->GetMaskCount() > 0 ? 1 : 0);
  EnableEraserItems(gEngine->GetEraserManager() && gEngine->GetEraserManager()->GetEraserCount() > 0 ? 1 : 0);
  if (refreshOnly == 1) {
    RedrawLeftList();
    return;
  }
  RebuildLeftList();
}

bool TfrmMain::LeftListIsCurrent() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  s_TavrixSurface* current = nullptr;
  const std::vector<s_TavrixSurface*> items = LiveItems(leftListHelperTab, current);
  if (static_cast<int>(items.size()) != tree->topLevelItemCount()) return false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (ItemOf(tree->topLevelItem(i)) != items[static_cast<size_t>(i)]) return false;
  }
  return true;
}

void TfrmMain::RebuildLeftList() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  s_TavrixSurface* current = nullptr;
  const std::vector<s_TavrixSurface*> items = LiveItems(leftListHelperTab, current);
  QTreeWidgetItem* selected = nullptr;
  for (s_TavrixSurface* item : items) {
    auto* node = new QTreeWidgetItem(tree);
    node->setText(0, QString::fromStdString(item->name));
    node->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    imglistLeft.push_back(LeftListPicture(item->cachedBitmap, false));
    node->setData(0, kImageIndexRole, static_cast<int>(imglistLeft.size() - 1));
    imglistLeft.push_back(LeftListPicture(item->cachedBitmap, true));
    node->setData(0, kSelectedIndexRole, static_cast<int>(imglistLeft.size() - 1));
    QIcon icon(QPixmap::fromImage(imglistLeft[imglistLeft.size() - 2]));
    icon.addPixmap(QPixmap::fromImage(imglistLeft.back()), QIcon::Selected);
    node->setIcon(0, icon);
    if (item == current) selected = node;
  }
  tree->clearSelection();
  if (selected) selected->setSelected(true);
}

void TfrmMain::RedrawLeftList() {
  QTreeWidget* tree = frameMainLeft->treeviewLeft;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree->topLevelItem(i);
    const s_TavrixSurface* item = ItemOf(node);
    const int normal = node->data(0, kImageIndexRole).toInt();
    const int selected = node->data(0, kSelectedIndexRole).toInt();
    if (normal < 0 || selected < 0 || static_cast<size_t>(std::max(normal, selected)) >= imglistLeft.size()) continue;
    imglistLeft[static_cast<size_t>(normal)] = LeftListPicture(item->cachedBitmap, false);
    imglistLeft[static_cast<size_t>(selected)] = LeftListPicture(item->cachedBitmap, true);
    QIcon icon(QPixmap::fromImage(imglistLeft[static_cast<size_t>(normal)]));
    icon.addPixmap(QPixmap::fromImage(imglistLeft[static_cast<size_t>(selected)]), QIcon::Selected);
    node->setIcon(0, icon);
  }
}
