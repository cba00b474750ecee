/*
 * Builds the folder browser, a size slider above a splitter with the folder tree and the thumbnail
 * list, and passes their signals on to thumbs. A tree click selects a folder, a slider move makes
 * the thumbnails anew, and a click on a thumbnail leads through the save question to the openImage
 * hook. The constructor does not set thumbs, and the handlers do nothing while it is null.
 */
#include "app/browser/browser_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "app/browser/thumbnail_system.h"
#include "app/browser/tree_view_thumb.h"
#include "app/message_boxes.h"
#include "controls/my_track_bar_mac.h"
#include "platform/vcl/events.h"

TBrowserPanel::TBrowserPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("panelBrowser");
  tbDimPreview = new TMyTrackBarMac(this);
  tbDimPreview->setObjectName("tbDimPreview");
  tbDimPreview->SetMin(0);
  tbDimPreview->SetMax(4);
  tbDimPreview->SetFrequency(1);
  // Position 1 stands for 64 pixels. It is set before OnChange is assigned, so this first value
  // cannot call the handler.
  tbDimPreview->SetPosition(1);
  tbDimPreview->OnChange = [this](QObject*) { tbDimPreviewChange(); };

  splitterLeft = new QSplitter(Qt::Horizontal, this);
  splitterLeft->setObjectName("splitterLeft");
  treeviewDrive = new QTreeWidget(splitterLeft);
  treeviewDrive->setObjectName("treeviewDrive");
  treeviewDrive->setHeaderHidden(true);
  // Tag 0 means idle; the tree handlers refuse to run on any other value.
  SetTag(treeviewDrive, 0);
  listviewIcon = new QListWidget(splitterLeft);
  listviewIcon->setObjectName("listviewIcon");
  listviewIcon->setViewMode(QListView::IconMode);
  listviewIcon->setResizeMode(QListView::Adjust);
  listviewIcon->setMovement(QListView::Static);
  listviewIcon->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listviewIcon->setSortingEnabled(true);
  listviewIcon->setIconSize(QSize(imgListThumb.Width(), imgListThumb.Height()));
  splitterLeft->setStretchFactor(1, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(tbDimPreview);
  column->addWidget(splitterLeft, 1);

  connect(treeviewDrive, &QTreeWidget::itemExpanded, this, [this] { treeviewDriveExpanding(); });
  connect(treeviewDrive, &QTreeWidget::itemClicked, this, [this] { treeviewDriveClick(); });
  connect(listviewIcon, &QListWidget::itemClicked, this, [this] { listviewIconClick(); });
  // Esc pressed anywhere in the window ends a running fill; the thumbnails made so far stay.
  qApp->installEventFilter(this);
}

// Being installed on the application, this sees the events of all its windows. Esc is swallowed
// only for a widget in the panel's own window while a fill runs; otherwise it keeps its usual
// effect, for instance closing a dialog.
bool TBrowserPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
    return QWidget::eventFilter(watched, event);
  auto* target = qobject_cast<QWidget*>(watched);
  if (!thumbs || !target || target->window() != window() || !thumbs->Thumbnails()->IsFilling()) return false;
  thumbs->Thumbnails()->StopFill();
  return true;  // the Esc that ended the fill does nothing else
}

// Fractions are dropped, so 2.9 gives 96; a position outside 0 to 4 falls back to 64.
int TBrowserPanel::ThumbSideOf(double position) {
  switch (static_cast<int>(std::trunc(position))) {
    case 0: return 32;
    case 1: return 64;
    case 2: return 96;
    case 3: return 128;
    case 4: return 180;
    default: return 64;
  }
}

void TBrowserPanel::tbDimPreviewChange() {
  if (!thumbs) return;
  const int side = ThumbSideOf(tbDimPreview->Position());
  // The new size has to be in place before Refresh makes the thumbnails again.
  thumbs->SetThumbSize(side, side);
  listviewIcon->clear();
  thumbs->Refresh();
}

// A tree handler runs only when no other one is running (Tag 1 meanwhile), so clicks and
// expansions during a selection are ignored.
void TBrowserPanel::treeviewDriveExpanding() {
  if (!thumbs || GetTag(treeviewDrive) != 0) return;
  SetTag(treeviewDrive, 1);
  if (QTreeWidgetItem* node = treeviewDrive->currentItem()) thumbs->SelectNode(node);
  SetTag(treeviewDrive, 0);
}

void TBrowserPanel::treeviewDriveClick() {
  if (!thumbs || GetTag(treeviewDrive) != 0) return;
  // Each path from here must reach the reset to 0 below, or the tree would ignore clicks from then
  // on.
  SetTag(treeviewDrive, 1);
  if (QTreeWidgetItem* node = treeviewDrive->currentItem()) {
    thumbs->SelectNode(node);
    // Read after SelectNode, so that the stored path reflects the new selection.
    if (hooks.storeFolder) hooks.storeFolder(thumbs->GetPath());
  }
  SetTag(treeviewDrive, 0);
}

// A click that leaves the item unselected opens nothing. Folder and file name are joined without a
// separator, so the folder has to bring its own.
void TBrowserPanel::listviewIconClick() {
  QListWidgetItem* item = listviewIcon->currentItem();
  if (!thumbs || !item || !item->isSelected() || !hooks.openImage) return;
  // The folder the list shows, which is not the tree's when that folder could not be read.
  const std::string path =
      thumbs->Thumbnails()->Folder() + item->data(CThumbnailSystem::kFileNameRole).toByteArray().toStdString();
  if (hooks.isProjectModified && hooks.isProjectModified()) {
    // Without an askSaveChanges hook the answer is cancel, so a modified project is not replaced
    // unasked. Yes goes on only if saveAs exists and succeeds; an answer other than yes or cancel
    // opens the picture without saving.
    const int answer = hooks.askSaveChanges ? hooks.askSaveChanges() : static_cast<int>(mrCancel);
    if (answer == mrCancel) return;
    // Another picture replaces this one only once it is saved.
    if (answer == mrYes && !(hooks.saveAs && hooks.saveAs())) return;
  }
  if (hooks.openImage) hooks.openImage(path);
}
