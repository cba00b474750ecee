// The browser workspace: the thumbnail size slider on top, the folder tree on the left, a splitter
// and the thumbnails of the selected folder filling the rest. A click on a thumbnail opens its
// picture through the window.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "platform/vcl/image_list.h"

class CTreeViewThumb;
class QListWidget;
class QSplitter;
class QTreeWidget;
class TMyTrackBarMac;

// What the panel needs of the main window.
struct TBrowserWindowHooks {
  std::function<bool()> isProjectModified;
  // The save question before another picture is opened: mrYes, mrNo or mrCancel.
  std::function<int()> askSaveChanges;
  // File > Save As; true when the document was saved.
  std::function<bool()> saveAs;
  std::function<void(const std::string& path)> openImage;
  // Called with the folder chosen by a click on the tree, for the options.
  std::function<void(const std::string& folder)> storeFolder;
};

class TBrowserPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TBrowserPanel(QWidget* parent = nullptr);

  // The slider's position to a thumbnail side: 0 -> 32, 1 -> 64, 2 -> 96, 3 -> 128, 4 -> 180,
  // anything else -> 64.
  static int ThumbSideOf(double position);

  void tbDimPreviewChange();
  void treeviewDriveExpanding();
  void treeviewDriveClick();
  void listviewIconClick();

  TMyTrackBarMac* tbDimPreview;
  QTreeWidget* treeviewDrive;
  QSplitter* splitterLeft;
  QListWidget* listviewIcon;
  TImageList imgListThumb;
  CTreeViewThumb* thumbs = nullptr;  // the browser's folder tree, set by the window
  TBrowserWindowHooks hooks;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
