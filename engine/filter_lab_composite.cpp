#include "engine/filter_lab_composite.h"

#include <algorithm>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// d + trunc((b - d) * a / 255) without signed division: with v = b * a + d * (255 - a) the value is
// floor(v / 255) when b >= d and ceil(v / 255) when b < d. v + 254 stays below 65,535, where
// (w + 1 + (w >> 8)) >> 8 is exactly w / 255, so every step fits 16-bit lanes and vectorises.
inline uint8_t BlendChannel(uint32_t d, uint32_t b, uint32_t a) {
  const uint16_t w = uint16_t(b * a + d * (255 - a) + (b < d ? 254 : 0));
  return uint8_t((w + 1 + (w >> 8)) >> 8);
}

template <class Blend>
void ComposeRow(const uint32_t* __restrict s, uint32_t* __restrict d, int width, Blend blend) {
  for (int x = 0; x < width; ++x) {
    const uint32_t sp = s[x], dp = d[x];
    const uint32_t a = sp >> 24;
    uint32_t out = dp & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t dc = int32_t(dp >> shift & 0xFF), sc = int32_t(sp >> shift & 0xFF);
      out |= uint32_t(BlendChannel(uint32_t(dc), uint32_t(blend(dc, sc)), a)) << shift;
    }
    d[x] = out;
  }
}

// The shared area, bands of rows on the workers; Blend maps (d, s) to the blend value of one channel.
template <class Blend>
void ComposeWith(CSurfaceData* source, CSurfaceData* destination, Blend blend) {
  if (!source || !destination || source->GetBytesPerPixel() != 4 || destination->GetBytesPerPixel() != 4) return;
  const int w = std::min(source->GetWidth(), destination->GetWidth());
  const int h = std::min(source->GetHeight(), destination->GetHeight());
  source->MapPixels();
  destination->MapPixels();
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    for (int y = first; y < last; ++y)
      ComposeRow(reinterpret_cast<const uint32_t*>(source->GetRowPtr(y)),
                 reinterpret_cast<uint32_t*>(destination->GetRowPtr(y)), w, blend);
  });
  source->UnmapPixels();
  destination->UnmapPixels();
}

}  // namespace

void CTavrix_FilterLabCompositeEngine_None::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t, int32_t s) { return s; });
}

void CTavrix_FilterLabCompositeEngine_Average::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) { return (d + s) >> 1; });
}

void CTavrix_FilterLabCompositeEngine_Multipli::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) { return (d * s) >> 8; });
}

void CTavrix_FilterLabCompositeEngine_Overlay::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) {
    return s < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7);
  });
}

void CTavrix_FilterLabCompositeEngine_SoftLight::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) {
    const int32_t m = (s * d) >> 8;
    const int32_t screen = 255 - (((255 - s) * (255 - d)) >> 8);
    return m + (((screen - m) * s) >> 8);
  });
}

void CTavrix_FilterLabCompositeEngine_Add::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) { return std::min(d + s, 255); });
}

void CTavrix_FilterLabCompositeEngine_Sub::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith(source, destination, [](int32_t d, int32_t s) { return std::max(d + s - 256, 0); });
}

std::unique_ptr<CTavrix_FilterLabCompositeEngine> MakeFilterLabCompositeEngine(int mode) {
  switch (mode) {
    case kCompositeNothing: return nullptr;
    case kCompositeAverage: return std::make_unique<CTavrix_FilterLabCompositeEngine_Average>();
    case kCompositeMultipli: return std::make_unique<CTavrix_FilterLabCompositeEngine_Multipli>();
    case kCompositeOverlay: return std::make_unique<CTavrix_FilterLabCompositeEngine_Overlay>();
    case kCompositeSoftLight: return std::make_unique<CTavrix_FilterLabCompositeEngine_SoftLight>();
    case kCompositeAdd: return std::make_unique<CTavrix_FilterLabCompositeEngine_Add>();
    case kCompositeSub: return std::make_unique<CTavrix_FilterLabCompositeEngine_Sub>();
    default: return std::make_unique<CTavrix_FilterLabCompositeEngine_None>();
  }
}
