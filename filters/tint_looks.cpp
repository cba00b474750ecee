/*
 * Computes each output pixel from the same input pixel, with a random draw added in the noise
 * look. The noise and night looks fill their tables in Setup, which must run before Apply; sepia,
 * solarize and temperature build small ones on the stack in each Apply call, so workers share
 * nothing they write. Pixels are in B, G, R, alpha order. Alpha differs by look: noise and tone
 * leave the destination's, temperature copies the source's, and the others write 0.
 */
#include "filters/tint_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/noise_rows.h"
#include "filters/pixel_loop.h"

namespace {

// Sums of two channels, 0..510: the columns of the night table.
constexpr int kNotteSums = 511;

}  // namespace

CFilter_NoiseGray32::CFilter_NoiseGray32() {
  SetIdentity(38, "03.00.00");
  option.AddSlider(0, 0, 255, 10, "__DETTAGLIO__");
}

void CFilter_NoiseGray32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  const double level = Work.Value[0];
  // One entry per possible draw, so a pixel costs a lookup and no floating point. At level 10 a
  // draw of 0 gives -5 and 32767 gives 5; the cast truncates toward zero, so draws near the middle
  // give 0.
  offsets_.resize(tvx::os::kRandMax + 1);
  for (int r = 0; r <= tvx::os::kRandMax; ++r) offsets_[r] = static_cast<int>((r / 32767.0 - 0.5) * level);
}

void CFilter_NoiseGray32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const int* offsets = offsets_.data();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  // A row's draws first, one per pixel in pixel order as before, then the row through the offsets;
  // alpha stays as the destination had it.
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // Allocated once per part and refilled for every row.
  std::vector<uint16_t> draws(n);
  uint16_t* const rows[1] = {draws.data()};
  ForEachRow(*progress, *region, [&](int y) {
    RandRows(threadIndex, rows, 1, n);
    // The same draws are passed for all three channels, which is what keeps the noise grey.
    NoiseRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), n, draws.data(), draws.data(),
             draws.data(), offsets);
  });
}

CFilter_Notte32::CFilter_Notte32() {
  SetIdentity(10, "03.00.00");
  option.AddSlider(0, 1, 50, 20, "__DETTAGLIO__");
}

void CFilter_Notte32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  // The gain runs from 111 to 503 over the slider. At 20 it is 263: a channel of 100 whose two
  // neighbours add up to 100 gives 10000 / 110 = 90, then 263 x 90 >> 7 = 184. The 10 added to the
  // sum keeps the divisor above zero when both others are black.
  const int k = 8 * Work.Value[0] + 103;
  table_.resize(256 * kNotteSums);
  // The quotient first, then the factor; at most 32767 before the shift, so 0..255 after it.
  for (int c = 0; c < 256; ++c)
    for (int sum = 0; sum < kNotteSums; ++sum)
      table_[c * kNotteSums + sum] = static_cast<uint8_t>(std::min(std::abs(k * (c * c / (sum + 10))), 32767) >> 7);
}

void CFilter_Notte32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const uint8_t* t = table_.data();
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const int b = s[0], g = s[1], r = s[2];
    // Each channel value owns a row of 511 entries and the other two add up to at most 510, so the
    // index stays inside its row.
    d[0] = t[b * kNotteSums + r + g];
    d[1] = t[g * kNotteSums + r + b];
    d[2] = t[r * kNotteSums + g + b];
    d[3] = 0;
  });
}

CFilter_RedEyeRemove32::CFilter_RedEyeRemove32() {
  SetIdentity(17, "03.00.00");
  option.AddSlider(0, 0, 255, 100, "__DETTAGLIO__");
}

void CFilter_RedEyeRemove32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int level = Work.Value[0];
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const int b = s[0], g = s[1], r = s[2];
    d[0] = static_cast<uint8_t>(b);
    d[1] = static_cast<uint8_t>(g);
    // The weights add up to 255 but the shift divides by 256, so even level 0 takes one off a red
    // above 0. At level 100, red 200 with green 80 and blue 60 becomes (155 x 200 + 100 x 60) >> 8
    // = 144.
    d[2] = static_cast<uint8_t>(((255 - level) * r + level * std::min(g, b)) >> 8);
    d[3] = 0;
  });
}

CFilter_Seppia32::CFilter_Seppia32() {
  SetIdentity(31, "03.00.00");
  option.AddSlider(0, 1, 10, 3, "__LIVELLO__");
}

void CFilter_Seppia32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // Lower limit of green and blue only; red needs none, being at least 53. At level 3 a grey of 10
  // gives red 63 with green and blue both raised to 30.
  const int floor = 10 * Work.Value[0];
  // The colour of each sum of the three channels (B, G, R, alpha 0 as a pixel word), once per part.
  uint32_t colour[766];
  // Three bytes add up to at most 765, hence 766 entries. The limits are where each shift would
  // leave the byte range: 202 + 53 and 235 + 20 are 255, and 33 - 33 is 0. Grey 100 at level 3
  // becomes red 153, green 120, blue 67.
  for (int sum = 0; sum < 766; ++sum) {
    const int grey = sum / 3;
    const int r = grey <= 202 ? grey + 53 : 255;
    const int g = std::max(grey <= 235 ? grey + 20 : 255, floor);
    const int b = std::max(grey >= 33 ? grey - 33 : 0, floor);
    // Blue sits in the lowest byte, so the 4-byte copy below writes B, G, R, 0 in memory order on
    // a little-endian machine.
    colour[sum] = uint32_t(static_cast<uint8_t>(b)) | uint32_t(static_cast<uint8_t>(g)) << 8 |
                  uint32_t(static_cast<uint8_t>(r)) << 16;
  }
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    std::memcpy(d, &colour[s[0] + s[1] + s[2]], 4);
  });
}

CFilter_Solarize32::CFilter_Solarize32() {
  SetIdentity(20, "03.00.00");
  option.AddSlider(0, 1, 255, 128, "__DETTAGLIO__");
}

void CFilter_Solarize32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  uint8_t table[256];
  // At level 128, 127 stays, 128 becomes 127 and 200 becomes 55.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i < Work.Value[0] ? i : 255 - i);
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    d[0] = table[s[0]];
    d[1] = table[s[1]];
    d[2] = table[s[2]];
    d[3] = 0;
  });
}

CFilter_Temperature32::CFilter_Temperature32() {
  SetIdentity(61, "03.00.00");
  option.AddSlider(0, 1000, 40000, 7300, "__TEMPERATURE__");
}

void CFilter_Temperature32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The colour of the temperature in hundreds of kelvin; a value off the slider's range (no
  // logarithm) comes out 0 rather than undefined.
  const int t = Work.Value[0] / 100;
  // The power is taken only for t above 66, so its base is at least 7. The default 7300 gives t =
  // 73, with red 234, green 237 and blue 255: a slight cooling.
  const int rt = t <= 66 ? 255 : TruncClampByte(329.698727446 * std::pow(t - 60.0, -0.1332047592));
  const int gt = TruncClampByte(t <= 66 ? 99.4708025861 * std::log(double(t)) - 161.1195681661
                                        : 288.1221695283 * std::pow(t - 60.0, -0.0755148492));
  // The cut at 19 also keeps the logarithm's argument at 10 or more.
  const int bt = t >= 66 ? 255 : t <= 19 ? 0 : TruncClampByte(138.5177312231 * std::log(t - 10.0) - 305.0447927307);
  uint8_t tr[256], tg[256], tb[256];
  for (int i = 0; i < 256; ++i) {
    // Scales by a factor over 255, so 255 leaves a channel as it is; with rt = 234, red 200
    // becomes 183.
    tr[i] = ClampByte(i * rt / 255);
    tg[i] = ClampByte(i * gt / 255);
    tb[i] = ClampByte(i * bt / 255);
  }
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const uint8_t b = tb[s[0]], g = tg[s[1]], r = tr[s[2]], a = s[3];
    d[0] = b;
    d[1] = g;
    d[2] = r;
    d[3] = a;
  });
}

CFilter_Tone32::CFilter_Tone32() {
  SetIdentity(33, "03.00.00");
  option.AddSlider(0, 0, 255, 128, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 127, "__RED__");
  option.AddSlider(2, 0, 255, 127, "__GREEN__");
  option.AddSlider(3, 0, 255, 127, "__BLU__");
}

void CFilter_Tone32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int level = Work.Value[0];
  // The sliders are in R, G, B order and the pixel bytes in B, G, R, so the values are taken in
  // reverse.
  const int tone[3] = {Work.Value[3], Work.Value[2], Work.Value[1]};  // B, G, R
  // The two ends return early because the blend divides weights adding up to 255 by 256: without
  // them, level 255 would turn 200 into 199. At level 128, a channel of 200 with tone 127 gives
  // (127 x 127 + 128 x 200) >> 8 = 163.
  auto mix = [level](int c, int v) {
    if (level == 0) return static_cast<uint8_t>(v);
    if (level == 255) return static_cast<uint8_t>(c);
    return static_cast<uint8_t>(((255 - level) * v + level * c) >> 8);
  };
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const uint8_t b = mix(s[0], tone[0]), g = mix(s[1], tone[1]), r = mix(s[2], tone[2]);
    d[0] = b;
    d[1] = g;
    d[2] = r;  // alpha stays as the destination had it
  });
}

TVX_DEFINE_FILTER(CFilter_NoiseGray32)
TVX_DEFINE_FILTER(CFilter_Notte32)
TVX_DEFINE_FILTER(CFilter_RedEyeRemove32)
TVX_DEFINE_FILTER(CFilter_Seppia32)
TVX_DEFINE_FILTER(CFilter_Solarize32)
TVX_DEFINE_FILTER(CFilter_Temperature32)
TVX_DEFINE_FILTER(CFilter_Tone32)
