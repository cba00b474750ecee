#include "filters/artistic/distortions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/artistic/fast_trig.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

constexpr uint8_t kEmpty[4] = {255, 255, 255, 0};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

inline void CopyPixel(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 4); }

// The source's rows, taken once, for remaps that read them in any order.
class SourceRows {
 public:
  explicit SourceRows(const CSurfaceData& src)
      : w_(src.GetWidth()), h_(src.GetHeight()), rows_(static_cast<size_t>(std::max(h_, 0))) {
    for (int y = 0; y < h_; ++y) rows_[static_cast<size_t>(y)] = src.GetPixelPtr(0, y);
  }
  const uint8_t* Pixel(int64_t x, int64_t y) const { return rows_[static_cast<size_t>(y)] + 4 * x; }
  // The source pixel (sx, sy) into d, or empty when it lies off the picture or on its last row or column.
  void Remap(uint8_t* d, int64_t sx, int64_t sy) const {
    if (sx < 0 || sy < 0 || sx >= w_ - 1 || sy >= h_ - 1) CopyPixel(d, kEmpty);
    else CopyPixel(d, Pixel(sx, sy));
  }

 private:
  int w_, h_;
  std::vector<const uint8_t*> rows_;
};

// A row's source positions (bx + s w, by + s w') truncated, where w and w' come from the fast sine
// and cosine kernels: both ends of their error bound, and the library's value where the ends differ.
class RowPositions {
 public:
  explicit RowPositions(size_t n) : xlo_(n), xhi_(n), ylo_(n), yhi_(n) {}
  void Bound(const double* bx, const double* by, const double* scale, const double* wx, const double* wy, size_t n) {
    tvx::trig::TruncatedEnds(bx, scale, wx, tvx::trig::kSinCosAbsolute, xlo_.data(), xhi_.data(), n);
    tvx::trig::TruncatedEnds(by, scale, wy, tvx::trig::kSinCosAbsolute, ylo_.data(), yhi_.data(), n);
  }
  // Pixel k's column and row; library() gives the library's w where the bound leaves them open.
  template <class Library>
  int32_t X(size_t k, double bx, double scale, Library&& library) const {
    return xlo_[k] == xhi_[k] ? xlo_[k] : tvx::trig::TruncatedPosition(bx + scale * library());
  }
  template <class Library>
  int32_t Y(size_t k, double by, double scale, Library&& library) const {
    return ylo_[k] == yhi_[k] ? ylo_[k] : tvx::trig::TruncatedPosition(by + scale * library());
  }

 private:
  std::vector<int32_t> xlo_, xhi_, ylo_, yhi_;
};

// A position in thousandths of a side.
inline int64_t Thousandths(int side, int value) { return int64_t(side) * value / 1000; }

// The radial remaps. `distance(R, r)` gives the source distance of a pixel at distance r. Pixels
// of the centre column show what their left neighbour gets, computed here from the source so that no
// worker reads a pixel another one writes; at column 0 they keep their own source pixel.
template <class Distance>
void RadialRemap(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                 const s_FilterRegion& region, const s_FiltriValues& values, int64_t b, Distance&& distance) {
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t cx = Thousandths(W, values.Value[1]), cy = Thousandths(H, values.Value[2]);
  const double dw = double(W - b), dh = double(H - b);
  const int64_t R = static_cast<int64_t>(std::sqrt(dw * dw + dh * dh)) / 2;
  const SourceRows rows(src);
  // The squared horizontal distance of every column the region reads (its centre column reads the
  // one to its left).
  const int first = std::max(region.Left - 1, 0);
  std::vector<double> dxx(static_cast<size_t>(std::max(region.Right - first, 0)));
  for (size_t k = 0; k < dxx.size(); ++k) {
    const int64_t dx = cx - (first + int64_t(k));
    dxx[k] = double(dx) * double(dx);
  }
  // A row at a time, in passes without branches where they can be, so that many pixels are in
  // flight: the column each pixel takes its remap from (the centre column its left neighbour's),
  // then angles, then sines and cosines, then the source positions.
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<int> column(n);
  std::vector<uint8_t> inside(n);
  std::vector<double> dxs(n), safe(n), theta(n), scale(n), sine(n), cosine(n);
  const std::vector<double> cxs(n, double(cx)), cys(n, double(cy));
  RowPositions positions(n);
  for (size_t k = 0; k < n; ++k) {
    const int x = region.Left + int(k);
    column[k] = x == cx && x > 0 ? x - 1 : x;
    dxs[k] = double(cx - column[k]);
    // Pixels of the centre column are never inside: their angle is not used.
    safe[k] = dxs[k] != 0.0 ? dxs[k] : 1.0;
  }
  ForEachRow(progress, region, [&](int y) {
    const int64_t dy = cy - y;
    const double dyy = double(dy) * double(dy);
    for (size_t k = 0; k < n; ++k) {
      const float r = std::sqrt(static_cast<float>(dxx[column[k] - first] + dyy));
      inside[k] = r < float(R) && dxs[k] != 0.0;
      scale[k] = -double(distance(float(R), r));
    }
    tvx::trig::Atan2Row(double(dy), safe.data(), theta.data(), n);
    for (size_t k = 0; k < n; ++k)
      if (inside[k]) theta[k] = tvx::trig::Atan2Float(theta[k], double(dy), dxs[k]);
    tvx::trig::SinCosRow(theta.data(), sine.data(), cosine.data(), n);
    // The source position is (c - rho cos(theta), c - rho sin(theta)) truncated.
    positions.Bound(cxs.data(), cys.data(), scale.data(), cosine.data(), sine.data(), n);
    uint8_t* d = dst.GetPixelPtr(region.Left, y);
    for (size_t k = 0; k < n; ++k, d += 4) {
      if (!inside[k]) {
        CopyPixel(d, rows.Pixel(column[k], y));
        continue;
      }
      const double t = theta[k];
      rows.Remap(d, positions.X(k, cxs[k], scale[k], [t] { return std::cos(t); }),
                 positions.Y(k, cys[k], scale[k], [t] { return std::sin(t); }));
    }
  });
}

}  // namespace

CFilter_Wave32::CFilter_Wave32() {
  SetIdentity(200, "03.00.00");
  option.AddSlider(0, 5, 100, 12, "__RAGGIO__", kSliderLength);
}

// Each worker writes its own rows of every column of its region: the source row a destination row
// shows, or white where the shifted column leaves it.
void CFilter_Wave32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int H = src.GetHeight();
  const int64_t A = Work.Value[0];
  std::vector<int64_t> up(std::max(region->Width(), 0)), down(up.size());
  for (int x = region->Left; x < region->Right; ++x) {
    const float angle = static_cast<float>(x) * 3.141592f / 180.0f;
    const int64_t offset = static_cast<int64_t>(std::sin(double(angle)) * double(A)) - 6;
    up[x - region->Left] = offset < 0 ? -offset : 0;
    down[x - region->Left] = std::clamp<int64_t>(offset, 0, H);
  }
  ForEachRow(*progress, *region, [&](int y) {
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, d += 4) {
      const int64_t i = y - down[x - region->Left], u = up[x - region->Left];
      if (i >= 0 && i <= H - u - 1) CopyPixel(d, src.GetPixelPtr(x, static_cast<int>(u + i)));
      else CopyPixel(d, kWhite);
    }
  });
}

CFilter_Bath32::CFilter_Bath32() {
  SetIdentity(201, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 4, 256, 32, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Bath32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int64_t W = src.GetWidth();
  const int64_t a = std::max(Work.Value[0], 1);  // a strip narrower than 1 would never advance
  if (region->IsEmpty()) return progress->Finish();
  const int64_t strips = (region->Width() + a - 1) / a;
  const float step = 100.0f / static_cast<float>(strips);
  for (int64_t x = region->Left; x < region->Right; x += a) {
    if (progress->Stopped()) break;
    progress->Add(step);
    int64_t n = x + a > W ? W - x - 1 : a;
    int64_t h = x + x % (8 * a) - 4 * a;
    if (h >= W) h %= W;  // h = W would leave n = -1
    if (h < 0) h = (-h) % W;
    n = std::min(n, W - h - 1);
    int64_t wrap = n < a ? a - n : 0;
    if (x + n + wrap > W) wrap = 0;
    // Only the region's columns are written.
    const int64_t n1 = std::clamp<int64_t>(region->Right - x, 0, n);
    const int64_t wrap1 = std::clamp<int64_t>(region->Right - x - n, 0, wrap);
    for (int y = region->Top; y < region->Bottom; ++y) {
      uint8_t* d = dst.GetPixelPtr(static_cast<int>(x), y);
      if (n1 > 0) std::memcpy(d, src.GetPixelPtr(static_cast<int>(h), y), 4 * static_cast<size_t>(n1));
      if (wrap1 > 0) std::memcpy(d + 4 * n, src.GetPixelPtr(0, y), 4 * static_cast<size_t>(wrap1));
    }
  }
  progress->Finish();
}

CFilter_FishEye32::CFilter_FishEye32() {
  SetIdentity(202, "03.00.00");
  option.OptionFlag = 1;
  option.AddSlider(0, 1, 100, 5, "__DETTAGLIO__", kSliderLength);
  option.AddSlider(1, 0, 1000, 500, "__POSIZIONEX__");
  option.AddSlider(2, 0, 1000, 500, "__POSIZIONEY__");
}

void CFilter_FishEye32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  const int64_t b = int64_t(std::max(src.GetWidth(), src.GetHeight())) * Work.Value[0] / 100;
  RadialRemap(src, **Destination, *progress, *region, Work, b, [](float R, float r) { return r * r / R; });
}

CFilter_Caricature32::CFilter_Caricature32() {
  SetIdentity(203, "03.00.00");
  option.OptionFlag = 1;
  option.AddSlider(0, 1, 100, 5, "__DETTAGLIO__", kSliderLength);
  option.AddSlider(1, 0, 1000, 500, "__POSIZIONEX__");
  option.AddSlider(2, 0, 1000, 500, "__POSIZIONEY__");
}

void CFilter_Caricature32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int64_t b = 16 * int64_t(Work.Value[0]);
  RadialRemap(**Source, **Destination, *progress, *region, Work, b,
              [](float R, float r) { return std::sqrt(R * r); });
}

CFilter_Cylinder32::CFilter_Cylinder32() {
  SetIdentity(204, "03.00.00");
  option.AddSlider(0, 1, 250, 50, "__RAGGIO__", kSliderLength);
}

void CFilter_Cylinder32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth();
  const float half = static_cast<float>(W * 0.5);
  const float k = static_cast<float>(W * double(Work.Value[0]) * 0.01);
  std::vector<int64_t> column(std::max(region->Width(), 0));
  for (int x = region->Left; x < region->Right; ++x) {
    const float u = (half - static_cast<float>(x)) / half;
    const double s = double(half) - std::asin(double(u)) * double(k);
    column[x - region->Left] = std::isfinite(s) ? static_cast<int64_t>(std::round(std::clamp(s, -2.0, 1e15))) : -1;
  }
  ForEachRow(*progress, *region, [&](int y) {
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, d += 4) {
      const int64_t sx = column[x - region->Left];
      if (sx >= 0 && sx <= W - 1) CopyPixel(d, src.GetPixelPtr(static_cast<int>(sx), y));
      else CopyPixel(d, kEmpty);
    }
  });
}

CFilter_CircularWave32::CFilter_CircularWave32() {
  SetIdentity(208, "03.00.00");
  option.AddSlider(0, 1, 50, 12, "__RAGGIO__", kSliderLength);
  option.AddSlider(1, 1, 50, 12, "__DETTAGLIO__");
  option.AddSlider(2, 0, 1000, 500, "__POSIZIONEX__");
  option.AddSlider(3, 0, 1000, 500, "__POSIZIONEY__");
}

void CFilter_CircularWave32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t cx = Thousandths(W, Work.Value[2]), cy = Thousandths(H, Work.Value[3]);
  const double diagonal = std::sqrt(double(W) * W + double(H) * H);
  const int64_t half = std::max<int64_t>(static_cast<int64_t>(static_cast<int64_t>(diagonal) * 0.5), 1);  // 1x1
  const float A = static_cast<float>(Work.Value[0]);
  const float step = static_cast<float>(Work.Value[1] * 3.14159265358979323846 / 180.0);
  const SourceRows rows(src);
  // The squared horizontal distance of every column of the region.
  std::vector<double> dxx(static_cast<size_t>(std::max(region->Width(), 0)));
  for (size_t k = 0; k < dxx.size(); ++k) {
    const int64_t dx = cx - (region->Left + int64_t(k));
    dxx[k] = double(dx) * double(dx);
  }
  // A row at a time: distances and angles, then sines and cosines (the library's where the angle
  // is past the kernel's range), then the source positions.
  const size_t n = dxx.size();
  std::vector<double> m(n), angle(n), kernel(n), sine(n), cosine(n), xs(n), ys(n);
  RowPositions positions(n);
  for (size_t k = 0; k < n; ++k) xs[k] = double(region->Left + int(k));
  ForEachRow(*progress, *region, [&](int y) {
    const int64_t dy = cy - y;
    const double dyy = double(dy) * double(dy);
    for (size_t k = 0; k < n; ++k) {
      const float r = std::sqrt(static_cast<float>(dxx[k] + dyy));
      m[k] = std::trunc(double(A) * double(r) / double(half));
      angle[k] = double(r * step);
      kernel[k] = std::fabs(angle[k]) <= tvx::trig::kSinCosRange ? angle[k] : 0.0;
    }
    tvx::trig::SinCosRow(kernel.data(), sine.data(), cosine.data(), n);
    for (size_t k = 0; k < n; ++k)
      if (kernel[k] != angle[k]) sine[k] = std::sin(angle[k]), cosine[k] = std::cos(angle[k]);
    // The source position is (x + m sin(angle), y + m cos(angle)) truncated.
    std::fill(ys.begin(), ys.end(), double(y));
    positions.Bound(xs.data(), ys.data(), m.data(), sine.data(), cosine.data(), n);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (size_t k = 0; k < n; ++k, d += 4) {
      const double t = angle[k];
      rows.Remap(d, positions.X(k, xs[k], m[k], [t] { return std::sin(t); }),
                 positions.Y(k, ys[k], m[k], [t] { return std::cos(t); }));
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Wave32)
TVX_DEFINE_FILTER(CFilter_Bath32)
TVX_DEFINE_FILTER(CFilter_FishEye32)
TVX_DEFINE_FILTER(CFilter_Caricature32)
TVX_DEFINE_FILTER(CFilter_Cylinder32)
TVX_DEFINE_FILTER(CFilter_CircularWave32)
