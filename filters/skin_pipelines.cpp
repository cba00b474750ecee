/*
 * Smooths an image by blurring it and then bringing the unblurred input back. One course finds
 * edges first and keeps the input where they are strong; the other blends two box blurs of
 * different radius with the input in fixed weights. The source image is read in all stages, while
 * the destination holds a blur that the last step overwrites in place, so that blur must be there
 * before the mixing. A stage that fails ends the run early, and the callers still finish the
 * progress.
 */
#include "filters/skin_pipelines.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/box_blurs.h"
#include "filters/edge_sobel.h"
#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"

// The composites index this image with coordinates of the stage's source, so size and pixel format
// must match before a row pointer is taken.
const CSurfaceData* StageInput(const CFilterTemplate32& stage) {
  const CSurfaceData* input = stage.Work.Mask;
  const CSurfaceData* src = *stage.Source;
  if (!input || input->GetBytesPerPixel() != 4 || input->GetWidth() != src->GetWidth() ||
      input->GetHeight() != src->GetHeight())
    return nullptr;
  return input;
}

std::unique_ptr<CSurfaceData> EdgeDirectionStage(CFilterTemplate32& pipeline, CFilterProgress* progress) {
  CSurfaceData* src = *pipeline.Source;
  auto edges = NewStageSurface(src);
  if (!edges) {
    (*pipeline.Destination)->SetCancelled();
    return nullptr;
  }
  CFilter_EdgeSobel32 sobel;
  // The copy carries Value[0] through to Sobel as its threshold and leaves the pipeline's own Work
  // unchanged for the later stages.
  s_FiltriValues v = pipeline.Work;
  v.Value[1] = 1;  // direction codes
  if (!RunStage(&pipeline, PipelineStageThreads(true), &sobel, src, edges.get(), v, progress)) return nullptr;
  return edges;
}

namespace {

// Edge map, blur, composite: the shared course of the two skin filters.
void RunSkinPipeline(CFilterTemplate32& f, CFilterProgress* progress, int blurRadius) {
  CSurfaceData* src = *f.Source;
  CSurfaceData* dst = *f.Destination;
  auto edges = EdgeDirectionStage(f, progress);
  if (!edges) return;
  // The composite is per pixel: it finishes each blurred row while the row is in the cache, in place
  // of a stage of its own.
  CFilter_GaussianSimple32 blur;
  const CSurfaceData* edgeMap = edges.get();
  const int threshold = CFilter_FotografiaAdSkinComposite32::Threshold(f.Work.Value[1]);
  // MixRow needs the blurred row already in dst, and reads the input from src because dst no
  // longer holds it.
  blur.FinishRow = [&](int y, int x0, int x1) {
    CFilter_FotografiaAdSkinComposite32::MixRow(edgeMap->GetPixelPtr(x0, y), src->GetPixelPtr(x0, y),
                                                dst->GetPixelPtr(x0, y), x1 - x0, threshold);
  };
  progress->Set(0);
  s_FiltriValues v = f.Work;
  v.Value[0] = blurRadius;
  if (!RunStage(&f, PipelineStageThreads(true), &blur, src, dst, v, progress)) return;
  progress->Finish();
}

}  // namespace

CFilter_FotografiaSkin32::CFilter_FotografiaSkin32() {
  SetIdentity(710, "03.00.00");
  // Apply ignores its region and runs whole-image stages with their own workers, so it must not be
  // split across threads itself.
  Multithread = 0;
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
  option.AddSlider(1, 2, 30, 5, "__DETTAGLIO__", kSliderLength);
}

void CFilter_FotografiaSkin32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  RunSkinPipeline(*this, progress, 10);
  // Needed for the early returns of RunSkinPipeline, which leave the progress unfinished.
  progress->Finish();
}

CFilter_FotografiaAdSkin32::CFilter_FotografiaAdSkin32() {
  SetIdentity(750, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
  option.AddSlider(1, 3, 20, 5, "__DETTAGLIO__", kSliderLength);
  option.AddSlider(2, 10, 100, 25, "__RAGGIO__", kSliderLength);
}

void CFilter_FotografiaAdSkin32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  RunSkinPipeline(*this, progress, Work.Value[2]);
  progress->Finish();
}

CFilter_FotografiaAdSkinComposite32::CFilter_FotografiaAdSkinComposite32() {
  SetIdentity(750, "03.00.00");
  option.AddSlider(1, 3, 20, 5, "__DETTAGLIO__", kSliderLength);
}

void CFilter_FotografiaAdSkinComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData* input = StageInput(*this);
  if (!input) {
    progress->Finish();
    return;
  }
  // As a stage the detail value arrives in Value[0], whereas the pipelines pass their Value[1] to
  // Threshold directly.
  const int threshold = Threshold(Work.Value[0]);
  const CSurfaceData& edges = **Source;
  CSurfaceData& dst = **Destination;
  const int x0 = region->Left, n = region->Width();
  ForEachRow(*progress, *region, [&](int y) {
    MixRow(edges.GetPixelPtr(x0, y), input->GetPixelPtr(x0, y), dst.GetPixelPtr(x0, y), n, threshold);
  });
}

void CFilter_FotografiaAdSkinComposite32::MixRow(const uint8_t* e, const uint8_t* o, uint8_t* d, int n,
                                                   int threshold) {
  for (int i = 0; i < n; ++i, e += 4, o += 4, d += 4) {
    // With a detail of 5 the threshold is 10, so a first byte of 10 still counts as no edge and 11
    // keeps the input. The opaque black test decides only when the threshold is negative.
    const bool noEdge = (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 255) || e[0] <= threshold;
    // Halving before adding keeps the sum within a byte but drops both low bits: 7 and 5 give 3 +
    // 2 = 5. Alpha is mixed the same way.
    for (int c = 0; c < 4; ++c) d[c] = noEdge ? static_cast<uint8_t>((d[c] >> 1) + (o[c] >> 1)) : o[c];
  }
}

CFilter_FotografiaAdSkinModel32::CFilter_FotografiaAdSkinModel32() {
  SetIdentity(751, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 75, 30, "__LIVELLO__");
  option.AddSlider(1, 10, 120, 50, "__RAGGIO__");
}

void CFilter_FotografiaAdSkinModel32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  const int level = Work.Value[0], radius = Work.Value[1];
  // Both sizes are kept as 16-bit values.
  const double share = std::trunc(double(level) * double(radius) * 0.01);
  // Level 30 and radius 50 give n = 15 and wide = 35, hence blur radii of 30 and 70. Above level
  // 50 the "narrow" blur is the larger one: level 75 and radius 120 give 180 and 60.
  const auto n = static_cast<int16_t>(static_cast<int64_t>(std::clamp(share, -1e9, 1e9)));
  const auto wide = static_cast<int16_t>(radius - n);
  auto narrow = NewStageSurface(src);
  if (!narrow) {
    dst->SetCancelled();
    progress->Finish();
    return;
  }
  CFilter_GaussianSimple32 blur;
  CFilter_FotografiaAdSkinModel32Composite composite;
  const int threads = PipelineStageThreads(true);
  s_FiltriValues v = Work;
  v.Value[0] = 2 * n;
  if (!RunStage(this, threads, &blur, src, narrow.get(), v, progress)) return progress->Finish();
  progress->Set(0);
  v.Value[0] = 2 * wide;
  // The wide blur goes straight into dst, where the composite expects it, so only the narrow one
  // needs a surface of its own.
  if (!RunStage(this, threads, &blur, src, dst, v, progress)) return progress->Finish();
  progress->Set(0);
  v = Work;
  v.Value[0] = radius;
  // Set after v is reloaded from Work, which would otherwise overwrite the pointer and leave the
  // composite without its input.
  v.Mask = src;
  RunStage(this, threads, &composite, narrow.get(), dst, v, progress);
  progress->Finish();
}

CFilter_FotografiaAdSkinModel32Composite::CFilter_FotografiaAdSkinModel32Composite() {
  SetIdentity(751, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 100, 60, "__LIVELLO__");
  option.AddSlider(1, 10, 500, 250, "__RAGGIO__");
}

void CFilter_FotografiaAdSkinModel32Composite::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData* input = StageInput(*this);
  if (!input) {
    progress->Finish();
    return;
  }
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* narrow, uint8_t* d, int x, int y) {
    const uint8_t* o = input->GetPixelPtr(x, y);
    // The weights 2, 1 and 2 add up to 5, so the result cannot pass 255 and needs no clamp. Input
    // 100, wide 60 and narrow 80 give 420 / 5 = 84. Alpha stays as the wide blur left it.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((2 * o[c] + d[c] + 2 * narrow[c]) / 5);
  });
}

// The two composites share ids 750 and 751 with their pipelines and are not listed here; the
// pipelines use them directly.
TVX_DEFINE_FILTER(CFilter_FotografiaSkin32)
TVX_DEFINE_FILTER(CFilter_FotografiaAdSkin32)
TVX_DEFINE_FILTER(CFilter_FotografiaAdSkinModel32)
