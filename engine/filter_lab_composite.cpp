#include "engine/filter_lab_composite.h"

#include <algorithm>

#include "surface/surface_data.h"

namespace {

// One pass over the shared area; Blend maps (d, s) to the blend value of one channel.
template <class Blend>
void ComposeWith(CSurfaceData* source, CSurfaceData* destination, Blend blend) {
  if (!source || !destination || source->GetBytesPerPixel() != 4 || destination->GetBytesPerPixel() != 4) return;
  const int w = std::min(source->GetWidth(), destination->GetWidth());
  const int h = std::min(source->GetHeight(), destination->GetHeight());
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict s = source->GetRowPtr(y);
    uint8_t* __restrict d = destination->GetRowPtr(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const int32_t a = s[3];
      // R, G, B in that order (bytes 2, 1, 0).
      for (int c = 2; c >= 0; --c) {
        const int32_t dc = d[c];
        d[c] = static_cast<uint8_t>(dc + (blend(dc, int32_t(s[c])) - dc) * a / 255);
      }
    }
  }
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
