#include "filters/artistic/ink_comics.h"

#include <algorithm>
#include <cstring>

#include "filters/artistic/paint_support.h"
#include "filters/edge_operators.h"
#include "surface/surface_data.h"

namespace {

constexpr uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};

inline void Posterised(const uint8_t* s, uint8_t* d) {
  for (int c = 0; c < 4; ++c) d[c] = s[c] & 0xF0;
}

inline bool InRegion(const s_FilterRegion& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Grey weights of R, G and B of the screen, by mix; the slider's last value reuses the last row.
constexpr float kMixes[10][3] = {{0.3f, 0.59f, 0.11f}, {0.25f, 0.5f, 0.25f}, {0.33f, 0.33f, 0.34f}, {1, 0, 0},
                                 {0, 1, 0},           {0, 0, 1},           {0.5f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.5f},
                                 {0.59f, 0.11f, 0.3f}, {0.11f, 0.3f, 0.59f}};

// The comics line of p against its right neighbour q or, failing that, its lower neighbour s: true
// with the line's grey level when either differs from p by at least `a` in every channel.
inline bool ComicsLine(const uint8_t* p, const uint8_t* q, const uint8_t* s, int a, uint8_t& level) {
  auto differs = [&](const uint8_t* n) {
    return std::abs(n[2] - p[2]) >= a && std::abs(n[1] - p[1]) >= a && std::abs(n[0] - p[0]) >= a;
  };
  const uint8_t* n = differs(q) ? q : differs(s) ? s : nullptr;
  if (!n) return false;
  // n's sum against a third of p's: up to 765, kept within the byte.
  const int l = std::abs((n[2] + n[1] + n[0]) - (p[2] + p[1] + p[0]) / 3);
  level = static_cast<uint8_t>(std::min(l, 255));
  return true;
}

// The comics pass over rows Top .. y1 - 1 and columns Left .. x1 - 1 of the region: a grey of the
// line's level with `alpha` where the right or lower neighbour jumps by at least `a`, plain(source,
// destination) elsewhere and in the image's last column, which has no right neighbour; then, when the
// region holds it, the image's last row opaque white.
template <class Plain>
void DrawComics(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress, const s_FilterRegion& r,
                int x1, int y1, int a, uint8_t alpha, Plain&& plain) {
  const int W = src.GetWidth(), H = src.GetHeight();
  const bool done = ForRowsOf(progress, r, r.Top, y1, [&](int y) {
    const uint8_t* p = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    for (int x = r.Left; x < x1; ++x, p += 4, d += 4) {
      uint8_t level;
      if (x + 1 < W && ComicsLine(p, p + 4, src.GetPixelPtr(x, y + 1), a, level)) {
        d[0] = d[1] = d[2] = level;
        d[3] = alpha;
      } else {
        plain(p, d);
      }
    }
  });
  if (done && r.Bottom == H) FillRegionRow(dst, r, H - 1, kOpaqueWhite);
  progress.Finish();
}

}  // namespace

CFilter_China32::CFilter_China32() {
  SetIdentity(107, "03.10.00");
  option.AddSlider(0, 1, 100, 20, "__DIMENSIONETRATTO__", kSliderLength);
}

void CFilter_China32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int thr = static_cast<uint8_t>(Work.Value[0]);
  if (r.Top == 0) FillRegionRow(dst, r, 0, kOpaqueWhite);
  if (r.Bottom == dst.GetHeight()) FillRegionRow(dst, r, r.Bottom - 1, kOpaqueWhite);
  ForEdgePixels(src, *progress, r, 100.0f, [&](int x, int y) {
    // The block one column to the right of the written pixel; it stays on the image, as x is at most
    // two columns before its right edge.
    const bool ink = EdgeInkGradient(s_Red3x3::Read(src, x + 1, y)) > thr;
    const uint8_t v = ink ? 0 : 255;
    uint8_t* d = dst.GetPixelPtr(x, y);
    d[0] = d[1] = d[2] = v;
    d[3] = 255;
  });
  progress->Finish();
}

CFilter_ChinaBorder32::CFilter_ChinaBorder32() {
  SetIdentity(114, "03.00.00");
  option.AddSlider(0, 5, 100, 20, "__DETTAGLIO__", kSliderLength);
}

void CFilter_ChinaBorder32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int thr = static_cast<uint8_t>(Work.Value[0]);
  const s_FilterRegion g = GrowBounds(r, 2, src.GetWidth(), src.GetHeight());
  auto copy = [&](int x, int y) {
    if (InRegion(r, x, y)) std::memcpy(dst.GetPixelPtr(x, y), src.GetPixelPtr(x, y), 4);
  };
  ForRowsOf(*progress, r, std::max(g.Top + 1, r.Top), std::min(g.Bottom - 1, r.Bottom), [&](int y) {
    copy(g.Left, y);
    for (int x = std::max(g.Left + 1, r.Left); x < std::min(g.Right - 1, r.Right); ++x) {
      uint8_t* d = dst.GetPixelPtr(x, y);
      if (EdgeInkGradient(s_Red3x3::Read(src, x, y)) > thr) std::memset(d, 0, 4);
      else Posterised(src.GetPixelPtr(x, y), d);
    }
    copy(g.Right - 1, y);
  });
  progress->Finish();
}

CFilter_ChinaRetino32::CFilter_ChinaRetino32() {
  SetIdentity(108, "03.00.00");
  option.AddSlider(0, 1, 100, 20, "__DIMENSIONETRATTO__", kSliderLength);
  option.AddSlider(1, 0, 10, 0, "__COLORE__");
}

void CFilter_ChinaRetino32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int thr = static_cast<uint8_t>(Work.Value[0]);
  const float* mix = kMixes[std::min<int>(static_cast<uint8_t>(Work.Value[1]), 9)];
  const double wR = mix[0], wG = mix[1], wB = mix[2];
  // The screen over the grown bounds, of which the region's pixels are written: the image's last
  // column and row are not part of it.
  const s_FilterRegion g = GrowBounds(r, 2, src.GetWidth(), src.GetHeight());
  const int x1 = std::min(g.Right, r.Right);
  const bool screened = ForRowsOf(*progress, r, r.Top, std::min(g.Bottom, r.Bottom), [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    for (int x = r.Left; x < x1; ++x, s += 4, d += 4) {
      const int v = static_cast<int>(s[2] * wR + s[1] * wG + s[0] * wB);
      d[0] = d[1] = d[2] = static_cast<uint8_t>((v & 0xF0) | 0x10);
      d[3] = 0;
    }
  }, 50.0f);
  const bool done = screened && ForEdgePixels(src, *progress, r, 50.0f, [&](int x, int y) {
    uint8_t* d = dst.GetPixelPtr(x, y);
    if (EdgeInkGradient(s_Red3x3::Read(src, x, y)) > thr) {
      std::memset(d, 0, 4);
    } else {
      for (int c = 0; c < 3; ++c) d[c] &= 0xFC;
      d[3] = 0;
    }
  });
  // The first and last rows of the image repeat their neighbours, when the region holds them.
  const size_t bytes = 4 * static_cast<size_t>(r.Width());
  if (done && r.Height() >= 2) {
    if (r.Top == 0) std::memcpy(dst.GetPixelPtr(r.Left, r.Top), dst.GetPixelPtr(r.Left, r.Top + 1), bytes);
    if (r.Bottom == src.GetHeight())
      std::memcpy(dst.GetPixelPtr(r.Left, r.Bottom - 1), dst.GetPixelPtr(r.Left, r.Bottom - 2), bytes);
  }
  progress->Finish();
}

CFilter_Comics32::CFilter_Comics32() {
  SetIdentity(104, "03.10.00");
  option.AddSlider(0, 2, 75, 5, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Comics32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  // The loops of the grown bounds, cut to the region: x + 1 and y + 1 stay on the image, and the
  // image's last column is not written.
  const s_FilterRegion g = GrowBounds(r, 2, src.GetWidth(), src.GetHeight());
  DrawComics(src, **Destination, *progress, r, std::min(g.Right, r.Right), std::min(g.Bottom, r.Bottom), Work.Value[0],
             255, [](const uint8_t*, uint8_t* d) { std::memcpy(d, kOpaqueWhite, 4); });
}

CFilter_ComicsBorder32::CFilter_ComicsBorder32() {
  SetIdentity(113, "03.00.00");
  option.AddSlider(0, 5, 100, 20, "__DETTAGLIO__");
}

void CFilter_ComicsBorder32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  // Every column of the region is tested against its right neighbour but the image's last, which
  // keeps the posterised colour: the seams between workers get their outlines as well. Row H - 2 is
  // not written.
  const s_FilterRegion g = GrowBounds(r, 2, src.GetWidth(), src.GetHeight());
  DrawComics(src, **Destination, *progress, r, r.Right, std::min(g.Bottom - 1, r.Bottom),
             static_cast<uint8_t>(Work.Value[0]), 0, Posterised);
}

TVX_DEFINE_FILTER(CFilter_China32)
TVX_DEFINE_FILTER(CFilter_ChinaBorder32)
TVX_DEFINE_FILTER(CFilter_ChinaRetino32)
TVX_DEFINE_FILTER(CFilter_Comics32)
TVX_DEFINE_FILTER(CFilter_ComicsBorder32)
