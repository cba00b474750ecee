// A folder tree (desktop, documents, pictures, and the computer with its volumes) filled lazily as
// folders are opened, and, when it is given a list view, the thumbnails of the selected folder.
// Folder paths are absolute and end in '/'.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/folder_roots.h"

class CThumbnailSystem;
class QIcon;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TImageList;

class CTreeViewThumb : public QObject {
  Q_OBJECT
 public:
  // One per node.
  struct NODEDATA {
    QTreeWidgetItem* node = nullptr;  // the node for roots and volumes, the parent for filled folders
    std::string path;                 // empty for the computer root
    int32_t filled = 0;
    bool link = false;  // reached through a symbolic link
  };

  // Builds the tree when one is given. Null roots take the system's own.
  CTreeViewThumb(QTreeWidget* treeView, QListWidget* listView, TImageList* imageList,
                 std::unique_ptr<IFolderRoots> roots = nullptr);
  ~CTreeViewThumb() override;

  void BuildTree();
  // As a child of `parent`, else before `sibling`, else at the top level.
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, QTreeWidgetItem* sibling, const QString& caption,
                           NODEDATA* data, const QIcon& icon, bool expandButton);
  // Adds the node's subfolders the first time (not for the excluded root or a node without path).
  void FillNode(QTreeWidgetItem* node);
  // Whether `path` holds a folder that would become a node; stops at the first.
  static bool HasSubfolders(const std::string& path);
  // Fills the node, makes its folder current, fills the thumbnails and expands it. Nothing when it
  // is the node selected last in any tree.
  void SelectNode(QTreeWidgetItem* node);
  // The first node, in tree order, whose path is exactly `path`.
  QTreeWidgetItem* FindNodeByPath(const std::string& path) const;
  // Selects the node of `path`, or walks down to it through each of its folders from "/", stopping
  // at the first that has no node.
  void SelectPath(const std::string& path);

  void SetFilters(const std::vector<std::string>& filters);
  void SetBackground(int red, int green, int blue);
  void SetThumbSize(int width, int height);
  // Fills the thumbnails again from the current folder, if there is one.
  void Refresh();
  const std::string& GetPath() const { return currentFolder_; }

  QTreeWidget* TreeView() const { return treeView_; }
  QListWidget* ListView() const { return listView_; }
  CThumbnailSystem* Thumbnails() const { return thumbnails_.get(); }
  QTreeWidgetItem* ExcludedRoot() const { return excludedRoot_; }
  static NODEDATA* DataOf(const QTreeWidgetItem* node);

 private:
  void FreeNodes();
  NODEDATA* NewData(QTreeWidgetItem* node, const std::string& path);

  std::unique_ptr<CThumbnailSystem> thumbnails_;
  QTreeWidget* treeView_;
  QListWidget* listView_;
  std::unique_ptr<IFolderRoots> roots_;
  QTreeWidgetItem* excludedRoot_ = nullptr;
  std::vector<std::unique_ptr<NODEDATA>> nodes_;  // grows with the tree
  std::string currentFolder_;
};
