/*
 * Turns a colour surface into four kinds of grey drawing. The constructors set the sliders, and
 * Apply reads their positions from Work.Value and writes the pixels of the region it is given. The
 * first filter maps pixels one by one, while the others read 3x3 blocks of the source, so their
 * edge loops stay inside the image. The soft pencil needs its two passes in order, since the
 * second blends into what the first wrote. The hatching pencil carries a stroke count and a table
 * position from pixel to pixel and row to row, so its scan order shapes the result.
 */
#include "filters/artistic/pencil.h"

#include <algorithm>

#include "filters/artistic/paint_support.h"
#include "filters/colour_models.h"
#include "filters/edge_operators.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_DisegnoBW32::CFilter_DisegnoBW32() {
  SetIdentity(101, "03.00.00");
  option.AddSlider(0, 1, 50, 20, "__DETTAGLIO__");
}

void CFilter_DisegnoBW32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The slider sets the step between tones: 20 gives a = 12, with limits at 12, 24, 36 and 48. The
  // max keeps the division defined at 0.
  const int a = 255 / std::max(Work.Value[0], 1);
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const int R = s[2], G = s[1], B = s[0];
    // For a grey pixel v this comes to v * v / 128, so 64 gives 32, which at a = 12 is tone 150.
    // White reaches 508, so at slider 1 (a = 255) the tones are just 0 and 50.
    const int f = (R * (R + B) + R * (R + G) + G * (R + G)) / 768;
    const uint8_t tone = f > 4 * a ? 255 : f > 3 * a ? 200 : f > 2 * a ? 150 : f > a ? 50 : 0;
    d[0] = d[1] = d[2] = tone;
    d[3] = s[3];
  });
}

CFilter_DisegnoMatita32::CFilter_DisegnoMatita32() {
  SetIdentity(119, "03.00.00");
  option.AddSlider(0, 8, 50, 15, "__DETTAGLIO__");
}

void CFilter_DisegnoMatita32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  static constexpr uint8_t kTones[6] = {75, 175, 190, 210, 230, 255};
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_ThresholdLadder ladder(10, Work.Value[0]);
  if (!region->IsEmpty())
    ForEdgePixels(src, *progress, *region, 100.0f, [&](int x, int y) {
      uint8_t* d = dst.GetPixelPtr(x, y);
      // The ladder's result indexes kTones directly, so it has to stay within 0..5.
      d[0] = d[1] = d[2] = kTones[ladder.ToneOf(EdgeFreiChen(s_Red3x3::Read(src, x, y)))];
      d[3] = src.GetPixelPtr(x, y)[3];
    });
  progress->Finish();
}

CFilter_DisegnoMatitaSoft32::CFilter_DisegnoMatitaSoft32() {
  SetIdentity(138, "03.00.00");
  option.AddSlider(0, 8, 50, 35, "__DETTAGLIO__", kSliderLength);
}

void CFilter_DisegnoMatitaSoft32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  static constexpr uint8_t kGrain[6] = {255, 180, 150, 120, 100, 50};
  static constexpr uint8_t kDarken[3] = {10, 30, 60};
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_ThresholdLadder ladder(10, Work.Value[0]);
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  // The ladder is run once per grey level here, which leaves a single lookup per pixel in the loop
  // below.
  uint8_t grain[256];
  for (int g = 0; g < 256; ++g) grain[g] = kGrain[ladder.ToneOf(g)];
  if (!ForRowsOf(*progress, r, r.Top, r.Bottom, [&](int y) {
        const uint8_t* s = src.GetPixelPtr(r.Left, y);
        uint8_t* d = dst.GetPixelPtr(r.Left, y);
        for (int x = r.Left; x < r.Right; ++x, s += 4, d += 4) {
          // A non-negative draw shifts the tone by -14 to 15: tone 50 spreads over 36..65, and 255
          // is clamped into 241..255.
          const int v = grain[GreyOf(s[2], s[1], s[0])] + 15 - Rand(threadIndex) % 30;
          d[0] = d[1] = d[2] = ClampByte(v);
          d[3] = 0;
        }
      }, 50.0f))
    return progress->Finish();
  // The edge pixels as ForEdgePixels visits them, a row at a time.
  const s_FilterRegion g = GrowBounds(r, 2, src.GetWidth(), src.GetHeight());
  const int x0 = std::max(g.Left + 1, r.Left), x1 = std::min(g.Right - 1, r.Right);
  ForRowsOf(
      *progress, r, std::max(g.Top + 1, r.Top), std::min(g.Bottom - 1, r.Bottom),
      [&](int y) {
        // The + 2 moves to the red byte of a BGRA pixel, so offsets -4, 0 and 4 are the reds of
        // the left, middle and right neighbours.
        const uint8_t* above = src.GetPixelPtr(0, y - 1) + 2;
        const uint8_t* row = src.GetPixelPtr(0, y) + 2;
        const uint8_t* below = src.GetPixelPtr(0, y + 1) + 2;
        uint8_t* drow = dst.GetPixelPtr(0, y);
        for (int x = x0; x < x1; ++x) {
          const uint8_t *t = above + 4 * x, *m = row + 4 * x, *b = below + 4 * x;
          const int tone = ladder.ToneOf(EdgeFreiChen({t[-4], t[0], t[4], m[-4], m[0], m[4], b[-4], b[0], b[4]}));
          // Tones 3 to 5 keep the grain of the first pass. The test also keeps the index within
          // the three entries of kDarken.
          if (tone > 2) continue;
          uint8_t* d = drow + 4 * x;
          // Both halves are taken before adding, so the sum fits a byte: grain 240 at tone 0
          // becomes 120 + 5 = 125.
          for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] >> 1) + (kDarken[tone] >> 1));
          d[3] >>= 1;
        }
      },
      50.0f);
  progress->Finish();
}

CFilter_Matita32::CFilter_Matita32() {
  SetIdentity(103, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 1, 20, 5, "__LINEA__", kSliderLength);
  option.AddSlider(1, 2, 75, 15, "__DETTAGLIO__");
}

void CFilter_Matita32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  static constexpr uint8_t kGrey[32] = {85, 119, 153, 187, 170, 153, 119, 85, 0,  17, 85, 119, 136, 187, 238, 153,
                                        119, 85, 51, 0,  85, 102, 170, 187, 170, 153, 17, 85, 0,   0,   85,  119};
  static constexpr int kStart[32] = {-1, 0, -2, 0, -1, -2, 0, -1, 0, 0, -6, 0, -2, 0, -1, -4,
                                     0,  -1, 0, 0, -1, -8, -2, 0, -1, -2, 0, -6, 0, 0, -10, 0};
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int W = src.GetWidth(), H = src.GetHeight();
  const int thr = static_cast<uint8_t>(Work.Value[1]);
  const int jitter = std::max(Work.Value[0], 1);
  int start[32];
  // The 32 stroke offsets are drawn once per call. With jitter 5 the shift is -4 to 0, so an entry
  // of -10 starts 10 to 14 pixels left of its edge pixel.
  for (int i = 0; i < 32; ++i) start[i] = kStart[i] + Rand(threadIndex) % jitter - 4;
  const int left = std::max(r.Left - 2, 0), top = std::max(r.Top - 2, 0);
  const int bottom = r.Bottom + 2 >= H - 1 ? H - 1 : r.Bottom + 2;
  const int right = r.Right + 6 >= W ? W - 1 : r.Right + 6;
  PaperFill(dst, r);
  int run = 0, entry = 0;
  // Rows just outside the band are stroked too, unwritten, so the strokes and the random draws run
  // on as in one pass over the image.
  const bool done = ForRowsOf(*progress, r, top + 1, bottom - 1, [&](int y) {
    const bool ownRow = y >= r.Top && y < r.Bottom;
    for (int j = left + 1; j < right - 4; ++j) {
      // After eight strokes in a row the else branch skips one pixel and resets the count. The
      // count also runs on across row ends.
      if (EdgeInkGradient(s_Red3x3::Read(src, j, y)) > thr && run < 8) {
        const uint8_t grey = kGrey[entry];
        // Lengths run from 5 to 20. The cut below still leaves at least 3, because j stops short
        // of right - 4.
        int len = 20 - Rand(threadIndex) % 16;
        if (j + len > right - 2) len = right - 2 - j;
        if (ownRow)
          for (int k = std::max({start[entry], 1 - j, r.Left - j}); k < len && j + k < r.Right; ++k) {
            uint8_t* d = dst.GetPixelPtr(j + k, y);
            // On fresh paper grey 85 gives 127 + 42 = 169. Where strokes overlap, the earlier one
            // is halved again and alpha falls from 127 to 63.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] >> 1) + (grey >> 1));
            d[3] >>= 1;
          }
        entry = (entry + 1) % 32;
        // A new random position after the last entry keeps the 32 strokes from repeating in a
        // fixed cycle.
        if (entry == 0) entry = Rand(threadIndex) % 32;
        ++run;
        // With the loop's own increment the next stroke starts four pixels on.
        j += 3;
      } else {
        run = 0;
      }
    }
  });
  static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
  if (done && r.Top == 0) FillRegionRow(dst, r, 0, kWhite);
  if (done && r.Bottom == H) FillRegionRow(dst, r, H - 1, kWhite);
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_DisegnoBW32)
TVX_DEFINE_FILTER(CFilter_DisegnoMatita32)
TVX_DEFINE_FILTER(CFilter_DisegnoMatitaSoft32)
TVX_DEFINE_FILTER(CFilter_Matita32)
