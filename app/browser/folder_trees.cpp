/*
 * Pairs each tree widget with the object that fills it and ties their lifetimes together. The
 * constructor makes the hidden batch and album widgets, then builds the four trees and hands the
 * browser's to its panel. Three of them are reached through globals, which the destructor sets
 * back to null. makeRoots is called once per tree because each tree takes ownership of its roots.
 */
#include "app/browser/folder_trees.h"

#include <QListWidget>
#include <QTreeWidget>

#include "app/browser/browser_panel.h"
#include "app/browser/thumbnail_system.h"
#include "app/browser/tree_view_thumb.h"

CTreeViewThumb* gThumbBrowser = nullptr;
CTreeViewThumb* gThumbBatchSource = nullptr;
CTreeViewThumb* gThumbBatchDest = nullptr;

namespace {

const std::vector<std::string> kPictureExtensions = {".bmp", ".jpg", ".jpeg", ".tga", ".tif", ".tiff", ".png"};

QTreeWidget* BareTree(QWidget* owner, const char* name) {
  auto* tree = new QTreeWidget(owner);
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->hide();
  return tree;
}

}  // namespace

TFolderTrees::TFolderTrees(TBrowserPanel* browser, QWidget* batchOwner, QWidget* albumOwner, TRootsMaker makeRoots) {
  treeviewSorg = BareTree(batchOwner, "treeviewSorg");
  treeviewDest = BareTree(batchOwner, "treeviewDest");
  treeviewAlbum = BareTree(albumOwner, "treeviewAlbum");
  listviewPhotoAlbum = new QListWidget(albumOwner);
  listviewPhotoAlbum->setObjectName("listviewPhotoAlbum");
  listviewPhotoAlbum->setViewMode(QListView::IconMode);
  listviewPhotoAlbum->setSortingEnabled(true);
  listviewPhotoAlbum->hide();

  gThumbBrowser = new CTreeViewThumb(browser->treeviewDrive, browser->listviewIcon, &browser->imgListThumb, makeRoots());
  gThumbBrowser->SetFilters(kPictureExtensions);
  gThumbBrowser->SetBackground(72, 72, 72);
  gThumbBrowser->SetThumbSize(128, 128);
  browser->thumbs = gThumbBrowser;
  // With no list view, selecting a folder in this tree records it and fills its node but makes no
  // thumbnails.
  gThumbBatchSource = new CTreeViewThumb(treeviewSorg, nullptr, &imglistBatchSorg, makeRoots());
  gThumbBatchSource->SetBackground(72, 72, 72);
  gThumbBatchDest = new CTreeViewThumb(treeviewDest, nullptr, &imglistBatchDest, makeRoots());
  gThumbBatchDest->SetBackground(72, 72, 72);
  albumThumbs = std::make_unique<CTreeViewThumb>(treeviewAlbum, listviewPhotoAlbum, &imglistPhotoAlbum, makeRoots());
  albumThumbs->SetThumbSize(80, 80);
  albumThumbs->SetFilters(kPictureExtensions);
  albumThumbs->SetBackground(72, 72, 72);
  browserPanel_ = browser;
}

void TFolderTrees::SetWorkerCount(int count) {
  // The batch trees are left out since they never fill thumbnails. A new count applies from the
  // next fill.
  if (gThumbBrowser) gThumbBrowser->Thumbnails()->SetWorkerCount(count);
  albumThumbs->Thumbnails()->SetWorkerCount(count);
}

TFolderTrees::~TFolderTrees() {
  // The QPointer is null if the panel went first; a living panel must not keep a pointer to the
  // tree deleted below.
  if (browserPanel_) browserPanel_->thumbs = nullptr;
  for (CTreeViewThumb** tree : {&gThumbBrowser, &gThumbBatchDest, &gThumbBatchSource}) {
    delete *tree;
    *tree = nullptr;
  }
  albumThumbs.reset();
}
