// Running one registered filter the way the editor does, for the tests of single filters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace tvx::test {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

// A w x h buffer from pixels in row-major order.
inline std::unique_ptr<CSurfaceData> MakeSurface(int w, int h, const std::vector<Px>& pixels) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px& p = pixels[static_cast<size_t>(y) * w + x];
      uint8_t* d = s->GetPixelPtr(x, y);
      for (int c = 0; c < 4; ++c) d[c] = p[c];
    }
  return s;
}

inline Px PixelAt(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Runs filter `id` of the registry over `region` (the whole image when null) of `src` on `workers`
// workers, into a destination whose every byte starts as `fill`.
inline std::unique_ptr<CSurfaceData> RunRegistered(FilterId id, CSurfaceData* src, s_FiltriValues* values,
                                                   int workers = 1, s_FilterRegion* region = nullptr,
                                                   uint8_t fill = 0x5A) {
  auto dst = std::make_unique<CSurfaceData>(src->GetWidth(), src->GetHeight(), 4, CMemManager::ModeRam);
  for (int y = 0; y < dst->GetHeight(); ++y)
    for (int x = 0; x < dst->GetWidth(); ++x)
      for (int c = 0; c < 4; ++c) dst->GetPixelPtr(x, y)[c] = fill;
  const uint8_t saved = GlobalParam.WorkerThreadCount;
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(workers);
  CFiltri registry;
  CSurfaceData* s = src;
  CSurfaceData* d = dst.get();
  if (region) registry.ApplyRect(id, &s, &d, values, region, 0);
  else registry.Apply(id, &s, &d, values, 0);
  GlobalParam.WorkerThreadCount = saved;
  return dst;
}

// The registry's default values of filter `id`.
inline s_FiltriValues DefaultValues(FilterId id) {
  CFiltri registry;
  return registry.SelectFilter32(id)->Values;
}

}  // namespace tvx::test
