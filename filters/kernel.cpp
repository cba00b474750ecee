/*
 * Convolves the three colour bytes of each pixel in a region with the integer kernel that
 * SetKernel stored, reading Source and writing Destination; the fourth byte is left unwritten, and
 * without a kernel Apply only finishes the progress.
 */
#include "filters/kernel.h"

#include <algorithm>
#include <cstdint>

#include "surface/surface_data.h"

CFilter_Kernel32::CFilter_Kernel32() { SetIdentity(1, "03.00.00"); }

void CFilter_Kernel32::SetKernel(const std::vector<int>& weights, int size, int divisor, int bias) {
  if (size < 1 || weights.size() < static_cast<size_t>(size) * size) {
    kernel_.clear();
    size_ = 0;
    return;
  }
  kernel_.assign(weights.begin(), weights.begin() + static_cast<size_t>(size) * size);
  size_ = size;
  divisor_ = divisor;
  bias_ = bias;
}

void CFilter_Kernel32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  if (kernel_.empty()) {
    progress->Finish();
    return;
  }
  const CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  // An even size reaches one further up and left: size 4 covers offsets -2 to 1, size 3 covers -1
  // to 1.
  const int half = size_ / 2, after = size_ - half;
  int64_t total = 0;
  for (int w : kernel_) total += w;
  const s_FilterRegion r = *region;
  std::vector<const uint8_t*> rows(size_);  // source rows of the window, by dy + half

  ForEachRow(*progress, r, [&](int y) {
    const int dy0 = std::max(-half, r.Top - y), dy1 = std::min(after, r.Bottom - y);
    // Entries outside dy0 to dy1 may be null or stale, so the sums must keep to this range.
    for (int dy = dy0; dy < dy1; ++dy) rows[half + dy] = src->GetRowPtr(y + dy);
    uint8_t* d = dst->GetPixelPtr(r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, d += 4) {
      const int dx0 = std::max(-half, r.Left - x), dx1 = std::min(after, r.Right - x);
      int64_t sum[3] = {0, 0, 0}, weights = 0;
      for (int dy = dy0; dy < dy1; ++dy) {
        const uint8_t* s = rows[half + dy] + 4 * (x + dx0);
        const int* k = &kernel_[static_cast<size_t>(size_) * (half + dy) + (half + dx0)];
        for (int dx = dx0; dx < dx1; ++dx, s += 4, ++k) {
          sum[0] += int64_t(*k) * s[0];
          sum[1] += int64_t(*k) * s[1];
          sum[2] += int64_t(*k) * s[2];
          weights += *k;
        }
      }
      for (int c = 0; c < 3; ++c) {
        int64_t v;
        if (divisor_ != 0 && weights != 0) {
          // At a corner, a 3x3 kernel of ones with divisor 9 keeps four weights: on a flat 100 the
          // sum is 400, and 400 * 9 / (9 * 4) is 100 again.
          v = weights == total ? sum[c] / divisor_ + bias_
                               : (sum[c] * total) / (int64_t(divisor_) * weights) + bias_;
        } else {
          // Also reached when the weights inside the window cancel out, where renormalising would
          // divide by zero.
          v = sum[c] + bias_;
        }
        d[c] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
      }
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Kernel32)
