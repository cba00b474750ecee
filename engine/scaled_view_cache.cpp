/*
 * Stores one finished scaled drawing and copies it back while the inputs of the sampling stay
 * equal. Restore is tried first, and after it returns false the caller samples and hands the
 * result to Keep. Keep compares with last, the key of the previous Keep call, while Restore
 * compares with kept, the key that describes the stored pixels. The two differ after a view
 * change, and the stored pixels then still serve their own key.
 */
#include "engine/scaled_view_cache.h"

#include <cstring>
#include <utility>

#include "platform/os/workers.h"
#include "surface/surface_data.h"

namespace {

// The area's rows of one surface into the other, and into a second one when given (all of the key's
// target size, 4 bytes a pixel).
void CopyArea(const CSurfaceData& from, CSurfaceData& to, const s_DrawnArea& area, int workers,
              CSurfaceData* also = nullptr) {
  const size_t bytes = size_t(area.c1 - area.c0) * 4;
  tvx::os::ParallelRows(area.r0, area.r1, workers <= 1 ? 1 : workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const uint8_t* row = from.GetPixelPtr(area.c0, y);
      std::memcpy(to.GetPixelPtr(area.c0, y), row, bytes);
      if (also) std::memcpy(also->GetPixelPtr(area.c0, y), row, bytes);
    }
  });
}

bool Fits(const CSurfaceData* s, const s_ScaledViewKey& key) {
  return s && s->GetWidth() == key.targetWidth && s->GetHeight() == key.targetHeight && s->GetBytesPerPixel() == 4;
}

bool IsEmpty(const s_DrawnArea& a) { return a.c1 <= a.c0 || a.r1 <= a.r0; }

}  // namespace

CScaledViewCache::CScaledViewCache() = default;
CScaledViewCache::~CScaledViewCache() = default;

bool CScaledViewCache::Restore(const s_ScaledViewKey& key, CSurfaceData& target, int workers,
                               CSurfaceData* copy) const {
  // The target's own size is checked as well as the key, since CopyArea does no bounds checks.
  if (!pixels || !Fits(&target, key) || !(key == kept)) return false;
  if (copy && !Fits(copy, key)) copy = nullptr;
  if (!IsEmpty(key.area)) CopyArea(*pixels, target, key.area, workers, copy);
  return true;
}

void CScaledViewCache::Keep(s_ScaledViewKey key, const CSurfaceData& target) {
  const bool again = hasLast && key == last;
  last = key;
  hasLast = true;
  if (!again || !Fits(&target, key)) return;
  if (!Fits(pixels.get(), key)) {
    pixels.reset();
    try {
      pixels = std::make_unique<CSurfaceData>(key.targetWidth, key.targetHeight, 4, CMemManager::ModeRam);
    } catch (...) {
      return;  // no room for the copy: the next rebuild samples again
    }
  }
  // Pixels outside the area may be left from an older key; Restore copies the same area, so they
  // are not read.
  if (!IsEmpty(key.area)) CopyArea(target, *pixels, key.area, 1);
  kept = std::move(key);
}

void CScaledViewCache::Clear() {
  pixels.reset();
  kept = s_ScaledViewKey();
  last = s_ScaledViewKey();
  hasLast = false;
}
