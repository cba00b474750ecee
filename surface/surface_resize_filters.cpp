/*
 * Evaluates the resize kernels and turns one of them into the weights of a single pass. Create
 * picks a kernel by type number, and the table's constructor samples its Filter around the centre
 * of each destination pixel. The kernel is needed only during that construction; afterwards the
 * table is plain arrays, with one fixed-width row of weights per destination index.
 */
#include "surface/surface_resize_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::unique_ptr<CSurfaceResizeFilters> CSurfaceResizeFilters::Create(uint8_t type) {
  switch (type) {
    case 2: return std::make_unique<CSurfaceResizeBoxFilters>();
    case 3: return std::make_unique<CSurfaceResizeBicubicFilters>();
    case 4: return std::make_unique<CSurfaceResizeBilinearFilters>();
    case 5: return std::make_unique<CSurfaceResizeBSplineFilters>();
    case 6: return std::make_unique<CSurfaceResizeCatmullRomFilters>();
    case 7: return std::make_unique<CSurfaceResizeLanczos3Filters>();
    case 8: return std::make_unique<CSurfaceResizeBlackmanFilters>();
    default: return nullptr;
  }
}

double CSurfaceResizeBoxFilters::Filter(double x) const { return std::fabs(x) <= width_ ? 1.0 : 0.0; }

double CSurfaceResizeBilinearFilters::Filter(double x) const {
  const double t = std::fabs(x);
  return t < width_ ? width_ - t : 0.0;
}

// The defaults give 1/18 from both polynomials at t = 1, so the curve has no step there.
CSurfaceResizeBicubicFilters::CSurfaceResizeBicubicFilters(double b, double c)
    : CSurfaceResizeFilters(2.0),
      p0_((6 - 2 * b) / 6),
      p2_((-18 + 12 * b + 6 * c) / 6),
      p3_((12 - 9 * b - 6 * c) / 6),
      q0_((8 * b + 24 * c) / 6),
      q1_((-12 * b - 48 * c) / 6),
      q2_((6 * b + 30 * c) / 6),
      q3_((-b - 6 * c) / 6) {}

double CSurfaceResizeBicubicFilters::Filter(double x) const {
  const double t = std::fabs(x);
  if (t < 1) return (p3_ * t + p2_) * t * t + p0_;
  if (t < 2) return ((q3_ * t + q2_) * t + q1_) * t + q0_;
  return 0.0;
}

// The peak is 2/3, not 1, so even a same-size pass blends neighbours as 1/6, 2/3, 1/6.
double CSurfaceResizeBSplineFilters::Filter(double x) const {
  const double t = std::fabs(x);
  if (t < 1) return ((3 * t - 6) * t * t + 4) / 6;
  if (t < 2) {
    const double u = 2 - t;
    return u * u * u / 6;
  }
  return 0.0;
}

double CSurfaceResizeCatmullRomFilters::Filter(double x) const {
  if (x < -2) return 0.0;
  if (x < -1) return (x * (x * (x + 5) + 8) + 4) / 2;
  if (x < 0) return (x * x * (-5 - 3 * x) + 2) / 2;
  if (x < 1) return (x * x * (3 * x - 5) + 2) / 2;
  if (x < 2) return (x * (x * (5 - x) - 8) + 4) / 2;
  return 0.0;
}

namespace {
double Sinc(double u) {
  // The limit at zero; the division below would give NaN.
  if (u == 0) return 1.0;
  const double a = std::numbers::pi * u;
  return std::sin(a) / a;
}
}  // namespace

double CSurfaceResizeLanczos3Filters::Filter(double x) const {
  const double t = std::fabs(x);
  if (t >= width_) return 0.0;
  return Sinc(t) * Sinc(t / width_);
}

double CSurfaceResizeBlackmanFilters::Filter(double x) const {
  if (std::fabs(x) > width_) return 0.0;
  // Equals 1 for a width of 0.5, so the window falls from 1 at the centre to about 0 at both ends.
  const double n1 = 2 * width_ + 1 - 1;
  return 0.42 + 0.5 * std::cos(2 * std::numbers::pi * x / n1) + 0.08 * std::cos(4 * std::numbers::pi * x / n1);
}

CSurfaceResizeWeightsTable::CSurfaceResizeWeightsTable(const CSurfaceResizeFilters& kernel, int destSize,
                                                       int sourceSize) {
  if (destSize <= 0 || sourceSize <= 0) return;
  const double scale = static_cast<double>(destSize) / sourceSize;
  double width = kernel.GetWidth();
  double f = 1.0;
  // Shrinking stretches the kernel over more source pixels: 100 to 50 with width 1 gives width 2,
  // f 0.5 and a window of 5.
  if (scale < 1) {
    width = width / scale;
    f = scale;
  }
  window_ = 2 * static_cast<int>(std::ceil(width)) + 1;
  length_ = destSize;
  weights_.assign(static_cast<size_t>(length_) * window_, 0.0);
  left_.resize(length_);
  right_.resize(length_);
  // Aligns pixel centres rather than left edges: at scale 0.5, destination 0 is centred on 0.5,
  // between sources 0 and 1.
  const double offset = 0.5 / scale - 0.5;

  for (int u = 0; u < length_; ++u) {
    const double center = u / scale + offset;
    int left = std::max(0, static_cast<int>(std::floor(center - width)));
    int right = static_cast<int>(std::min(std::ceil(center + width), static_cast<double>(sourceSize - 1)));
    // Rounding both ends outwards can give one index too many: centre 1.25 with width 1 spans 0..3
    // for a window of 3. Source 0 is beyond the width, so dropping it loses no weight.
    if (right - left + 1 > window_) {
      if (left < sourceSize) ++left;
      else --right;
    }
    // The window bounds the span by construction; this only guards the table's memory.
    right = std::min(right, left + window_ - 1);
    double* w = &weights_[static_cast<size_t>(u) * window_];
    double total = 0;
    for (int k = left; k <= right; ++k) {
      w[k - left] = f * kernel.Filter(f * (center - k));
      total += w[k - left];
    }
    // Makes up for neighbours cut off at the borders. Doubling with the bilinear kernel,
    // destination 0 gets 0.75 and 0, which become 1 and 0, and right then shrinks to 0. A total of
    // exactly 1 skips the trimming too, so trailing zero weights may remain.
    if (total > 0 && total != 1) {
      for (int k = left; k <= right; ++k) w[k - left] /= total;
      while (right > left && w[right - left] == 0) --right;
    }
    left_[u] = left;
    right_[u] = right;
  }
}
