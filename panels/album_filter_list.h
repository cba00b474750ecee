// The album filters the side list offers: caption text, filter and icon of each entry, dragged
// onto a photo of the album page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QIcon>

class CLanguage;
class QListWidget;

struct s_AlbumFilterEntry {
  int32_t key = 0;     // caption text id (its low 16 bits)
  int32_t filter = 0;  // the filter the album applies to a photo; 0 none
  int32_t icon = 0;    // index in the filter catalogue's icons
  int32_t enabled = 0;
};

class classAlbumFiltri {
 public:
  static constexpr int32_t kCapacity = 50;
  // The item data role that holds the address of the entry's filter field.
  static constexpr int kFilterRole = 0x0100 + 2;  // Qt::UserRole + 2

  // Writes the next entry; false and nothing written when the list is full.
  bool Add(int32_t key, int32_t filter, int32_t icon, int32_t enabled);
  // Empties the list and adds one item per entry: the caption in the language, the icon, and the
  // entry's filter field as the item's data.
  void FillListView(QListWidget* list, const CLanguage* language, const std::vector<QIcon>& icons) const;
  int32_t Count() const { return count_; }
  const s_AlbumFilterEntry& Entry(int32_t index) const { return entries_[static_cast<size_t>(index)]; }

 private:
  std::array<s_AlbumFilterEntry, kCapacity> entries_{};
  int32_t count_ = 0;
};
