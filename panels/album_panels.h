// Pieces of the album panels that tests reach: the side list as the album library's list sink, and
// the reading of the cover measurements.
#pragma once

// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QString>
#include <cstdint>

#include "platform/vcl/image_list.h"

class QListWidget;

namespace tvx::panels {

// The leading decimal digits of `text` as a number ("25.4" is 25; no leading digit is 0), held at
// the int32 range.
int32_t ReadLeadingDigits(const QString& text);

// Fills the side list and its image list with a library's items.
class TAlbumListSink : public CAlbumLibraryListSink {
 public:
  TAlbumListSink(QListWidget* list, TImageList* images) : list_(list), images_(images) {}
  void Clear() override;
  void SetThumbnailSize(int side) override;
  void AddThumbnail(const CSurfaceData& thumbnail) override;
  void AddItem(const std::string& caption, int imageIndex) override;

 private:
  QListWidget* list_;
  TImageList* images_;
};

}  // namespace tvx::panels
