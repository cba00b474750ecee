/*
 * Recolours photos through tables that Setup fills once per run and Apply only reads, so the
 * workers can share them without locking. The stripe look copies its part of the row, then sends
 * the pixels between two slanted edges through one of eight curves and softens the edge columns.
 * The vignette turns a pixel's distance from the centre into a falloff value, which picks the row
 * of a mix table between the brightened colour and the input. Setup must run before Apply in both.
 */
#include "filters/stripe_vignette_looks.h"

#include <algorithm>
#include <cmath>

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

// ---- 711: the stripe ----

CFilter_FotografiaPlastica32::CFilter_FotografiaPlastica32() {
  SetIdentity(711, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 0, 100, 30, "__INIZIO__");
  option.AddSlider(1, 0, 100, 60, "__FINE__");
  option.AddSlider(2, 0, 20, 10, "__DIMENSIONE__");
  option.AddSlider(3, 0, 100, 50, "__RAGGIO__");
}

void CFilter_FotografiaPlastica32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                         const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  // Brightness -5 % to +4 %, then contrast +0 % to +79 %, two draws per curve in this order.
  for (auto& curve : curves_) {
    const int a = Rand(0) % 10 - 5;
    const int b = Rand(0) % 80;
    for (int v = 0; v < 256; ++v) {
      // Brightness is rounded and clamped before contrast stretches it around 128. With a = -5 and
      // b = 50, v = 200 becomes 190, then 62 x 1.5 + 128 = 221.
      const int u = ClampByte(static_cast<int>(std::floor(v * (a + 100) * 0.01 + 0.5)));
      curve[v] = ClampByte(static_cast<int>(std::floor((u - 128) * (b + 100) * 0.01 + 128 + 0.5)));
    }
  }
}

void CFilter_FotografiaPlastica32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int64_t W = src.GetWidth(), H = src.GetHeight();
  // The stripe is d1 wide around xs at row 0 and d2 wide around xe at row H. With W = 1000, H =
  // 500 and the default sliders, the left edge runs from 250 to 300 and the right edge from 350 to
  // 900, so sL is 0.1 and sR is 1.1.
  const int64_t xs = W * Work.Value[0] / 100, xe = W * Work.Value[1] / 100;
  const int64_t d1 = W * Work.Value[2] / 100, d2 = d1 + W * Work.Value[3] / 100;
  const int64_t L0 = xs - d1 / 2, R0 = L0 + d1;
  const int64_t L1 = xe - d2 / 2, R1 = L1 + d2;
  const float sL = static_cast<float>(double(L1 - L0) / double(H));
  const float sR = static_cast<float>(double(R1 - R0) / double(H));
  const s_FilterRegion r = *region;
  auto inRow = [&](int64_t x) { return x >= 0 && x < W && x >= r.Left && x < r.Right; };
  ForEachRow(*progress, r, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(0, y);
    uint8_t* d = dst.GetPixelPtr(0, y);
    // The copy comes first: pixels outside the stripe keep the input, and the curves below read
    // their index from the destination.
    std::copy(s + 4 * size_t(r.Left), s + 4 * size_t(r.Right), d + 4 * size_t(r.Left));
    int64_t xL = static_cast<int64_t>(y * double(sL) + double(L0));
    int64_t xR = static_cast<int64_t>(y * double(sR) + double(R0) + 1);
    // An eighth of the stripe's width in this row, taken before the edges are limited to the
    // image. A stripe cut by the left border thus keeps its zone width, but counts its zones from
    // column 0. In the example above, row 250 spans 275 to 626, q is 43.875, and column 400 falls
    // in zone 2.
    const double q = double(xR - xL) * 0.125;
    xL = std::max<int64_t>(xL, 0);
    xR = std::min<int64_t>(xR, W - 1);
    const int64_t from = std::max<int64_t>(xL, r.Left), to = std::min<int64_t>(xR, r.Right);
    for (int64_t x = from; x < to; ++x) {
      // A band of hand-made sizes can have no width: its pixels take the first curve.
      const double zone = q > 0 ? double(x - xL) / q : 0.0;
      const uint8_t* curve = curves_[std::clamp(static_cast<int>(zone), 0, 7)];
      uint8_t* p = d + 4 * x;
      p[0] = curve[p[0]];
      p[1] = curve[p[1]];
      p[2] = curve[p[2]];
    }
    // Softens the two outermost columns on each side by averaging with the input. Each half is
    // truncated by itself, so 255 with 255 gives 254. In a stripe three columns wide the middle
    // one is listed twice and blended twice. inRow keeps the writes inside the worker's part.
    for (int64_t x : {xL, xL + 1, xR - 2, xR - 1}) {
      if (!inRow(x)) continue;
      uint8_t* p = d + 4 * x;
      const uint8_t* o = s + 4 * x;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] / 2 + o[c] / 2);
    }
  });
}

// ---- 755: the vignette ----

CFilter_FotografiaVignetting32::CFilter_FotografiaVignetting32() {
  SetIdentity(755, "03.00.00");
  option.OptionFlag = 1;
  option.AddSlider(0, -100, 100, 0, "__LIVELLO__");
  option.AddSlider(1, 0, 100, 50, "__RAGGIO__");
  option.AddSlider(2, 0, 100, 50, "__DETTAGLIO__");
}

void CFilter_FotografiaVignetting32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                           const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  const CSurfaceData& src = **Source;
  const int64_t W = src.GetWidth(), H = src.GetHeight();
  const float k = static_cast<float>(Work.Value[0]);
  uint8_t brightness[256];
  // Level -50 turns 200 into 100; level 100 doubles the channel and stops at 255.
  for (int i = 0; i < 256; ++i) brightness[i] = ClampByte(static_cast<int>(std::floor(i * (k + 100.0) * 0.01 + 0.5)));
  // Falloff 0 gives the full brightness change and 255 the input. With c = 200 brightened to 100,
  // falloff 128 gives (127 x 100 + 128 x 200) / 255 = 150.
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) mix_[a][c] = static_cast<uint8_t>(((255 - a) * brightness[c] + a * c) / 255);
  const int64_t rx = W * Work.Value[1] / 100, ry = H * Work.Value[1] / 100;
  // The radius is a share of the half-diagonal scaled so that 50 reaches about the corners: 1000 x
  // 800 gives rx = 500, ry = 400 and R = 640.
  radius_ = static_cast<int64_t>(std::sqrt(double(rx) * double(rx) + double(ry) * double(ry)));
  // The ramp has four entries per pixel of distance, with 0 at the rim and 4R at the centre. Its
  // first n entries climb from 0 toward 255 and the rest are 255. Detail 0 stretches the climb
  // over the whole radius, detail 100 makes n zero and the rim hard; R = 640 with detail 50 gives
  // n = 1280, or 320 pixels.
  const int64_t last = 4 * radius_;
  // In 128 bits, so that hand-made sizes cannot wrap.
  const __int128 n = static_cast<__int128>(256 - static_cast<int64_t>(Work.Value[2] * 256.0 * 0.01)) * radius_ * 4 / 256;
  // Pixels read the table at 4R - trunc(4 dist) with dist inside the image, so only the entries down
  // from 4R by four diagonals are ever read: the table keeps those, however large R is.
  const int64_t reach = 4 * (static_cast<int64_t>(std::sqrt(double(W) * W + double(H) * H)) + 2);
  // Within the sliders' range R is no longer than the diagonal, so this is 0; only larger radius
  // values cut off the start of the ramp.
  falloffFirst_ = std::max<int64_t>(0, last - reach);
  falloff_.resize(static_cast<size_t>(last - falloffFirst_ + 1));
  for (int64_t j = falloffFirst_; j <= last; ++j) {
    // The ramp stops at the table's end even for a detail level below 0.
    const uint16_t f = j < n ? static_cast<uint16_t>(std::min<int64_t>(
                                   255, static_cast<int64_t>(double(j) * 256 / static_cast<double>(n) * 256) >> 8))
                             : 255;
    falloff_[static_cast<size_t>(j - falloffFirst_)] = f;
  }
}

void CFilter_FotografiaVignetting32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  const int64_t cx = src.GetWidth() / 2, cy = src.GetHeight() / 2;
  const double R = double(radius_);
  const int64_t last = 4 * radius_;
  ForEachPixel(src, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int x, int y) {
    const double dist = std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y)));
    // Being inside R keeps the index from going below the ramp, and with R = 0 the table is not
    // read at all. With R = 640 and n = 1280, a distance of 480 reads entry 2560 - 1920 = 640,
    // which is 128.
    const int a = dist < R ? falloff_[static_cast<size_t>(last - static_cast<int64_t>(4 * dist) - falloffFirst_)] : 0;
    const uint8_t* mix = mix_[a];
    // Alpha is not written, so the destination's byte stays.
    d[0] = mix[s[0]], d[1] = mix[s[1]], d[2] = mix[s[2]];
  });
}

TVX_DEFINE_FILTER(CFilter_FotografiaPlastica32)
TVX_DEFINE_FILTER(CFilter_FotografiaVignetting32)
