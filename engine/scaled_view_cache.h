// The scaled image of the last view rebuilds, kept so that a rebuild that would sample the same
// source pixels into the same places again (an overlay dragged over the photo, a zoom command that
// changes neither the zoom nor the visible part) copies them instead of reading the photo again.
//
// The key is everything the sampling reads: the source buffer, the engine's image write stamp (raised
// by every operation that may write or replace the photo's pixels, so a buffer written in place never
// matches an older key), the area written, the source column of every drawn column, the source row of
// every drawn row and whether the pixels are laid over white.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSurfaceData;

// The pixels a scaled drawing writes: columns [c0, c1) and rows [r0, r1) of the target.
struct s_DrawnArea {
  int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  bool operator==(const s_DrawnArea&) const = default;
};

struct s_ScaledViewKey {
  const CSurfaceData* source = nullptr;
  uint64_t stamp = 0;
  bool overWhite = false;
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  s_DrawnArea area;
  std::vector<int32_t> columns;  // source column of each drawn column
  std::vector<int32_t> rows;     // source row of each drawn row
  bool operator==(const s_ScaledViewKey&) const = default;
};

class CScaledViewCache {
 public:
  CScaledViewCache();
  ~CScaledViewCache();
  CScaledViewCache(const CScaledViewCache&) = delete;
  CScaledViewCache& operator=(const CScaledViewCache&) = delete;

  // True when the pixels of the key are kept; they are then copied into the key's area of the target
  // (and nothing else of it is touched), as the sampling would have written them; into the same area
  // of the copy too, when one is given (of the target's size).
  bool Restore(const s_ScaledViewKey& key, CSurfaceData& target, int workers, CSurfaceData* copy = nullptr) const;
  // After a sampling with the key: the target's area is kept when the rebuild before sampled the same
  // key, so a view that moves at every rebuild (scrolling) never pays for the extra copy.
  void Keep(s_ScaledViewKey key, const CSurfaceData& target);
  // Forgets the kept pixels and the last key.
  void Clear();

 private:
  s_ScaledViewKey last;
  bool hasLast = false;
  s_ScaledViewKey kept;
  std::unique_ptr<CSurfaceData> pixels;
};
