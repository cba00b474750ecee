// Drag and drop onto the album page: photos of a folder (or a file from the desktop), library
// items, page and cover templates and album filters, dragged from the side list onto imgMain.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

#include "album/album_container_edits.h"
#include "album/photo_album.h"
#include "app/album_drop.h"
#include "app/browser/folder_trees.h"
#include "app/browser/thumbnail_system.h"
#include "app/browser/tree_view_thumb.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "panels/album_filter_list.h"
#include "platform/vcl/events.h"

namespace {

constexpr const char* kAlbumItemMime = "application/x-tavrix-album-item";

// A regular file, or a link to one: a FIFO or a device named by a drag would block the reader.
bool IsRegularFileOrLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::status(path, error));
}

// The side list's kinds: library items 1..6, album filters 10, folder photos 100.
bool IsAlbumItemKind(int32_t kind) { return (kind >= 1 && kind <= 6) || kind == 10 || kind == 100; }

// An album filter the drop may set: none (0 or below) or a filter of the registry.
bool IsKnownAlbumFilter(int32_t filter) {
  if (filter <= 0) return true;
  if (filter > INT16_MAX) return false;
  static const CFiltri registry;
  const CFilterTemplate32* known = registry.GetFilter32(static_cast<FilterId>(filter));
  return known && known->option.FilterId == static_cast<FilterId>(filter);
}

// The library item's name under which a kind's caption is looked up.
std::string LibraryItemName(int32_t kind, const std::string& caption) {
  switch (kind) {
    case 1: return "\\background\\" + caption + ".jpg";
    case 2: return "\\clipart\\" + caption + ".png";
    case 3: return "\\frame\\" + caption + ".png";
    case 4: return "\\mask\\" + caption + ".png";
    case 5: return "\\template\\" + caption + ".tmvp";
    case 6: return "\\templatecover\\" + caption + ".tmvp";
    default: return {};
  }
}

// Starts the side list's drags and turns the canvas's drag events into the window's handlers.
class TAlbumDragFilter : public QObject {
 public:
  TAlbumDragFilter(TfrmMain* window, QListWidget* list)
      : QObject(window), window_(window), list_(list), viewport_(list ? list->viewport() : nullptr) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport is compared as kept: while the list is being destroyed it must not be asked, and
    // only the press, move and drop events the list handles reach it.
    if (viewport_ && watched == viewport_.data()) {
      switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
          return ListEvent(event);
        default:
          return false;
      }
    }
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QPoint at = drag->position().toPoint();
        if (imgMainDragOver(*window_, drag->mimeData(), at.x(), at.y())) {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QPoint at = drop->position().toPoint();
        if (imgMainDragOver(*window_, drop->mimeData(), at.x(), at.y())) {
          drop->setDropAction(Qt::CopyAction);
          drop->accept();
          imgMainDragDrop(*window_, drop->mimeData(), at.x(), at.y());
        } else {
          drop->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // A press and a move of the drag distance with an item under the pointer start the drag.
  bool ListEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::LeftButton) pressAt_ = press->position().toPoint();
      return false;
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
      // Nothing is dropped back onto the list.
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData()->hasFormat(kAlbumItemMime)) {
        drag->ignore();
        return true;
      }
      return false;
    }
    if (event->type() != QEvent::MouseMove) return false;
    auto* move = static_cast<QMouseEvent*>(event);
    if (!(move->buttons() & Qt::LeftButton) ||
        (move->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
      return false;
    QListWidgetItem* item = list_->itemAt(pressAt_);
    if (!item) return false;
    list_->setCurrentItem(item);
    QMimeData* data = AlbumDragData(*window_, item);
    if (!data) return false;
    auto* drag = new QDrag(list_);
    drag->setMimeData(data);
    drag->setPixmap(item->icon().pixmap(list_->iconSize()));
    drag->exec(Qt::CopyAction);
    return true;
  }

  TfrmMain* window_;
  QListWidget* list_;
  QPointer<QObject> viewport_;
  QPoint pressAt_;
};

}  // namespace

QMimeData* AlbumDragData(const TfrmMain& window, const QListWidgetItem* item) {
  const TFolderTrees* folderTrees = window.folderTrees.get();
  QListWidget* list = folderTrees ? folderTrees->listviewPhotoAlbum : nullptr;
  if (!item || !list) return nullptr;
  s_AlbumDragItem dragged;
  dragged.kind = static_cast<int32_t>(GetTag(list));
  const QByteArray stored = item->data(CThumbnailSystem::kFileNameRole).toByteArray();
  dragged.caption = stored.isEmpty() ? item->text().toStdString() : stored.toStdString();
  const quintptr filterField = item->data(classAlbumFiltri::kFilterRole).value<quintptr>();
  if (dragged.kind == 10 && filterField) dragged.filter = *reinterpret_cast<const int32_t*>(filterField);
  auto* data = new QMimeData;
  data->setData(kAlbumItemMime, EncodeAlbumDragItem(dragged));
  if (dragged.kind == 100 && folderTrees->albumThumbs) {
    const std::string path = folderTrees->albumThumbs->GetPath() + dragged.caption;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  }
  return data;
}

QByteArray EncodeAlbumDragItem(const s_AlbumDragItem& item) {
  return QByteArray::number(item.kind) + '\n' + QByteArray::number(item.filter) + '\n' +
         QByteArray::fromStdString(item.caption);
}

bool DecodeAlbumDragItem(const QMimeData* data, s_AlbumDragItem& item) {
  if (!data) return false;
  if (data->hasFormat(kAlbumItemMime)) {
    const QByteArray bytes = data->data(kAlbumItemMime);
    const qsizetype first = bytes.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
    if (second < 0) return false;
    bool kindOk = false, filterOk = false;
    item.kind = bytes.left(first).toInt(&kindOk);
    item.filter = bytes.mid(first + 1, second - first - 1).toInt(&filterOk);
    item.caption = bytes.mid(second + 1).toStdString();
    item.path.clear();
    // The type can come from any program: only what our own list makes is taken.
    if (!kindOk || !filterOk || !IsAlbumItemKind(item.kind)) return false;
    if (item.kind == 10 && !IsKnownAlbumFilter(item.filter)) return false;
    if (item.kind == 100 && data->hasUrls() && data->urls().size() == 1 && data->urls()[0].isLocalFile()) {
      item.path = data->urls()[0].toLocalFile().toStdString();
      if (!IsRegularFileOrLink(item.path)) return false;
    }
    return true;
  }
  // A single local regular file from the desktop is a folder photo.
  if (!data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) return false;
  const std::string path = data->urls()[0].toLocalFile().toStdString();
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return false;
  item = s_AlbumDragItem{100, 0, std::filesystem::path(path).filename().string(), path};
  return true;
}

void BindAlbumDrops(TfrmMain& window) {
  QListWidget* list = window.folderTrees ? window.folderTrees->listviewPhotoAlbum : nullptr;
  auto* filter = new TAlbumDragFilter(&window, list);
  window.imgMain->setAcceptDrops(true);
  window.imgMain->installEventFilter(filter);
  if (list) {
    list->setDragEnabled(false);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(filter);
  }
}

bool imgMainDragOver(TfrmMain& window, const QMimeData* data, int X, int Y) {
  if (!window.IsWorkspaceDown(wsPhotoAlbum)) return false;
  s_AlbumDragItem item;
  if (!DecodeAlbumDragItem(data, item)) return false;
  const QPoint at = window.ImagePoint(X, Y);
  int32_t x = at.x(), y = at.y();
  CommandResult over = window.ExecuteCommand(264, &x, &y);
  return over && *static_cast<const uint8_t*>(over) != 0;
}

void imgMainDragDrop(TfrmMain& window, const QMimeData* data, int X, int Y) {
  if (!window.IsWorkspaceDown(wsPhotoAlbum)) return;
  s_AlbumDragItem item;
  if (!DecodeAlbumDragItem(data, item)) return;
  const QPoint at = window.ImagePoint(X, Y);
  if (!AlbumDrop(window, item, at.x(), at.y())) return;
  window.RefreshView(1, 0, 0);
  window.RefreshLeftPanel(0);
}

namespace {

// Selects what lies under the point (the object, else the page background).
void SelectAlbumObjectAt(TfrmMain& window, int32_t x, int32_t y) {
  if (window.ExecuteCommand(264, &x, &y)) window.ExecuteCommand(263, &x, &y);
}

s_TavrixPhotoAlbumContainer* SelectedContainer(TfrmMain& window, uint8_t type) {
  return static_cast<s_TavrixPhotoAlbumContainer*>(window.ExecuteCommand(274, &type));
}

s_TavrixPhotoAlbumObject* SelectedObject(TfrmMain& window) {
  return static_cast<s_TavrixPhotoAlbumObject*>(window.ExecuteCommand(254));
}

// The new object takes its picture's proportions and is centred on the drop point.
void FitAndCentreNewObject(TfrmMain& window, int32_t x, int32_t y) {
  s_TavrixPhotoAlbumObject* object = SelectedObject(window);
  if (!object) return;
  FitObjectToPhoto(object);
  CentreObjectOn(object, x, y);
}

}  // namespace

namespace {

// The photo into the container; a path that is not a regular file is not opened and counts as a
// photo that cannot be read.
void LoadPhoto(s_TavrixPhotoAlbumContainer* photo, const std::string& path) {
  if (IsRegularFileOrLink(path)) LoadContainerImage(photo, path.c_str());
}

}  // namespace

bool AlbumDrop(TfrmMain& window, const s_AlbumDragItem& item, int32_t x, int32_t y) {
  TFolderTrees* folderTrees = window.folderTrees.get();
  TframeMainRight* frameMainRight = window.frameMainRight;
  CTavrix_PhotoAlbumLibrary* library = gEngine ? gEngine->GetAlbumLibrary() : nullptr;
  // The library item's preview copy into the container (nothing when either is missing).
  auto loadItem = [library](s_TavrixPhotoAlbumContainer* container, const std::string& name) {
    if (!library || !container) return false;
    if (!library->FindItem(name)) return false;
    s_TOCItem* preview = library->FindPreviewItem(name);
    if (!preview) return false;
    library->LoadContainerFromItem(preview, &container);
    return true;
  };
  switch (item.kind) {
    case 100: {
      std::string path = item.path;
      if (path.empty() && folderTrees && folderTrees->albumThumbs) path = folderTrees->albumThumbs->GetPath() + item.caption;
      auto* browserNew = frameMainRight->toolbutAlbumBrowserNew;
      if (browserNew && browserNew->isChecked()) {
        if (frameMainRight->toolbutPhotoAlbumElement_All) frameMainRight->toolbutPhotoAlbumElement_All->setChecked(true);
        // The whole-object mode of the element buttons; the list and the view are refreshed once,
        // after the drop, not also before the object exists.
        window.SetToolMode(707, 0);
        window.ExecuteCommand(256);
        if (s_TavrixPhotoAlbumContainer* photo = SelectedContainer(window, 3)) {
          LoadPhoto(photo, path);
          FitAndCentreNewObject(window, x, y);
        }
      } else {
        SelectAlbumObjectAt(window, x, y);
        if (s_TavrixPhotoAlbumContainer* photo = SelectedContainer(window, 3)) LoadPhoto(photo, path);
        if (auto* object = SelectedObject(window)) object->UpdateThumbnail();
      }
      gEngine->SetAlbumModified(1);
      return true;
    }
    case 1:
    case 3:
    case 4: {
      SelectAlbumObjectAt(window, x, y);
      const uint8_t type = item.kind == 3 ? 1 : item.kind == 4 ? 2 : 3;
      if (loadItem(SelectedContainer(window, type), LibraryItemName(item.kind, item.caption))) gEngine->SetAlbumModified(1);
      return true;
    }
    case 2: {
      window.ExecuteCommand(256);
      if (loadItem(SelectedContainer(window, 3), LibraryItemName(2, item.caption))) FitAndCentreNewObject(window, x, y);
      gEngine->SetAlbumModified(1);
      return true;
    }
    case 5:
    case 6: {
      const std::string name = LibraryItemName(item.kind, item.caption);
      if (item.kind == 6) {
        CommandResult page = window.ExecuteCommand(250);
        window.ExecuteCommand(237, page);
        int32_t cover = 0;
        if (window.CopyCommandResult(&cover, 4) != 1 || cover == 0) return false;
      }
      if (!library || !library->FindItem(name)) return true;
      s_TavrixPhotoAlbumPage* page = nullptr;
      float scale = library->LoadTemplate(name, &page);
      if (scale > 0.0f && page) {
        CommandResult current = window.ExecuteCommand(250);
        if (current) {
          window.ExecuteCommand(item.kind == 5 ? 252 : 253, page, &scale);
          if (item.kind == 6) window.ExecuteCommand(240, page);
          window.ExecuteCommand(245, page, current);
          // The delete knows the page that takes the deleted one's place: Undo swaps them back.
          window.ExecuteCommand(244, page);
          window.ExecuteCommand(249, page);
        }
      }
      return true;
    }
    case 10: {
      if (!IsKnownAlbumFilter(item.filter)) return false;
      SelectAlbumObjectAt(window, x, y);
      if (s_TavrixPhotoAlbumContainer* photo = SelectedContainer(window, 3)) {
        const FilterId filter = static_cast<FilterId>(item.filter & 0xFFFF);
        if (static_cast<int16_t>(filter) <= 0) {
          RemoveContainerFilter(photo);
        } else {
          photo->filter = filter;
          if (!photo->filtri) photo->filtri = new CFiltri();
        }
        gEngine->SetAlbumModified(1);
      }
      window.ExecuteCommand(269);
      return true;
    }
    default:
      return false;
  }
}

void imgAlbumCloseClick(TfrmMain& window) {
  window.ShowSidePanel(nullptr);
  window.RefreshView(0, 0, 0);
  window.RefreshLeftPanel(1);
}
