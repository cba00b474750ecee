// Drag and drop onto the album page. The side list's drag carries the item's kind (the list's
// Tag), its caption and, for album filters, the filter; a folder photo also carries its file URL.
// A local regular file dragged from the desktop counts as a folder photo.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

class QListWidgetItem;
class QMimeData;
class TfrmMain;

struct s_AlbumDragItem {
  int32_t kind = 0;  // 1..6 library items and templates, 10 album filters, 100 photos
  int32_t filter = 0;
  std::string caption;
  std::string path;  // the photo's file, when the drag names it
};

QByteArray EncodeAlbumDragItem(const s_AlbumDragItem& item);
// False for data that is neither a side-list item nor a single local regular file.
bool DecodeAlbumDragItem(const QMimeData* data, s_AlbumDragItem& item);
// The drag data of a side-list item; null without an item or list.
QMimeData* AlbumDragData(const TfrmMain& window, const QListWidgetItem* item);
// Lets the side list start drags and imgMain take them (once, after the panels are bound).
void BindAlbumDrops(TfrmMain& window);
// True over the album page in the album workspace for an item the drop understands.
bool imgMainDragOver(TfrmMain& window, const QMimeData* data, int X, int Y);
void imgMainDragDrop(TfrmMain& window, const QMimeData* data, int X, int Y);
// The drop of `item` at the page point (x, y); false when nothing was to be refreshed.
bool AlbumDrop(TfrmMain& window, const s_AlbumDragItem& item, int32_t x, int32_t y);
// The side panel's close picture.
void imgAlbumCloseClick(TfrmMain& window);
