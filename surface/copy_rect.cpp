/*
 * Copies or blends pixels row by row, once both rectangles are cut to what source and owner can
 * supply. Copy and CopyAlpha check the pixel depths first, then let ClipRects build the rectangles
 * and Clip shrink them, so their loops test bounds only against the mask. The mask is addressed by
 * owner position and may be smaller than the owner.
 */
#include "surface/copy_rect.h"

#include <cstring>

#include "surface/surface_data.h"

// Cutting the left or top of one rectangle shifts the other equally, so pixels keep their
// partners: source x -5, width 20, destination x 0 become source 0, width 15, destination 5. The
// size can end up zero or negative, which callers must test. The size passed in `d` is ignored.
int CCopyRect::Clip(s_ViewRect& d, const CSurfaceData& source, s_ViewRect& s) const {
  // 64-bit sums: callers may pass any offsets.
  auto clamp32 = [](int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  int64_t sx = s.x0, sy = s.y0, sw = s.w, sh = s.h, dx = d.x0, dy = d.y0;
  if (sx < 0) { sw += sx; dx -= sx; sx = 0; }
  if (sx + sw > source.GetWidth()) sw = source.GetWidth() - sx;
  if (sy < 0) { sh += sy; dy -= sy; sy = 0; }
  if (sy + sh > source.GetHeight()) sh = source.GetHeight() - sy;
  int64_t w = sw, h = sh;
  // The source needs no second clip: its start grows by what the width loses, so its right edge
  // stays put.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dx + w > owner_->GetWidth()) w = owner_->GetWidth() - dx;
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  if (dy + h > owner_->GetHeight()) h = owner_->GetHeight() - dy;
  s.x0 = clamp32(sx);
  s.y0 = clamp32(sy);
  d.x0 = clamp32(dx);
  d.y0 = clamp32(dy);
  s.w = d.w = clamp32(w);
  s.h = d.h = clamp32(h);
  return s.w;
}

bool CCopyRect::ClipRects(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width,
                          uint16_t height, s_ViewRect& d, s_ViewRect& s) const {
  s = s_ViewRect::FromSize(sx, sy, width, height);
  d = s_ViewRect::FromSize(dx, dy, width, height);
  Clip(d, source, s);
  return s.w > 0 && s.h > 0;
}

void CCopyRect::Copy(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width, uint16_t height,
                     const CSurfaceData* mask) const {
  const int bpp = owner_->GetBytesPerPixel();
  if (source.GetBytesPerPixel() != bpp) return;
  s_ViewRect s, d;
  if (!ClipRects(dx, dy, source, sx, sy, width, height, d, s)) return;
  const int w = s.w, h = s.h;
  if (mask && mask->GetBytesPerPixel() != 1) mask = nullptr;

  for (int i = 0; i < h; ++i) {
    const uint8_t* src = source.GetRowPtr(s.y0 + i) + static_cast<size_t>(s.x0) * bpp;
    uint8_t* dst = owner_->GetRowPtr(d.y0 + i) + static_cast<size_t>(d.x0) * bpp;
    const bool rowMasked = mask && d.y0 + i < mask->GetHeight();
    if (!rowMasked) {
      if (!mask) std::memmove(dst, src, static_cast<size_t>(w) * bpp);
      continue;
    }
    // The mask is read only where it exists; owner pixels beyond it are left as they are.
    const uint8_t* m = mask->GetRowPtr(d.y0 + i);
    const int mw = mask->GetWidth() - d.x0;
    // Negative when the rectangle starts right of the mask; the loop then does not run.
    const int n = w < mw ? w : mw;
    for (int j = 0; j < n; ++j) {
      const int mv = m[d.x0 + j];
      if (bpp == 4) {
        // Mask 64 over owner 200 and source 100 gives (191 * 200 + 64 * 100) / 255 = 174.
        for (int c = 0; c < 3; ++c) dst[4 * j + c] = static_cast<uint8_t>(((255 - mv) * dst[4 * j + c] + mv * src[4 * j + c]) / 255);
        dst[4 * j + 3] = static_cast<uint8_t>(mv);
      } else {
        dst[j] = static_cast<uint8_t>(((255 - mv) * dst[j] + mv * src[j]) / 255);
      }
    }
  }
}

void CCopyRect::CopyAlpha(int dx, int dy, const CSurfaceData& source, int sx, int sy, uint16_t width,
                          uint16_t height, const CSurfaceData* mask) const {
  if (source.GetBytesPerPixel() != 4 || owner_->GetBytesPerPixel() != 4) return;
  s_ViewRect s, d;
  if (!ClipRects(dx, dy, source, sx, sy, width, height, d, s)) return;
  const int w = s.w, h = s.h;
  if (mask && mask->GetBytesPerPixel() != 1) mask = nullptr;

  for (int i = 0; i < h; ++i) {
    const uint8_t* src = source.GetRowPtr(s.y0 + i) + 4 * static_cast<size_t>(s.x0);
    uint8_t* dst = owner_->GetRowPtr(d.y0 + i) + 4 * static_cast<size_t>(d.x0);
    const uint8_t* m = mask && d.y0 + i < mask->GetHeight() ? mask->GetRowPtr(d.y0 + i) : nullptr;
    const int mw = mask ? mask->GetWidth() - d.x0 : 0;
    for (int j = 0; j < w; ++j) {
      int a = src[4 * j + 3];
      // A pixel outside the mask counts as mask 0 and keeps its colour; mask 128 with source alpha
      // 200 gives 100.
      if (mask) a = (m && j < mw) ? m[d.x0 + j] * a / 255 : 0;
      // The difference may be negative: a = 100, owner 200, source 50 adds -58 and gives 142.
      for (int c = 0; c < 3; ++c) dst[4 * j + c] = static_cast<uint8_t>(dst[4 * j + c] + a * (src[4 * j + c] - dst[4 * j + c]) / 255);
      dst[4 * j + 3] = src[4 * j + 3];
    }
  }
}
