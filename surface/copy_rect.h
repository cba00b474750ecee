// Copies or blends a rectangle of another buffer into its owner, clipped to both.
#pragma once

#include <cstdint>

#include "surface/view_rect.h"

class CSurfaceData;

class CCopyRect {
 public:
  // The copier follows its owner: size, depth and storage are always the owner's current ones.
  explicit CCopyRect(const CSurfaceData* owner) : owner_(owner) {}

  // Clips the source rectangle to `source` and the destination to the owner; returns the width left.
  int Clip(s_ViewRect& dest, const CSurfaceData& source, s_ViewRect& src) const;

  // Copies the rectangle, or mixes it in through a 1-byte mask addressed in owner coordinates
  // (the owner's alpha then becomes the mask value).
  void Copy(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width, uint16_t height,
            const CSurfaceData* mask = nullptr) const;
  // 4-byte only: blends the source over the owner by the source alpha (scaled by the mask if given).
  void CopyAlpha(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width, uint16_t height,
                 const CSurfaceData* mask = nullptr) const;

 private:
  // Both rectangles of a copy, clipped; false when nothing is left.
  bool ClipRects(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width, uint16_t height,
                 s_ViewRect& d, s_ViewRect& s) const;

  const CSurfaceData* owner_;
};
