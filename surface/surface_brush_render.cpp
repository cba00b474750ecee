/*
 * Blends paint into the target in place, one pixel at a time. In the colour and clone classes,
 * Render checks that the bound slots hold surfaces, Dispatch picks a routine by pixel depth and
 * mask, and that routine passes a small per-pixel function to WalkCoverage, which does all the
 * clipping. The alpha class chooses its depth itself and takes no mask. Slots are read again at
 * each call, so a surface swapped behind a slot is picked up by the next Render.
 */
#include "surface/surface_brush_render.h"

#include <algorithm>

#include "surface/surface_data.h"
#include "surface/view_surface_data.h"

namespace {

// Calls paint(target pixel, source pixel or null, weight, coverage) for every pixel of the
// coverage's row spans that lies inside the target and, when given, whose displaced position
// (x + dx, y + dy) lies inside both the source and the target. With a mask the weight is the
// coverage scaled by the mask byte; pixels outside the mask or of weight 0 are then skipped.
template <int Bpp, class Paint>
void WalkCoverage(const CSurfaceData& cov, CSurfaceData& target, const CSurfaceData* mask, const CSurfaceData* source,
                  int64_t dx, int64_t dy, Paint paint) {
  const CViewSurfaceData* spans = cov.GetViewSurfaceData();
  // The clip limits are 64-bit so that negating or adding an extreme offset cannot overflow. With
  // source and target both 100 wide, dx = -10 leaves columns 10 to 99 and dx = 10 leaves 0 to 89.
  int64_t xLo = 0, yLo = 0;
  int64_t xHi = std::min(cov.GetWidth(), target.GetWidth()), yHi = std::min(cov.GetHeight(), target.GetHeight());
  if (source) {
    xLo = std::max<int64_t>(xLo, -dx);
    yLo = std::max<int64_t>(yLo, -dy);
    xHi = std::min<int64_t>({xHi, int64_t(source->GetWidth()) - dx, int64_t(target.GetWidth()) - dx});
    yHi = std::min<int64_t>({yHi, int64_t(source->GetHeight()) - dy, int64_t(target.GetHeight()) - dy});
  }
  if (mask) {
    xHi = std::min<int64_t>(xHi, mask->GetWidth());
    yHi = std::min<int64_t>(yHi, mask->GetHeight());
  }
  target.MapPixels();
  // The last row is inclusive while yHi is exclusive, hence the - 1.
  const int64_t yEnd = std::min<int64_t>(spans->GetMaxRow(), yHi - 1);
  for (int64_t y = std::max<int64_t>(spans->GetMinRow(), yLo); y <= yEnd; ++y) {
    int32_t s0, s1;
    spans->GetSpan(static_cast<int32_t>(y), s0, s1);
    // Spans are half-open: s1 is one past the last touched column. Clipping can turn a span inside
    // out, which the next test treats as empty.
    const int64_t x0 = std::max<int64_t>(s0, xLo), x1 = std::min<int64_t>(s1, xHi);
    if (x1 - x0 <= 0) continue;
    const uint8_t* k = cov.GetRowPtr(static_cast<int>(y));
    uint8_t* t = target.GetRowPtr(static_cast<int>(y));
    const uint8_t* m = mask ? mask->GetRowPtr(static_cast<int>(y)) : nullptr;
    const uint8_t* s = source ? source->GetRowPtr(static_cast<int>(y + dy)) : nullptr;
    for (int64_t x = x0; x < x1; ++x) {
      int h = k[x];
      if (m) {
        // Adding 255 before the shift lets a mask byte of 255 keep the coverage exactly and keeps
        // a product of two non-zero bytes at 1 or more. For example, mask 128 with coverage 100
        // gives 13055 >> 8 = 50.
        h = (m[x] * h + 255) >> 8;
        if (h == 0) continue;
      }
      // Without a mask, zero coverage inside a span still reaches paint, so paint must cope with
      // weight 0. The source step is 4 bytes whatever Bpp is.
      paint(t + Bpp * x, s ? s + 4 * (x + dx) : nullptr, h, k[x]);
    }
  }
}

// Alpha is blended like the colour bytes. A byte of 100 moving toward 200 at weight 128 gains
// 13055 >> 8 = 50 and becomes 150.
void MoveToward4(uint8_t* t, const uint8_t* s, int h) {
  for (int c = 0; c < 4; ++c) t[c] = MoveToward(t[c], s[c], h);
}

CSurfaceData* SlotSurface(CSurfaceData** slot) { return slot ? *slot : nullptr; }

}  // namespace

// The empty bodies are the fallback for depths that a derived class does not override: dispatching
// to one leaves the target unchanged.
void CSurfaceBrushTemplateRenderClass::RenderTo1(CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderTo4(CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderTo8(CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderToOther(CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderTo1Masked(CSurfaceData**, CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderTo4Masked(CSurfaceData**, CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderTo8Masked(CSurfaceData**, CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::RenderToOtherMasked(CSurfaceData**, CSurfaceData**) {}
void CSurfaceBrushTemplateRenderClass::Render(CSurfaceData**) {}

// The target must already be checked, since it is dereferenced at once. Depths other than 1, 4 and
// 8 are left unpainted.
void CSurfaceBrushTemplateRenderClass::Dispatch(CSurfaceData** target) {
  const int bpp = (*target)->GetBytesPerPixel();
  if (HasMask()) {
    if (bpp == 1) RenderTo1Masked(target, mask_);
    else if (bpp == 4) RenderTo4Masked(target, mask_);
    else if (bpp == 8) RenderTo8Masked(target, mask_);
  } else {
    if (bpp == 1) RenderTo1(target);
    else if (bpp == 4) RenderTo4(target);
    else if (bpp == 8) RenderTo8(target);
  }
}

// --- colour ---

void CSurfaceBrushColorRenderClass::SetColor(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  // Shifting an unsigned copy keeps the sign bit out of the result: 0xFF336699 is stored as 0x99,
  // 0x66, 0x33, 0xFF.
  for (int i = 0; i < 4; ++i) colour_[i] = static_cast<uint8_t>(c >> (8 * i));
}

void CSurfaceBrushColorRenderClass::Render(CSurfaceData** target) {
  if (!SlotSurface(target) || !Coverage()) return;
  Dispatch(target);
}

void CSurfaceBrushColorRenderClass::RenderTo1(CSurfaceData** target) {
  // A 1-byte target has room for one value, and the red byte supplies it.
  const int r = colour_[2];
  WalkCoverage<1>(*Coverage(), **target, nullptr, nullptr, 0, 0,
                  [r](uint8_t* t, const uint8_t*, int h, int) { *t = MoveToward(*t, r, h); });
}

void CSurfaceBrushColorRenderClass::RenderTo4(CSurfaceData** target) {
  const uint8_t* colour = colour_;
  WalkCoverage<4>(*Coverage(), **target, nullptr, nullptr, 0, 0, [colour](uint8_t* t, const uint8_t*, int h, int) {
    // Weight 0 would leave the pixel as it is, so the test only saves work. The masked variant
    // needs none because the walk has already dropped such pixels.
    if (h) MoveToward4(t, colour, h);
  });
}

void CSurfaceBrushColorRenderClass::RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) {
  const uint8_t* colour = colour_;
  WalkCoverage<4>(*Coverage(), **target, SlotSurface(mask), nullptr, 0, 0,
                  [colour](uint8_t* t, const uint8_t*, int h, int) { MoveToward4(t, colour, h); });
}

// --- clone from a fixed source ---

void CSurfaceBrushSurfaceRenderClass::Render(CSurfaceData** target) {
  const CSurfaceData* source = SlotSurface(source_);
  // The source is read as 4-byte pixels.
  if (!SlotSurface(target) || !Coverage() || !source || source->GetBytesPerPixel() != 4) return;
  Dispatch(target);
}

// Dereferences source_ unchecked and relies on Render having verified it, so it should be reached
// through Render.
void CSurfaceBrushSurfaceRenderClass::RenderTo4(CSurfaceData** target) {
  WalkCoverage<4>(*Coverage(), **target, nullptr, *source_, 0, 0,
                  [](uint8_t* t, const uint8_t* s, int h, int) { MoveToward4(t, s, h); });
}

void CSurfaceBrushSurfaceRenderClass::RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) {
  WalkCoverage<4>(*Coverage(), **target, SlotSurface(mask), *source_, 0, 0,
                  [](uint8_t* t, const uint8_t* s, int h, int) { MoveToward4(t, s, h); });
}

// --- clone from a displaced source ---

void CSurfaceBrushSurfaceOffsetRenderClass::Render(CSurfaceData** target) {
  const CSurfaceData* source = SlotSurface(source_);
  if (!SlotSurface(target) || !Coverage() || !source || source->GetBytesPerPixel() != 4) return;
  Dispatch(target);
}

void CSurfaceBrushSurfaceOffsetRenderClass::RenderTo4(CSurfaceData** target) {
  // The offset leads from the painted pixel to the one it copies: with dx_ = 5, column 10 is
  // painted from source column 15.
  WalkCoverage<4>(*Coverage(), **target, nullptr, *source_, dx_, dy_,
                  [](uint8_t* t, const uint8_t* s, int h, int) { MoveToward4(t, s, h); });
}

void CSurfaceBrushSurfaceOffsetRenderClass::RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) {
  WalkCoverage<4>(*Coverage(), **target, SlotSurface(mask), *source_, dx_, dy_,
                  [](uint8_t* t, const uint8_t* s, int h, int) { MoveToward4(t, s, h); });
}

// --- alpha ---

void CSurfaceBrushAlphaRenderClass::Render(CSurfaceData** target) {
  // The coverage is walked, so it must be bound as well.
  if (!SlotSurface(target) || !Coverage()) return;
  const int bpp = (*target)->GetBytesPerPixel();
  if (bpp == 1) RenderTo1(target);
  else if (bpp == 4) RenderTo4(target);
  else if (bpp == 8) RenderTo8(target);
}

void CSurfaceBrushAlphaRenderClass::RenderTo4(CSurfaceData** target) {
  // Stores the raw coverage instead of blending, so zero coverage inside a span clears alpha,
  // while pixels outside the spans keep theirs.
  WalkCoverage<4>(*Coverage(), **target, nullptr, nullptr, 0, 0,
                  [](uint8_t* t, const uint8_t*, int, int k) { t[3] = static_cast<uint8_t>(k); });
}
