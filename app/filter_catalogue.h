// The filter catalogue: which filter stands in which panel of the right frame, under which group,
// with which name (a text id) and icon. The Filters menu finds its filters through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct s_FilterCatalogueEntry {
  int32_t CaptionTextId = 0;  // readers use the low 16 bits
  int32_t FilterId = 0;
  int32_t IconIndex = 0;
  int32_t Enabled = 0;
};

class CFilterCatalogue {
 public:
  static constexpr int kCategories = 10, kGroups = 20, kEntries = 50;

  // Appends to a group; an entry beyond the table's bounds is dropped.
  void Add(int category, int group, const s_FilterCatalogueEntry& entry);
  int32_t Count(int category, int group) const;
  const s_FilterCatalogueEntry& Entry(int category, int group, int position) const;
  // The filter id of the first entry carrying `captionTextId` (categories 0-7, groups 0-14, in
  // order), its category in `category`; -1 for no entry (category unchanged) or a disabled one.
  int32_t FindFilterByCaptionId(int32_t captionTextId, int32_t& category) const;
  // The icon index of the first entry of `filterId` that has one, in the order of the table; -1
  // for none.
  int32_t IconIndexOf(int32_t filterId) const;

 private:
  std::array<std::array<std::array<s_FilterCatalogueEntry, kEntries>, kGroups>, kCategories> entries_{};
  std::array<std::array<int32_t, kGroups>, kCategories> counts_{};
};

// The program's catalogue, in the order of its panels.
void FillFilterCatalogue(CFilterCatalogue& catalogue);
