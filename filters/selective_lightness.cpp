#include "filters/selective_lightness.h"

// GCC 12 reports its own AVX-512 intrinsics' undefined start values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "filters/hsl255.h"
#include "surface/surface_data.h"

namespace {

void AddLightnessSliders(s_FiltriOption& option) {
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

}  // namespace

namespace selective_lightness_detail {

void GreyDistanceLightnessPlain(const uint8_t* pixels, uint8_t* hsl, size_t n, const s_LightnessTable& table,
                                int reference) {
  for (size_t k = 0; k < n; ++k) {
    const int grey = GreyOf(s_Pixel32::From(pixels + 4 * k));
    hsl[4 * k + 1] = table.Row[std::abs(grey - reference)][hsl[4 * k + 1]];
  }
}

// Eight records a step: the greys and table positions as in the AVX-512 row, the entries read one by
// one (AVX2 gathers are slow on these processors); a step whose positions all lie in the identity
// rows reads none.
__attribute__((target("avx2"))) void GreyDistanceLightnessAvx2(const uint8_t* pixels, uint8_t* hsl, size_t n,
                                                               const s_LightnessTable& table, int reference,
                                                               int identityFrom) {
  const __m256i byteLanes = _mm256_set1_epi32(0x00ff00ff), weightsBR = _mm256_set1_epi32(77 << 16 | 29);
  const __m256i weightsGA = _mm256_set1_epi32(150), ref = _mm256_set1_epi32(reference);
  const __m256i b = _mm256_set1_epi32(255), identityAt = _mm256_set1_epi32(identityFrom << 8);
  const uint8_t* entries = &table.Row[0][0];
  alignas(32) uint32_t at[8];
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * k));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hsl + 4 * k));
    const __m256i br = _mm256_madd_epi16(_mm256_and_si256(p, byteLanes), weightsBR);  // 29 B + 77 R
    const __m256i ga = _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), byteLanes), weightsGA);  // 150 G
    const __m256i grey = _mm256_srli_epi32(_mm256_add_epi32(br, ga), 8);
    const __m256i position = _mm256_or_si256(_mm256_slli_epi32(_mm256_abs_epi32(_mm256_sub_epi32(grey, ref)), 8),
                                             _mm256_and_si256(_mm256_srli_epi32(w, 8), b));
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(identityAt, position)) == 0) continue;
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), position);
    for (int i = 0; i < 8; ++i) hsl[4 * (k + i) + 1] = entries[at[i]];
  }
  GreyDistanceLightnessPlain(pixels + 4 * k, hsl + 4 * k, n - k, table, reference);
}

}  // namespace selective_lightness_detail

namespace {

// The lightness of each HSL record of a row replaced by the table's entry for its pixel's grey
// distance from `reference` and its lightness. Sixteen records a step: the greys by 16-bit products,
// the entries by a gather of the aligned table words that hold them.
__attribute__((target("avx512f,avx512bw"))) size_t GreyDistanceLightnessAvx512(const uint8_t* pixels, uint8_t* hsl,
                                                                               size_t n, const s_LightnessTable& table,
                                                                               int reference, int identityFrom) {
  const __m512i byteLanes = _mm512_set1_epi32(0x00ff00ff), weightsBR = _mm512_set1_epi32(77 << 16 | 29);
  const __m512i weightsGA = _mm512_set1_epi32(150), ref = _mm512_set1_epi32(reference);
  const __m512i lightByte = _mm512_set1_epi32(0xff00), b = _mm512_set1_epi32(255);
  const __m512i identityAt = _mm512_set1_epi32(identityFrom << 8);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m512i p = _mm512_loadu_si512(pixels + 4 * k), w = _mm512_loadu_si512(hsl + 4 * k);
    const __m512i br = _mm512_madd_epi16(_mm512_and_si512(p, byteLanes), weightsBR);  // 29 B + 77 R
    const __m512i ga = _mm512_madd_epi16(_mm512_and_si512(_mm512_srli_epi32(p, 8), byteLanes), weightsGA);  // 150 G
    const __m512i grey = _mm512_srli_epi32(_mm512_add_epi32(br, ga), 8);
    const __m512i at = _mm512_or_si512(_mm512_slli_epi32(_mm512_abs_epi32(_mm512_sub_epi32(grey, ref)), 8),
                                       _mm512_and_si512(_mm512_srli_epi32(w, 8), b));
    // Rows from `identityFrom` on keep the lightness: only the other lanes read the table, and where
    // none does, the records stay as they are.
    const __mmask16 read = _mm512_cmplt_epi32_mask(at, identityAt);
    if (read == 0) continue;
    const __m512i word =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), read, _mm512_srli_epi32(at, 2), &table.Row[0][0], 4);
    const __m512i light = _mm512_mask_srlv_epi32(_mm512_and_si512(at, b), read, word,
                                                 _mm512_slli_epi32(_mm512_and_si512(at, _mm512_set1_epi32(3)), 3));
    const __m512i out = _mm512_ternarylogic_epi32(_mm512_slli_epi32(light, 8), w, lightByte, 0xe4);  // L from light
    _mm512_storeu_si512(hsl + 4 * k, out);
  }
  return k;
}

// The same for any processor; the table's rows from identityFrom (0..256) on are the identity.
void GreyDistanceLightness(const uint8_t* pixels, uint8_t* hsl, size_t n, const s_LightnessTable& table,
                           int reference, int identityFrom) {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx512) {
    const size_t k = GreyDistanceLightnessAvx512(pixels, hsl, n, table, reference, identityFrom);
    selective_lightness_detail::GreyDistanceLightnessPlain(pixels + 4 * k, hsl + 4 * k, n - k, table, reference);
  } else if (avx2) {
    selective_lightness_detail::GreyDistanceLightnessAvx2(pixels, hsl, n, table, reference, identityFrom);
  } else {
    selective_lightness_detail::GreyDistanceLightnessPlain(pixels, hsl, n, table, reference);
  }
}

}  // namespace

void BuildSelectiveLightnessTable(int level, int threshold, s_LightnessTable& table) {
  // Far beyond the slider's -100..100 every amount clamps anyway; the bound keeps the fade in range.
  level = std::clamp(level, -1000000, 1000000);
  const float step = threshold != 0 ? 1.0f / static_cast<float>(threshold) : 0.0f;
  float h = 0.0f;
  int g = level;
  // Rows past 255 do not exist: a threshold beyond the slider's range only stretches the fade.
  const int last = std::min(threshold, 255);
  for (int d = 0; d <= last; ++d) {
    const double amount = std::clamp(static_cast<double>(g) * 255 * 0.01, -255.0, 255.0);
    for (int i = 0; i < 256; ++i)
      table.Row[d][i] = static_cast<uint8_t>(std::clamp(static_cast<int>(i * (amount + 255.0) / 255.0), 0, 255));
    h = h + step;
    g = static_cast<int>(h * h * static_cast<float>(-level) + static_cast<float>(level));
  }
  for (int d = std::max(threshold, 0); d < 256; ++d)
    for (int i = 0; i < 256; ++i) table.Row[d][i] = static_cast<uint8_t>(i);
}

CFilterSelectiveLightness32::CFilterSelectiveLightness32(FilterId id) {
  SetIdentity(id, "03.00.00");
  option.OptionFlag = 1;
  option.ShowColor1 = 1;
  AddLightnessSliders(option);
}

void CFilterSelectiveLightness32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  BuildSelectiveLightnessTable(Work.Value[0], Work.Value[1], LightnessTable);
}

void CFilter_LuminositaSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = GreyOf(s_Pixel32{c.B, c.G, c.R, c.A});
  const int identityFrom = std::clamp(Work.Value[1], 0, 256);  // the table's rows from the threshold on
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  std::vector<uint8_t> row(4 * n);
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    RgbToHsl255Row(s, row.data(), n);
    GreyDistanceLightness(s, row.data(), n, LightnessTable, reference, identityFrom);
    HslToRgbRow(row.data(), dst.GetPixelPtr(region->Left, y), n);
  });
}

void CFilter_LuminositaHSLSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = RgbToHsl255(s_Pixel32{c.B, c.G, c.R, c.A}).L;
  // The new L depends on L alone: one map, H and S kept.
  uint8_t same[256], light[256];
  for (int i = 0; i < 256; ++i) {
    same[i] = static_cast<uint8_t>(i);
    light[i] = LightnessTable.Row[std::abs(i - reference)][i];
  }
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(same, light, same));
}

CFilter_LuminositaHSLBezier32::CFilter_LuminositaHSLBezier32() {
  SetIdentity(57, "03.00.00");
  option.OptionFlag = 1;
  AddLightnessSliders(option);
}

void CFilter_LuminositaHSLBezier32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  for (int i = 0; i < 256; ++i) LightnessTable[i] = static_cast<uint8_t>(Work.Curve[i]);  // the low byte
}

void CFilter_LuminositaHSLBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  uint8_t same[256];
  for (int i = 0; i < 256; ++i) same[i] = static_cast<uint8_t>(i);
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(same, LightnessTable, same));
}

TVX_DEFINE_FILTER(CFilter_LuminositaSelective32)
TVX_DEFINE_FILTER(CFilter_LuminositaHSLSelective32)
TVX_DEFINE_FILTER(CFilter_LuminositaHSLBezier32)
