// The album filters the side list offers: caption text, filter and icon of each entry, dragged
// onto a photo of the album page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QIcon>

#include "language/text_ids.h"

// The side list's entries: caption text id, filter, icon index in the filter catalogue's icons
// (the picture generator draws each filter into its icon).
inline constexpr int32_t kAlbumFilterEntries[16][3] = {
    {LANG_FILTERNAME_NONE, 0, 90},           {LANG_FILTERNAME_GAMMA, 27, 0},
    {LANG_FILTERNAME_BRIGHTNESSCONTRAST, 28, 1}, {LANG_FILTERNAME_AUTOCONTRAST, 29, 2},
    {LANG_FILTERNAME_TEMPERATURE, 61, 91},   {LANG_FILTERNAME_HUESATURATION, 30, 3},
    {LANG_FILTERNAME_RGB, 25, 4},            {LANG_FILTERNAME_IMPROVECOLOR, 26, 5},
    {LANG_FILTERNAME_IMPROVEPHOTO, 703, 10}, {LANG_FILTERNAME_PHOTOCLEAN, 605, 14},
    {LANG_FILTERNAME_ANTIDITHERING, 730, 15}, {LANG_FILTERNAME_OLDPHOTO, 700, 16},
    {LANG_FILTERNAME_NEGATIVE, 19, 19},      {LANG_FILTERNAME_EMBOSS, 300, 58},
    {LANG_FILTERNAME_SNOW, 301, 59},         {LANG_FILTERNAME_GLOW, 902, 60}};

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
