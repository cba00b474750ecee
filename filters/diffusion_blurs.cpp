#include "filters/diffusion_blurs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

namespace {

// A value of a line at the fractional positions x + s (ahead) and x - s (behind), linear between
// its two neighbours. Positions are compared as reals before any conversion: s grows to e^30, and
// anything beyond the line gives its end value.
template <class ValueAt>
double Ahead(const ValueAt& v, int x, double s, int len) {
  const double pos = x + s;
  if (!(pos < len - 1)) return v(len - 1);
  const int f = static_cast<int>(std::floor(pos));
  return v(f) + (pos - f) * (v(f + 1) - v(f));
}

template <class ValueAt>
double Behind(const ValueAt& v, int x, double s) {
  const double pos = x - s;
  if (!(pos > 0)) return v(0);
  const int c = static_cast<int>(std::ceil(pos));
  return v(c) + (pos - c) * (v(c) - v(c - 1));
}

// N passes of `pass(P, y)` over every row, P the source in the first pass and the destination after.
template <class PassRow>
void RunPasses(CFilterTemplate32& f, CFilterProgress& progress, int passes, PassRow&& passRow) {
  const CSurfaceData& src = **f.Source;
  const int h = src.GetHeight();
  const float step = passes > 0 && h > 0 ? 100.0f / (static_cast<float>(passes) * h) : 0.0f;
  for (int p = 1; p <= passes; ++p) {
    const CSurfaceData& P = p == 1 ? src : **f.Destination;
    for (int y = 0; y < h; ++y) {
      if (progress.Stopped()) {
        progress.Finish();
        return;
      }
      passRow(P, p, y);
      progress.Add(step);
    }
  }
  progress.Finish();
}

// A real position as a pixel index held in 0..last; NaN (an infinite zoom times 0) gives 0.
int HoldIndex(double v, int last) {
  if (!(v > 0.0)) return 0;
  return v >= last ? last : static_cast<int>(v);
}

// With no pass the destination is the source.
void CopyWhole(CFilterTemplate32& f) {
  const CSurfaceData& src = **f.Source;
  for (int y = 0; y < src.GetHeight(); ++y)
    std::memmove((*f.Destination)->GetRowPtr(y), src.GetRowPtr(y), static_cast<size_t>(src.GetWidth()) * 4);
}

// The pass count: a hand-made record's negative count runs none.
int Passes(const s_FiltriValues& v) { return std::max(v.Value[0], 0); }

}  // namespace

CFilter_Gaussian32::CFilter_Gaussian32() {
  SetIdentity(601, "03.00.00");
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 100, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_Gaussian32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const int w = dst.GetWidth(), h = dst.GetHeight();
  const int passes = Passes(Work);
  if (passes == 0) CopyWhole(*this);
  const double k = 0.225, g = std::exp(0.225);
  double s = 1.0;
  int lastPass = 0;
  RunPasses(*this, *progress, passes, [&](const CSurfaceData& P, int pass, int y) {
    if (pass != lastPass) s += g, lastPass = pass;
    uint8_t* d = dst.GetPixelPtr(0, y);
    for (int x = 0; x < w; ++x, d += 4) {
      for (int c = 0; c < 4; ++c) {
        auto row = [&](int i) { return static_cast<double>(P.GetPixelPtr(i, y)[c]); };
        auto col = [&](int i) { return static_cast<double>(P.GetPixelPtr(x, i)[c]); };
        const double centre = P.GetPixelPtr(x, y)[c];
        const double hd = Ahead(row, x, s, w) + Behind(row, x, s) - 2 * centre;
        const double vd = Ahead(col, y, s, h) + Behind(col, y, s) - 2 * centre;
        d[c] = TruncClampByte((hd + vd) * k + centre);
      }
    }
  });
}

CFilter_GaussianGlow32::CFilter_GaussianGlow32() {
  SetIdentity(612, "03.00.00");
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 100, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianGlow32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const int w = dst.GetWidth(), h = dst.GetHeight();
  const int passes = Passes(Work);
  if (passes == 0) CopyWhole(*this);
  const double k = 0.3, g = std::exp(0.3);
  double s = 1.0;
  int lastPass = 0;
  RunPasses(*this, *progress, passes, [&](const CSurfaceData& P, int pass, int y) {
    if (pass != lastPass) s *= g, lastPass = pass;
    auto grey = [&](int x, int yy) {
      const uint8_t* p = P.GetPixelPtr(x, yy);
      return static_cast<double>(GreyOf(p[2], p[1], p[0]));
    };
    uint8_t* d = dst.GetPixelPtr(0, y);
    for (int x = 0; x < w; ++x, d += 4) {
      auto row = [&](int i) { return grey(i, y); };
      auto col = [&](int i) { return grey(x, i); };
      const double centre = grey(x, y);
      const double delta = ((Ahead(row, x, s, w) + Behind(row, x, s) - 2 * centre) +
                            (Ahead(col, y, s, h) + Behind(col, y, s) - 2 * centre)) * k;
      const uint8_t* p = P.GetPixelPtr(x, y);
      for (int c = 0; c < 4; ++c) d[c] = TruncClampByte(p[c] + delta);
    }
  });
}

CFilter_LensBaby32::CFilter_LensBaby32() {
  SetIdentity(613, "03.00.00");
  PartitionMode = kPartitionRows;
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 75, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_LensBaby32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const int w = dst.GetWidth(), h = dst.GetHeight();
  const int passes = Passes(Work);
  // One column has no zoom factor: the image is copied.
  if (passes == 0 || w < 2) {
    CopyWhole(*this);
    progress->Finish();
    return;
  }
  const double f = (w + 3.0) / (w - 1.0);
  double z = 1.0, inv = 1.0, ox = 0.0, oy = 0.0;
  int lastPass = 0;
  std::vector<int> qx(static_cast<size_t>(w));
  RunPasses(*this, *progress, passes, [&](const CSurfaceData& P, int pass, int y) {
    if (pass != lastPass) {
      lastPass = pass;
      z *= f;
      inv = w / (w * z);
      ox = std::trunc(std::trunc((w * z - w) * 0.5) * inv);
      oy = std::trunc(std::trunc((h * z - h) * 0.5) * inv);
      // Offsets are reals: on small images the zoom grows past int. Positions stay in the image.
      for (int x = 0; x < w; ++x) qx[x] = HoldIndex(ox + std::trunc(x * inv), w - 1);
    }
    const int qy = HoldIndex(std::trunc(oy + y * inv), h - 1);
    uint8_t* d = dst.GetPixelPtr(0, y);
    for (int x = 0; x < w; ++x, d += 4) {
      const uint8_t* q = P.GetPixelPtr(qx[x], qy);
      const uint8_t* p = P.GetPixelPtr(x, y);
      uint8_t out[4];
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((q[c] + p[c]) >> 1);
      std::memcpy(d, out, 4);
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Gaussian32)
TVX_DEFINE_FILTER(CFilter_GaussianGlow32)
TVX_DEFINE_FILTER(CFilter_LensBaby32)
