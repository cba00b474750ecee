#include "filters/soft_focus_repair.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "filters/box_blurs.h"
#include "filters/filter_region.h"
#include "filters/pixel_loop.h"
#include "filters/skin_pipelines.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

CFilter_FotografiaUnSharpen32::CFilter_FotografiaUnSharpen32() {
  SetIdentity(706, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 5, 300, 200, "__RAGGIO__");
}

void CFilter_FotografiaUnSharpen32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  // The mean is per pixel: it finishes each blurred row while the row is in the cache, in place of a
  // stage of its own (the composite's pass).
  CFilter_GaussianSimple32 blur;
  blur.FinishRow = [src, dst](int y, int x0, int x1) {
    CFilter_FotografiaUnSharpenComposite32::MeanRow(src->GetPixelPtr(x0, y), dst->GetPixelPtr(x0, y), x1 - x0);
  };
  RunStage(this, PipelineStageThreads(true), &blur, src, dst, Work, progress);
  progress->Finish();
}

CFilter_FotografiaUnSharpenComposite32::CFilter_FotografiaUnSharpenComposite32() {
  SetIdentity(706, "03.00.00");
  option.AddSlider(0, 5, 500, 250, "__RAGGIO__");
}

void CFilter_FotografiaUnSharpenComposite32::MeanRow(const uint8_t* s, uint8_t* d, int n) {
  for (int i = 0; i < 4 * n; i += 4)
    for (int c = 0; c < 3; ++c) d[i + c] = static_cast<uint8_t>((d[i + c] + s[i + c]) >> 1);
}

void CFilter_FotografiaUnSharpenComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    MeanRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), region->Width());
  });
}

namespace {

// The composite's windows stop at the two halves of the two-part grid; within a half every row is
// worked out on its own, so bands of rows run on every worker, each band in both halves, with the
// bytes of the two-part run.
class ShotRepairBands : public CFilter_FotografiaAdRiparaScattoComposite32 {
 public:
  ShotRepairBands() { PartitionMode = kPartitionRows; }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    const CSurfaceData& src = **Source;
    const s_FilterRegion whole{0, 0, src.GetWidth(), src.GetHeight(), src.GetWidth(), src.GetHeight()};
    const float step = region->IsEmpty() ? 0.0f : 25.0f / static_cast<float>(region->Height());
    for (int i = 0; i < 2; ++i) {
      s_FilterRegion half, rows;
      SplitRegionGrid(2, whole, i, half);
      rows = {half.Left, std::max(region->Top, half.Top), half.Right, std::min(region->Bottom, half.Bottom),
              half.WholeWidth, half.WholeHeight};
      if (rows.Top < rows.Bottom && !RepairRows(*progress, half, rows, step)) break;
    }
    progress->Finish();
  }
};

}  // namespace

CFilter_FotografiaAdRiparaScatto32::CFilter_FotografiaAdRiparaScatto32() {
  SetIdentity(754, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 100, 2, "__LIVELLO__");
  option.AddSlider(1, 1, 50, 2, "__DETTAGLIO__");
  option.AddSlider(2, 1, 100, 10, "__RAGGIO__");
}

void CFilter_FotografiaAdRiparaScatto32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  if (auto edges = EdgeDirectionStage(*this, progress)) {
    progress->Set(0);
    ShotRepairBands composite;
    s_FiltriValues v = Work;
    v.Value[0] = Work.Value[1];
    v.Value[1] = Work.Value[2];
    v.Mask = *Source;
    RunStage(this, PipelineStageThreads(true), &composite, edges.get(), *Destination, v, progress);
  }
  progress->Finish();
}

CFilter_FotografiaAdRiparaScattoComposite32::CFilter_FotografiaAdRiparaScattoComposite32() {
  SetIdentity(754, "03.00.00");
  option.AddSlider(0, 1, 100, 2, "__LIVELLO__");
  option.AddSlider(1, 1, 50, 2, "__DETTAGLIO__");
  option.AddSlider(2, 1, 100, 10, "__RAGGIO__");
}

void CFilter_FotografiaAdRiparaScattoComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  if (!region->IsEmpty()) RepairRows(*progress, *region, *region, 100.0f / static_cast<float>(region->Height()));
  progress->Finish();
}

bool CFilter_FotografiaAdRiparaScattoComposite32::RepairRows(CFilterProgress& progress, const s_FilterRegion& clip,
                                                             const s_FilterRegion& rows, float step) {
  const CSurfaceData* input = StageInput(*this);
  if (!input || rows.IsEmpty()) return true;
  const CSurfaceData& edges = **Source;
  CSurfaceData& dst = **Destination;
  // A radius or tolerance below 1 would choose no pixel at all: both start at 1. A radius past the
  // image reaches no further pixel.
  const int r = std::clamp(Work.Value[0], 1, std::max(input->GetWidth(), input->GetHeight()));
  const int t = std::max(Work.Value[1], 1);
  std::vector<uint32_t> count(256, 0);
  // The window never leaves the clip: the greys of its rows that the windows reach are worked out
  // once, not once per window.
  const int pw = clip.Width();
  const int g0Row = std::max(rows.Top - r, clip.Top), g1Row = std::min(rows.Bottom + r, clip.Bottom);
  std::vector<uint8_t> greys(static_cast<size_t>(pw) * (g1Row - g0Row));
  for (int y = g0Row; y < g1Row; ++y) {
    const uint8_t* p = input->GetPixelPtr(clip.Left, y);
    uint8_t* g = &greys[static_cast<size_t>(y - g0Row) * pw];
    for (int x = 0; x < pw; ++x, p += 4) g[x] = static_cast<uint8_t>(GreyOf(p[2], p[1], p[0]));
  }
  auto greyRow = [&](int y) { return &greys[static_cast<size_t>(y - g0Row) * pw]; };  // column clip.Left first

  // The most frequent grey near the pixel's own; the first to reach the top count wins ties.
  for (int y = rows.Top; y < rows.Bottom; ++y) {
    if (progress.Stopped()) return false;
    progress.Add(step);
    const int y0 = std::max(y - r, clip.Top), y1 = std::min(y + r, clip.Bottom);
    uint8_t* d = dst.GetPixelPtr(rows.Left, y);
    for (int x = rows.Left; x < rows.Right; ++x, d += 4) {
      const int x0 = std::max(x - r, clip.Left), x1 = std::min(x + r, clip.Right);
      const int g0 = greyRow(y)[x - clip.Left];
      uint32_t best = 0;
      int chosenX = x, chosenY = y;
      for (int wy = y0; wy < y1; ++wy) {
        const uint8_t* g = greyRow(wy) - clip.Left + x0;
        for (int wx = x0; wx < x1; ++wx, ++g) {
          const uint32_t n = ++count[*g];
          if (n > best && std::abs(g0 - *g) < t) best = n, chosenX = wx, chosenY = wy;
        }
      }
      for (int wy = y0; wy < y1; ++wy) {
        const uint8_t* g = greyRow(wy) - clip.Left + x0;
        for (int wx = x0; wx < x1; ++wx) count[g[wx - x0]] = 0;
      }
      std::copy_n(input->GetPixelPtr(chosenX, chosenY), 4, d);
    }
  }
  // Edges bring the input back: weight = the edge map's red byte / 255.
  for (int y = rows.Top; y < rows.Bottom; ++y) {
    if (progress.Stopped()) return false;
    progress.Add(step);
    const uint8_t* e = edges.GetPixelPtr(rows.Left, y);
    const uint8_t* o = input->GetPixelPtr(rows.Left, y);
    uint8_t* d = dst.GetPixelPtr(rows.Left, y);
    for (int x = rows.Left; x < rows.Right; ++x, e += 4, o += 4, d += 4) {
      const int w = e[2];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] + (o[c] - d[c]) * w / 255);
      d[3] = o[3];
    }
  }
  return true;
}

TVX_DEFINE_FILTER(CFilter_FotografiaUnSharpen32)
TVX_DEFINE_FILTER(CFilter_FotografiaAdRiparaScatto32)
