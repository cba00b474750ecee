// The four folder trees of the main window: the browser's, the batch workspace's source and
// destination trees (no thumbnails) and the album library's. The batch and album panels place the
// bare widgets made here.
#pragma once

#include <QPointer>
#include <memory>

#include "app/browser/folder_roots.h"
#include "platform/vcl/image_list.h"

class CTreeViewThumb;
class QListWidget;
class QTreeWidget;
class QWidget;
class TBrowserPanel;

class TFolderTrees {
 public:
  using TRootsMaker = std::unique_ptr<IFolderRoots> (*)();

  // Makes the trees, each with a grey 72 thumbnail background; the browser's and the album's
  // accept the seven picture extensions, the album's thumbnails are 80 x 80.
  TFolderTrees(TBrowserPanel* browser, QWidget* batchOwner, QWidget* albumOwner,
               TRootsMaker makeRoots = MakeSystemFolderRoots);
  // Deletes the browser's, the batch destination's and the batch source's trees, in this order,
  // then the album's.
  ~TFolderTrees();
  TFolderTrees(const TFolderTrees&) = delete;
  TFolderTrees& operator=(const TFolderTrees&) = delete;

  // Workers of the thumbnail fills (the engine's count).
  void SetWorkerCount(int count);

  QTreeWidget* treeviewSorg;
  QTreeWidget* treeviewDest;
  QTreeWidget* treeviewAlbum;
  QListWidget* listviewPhotoAlbum;
  TImageList imglistBatchSorg;
  TImageList imglistBatchDest;
  TImageList imglistPhotoAlbum;
  std::unique_ptr<CTreeViewThumb> albumThumbs;

 private:
  QPointer<TBrowserPanel> browserPanel_;
};

extern CTreeViewThumb* gThumbBrowser;
extern CTreeViewThumb* gThumbBatchSource;
extern CTreeViewThumb* gThumbBatchDest;
