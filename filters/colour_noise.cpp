#include "filters/colour_noise.h"

#include <algorithm>
#include <cmath>

#include "platform/os/random.h"
#include "surface/surface_data.h"

CFilter_Noise32::CFilter_Noise32() {
  SetIdentity(39, "03.00.00");
  option.AddSlider(0, 0, 255, 10, "__DETTAGLIO__");
}

void CFilter_Noise32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  constexpr double kInv32767 = 1.0 / 32767.0;
  const double amplitude = Work.Value[0];
  move_.resize(tvx::os::kRandMax + 1);
  for (int r = 0; r <= tvx::os::kRandMax; ++r)
    move_[r] = static_cast<int16_t>(std::clamp<double>(std::trunc((r * kInv32767 - 0.5) * amplitude), -256, 256));
}

void CFilter_Noise32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const int16_t* move = move_.data();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      // The three draws before the stores, so the stream's state can stay in a register meanwhile.
      const int r = move[Rand(threadIndex)];
      const int g = move[Rand(threadIndex)];
      const int b = move[Rand(threadIndex)];
      d[2] = static_cast<uint8_t>(std::clamp(s[2] + r, 0, 255));
      d[1] = static_cast<uint8_t>(std::clamp(s[1] + g, 0, 255));
      d[0] = static_cast<uint8_t>(std::clamp(s[0] + b, 0, 255));
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Noise32)
