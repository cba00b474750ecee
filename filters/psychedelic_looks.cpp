#include "filters/psychedelic_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "filters/pixel_loop.h"

namespace {

// A row of n pixels: each channel c becomes c² × gain × scale / (R + G + B + bias), truncated and
// limited to 0..255 (a scale of 1 leaves the product as it is), alpha 0. Blue and
// green take their gains by pixel, red one for the row. Without branches, so that the compiler keeps
// several pixels in vector registers.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void FieldRow(const uint8_t* s, uint8_t* d, const double* gainB,
                                                                const double* gainG, double gainR,
                                                                const double (&scale)[3], int bias, size_t n) {
  auto byte = [](double v) { return static_cast<uint32_t>(static_cast<int>(std::min(std::max(v, 0.0), 255.0))); };
  for (size_t k = 0; k < n; ++k) {
    const int b = s[4 * k], g = s[4 * k + 1], r = s[4 * k + 2];
    const double sum = r + g + b + bias;
    const uint32_t B = byte(double(b * b) * gainB[k] * scale[0] / sum);
    const uint32_t G = byte(double(g * g) * gainG[k] * scale[1] / sum);
    const uint32_t R = byte(double(r * r) * gainR * scale[2] / sum);
    const uint32_t word = B | G << 8 | R << 16;
    std::memcpy(d + 4 * k, &word, 4);
  }
}

// v x i / divisor for i = first, first + 1, ... (n of them), by steps instead of a division each.
void StepQuotients(int64_t v, int64_t first, int64_t divisor, double* out, size_t n) {
  int64_t q = v * first / divisor, r = v * first % divisor;
  const int64_t stepQ = v / divisor, stepR = v % divisor;
  for (size_t k = 0; k < n; ++k) {
    out[k] = double(q);
    q += stepQ, r += stepR;
    if (r >= divisor) ++q, r -= divisor;
  }
}

constexpr double kUnscaled[3] = {1.0, 1.0, 1.0};

}  // namespace

CFilter_Psiche32::CFilter_Psiche32() {
  SetIdentity(11, "03.00.00");
  option.AddSlider(0, 1, 15, 8, "__LIVELLO__");
}

void CFilter_Psiche32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const float c = static_cast<float>(2 * Work.Value[0]);
  const float fx = static_cast<float>(double(c) / w);
  const float fxy = static_cast<float>(double(c) / (double(w) * h));
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // Green's gain by column; blue's (column x row) by pixel of the row.
  std::vector<double> gx(n), gxy(n);
  for (size_t k = 0; k < n; ++k) gx[k] = static_cast<float>(double(region->Left + int64_t(k)) * fx);
  ForEachRow(*progress, *region, [&](int y) {
    const float fy = static_cast<float>(10.0 * y / h);
    for (size_t k = 0; k < n; ++k) gxy[k] = static_cast<float>(double((region->Left + int64_t(k)) * y) * fxy);
    FieldRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), gxy.data(), gx.data(), fy, kUnscaled,
             5, n);
  });
}

CFilter_Psiche232::CFilter_Psiche232() {
  SetIdentity(21, "03.00.00");
  option.AddSlider(0, 5, 30, 10, "__DETTAGLIO__");
}

void CFilter_Psiche232::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int64_t w = src.GetWidth(), h = src.GetHeight(), v = Work.Value[0];
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // Green's gain v x / w by column; blue's v (x + y) / (w + h) by x + y over the region's rows.
  std::vector<double> f(n), g(n + static_cast<size_t>(std::max(region->Height(), 0)));
  StepQuotients(v, region->Left, w, f.data(), n);
  StepQuotients(v, int64_t(region->Left) + region->Top, w + h, g.data(), g.size());
  ForEachRow(*progress, *region, [&](int y) {
    const int64_t e = v * y / h;
    FieldRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), &g[size_t(y - region->Top)], f.data(),
             double(e), kUnscaled, 5, n);
  });
}

CFilter_Psiche332::CFilter_Psiche332() {
  SetIdentity(22, "03.00.00");
  option.AddSlider(0, 5, 30, 10, "__DETTAGLIO__");
}

void CFilter_Psiche332::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int64_t w = src.GetWidth(), h = src.GetHeight(), v = Work.Value[0];
  const double scale[3] = {0.89f, 0.31f, 0.7f};  // single-precision constants for B, G, R
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // Green's gain v y x / (h w) by pixel of the row, blue's v x / w by column.
  std::vector<double> f(n), g(n);
  StepQuotients(v, region->Left, w, f.data(), n);
  ForEachRow(*progress, *region, [&](int y) {
    const int64_t e = v * y / h;
    StepQuotients(v * y, region->Left, h * w, g.data(), n);
    FieldRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), f.data(), g.data(), double(e), scale,
             15, n);
  });
}

CFilter_Strange32::CFilter_Strange32() {
  SetIdentity(15, "03.00.00");
  option.AddSlider(0, 1, 100, 50, "__DETTAGLIO__");
}

void CFilter_Strange32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  const double k = Work.Value[0] + 100;
  table_.resize(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      table_[y * 256 + x] =
          static_cast<uint8_t>(std::abs(static_cast<int>(k * std::sin(std::atan2(double(y), double(x))) + 50.0)));
}

void CFilter_Strange32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const uint8_t* t = table_.data();
  auto channel = [t](int y, int x) { return t[y * 256 + x]; };
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    int b = s[0], g = s[1];
    const int r = s[2];
    if (g == 0 || b == 0) g = b = 1;  // no zero angle arguments
    d[0] = channel(r, g);
    d[1] = channel(r, b);
    d[2] = channel(g, b);
    d[3] = 0;
  });
}

TVX_DEFINE_FILTER(CFilter_Psiche32)
TVX_DEFINE_FILTER(CFilter_Psiche232)
TVX_DEFINE_FILTER(CFilter_Psiche332)
TVX_DEFINE_FILTER(CFilter_Strange32)
