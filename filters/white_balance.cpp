#include "filters/white_balance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

s_Ycc RgbToYcc(float r, float g, float b) {
  const double R = r, G = g, B = b;
  s_Ycc c;
  c.Y = static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B);
  c.Cb = static_cast<float>(-0.1687 * R - 0.3313 * G + 0.5 * B);
  c.Cr = static_cast<float>(0.5 * R - 0.4187 * G - 0.0813 * B);
  return c;
}

bool WhiteBalanceGains(const s_Ycc& reference, float& gainR, float& gainB) {
  const double Y = reference.Y, Cb = reference.Cb, Cr = reference.Cr;
  // The coefficients stay in double: rounded to float, a neutral reference gave gains a unit in
  // the last place below 1, which took one level off every red and blue.
  const double c1 = -0.1687 * Y - 0.2365 * Cr;
  const double c2 = 0.5 * Y + 0.866 * Cb;
  const double c3 = 0.5 * Y + 0.701 * Cr;
  const double c4 = -0.0813 * Y - 0.1441 * Cb;
  const double c5 = 0.3313 * Y - 0.114 * Cb - 0.2366 * Cr;
  const double c6 = 0.4187 * Y - 0.1441 * Cb - 0.299 * Cr;
  const double denominatorR = c1 * c4 - c2 * c3, denominatorB = c3 * c2 - c1 * c4;
  if (denominatorR == 0.0 || denominatorB == 0.0) return false;
  gainR = static_cast<float>((c4 * c5 - c2 * c6) / denominatorR);
  gainB = static_cast<float>((c3 * c5 - c1 * c6) / denominatorB);
  return true;
}

namespace {

// The products of the colour-space coefficients with every byte, so a pixel's Y, Cb and Cr are three
// additions in the same order (a - b equals a + (-b)), bit for bit RgbToYcc.
struct YccProducts {
  YccProducts() {
    for (int i = 0; i < 256; ++i) {
      const double v = i;
      y[0][i] = 0.299 * v, y[1][i] = 0.587 * v, y[2][i] = 0.114 * v;
      cb[0][i] = -0.1687 * v, cb[1][i] = -(0.3313 * v), cb[2][i] = 0.5 * v;
      cr[0][i] = 0.5 * v, cr[1][i] = -(0.4187 * v), cr[2][i] = -(0.0813 * v);
    }
  }
  double y[3][256], cb[3][256], cr[3][256];  // by R, G, B
};
const YccProducts kYcc;

s_Ycc PixelYcc(const uint8_t* p) {
  const int r = p[2], g = p[1], b = p[0];
  s_Ycc c;
  c.Y = static_cast<float>(kYcc.y[0][r] + kYcc.y[1][g] + kYcc.y[2][b]);
  c.Cb = static_cast<float>(kYcc.cb[0][r] + kYcc.cb[1][g] + kYcc.cb[2][b]);
  c.Cr = static_cast<float>(kYcc.cr[0][r] + kYcc.cr[1][g] + kYcc.cr[2][b]);
  return c;
}

// A channel times its gain, truncated and clamped to a byte (no gain can wrap it).
uint8_t Scaled(uint8_t channel, float gain) {
  const double v = channel * static_cast<double>(gain);
  if (!(v > 0.0)) return 0;  // also NaN
  return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

void ApplyGains(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region, float gainR,
                float gainB) {
  const CSurfaceData* src = *f.Source;
  CSurfaceData* dst = *f.Destination;
  uint8_t red[256], blue[256];
  for (int i = 0; i < 256; ++i) {
    red[i] = Scaled(static_cast<uint8_t>(i), gainR);
    blue[i] = Scaled(static_cast<uint8_t>(i), gainB);
  }
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src->GetPixelPtr(region.Left, y);
    uint8_t* d = dst->GetPixelPtr(region.Left, y);
    for (int x = region.Left; x < region.Right; ++x, s += 4, d += 4) {
      d[0] = blue[s[0]];
      d[1] = s[1];
      d[2] = red[s[2]];
    }
  });
}

}  // namespace

CFilter_AutoWhiteBalance32::CFilter_AutoWhiteBalance32() {
  SetIdentity(37, "03.00.00");
  option.AddSlider(0, 1, 255, 150, "__LIVELLO__");
}

void CFilter_AutoWhiteBalance32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                       const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  gainR_ = gainB_ = 1.0f;
  const CSurfaceData* src = source ? *source : nullptr;
  if (!src || src->GetBytesPerPixel() != 4) return;
  src->MapPixels();
  const int threshold = static_cast<int16_t>(Work.Value[0]);
  const int w = src->GetWidth(), h = src->GetHeight();

  // Sums per row, added in row order afterwards, so any worker count gives the same reference. Double
  // sums: a float sum stops counting at 2^24 pixels and loses the small terms of a large image.
  struct RowSums { double y = 0, cb = 0, cr = 0; int64_t count = 0; };
  std::vector<RowSums> rows(static_cast<size_t>(h));
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  tvx::os::ParallelRows(0, h, workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      RowSums sums;
      const uint8_t* p = src->GetPixelPtr(0, y);
      for (int x = 0; x < w; ++x, p += 4) {
        const s_Ycc c = PixelYcc(p);
        if (static_cast<double>(c.Y) - std::fabs(c.Cb) - std::fabs(c.Cr) > threshold) {
          sums.y += c.Y, sums.cb += c.Cb, sums.cr += c.Cr;
          ++sums.count;
        }
      }
      rows[static_cast<size_t>(y)] = sums;
    }
  });
  RowSums total;
  for (const RowSums& r : rows) total.y += r.y, total.cb += r.cb, total.cr += r.cr, total.count += r.count;
  // No bright neutral pixel, or a reference without a solution: gains of 1, a copy of the image.
  if (total.count == 0) return;
  const double n = static_cast<double>(total.count);
  s_Ycc reference;
  reference.Y = static_cast<float>(total.y / n);
  reference.Cb = static_cast<float>(total.cb / n);
  reference.Cr = static_cast<float>(total.cr / n);
  float r = 1.0f, b = 1.0f;
  if (WhiteBalanceGains(reference, r, b)) gainR_ = r, gainB_ = b;
}

void CFilter_AutoWhiteBalance32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ApplyGains(*this, *progress, *region, gainR_, gainB_);
}

CFilter_WhiteBalanceSelective32::CFilter_WhiteBalanceSelective32() {
  SetIdentity(50, "03.00.00");
  option.ShowColor1 = 1;
  option.AddSlider(0, -100, 100, 0, "__LIVELLO__");
}

void CFilter_WhiteBalanceSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& ref = Work.Color[0];
  float gainR = 1.0f, gainB = 1.0f;  // a black reference is neutral already
  WhiteBalanceGains(RgbToYcc(ref.R, ref.G, ref.B), gainR, gainB);
  const float k = static_cast<float>(Work.Value[0] * 0.01 + 1.0);
  gainR = k * gainR;
  gainB = k * gainB;
  ApplyGains(*this, *progress, *region, gainR, gainB);
}

TVX_DEFINE_FILTER(CFilter_AutoWhiteBalance32)
TVX_DEFINE_FILTER(CFilter_WhiteBalanceSelective32)
