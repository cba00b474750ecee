#include "filters/artistic/charcoal.h"

#include <algorithm>
#include <cstring>

#include "filters/artistic/paint_support.h"
#include "filters/edge_operators.h"
#include "surface/surface_data.h"

namespace {

constexpr uint8_t kCharcoalTones[6] = {50, 100, 120, 150, 180, 255};

// The hatching of dark areas: every dark pixel counts; multiples of F, G and H of the current row of
// the table lighten it, and each multiple of H moves on to the next row.
class Hatching {
 public:
  uint8_t Next() {
    static constexpr int kTable[5][3] = {{7, 15, 25}, {5, 13, 30}, {11, 27, 37}, {15, 19, 23}, {3, 40, 70}};
    ++n_;
    uint8_t tone = 60;
    if (n_ % kTable[q_][0] == 0) tone = 150;
    if (n_ % kTable[q_][1] == 0) tone = 200;
    if (n_ % kTable[q_][2] == 0) {
      tone = 255;
      q_ = (q_ + 1) % 5;
    }
    return tone;
  }

 private:
  uint32_t n_ = 0;
  int q_ = 0;
};

// The charcoal tone of the pixel at (x, y), hatched where the source is dark.
uint8_t CharcoalTone(const CSurfaceData& src, const s_ThresholdLadder& ladder, Hatching& hatching, int x, int y) {
  const uint8_t* p = src.GetPixelPtr(x, y);
  if (p[0] + p[1] + p[2] < 150) return hatching.Next();
  return kCharcoalTones[ladder.ToneOf(EdgeLaplacian(s_Red3x3::Read(src, x, y)))];
}

}  // namespace

CFilter_Carboncino32::CFilter_Carboncino32() {
  SetIdentity(118, "03.00.00");
  option.AddSlider(0, 2, 128, 32, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Carboncino32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  if (region->IsEmpty()) return progress->Finish();
  const s_ThresholdLadder ladder(5, Work.Value[0]);
  // The Laplacian 4C - TC - ML - MR - BC lies in -1020..1020; its tone is looked up, not measured.
  uint8_t toneOf[2041];
  for (int v = -1020; v <= 1020; ++v)
    toneOf[v + 1020] = kCharcoalTones[ladder.ToneOf(EdgeLaplacian({0, -v, 0, 0, 0, 0, 0, 0, 0}))];
  const s_FilterRegion g = GrowBounds(*region, 1, src.GetWidth(), src.GetHeight());
  // Grown by one and stepped in by one: exactly the region, less the image's outer ring.
  Hatching hatching;
  ForRowsOf(*progress, *region, g.Top + 1, g.Bottom - 1, [&](int y) {
    const uint8_t* above = src.GetPixelPtr(0, y - 1);
    const uint8_t* row = src.GetPixelPtr(0, y);
    const uint8_t* below = src.GetPixelPtr(0, y + 1);
    uint8_t* d = dst.GetPixelPtr(0, y);
    for (int x = g.Left + 1; x < g.Right - 1; ++x) {
      const uint8_t* p = row + 4 * x;
      uint8_t tone;
      if (p[0] + p[1] + p[2] < 150) {
        tone = hatching.Next();
      } else {
        const int v = 4 * p[2] - above[4 * x + 2] - p[-2] - p[6] - below[4 * x + 2];
        tone = toneOf[v + 1020];
      }
      uint8_t* q = d + 4 * x;
      q[0] = q[1] = q[2] = tone;
      q[3] = p[3];
    }
  });
  progress->Finish();
}

CFilter_CarboncinoColorato32::CFilter_CarboncinoColorato32() {
  SetIdentity(122, "03.00.00");
  option.AddSlider(0, 2, 32, 5, "__DETTAGLIO__");
}

void CFilter_CarboncinoColorato32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const s_ThresholdLadder ladder(5, Work.Value[0]);
  Hatching hatching;
  // A border copy whose source lies outside the region (a region one pixel wide or high) is left
  // out: it would read the neighbour's pixels, or a row above the image.
  const bool copyColumns = r.Width() >= 2, copyRows = r.Height() >= 2;
  const bool done = ForRowsOf(*progress, r, r.Top + 1, r.Bottom - 1, [&](int y) {
    for (int x = r.Left + 1; x < r.Right - 1; ++x) {
      const uint8_t* p = src.GetPixelPtr(x, y);
      const int tone = CharcoalTone(src, ladder, hatching, x, y);
      uint8_t* d = dst.GetPixelPtr(x, y);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((tone + p[c]) >> 1);
      d[3] = p[3];
    }
    if (copyColumns) {
      std::memcpy(dst.GetPixelPtr(r.Left, y), dst.GetPixelPtr(r.Left + 1, y), 4);
      std::memcpy(dst.GetPixelPtr(r.Right - 1, y), dst.GetPixelPtr(r.Right - 2, y), 4);
    }
  });
  if (copyRows && done) {
    const size_t bytes = 4 * static_cast<size_t>(r.Width());
    std::memmove(dst.GetPixelPtr(r.Left, r.Top), dst.GetPixelPtr(r.Left, r.Top + 1), bytes);
    std::memmove(dst.GetPixelPtr(r.Left, r.Bottom - 1), dst.GetPixelPtr(r.Left, r.Bottom - 2), bytes);
  }
  progress->Finish();
}

CFilter_Gesso2Lavagna32::CFilter_Gesso2Lavagna32() {
  SetIdentity(120, "03.00.00");
  option.AddSlider(0, 10, 50, 15, "__DETTAGLIO__");
}

void CFilter_Gesso2Lavagna32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  static constexpr uint8_t kTones[5] = {250, 220, 180, 120, 70};
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  if (region->IsEmpty()) return progress->Finish();
  const s_ThresholdLadder ladder(10, Work.Value[0]);
  ForEdgePixels(src, *progress, *region, 100.0f, [&](int x, int y) {
    const int tone = ladder.ToneOf(EdgeKirsch(s_Red3x3::Read(src, x, y)));
    const uint8_t v = tone < 5 ? kTones[tone] : static_cast<uint8_t>(Rand(threadIndex) % 50 + 50);
    uint8_t* d = dst.GetPixelPtr(x, y);
    d[0] = d[1] = d[2] = v;
    d[3] = 0;
  });
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Carboncino32)
TVX_DEFINE_FILTER(CFilter_CarboncinoColorato32)
TVX_DEFINE_FILTER(CFilter_Gesso2Lavagna32)
