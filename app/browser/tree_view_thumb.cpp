/*
 * Shows folders as a tree that is read level by level and starts the thumbnails of the selected
 * one. BuildTree lays down the root nodes; FillNode reads one level of a folder, usually when its
 * node is first expanded or selected; SelectNode then passes the folder to the thumbnail system.
 * Each tree item carries a raw pointer to a record owned by nodes_, so a rebuild drops both
 * together. The last selected node is shared by all trees.
 */
#include "app/browser/tree_view_thumb.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/browser/thumbnail_system.h"
#include "platform/vcl/image_list.h"

namespace fs = std::filesystem;

namespace {

// The node selected last, in any tree: selecting it again does nothing.
QTreeWidgetItem* gLastNode = nullptr;

constexpr int kIconSide = 16;

// For captions only: paths stay as raw bytes, because a name that does not decode cleanly could
// not be turned back.
QString DisplayName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QIcon FolderIcon(const std::string& path) {
  static QFileIconProvider provider;
  return provider.icon(QFileInfo(DisplayName(path)));
}

// The folder's icon with a small arrow in its lower left corner.
QIcon WithLinkEmblem(const QIcon& icon) {
  QPixmap picture = icon.pixmap(kIconSide, kIconSide);
  // An icon without a picture still needs a surface to paint the emblem on.
  if (picture.isNull()) {
    picture = QPixmap(kIconSide, kIconSide);
    picture.fill(Qt::transparent);
  }
  QPainter painter(&picture);
  const int side = picture.width() / 2;
  const QRect box(0, picture.height() - side, side, side);
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  // For a 16 pixel picture the box covers x 0 to 7 and y 8 to 15: the shaft runs from (2,13) to
  // (5,10), and the next two lines draw the head at (5,10).
  painter.drawLine(box.left() + 2, box.bottom() - 2, box.right() - 2, box.top() + 2);
  painter.drawLine(box.right() - 2, box.top() + 2, box.right() - 2, box.top() + side / 2);
  painter.drawLine(box.right() - 2, box.top() + 2, box.right() - side / 2, box.top() + 2);
  return QIcon(picture);
}

bool IsHidden(const std::string& name) { return name.empty() || name[0] == '.'; }

// A subfolder that becomes a node: a folder, or a link that leads to one (named like its target).
struct TSubfolder {
  QString caption;
  // Ends in '/'; for a link it is the resolved target, not the link's own place.
  std::string path;
  bool link = false;
};

// Expects parentPath to end in '/', and writes `out` only when it returns true. The entry's own
// type is checked first without following links. A link "pics" to "/data/photos" gives the caption
// "photos" and the path "/data/photos/"; a link to "/" has no file name, so the whole path is its
// caption.
bool ReadSubfolder(const fs::directory_entry& entry, const std::string& parentPath, TSubfolder& out) {
  const std::string name = entry.path().filename().string();
  if (IsHidden(name)) return false;
  std::error_code error;
  const fs::file_status own = entry.symlink_status(error);
  if (error) return false;
  if (fs::is_directory(own)) {
    out = {DisplayName(name), parentPath + name + "/", false};
    return true;
  }
  if (!fs::is_symlink(own)) return false;
  // A broken link or a loop fails to resolve and makes no node.
  const fs::path target = fs::canonical(entry.path(), error);
  if (error || !fs::is_directory(target, error) || error) return false;
  const std::string targetName = target.filename().string();
  out = {DisplayName(targetName.empty() ? target.string() : targetName), WithTrailingSlash(target.string()), true};
  return true;
}

}  // namespace

CTreeViewThumb::CTreeViewThumb(QTreeWidget* treeView, QListWidget* listView, TImageList* imageList,
                               std::unique_ptr<IFolderRoots> roots)
    : thumbnails_(std::make_unique<CThumbnailSystem>(imageList, listView)),
      treeView_(treeView),
      listView_(listView),
      roots_(roots ? std::move(roots) : MakeSystemFolderRoots()) {
  if (!treeView_) return;
  // Opening a node by its button fills it too.
  connect(treeView_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { FillNode(node); });
  // The widget may be destroyed before this object. Its items are gone by then, so neither pointer
  // may be used again; the other methods test treeView_ for this.
  connect(treeView_, &QObject::destroyed, this, [this] {
    gLastNode = nullptr;
    treeView_ = nullptr;
  });
  BuildTree();
}

CTreeViewThumb::~CTreeViewThumb() { FreeNodes(); }

// An item without a stored pointer reads as 0 and so gives null.
CTreeViewThumb::NODEDATA* CTreeViewThumb::DataOf(const QTreeWidgetItem* node) {
  return node ? reinterpret_cast<NODEDATA*>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Has to run while the items still exist, since it asks gLastNode for its tree; BuildTree
// therefore calls it before clearing the widget.
void CTreeViewThumb::FreeNodes() {
  if (gLastNode && treeView_ && gLastNode->treeWidget() == treeView_) gLastNode = nullptr;
  excludedRoot_ = nullptr;
  nodes_.clear();
}

// Every record is allocated on its own, so its address, which the item stores, stays valid when
// nodes_ grows.
CTreeViewThumb::NODEDATA* CTreeViewThumb::NewData(QTreeWidgetItem* node, const std::string& path) {
  nodes_.push_back(std::make_unique<NODEDATA>());
  NODEDATA* data = nodes_.back().get();
  data->node = node;
  data->path = path;
  return data;
}

// A parent wins over a sibling; with only a sibling, the new node goes in just before it, at the
// same level. The expand button is shown without any children present, which is what allows a node
// to be filled later.
QTreeWidgetItem* CTreeViewThumb::AddNode(QTreeWidgetItem* parent, QTreeWidgetItem* sibling, const QString& caption,
                                         NODEDATA* data, const QIcon& icon, bool expandButton) {
  QTreeWidgetItem* node = nullptr;
  if (parent) {
    node = new QTreeWidgetItem(parent);
  } else if (sibling && !sibling->parent()) {
    node = new QTreeWidgetItem;
    treeView_->insertTopLevelItem(treeView_->indexOfTopLevelItem(sibling), node);
  } else if (sibling) {
    node = new QTreeWidgetItem;
    sibling->parent()->insertChild(sibling->parent()->indexOfChild(sibling), node);
  } else {
    node = new QTreeWidgetItem(treeView_);
  }
  node->setText(0, caption);
  node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
  if (!icon.isNull()) node->setIcon(0, icon);
  node->setChildIndicatorPolicy(expandButton ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
  return node;
}

void CTreeViewThumb::BuildTree() {
  if (!treeView_) return;
  FreeNodes();
  treeView_->clear();
  static QFileIconProvider provider;

  const std::vector<TFolderRoot> folders = roots_->UserFolders();
  QTreeWidgetItem* desktop = nullptr;
  for (size_t i = 0; i < folders.size(); ++i) {
    NODEDATA* data = NewData(nullptr, folders[i].path);
    QTreeWidgetItem* node =
        AddNode(nullptr, nullptr, QString::fromStdString(folders[i].name), data, FolderIcon(folders[i].path), true);
    data->node = node;
    if (i == 0) {
      // The desktop is filled when it is first opened, not now.
      desktop = node;
      // FillNode passes over this node while it is excluded. Moving the exclusion to the computer
      // node below makes the desktop fillable again.
      excludedRoot_ = desktop;
    } else {
      FillNode(node);
    }
  }

  // The empty path marks a node that is no folder: FillNode and SelectNode both stop at it, so its
  // children are just the volumes added below.
  NODEDATA* computerData = NewData(nullptr, std::string());
  QTreeWidgetItem* computer = AddNode(nullptr, nullptr, QString::fromStdString(roots_->ComputerName()), computerData,
                                      provider.icon(QFileIconProvider::Computer), true);
  computerData->node = computer;
  excludedRoot_ = computer;
  treeView_->setCurrentItem(computer);

  for (const TFolderRoot& volume : roots_->Volumes()) {
    NODEDATA* data = NewData(nullptr, WithTrailingSlash(volume.path));
    data->node = AddNode(computer, nullptr, QString::fromStdString(volume.name), data,
                         provider.icon(QFileIconProvider::Drive), true);
  }
}

// Stops at the first hit, as it only decides whether a node gets an expand button. A folder that
// cannot be read counts as having none.
bool CTreeViewThumb::HasSubfolders(const std::string& path) {
  std::error_code error;
  fs::directory_iterator entries(path, fs::directory_options::skip_permission_denied, error);
  if (error) return false;
  TSubfolder subfolder;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return false;
    if (ReadSubfolder(*entries, path, subfolder)) return true;
  }
  return false;
}

void CTreeViewThumb::FillNode(QTreeWidgetItem* node) {
  NODEDATA* data = DataOf(node);
  if (!node || node == excludedRoot_ || !data || data->path.empty() || data->filled) return;
  // Set before reading, so a folder is read once per BuildTree, even if reading fails. It also
  // makes the expansion that SelectNode triggers return at once.
  data->filled = 1;

  std::vector<TSubfolder> subfolders;
  std::error_code error;
  fs::directory_iterator entries(data->path, fs::directory_options::skip_permission_denied, error);
  if (!error) {
    TSubfolder subfolder;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
      if (error) break;
      if (ReadSubfolder(*entries, data->path, subfolder)) subfolders.push_back(subfolder);
    }
  }
  // Alphabetical, this level only.
  std::sort(subfolders.begin(), subfolders.end(), [](const TSubfolder& a, const TSubfolder& b) {
    // Names differing only in case fall back to an exact comparison, so "Photos" comes before
    // "photos" whatever order the disk gives.
    const int order = a.caption.compare(b.caption, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.caption < b.caption;
  });
  for (const TSubfolder& subfolder : subfolders) {
    NODEDATA* child = NewData(node, subfolder.path);
    child->link = subfolder.link;
    const QIcon icon = FolderIcon(subfolder.path);
    // The child gets its button but is not filled itself. Reading one level at a time keeps a link
    // back to a parent folder from recursing without end.
    AddNode(node, nullptr, subfolder.caption, child, subfolder.link ? WithLinkEmblem(icon) : icon,
            HasSubfolders(subfolder.path));
  }
  // Root nodes get their button unchecked, so it is taken away here once the folder proves to have
  // no subfolders.
  if (subfolders.empty()) {
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  } else if (treeView_) {
    treeView_->scrollToItem(node);
  }
}

// Selecting the computer node leaves currentFolder_ and the thumbnails as they were, but still
// counts as the last selection.
void CTreeViewThumb::SelectNode(QTreeWidgetItem* node) {
  if (!node || node == gLastNode) return;
  gLastNode = node;
  FillNode(node);
  const NODEDATA* data = DataOf(node);
  if (!data || data->path.empty()) return;
  currentFolder_ = data->path;
  if (listView_) thumbnails_->FillThumbnails(currentFolder_);
  if (!node->isExpanded()) node->setExpanded(true);
}

// Compares whole paths, final '/' included, and sees only nodes made so far. The first match in
// tree order wins, so a user folder's root node comes before the same folder under a volume.
QTreeWidgetItem* CTreeViewThumb::FindNodeByPath(const std::string& path) const {
  if (!treeView_) return nullptr;
  for (QTreeWidgetItemIterator it(treeView_); *it; ++it) {
    const NODEDATA* data = DataOf(*it);
    if (data && !data->path.empty() && data->path == path) return *it;
  }
  return nullptr;
}

void CTreeViewThumb::SelectPath(const std::string& path) {
  if (!treeView_ || path.empty()) return;
  auto select = [this](QTreeWidgetItem* node) {
    treeView_->setCurrentItem(node);
    SelectNode(node);
  };
  if (QTreeWidgetItem* node = FindNodeByPath(path)) {
    select(node);
    return;
  }
  if (path[0] != '/') return;
  const std::string wanted = WithTrailingSlash(path);
  // "/", then each folder level in turn; selecting a level fills it, so the next one exists.
  size_t end = 0;
  // "/home/a" is walked as "/", "/home/" and "/home/a/". The final '/' of `wanted` guarantees that
  // find succeeds. If a level has no node, the walk ends with the last one found still selected.
  while (end < wanted.size()) {
    end = wanted.find('/', end) + 1;
    QTreeWidgetItem* node = FindNodeByPath(wanted.substr(0, end));
    if (!node) return;
    select(node);
  }
}

void CTreeViewThumb::SetFilters(const std::vector<std::string>& filters) { thumbnails_->SetFilters(filters); }

// Packs the colour as 0x00BBGGRR: (255, 128, 0) becomes 0x000080FF. Clamping keeps a value from
// spilling into the next channel.
void CTreeViewThumb::SetBackground(int red, int green, int blue) {
  thumbnails_->SetBackground(static_cast<uint32_t>(std::clamp(red, 0, 255)) |
                             static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8 |
                             static_cast<uint32_t>(std::clamp(blue, 0, 255)) << 16);
}

void CTreeViewThumb::SetThumbSize(int width, int height) { thumbnails_->SetThumbSize(width, height); }

// Goes straight to the thumbnails, because selecting the same node again would do nothing. The
// tree itself is not read again.
void CTreeViewThumb::Refresh() {
  if (!currentFolder_.empty() && listView_) thumbnails_->FillThumbnails(currentFolder_);
}
