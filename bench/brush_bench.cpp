// Brush strokes on a 6000x4000 layer: a 200-point stroke with a brush 100 pixels across (radius
// 50) through the stroke engine in deferred mode (coverage, undo patch, one render), for each render
// class. Mpixel/s of the pixels the stroke covers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/os/program_folder.h"
#include "surface/surface_brush.h"
#include "surface/surface_brush_layer.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"
#include "surface/view_surface_data.h"

namespace {

constexpr int kW = 6000, kH = 4000, kPoints = 200, kRadius = 50;

struct Layer : CSurfaceBrushLayer {
  CSurfaceUndoRedo undo{30};
  Layer() {
    CSurfaceData* image = new CSurfaceData(kW, kH, 4, CMemManager::ModeRam);
    image->Fill(200, 180, 160, 255);
    *undo.Reset(0, nullptr, nullptr) = image;
  }
  CSurfaceData** GetDataRef() override { return undo.GetCurrent(); }
  CSurfaceBrushLayer* GetMaskLayer() const override { return nullptr; }
};

s_BrushPressure Point(int i) {
  s_BrushPressure p;
  p.x = 200 + i * (kW - 400) / (kPoints - 1);
  p.y = static_cast<int32_t>(kH / 2 + 1500 * std::sin(i * 0.05));
  return p;
}

// Pixels inside the row spans a stroke of this brush covers.
double CoveredPixels(CSurfaceBrushTemplateClass& brush) {
  CSurfaceData* coverage = new CSurfaceData(kW, kH, 1, CMemManager::ModeRam);
  coverage->GetViewSurfaceData()->Reset();
  brush.SetCoverageSlot(&coverage);
  for (int i = 1; i < kPoints; ++i) brush.Stroke(Point(i - 1), Point(i));
  double n = 0;
  const CViewSurfaceData* spans = coverage->GetViewSurfaceData();
  for (int y = spans->GetMinRow(); y <= spans->GetMaxRow(); ++y) {
    int32_t x0, x1;
    spans->GetSpan(y, x0, x1);
    if (x1 > x0) n += x1 - x0;
  }
  delete coverage;
  return n;
}

void BM_BrushStroke(benchmark::State& state) {
  Layer layer;
  CSurfaceData* source = new CSurfaceData(kW, kH, 4, CMemManager::ModeRam);
  source->Fill(10, 60, 110, 255);
  CSurfaceBrushFastClass brush;
  brush.SetTip(0, kRadius, 255, 128);
  CSurfaceBrushColorRenderClass colour;
  colour.SetColor(static_cast<int32_t>(0xFF3060C0u));
  CSurfaceBrushSurfaceRenderClass clone;
  clone.SetSource(&source);
  CSurfaceBrushSurfaceOffsetRenderClass offset;
  offset.SetSource(&source, 40, -30);
  CSurfaceBrushAlphaRenderClass alpha;
  CSurfaceBrushTemplateRenderClass* renders[] = {&colour, &clone, &offset, &alpha};

  const double pixels = CoveredPixels(brush);
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&brush);
  engine.SetRenderClass(renders[state.range(0)]);
  for (auto _ : state) {
    engine.BeginStroke(1, 0, 1, 0);
    for (int i = 1; i < kPoints; ++i) engine.DrawSegment(Point(i - 1), Point(i));
    engine.EndStroke();
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  delete source;
}

// 0 colour, 1 surface (clone), 2 surface with offset, 3 alpha.
BENCHMARK(BM_BrushStroke)->DenseRange(0, 3)->ArgName("render")->Unit(benchmark::kMillisecond);

}  // namespace
