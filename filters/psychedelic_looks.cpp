#include "filters/psychedelic_looks.h"

#include <cmath>
#include <cstdint>

#include "filters/pixel_loop.h"

namespace {

// c² × gain / sum, truncated and limited to 0..255.
uint8_t Field(int c, double gain, int sum) { return TruncClampByte(double(c * c) * gain / sum); }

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
  ForEachRow(*progress, *region, [&](int y) {
    const float fy = static_cast<float>(10.0 * y / h);
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      const int b = s[0], g = s[1], r = s[2], sum = r + g + b + 5;
      const float gx = static_cast<float>(double(x) * fx);
      const float gxy = static_cast<float>(double(int64_t(x) * y) * fxy);
      d[0] = Field(b, gxy, sum);
      d[1] = Field(g, gx, sum);
      d[2] = Field(r, fy, sum);
      d[3] = 0;
    }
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
  ForEachRow(*progress, *region, [&](int y) {
    const int64_t e = v * y / h;
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      const int64_t f = v * x / w, g = v * (x + y) / (w + h);
      const int b = s[0], gr = s[1], r = s[2], sum = r + gr + b + 5;
      d[0] = Field(b, double(g), sum);
      d[1] = Field(gr, double(f), sum);
      d[2] = Field(r, double(e), sum);
      d[3] = 0;
    }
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
  const double kr = 0.7f, kg = 0.31f, kb = 0.89f;  // single-precision constants
  ForEachRow(*progress, *region, [&](int y) {
    const int64_t e = v * y / h;
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      const int64_t f = v * x / w, g = v * y * x / (h * w);
      const int b = s[0], gr = s[1], r = s[2], sum = r + gr + b + 15;
      d[0] = TruncClampByte(double(b * b) * double(f) * kb / sum);
      d[1] = TruncClampByte(double(gr * gr) * double(g) * kg / sum);
      d[2] = TruncClampByte(double(r * r) * double(e) * kr / sum);
      d[3] = 0;
    }
  });
}

CFilter_Strange32::CFilter_Strange32() {
  SetIdentity(15, "03.00.00");
  option.AddSlider(0, 1, 100, 50, "__DETTAGLIO__");
}

void CFilter_Strange32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const double k = Work.Value[0] + 100;
  auto channel = [k](int y, int x) {
    return static_cast<uint8_t>(std::abs(static_cast<int>(k * std::sin(std::atan2(double(y), double(x))) + 50.0)));
  };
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
