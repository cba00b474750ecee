// Small fixtures shared by the brush tests: surfaces built in code and a coverage with its spans.
#pragma once

#include <array>
#include <memory>

#include "surface/surface_data.h"
#include "surface/view_surface_data.h"

namespace tvx::test {

using Bgra = std::array<uint8_t, 4>;

inline std::unique_ptr<CSurfaceData> Surface4(int w, int h, Bgra p) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(p.begin(), p.end(), s->GetPixelPtr(x, y));
  return s;
}

inline std::unique_ptr<CSurfaceData> Surface1(int w, int h, uint8_t v) {
  auto s = std::make_unique<CSurfaceData>(w, h, 1, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->GetRowPtr(y)[x] = v;
  return s;
}

inline Bgra Px(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return {p[0], p[1], p[2], p[3]};
}

inline uint8_t At(const CSurfaceData& s, int x, int y) { return s.GetRowPtr(y)[x]; }

// A 1-byte coverage whose row spans start empty, as the stroke engine binds it.
struct Coverage {
  std::unique_ptr<CSurfaceData> owned;
  CSurfaceData* surface;
  Coverage(int w, int h) : owned(Surface1(w, h, 0)), surface(owned.get()) { Spans().Reset(); }
  CSurfaceData** Slot() { return &surface; }
  CViewSurfaceData& Spans() { return *surface->GetViewSurfaceData(); }
  uint8_t operator()(int x, int y) const { return At(*surface, x, y); }
  // Sets value v over columns x0 <= x < x1 of row y and records the span.
  void Paint(int y, int x0, int x1, uint8_t v) {
    for (int x = x0; x < x1; ++x) surface->GetRowPtr(y)[x] = v;
    Spans().AddSpan(y, x0, x1);
  }
  bool Empty() { return Spans().GetMinRow() > Spans().GetMaxRow(); }
};

}  // namespace tvx::test
