#include "filters/pop_art.h"

#include <algorithm>
#include <cstdint>

#include "surface/surface_data.h"

namespace {

// B, G, R of the pop-art palette, by index.
constexpr uint8_t kPalette[16][3] = {
    {255, 0, 0},   {255, 255, 0}, {255, 0, 255}, {0, 255, 0},    {0, 255, 255}, {255, 15, 15},
    {15, 15, 15},  {0, 0, 255},   {0, 255, 0},   {255, 0, 255},  {255, 255, 0}, {0, 255, 255},
    {0, 255, 255}, {255, 15, 15}, {15, 240, 255}, {0, 255, 0}};

}  // namespace

CFilter_PopArt32::CFilter_PopArt32() {
  SetIdentity(32, "03.00.00");
  option.AddSlider(0, 1, 10, 5, "__LIVELLO__");
}

void CFilter_PopArt32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  const int k = static_cast<int16_t>(Work.Value[0]);
  const int w = src->GetWidth(), h = src->GetHeight();
  // Exactly the region, first and last image rows included: the mirror partner always exists.
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* p = src->GetPixelPtr(region->Left, y);
    const uint8_t* q = src->GetPixelPtr(w - 1 - region->Left, h - 1 - y);  // walks the mirrored row backwards
    uint8_t* d = dst->GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, p += 4, q -= 4, d += 4) {
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp((p[c] - q[c]) * k + p[c], 0, 255));
      d[3] = 0;
    }
  });
}

CFilter_PopArt232::CFilter_PopArt232() {
  SetIdentity(40, "03.00.00");
  option.AddSlider(0, 2, 10, 5, "__DETTAGLIO__");
  option.AddSlider(1, 1, 20, 5, "__LIVELLO__");
}

void CFilter_PopArt232::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  paletteStart_ = Rand(0) % 16;
}

void CFilter_PopArt232::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  const int w = src->GetWidth(), h = src->GetHeight();
  const float k = static_cast<float>(Work.Value[0] - 1.1);  // posterising steps
  const float levelStep = 255.0f / k;
  // Tiles per side; a negative count from a hand-made record would index outside the image.
  const int64_t m = std::max<int64_t>(int64_t{Work.Value[1]} + 2, 0);
  // Tile sampling wraps at W - 1 and H - 1; an image one pixel wide or high samples column or row 0.
  auto wrap = [](int64_t v, int size) { return size > 1 ? static_cast<int>(v % (size - 1)) : 0; };

  uint8_t levels[256];  // the posterised value of every channel byte
  for (int c = 0; c < 256; ++c) {
    const int n = static_cast<int>(c * static_cast<double>(k) / 255.0 + 0.5);
    const int p = static_cast<int>(static_cast<float>(n) * levelStep);
    levels[c] = static_cast<uint8_t>(std::clamp(p, 0, 255));
  }

  ForEachRow(*progress, *region, [&](int y) {
    const int64_t ym = y * m;
    const int shift = static_cast<int>((ym / h + paletteStart_) % 16);
    const uint8_t* sourceRow = src->GetPixelPtr(0, wrap(ym, h));
    uint8_t* d = dst->GetPixelPtr(region->Left, y);
    // x m advances by m per column; its tile (x m / W) and sample column (x m mod (W - 1)) follow it.
    int64_t xm = region->Left * m;
    int64_t tile = xm / w, tileEnd = (tile + 1) * w;
    int column = wrap(xm, w);
    const int columnStep = wrap(m, w);
    for (int x = region->Left; x < region->Right; ++x, d += 4, xm += m) {
      if (xm >= tileEnd) tile = xm / w, tileEnd = (tile + 1) * w;
      const uint8_t* s = sourceRow + 4 * static_cast<size_t>(column);
      column += columnStep;
      if (column >= w - 1) column -= w - 1;
      const uint8_t* colour = kPalette[(tile + shift) % 16];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((levels[s[c]] + colour[c]) / 2);
      d[3] = 0;
    }
  });
}

TVX_DEFINE_FILTER(CFilter_PopArt32)
TVX_DEFINE_FILTER(CFilter_PopArt232)
