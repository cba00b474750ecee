/*
 * Adds colour noise by table lookup: Setup works out the signed move of every possible draw once,
 * and Apply draws numbers row by row and looks their moves up, so Setup must run first.
 */
#include "filters/colour_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/noise_rows.h"
#include "filters/pixel_loop.h"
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
  // Truncation goes towards zero: with Value[0] at 10, r = 0 gives -5, while draws within a tenth
  // of the middle give 0.
  for (int r = 0; r <= tvx::os::kRandMax; ++r)
    move_[r] = static_cast<int>(std::clamp<double>(std::trunc((r * kInv32767 - 0.5) * amplitude), -256, 256));
}

void CFilter_Noise32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const int* move = move_.data();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  // A row's draws first, R, G, B for each pixel in pixel order as before, then the row through the
  // moves.
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // Three planes of n draws, owned by this call, so calls share only the table, which Apply just
  // reads.
  std::vector<uint16_t> draws(3 * n);
  uint16_t *red = draws.data(), *green = red + n, *blue = green + n;
  uint16_t* const rows[3] = {red, green, blue};
  ForEachRow(*progress, *region, [&](int y) {
    RandRows(threadIndex, rows, 3, n);
    NoiseRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), n, blue, green, red, move);
  });
}

TVX_DEFINE_FILTER(CFilter_Noise32)
