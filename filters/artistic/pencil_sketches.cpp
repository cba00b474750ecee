/*
 * Sketches on white paper by scanning the source and starting pen strokes or dots where a pixel is
 * dark or lies on an edge. The three Apply methods share one frame: prepare the canvas, turn the
 * sliders into limits, then scan rows and columns through SketchPass. The scan range comes from
 * ExtendedScanRange rather than the region itself, so a direct write to the canvas has to ask
 * Holds first. Random draws and countdowns run on from row to row, so the order of the scan and of
 * the draws is part of the result.
 */
#include "filters/artistic/pencil_sketches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "surface/surface_data.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int SumBgr(const uint8_t* p) { return p[0] + p[1] + p[2]; }

// rand() mod m raised to at least lo, then lowered to at most hi.
int StrokeLength(int random, int m, int64_t lo, int64_t hi) {
  // The upper limit is applied last and wins if the two cross; m must not be 0. With m = 100, lo =
  // 14 and hi = 48, a draw of 1234 gives 34 and a draw of 1205 is raised to 14.
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(random % m, lo), hi));
}

}  // namespace

CSketchPencilFilter::CSketchPencilFilter(FilterId id, bool coloured) : coloured_(coloured) {
  SetIdentity(id, "03.00.00");
  option.AddSlider(0, 1, 50, 10, "__LIVELLO__");
  option.AddSlider(1, 1, 32, 6, "__LUNGHEZZA__", kSliderLength);
  option.AddSlider(2, 1, 16, 4, "__OMBRA__");
  option.AddSlider(3, 1, 50, 15, "__DENSITA__", kSliderLength);
}

void CSketchPencilFilter::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSketchCanvas canvas(**Destination, *region);
  if (!canvas.StartOnPaper(*progress)) return;
  const int64_t edge = SketchEdgeThreshold(Work.Value[0]);
  const int64_t len = Work.Value[1];
  // Slider 4 sets the limit at level 64. At 16 it is 256, above the highest level, so the whole
  // picture counts as shadow.
  const int64_t shadow = int64_t(Work.Value[2]) * 16;
  // The clamp keeps spacing between 1 and the width, so gapRange is at least 1 and can serve as a
  // modulus. A width of 800 at slider 15 gives spacing 75 and gapRange 10; a higher slider narrows
  // the gaps.
  const int64_t spacing = std::clamp<int64_t>(int64_t(Work.Value[3]) * 5, 1, region->Width());
  const int gapRange = static_cast<int>(region->Width() / spacing);
  const CSketchPencilPen pen;
  const s_FilterRegion scan = ExtendedScanRange(*region, src.GetWidth(), src.GetHeight());
  const float step = 50.0f / static_cast<float>(region->Height());

  // Counts pixels, not shadows: the loop header lowers it for skipped pixels too, and it is not
  // reset at a new row.
  int countdown = 0;
  const bool shaded = SketchPass(*progress, scan.Top, scan.Bottom, step, [&](int y) {
    const uint8_t* row = src.GetRowPtr(y);
    for (int x = scan.Left; x < scan.Right; ++x, --countdown) {
      const uint8_t* s = row + 4 * x;
      const int w = SumBgr(s) / 3;
      if (w >= shadow || countdown > 0) continue;
      // The direction follows the level, so evenly dark areas are hatched one way: level 32 under
      // a limit of 64 gives half a turn. The test above ensures that shadow is not 0 here.
      const float theta1 = static_cast<float>(double(w) * (2 * kPi) / double(shadow));
      // Black would otherwise give a modulus and a divisor of 0.
      const int wn = w == 0 ? 1 : w;
      // First of three draws per pair: length, angle, then gap. Changing their order would change
      // the drawing made from the same random sequence.
      const int n = StrokeLength(Rand(threadIndex), wn, 2 * len + 2, 8 * len);
      s_Pixel32 colour;
      if (coloured_) {
        // Averaging with 85 pulls the channels into 42..170, so strokes from black pixels still
        // show some tone.
        colour = {static_cast<uint8_t>((s[0] + 85) >> 1), static_cast<uint8_t>((s[1] + 85) >> 1),
                  static_cast<uint8_t>((s[2] + 85) >> 1), s[3]};
      } else {
        const auto g = static_cast<uint8_t>(64 + int64_t(Work.Value[2]) * 1024 / wn);
        colour = {g, g, g, 255};
      }
      const int r = Rand(threadIndex);
      const float theta2 = static_cast<float>(theta1 + double(45 - r % 90) * 180.0 / kPi);
      pen.DrawStroke(canvas, x, y, theta1, n, colour);
      pen.DrawStroke(canvas, x, y, theta2, n, colour);
      // A draw of 5 lets the next pair start five pixels on at the earliest; 0 and 1 both allow
      // the very next pixel.
      countdown = Rand(threadIndex) % gapRange;
    }
  });
  // Edges come second so that they lie over the shading. A first pass that returns false skips
  // them, but the progress is still finished.
  if (shaded) {
    SketchPass(*progress, scan.Top, scan.Bottom, step, [&](int y) {
      const s_SourceRows rows(src, y);
      for (int x = scan.Left; x < scan.Right; ++x) {
        const s_SobelEdge e = SobelEdge(rows.Red(x));
        if (e.Magnitude <= edge) continue;
        const float theta = static_cast<float>(e.Direction() + kPi / 16);
        // The magnitude is the modulus, so stronger edges can give longer strokes, within len + 1
        // and 4 * len.
        const int n = StrokeLength(Rand(threadIndex), e.Magnitude, len + 1, 4 * len);
        const s_Pixel32 colour = coloured_ ? s_Pixel32::From(rows.Pixel(x)) : s_Pixel32{64, 64, 64, 255};
        pen.DrawStroke(canvas, x, y, theta, n, colour);
        // Set after the stroke, so the dark point stays on top of it.
        if (canvas.Holds(x, y)) s_Pixel32{34, 34, 34, 0}.To(canvas.At(x, y));
      }
    });
  }
  progress->Finish();
}

CFilter_PennarelloCera32_2008::CFilter_PennarelloCera32_2008() {
  SetIdentity(132, "03.00.00");
  option.AddSlider(0, 1, 50, 3, "__LIVELLO__");
  option.AddSlider(1, 1, 64, 32, "__LUNGHEZZA__", kSliderLength);
  option.AddSlider(2, 1, 32, 16, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(3, 1, 50, 25, "__DENSITA__");
}

void CFilter_PennarelloCera32_2008::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSketchCanvas canvas(**Destination, *region);
  if (!canvas.StartOnPaper(*progress)) return;
  const int64_t edge = SketchEdgeThreshold(Work.Value[0]);
  const int64_t len = Work.Value[1];
  const int radius = Work.Value[2];
  const int density = Work.Value[3];
  const CFilter_PennarelloCera32_2008_Punto pen;
  // Lets the pen draw from this worker's random sequence. It refers to a local parameter, so it
  // must not be kept beyond this call.
  const std::function<int()> rand = [&] { return Rand(threadIndex); };
  const s_FilterRegion scan = ExtendedScanRange(*region, src.GetWidth(), src.GetHeight());
  // Lowered on edge pixels alone. At density 25 the first pair falls on the 27th edge pixel and
  // later ones on every 26th after it.
  int64_t countdown = density;
  SketchPass(*progress, scan.Top, scan.Bottom, 50.0f / static_cast<float>(region->Height()), [&](int y) {
    const s_SourceRows rows(src, y);
    for (int x = scan.Left; x < scan.Right; ++x) {
      const s_SobelEdge e = SobelEdge(rows.Red(x));
      if (e.Magnitude <= edge) continue;
      if (countdown < 0) {
        const double theta = static_cast<float>(e.Direction());
        const int n = StrokeLength(Rand(threadIndex), e.Magnitude, 2 * len + 2, 8 * len);
        // The two angles are half a turn apart, so the strokes leave the pixel in opposite
        // directions with the same length.
        pen.DrawStroke(src, canvas, x, y, static_cast<float>(theta + kPi / 2), n, radius, rand);
        pen.DrawStroke(src, canvas, x, y, static_cast<float>(theta - kPi / 2), n, radius, rand);
        countdown = density;
      }
      --countdown;
    }
  });
  progress->Finish();
}

CSketchMarkerFilter::CSketchMarkerFilter(FilterId id, bool coloured) : coloured_(coloured) {
  SetIdentity(id, "03.00.00");
  option.AddSlider(0, 1, 50, 3, "__LIVELLO__");
  option.AddSlider(1, 1, 20, 12, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(2, 1, 85, 50, "__OMBRA__");
}

void CSketchMarkerFilter::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSketchCanvas canvas(**Destination, *region);
  if (!canvas.StartOnPaper(*progress)) return;
  // Below 1 the edge radius would divide by 0.
  const int64_t level = std::max<int32_t>(Work.Value[0], 1);
  const int64_t size = Work.Value[1];
  const int64_t dark = int64_t(Work.Value[2]) * 3;
  const CFilter_MarkerColor32_2008::CFilter_MarkerColor32_2008_Punto colourPen;
  const CFilter_MarkerBlack32_2008::CFilter_MarkerBlack32_2008_Punto blackPen;
  const s_FilterRegion scan = ExtendedScanRange(*region, src.GetWidth(), src.GetHeight());
  SketchPass(*progress, scan.Top, scan.Bottom, 100.0f / static_cast<float>(region->Height()), [&](int y) {
    const s_SourceRows rows(src, y);
    for (int x = scan.Left; x < scan.Right; ++x) {
      const uint8_t* s = rows.Pixel(x);
      const int m = SobelEdge(rows.Red(x)).Magnitude;
      // A product, not a mean: grey 7 gives 114 and grey 8 gives 170, and one channel at 0 makes
      // the pixel count as dark.
      const int64_t u = int64_t(s[0]) * s[1] * s[2] / 3;
      int64_t radius;
      // Edges take precedence over darkness. At level 3 and size 12 an edge needs m above 9; m =
      // 10 gives radius 2, and from 45 on it is the full 12. In dark areas the radius grows as u
      // falls: with dark = 150, u = 114 gives 3 and u = 0 gives 12.
      if (m > 3 * level)
        radius = std::min(size * m / (15 * level), size);
      else if (u < dark)
        radius = std::min(size - size * u / dark, size);
      else
        continue;
      // Limiting the 64-bit radius before the cast keeps an extreme slider value from wrapping in
      // the int.
      const int r = static_cast<int>(std::clamp<int64_t>(radius, -1, INT32_MAX));
      if (coloured_)
        colourPen.DrawDot(canvas, x, y, r, s, 0.75f);
      else
        blackPen.DrawDot(canvas, x, y, r, {34, 34, 34, 255}, 0.75f);
    }
  });
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Matita32_2008)
TVX_DEFINE_FILTER(CFilter_MatitaColorata32_2008)
TVX_DEFINE_FILTER(CFilter_PennarelloCera32_2008)
TVX_DEFINE_FILTER(CFilter_MarkerBlack32_2008)
TVX_DEFINE_FILTER(CFilter_MarkerColor32_2008)
