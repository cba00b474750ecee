// Running a registered filter on a small buffer in the tests of the adjustment filters.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace tvx::test {

struct Bgra {
  uint8_t B, G, R, A;
  bool operator==(const Bgra&) const = default;
};

// A w x h buffer of 4-byte pixels given row by row.
inline std::unique_ptr<CSurfaceData> Image(int w, int h, std::initializer_list<Bgra> pixels) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  auto p = pixels.begin();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && p != pixels.end(); ++x, ++p) {
      uint8_t* d = s->GetPixelPtr(x, y);
      d[0] = p->B, d[1] = p->G, d[2] = p->R, d[3] = p->A;
    }
  return s;
}

// A w x h buffer with every pixel `c`.
inline std::unique_ptr<CSurfaceData> Uniform(int w, int h, Bgra c) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = s->GetPixelPtr(x, y);
      d[0] = c.B, d[1] = c.G, d[2] = c.R, d[3] = c.A;
    }
  return s;
}

inline Bgra At(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Runs filter `id` of the registry over the whole source on `workers` workers, into a destination
// whose every pixel starts as `fill`.
inline std::unique_ptr<CSurfaceData> RunFilter(FilterId id, CSurfaceData& source, const s_FiltriValues& values,
                                               int workers = 1, Bgra fill = {0, 0, 0, 0}) {
  auto dst = Uniform(source.GetWidth(), source.GetHeight(), fill);
  SetWorkerThreadCount(workers);
  CFiltri registry;
  s_FiltriValues v = values;
  CSurfaceData* s = &source;
  CSurfaceData* d = dst.get();
  registry.Apply(id, &s, &d, &v, 0);
  SetWorkerThreadCount(1);
  return dst;
}

// The registered filter's own default values with the first integer slots replaced.
inline s_FiltriValues DefaultsOf(FilterId id, std::initializer_list<int> values = {}) {
  CFiltri registry;
  s_FiltriValues v = registry.GetFilter32(id)->option.Values;
  int slot = 0;
  for (int value : values) v.Value[slot++] = value;
  return v;
}

}  // namespace tvx::test
