// The mask work on a 6000x4000 photo: the lasso fill of a 200-corner polygon into the mask layer (set,
// add, subtract), a whole mask filled and inverted (each with its thumbnail and the copy into the mask
// layer), the mask layer inverted in place and a new mask from the picture's alpha, each beside a
// memcpy of the mask's bytes (the new mask also beside a memcpy of the photo's bytes); ExportMask (the
// picture with the mask as alpha, as PNG) beside `vips pngsave` of the same RGBA picture (needs
// libvips-tools; skipped when `vips` is not on the PATH; the vips time includes starting the program
// and reading its own uncompressed format).
#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "bench_support.h"
#include "vips_yardstick.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/lasso.h"
#include "engine/mask_manager.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

// A memcpy of the stored bytes of a 6000x4000 1-byte mask.
void BM_MemcpyMask(benchmark::State& state) {
  const CSurfaceData mask(kW, kH, 1, CMemManager::ModeRam);
  const size_t bytes = size_t(mask.GetStride()) * kH;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// A memcpy of the stored bytes of the 6000x4000 4-byte photo: NewMaskFromAlpha has to read all of
// them (a cache line brings the colour bytes with each alpha byte), four times the mask's bytes.
void BM_MemcpyPhoto(benchmark::State& state) {
  const CSurfaceData photo(kW, kH, 4, CMemManager::ModeRam);
  const size_t bytes = size_t(photo.GetStride()) * photo.GetBytesPerPixel() * kH;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetLabel("yardstick of NewMaskFromAlpha's reading");
  SetRate(state);
}

// arg: mode (0 set, 1 add, 2 subtract). A 200-corner star around the centre over most of the picture.
void BM_LassoFill(benchmark::State& state) {
  CTavrix_Lazo lasso(nullptr);
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * M_PI * i / 200, r = i % 2 ? 0.46 : 0.34;
    lasso.AppendPoint(s_Point{int32_t(kW / 2 + r * kW * std::cos(a)), int32_t(kH / 2 + r * kH * std::sin(a))});
  }
  auto* mask = new CSurfaceData(kW, kH, 1, CMemManager::ModeRam);
  mask->Fill(0, 0, 0, 0);
  std::unique_ptr<CSurfaceData> owner(mask);
  const uint8_t mode = uint8_t(state.range(0));
  for (auto _ : state) {
    lasso.Rasterize(&mask, 200, mode);
    benchmark::ClobberMemory();
  }
  const char* labels[] = {"set", "add", "subtract"};
  state.SetLabel(labels[mode]);
  SetRate(state);
}

// The engine holding the photo and one mask, made once for the mask benchmarks.
tvx::bench::BenchEngine& MaskEngine() {
  static tvx::bench::BenchEngine e;
  static const bool ready = [] {
    if (!e.OpenPhoto()) return false;
    e.engine->GetMaskManager()->NewMask(nullptr, nullptr);
    return true;
  }();
  (void)ready;
  return e;
}

CTavrix_Assistenti* Masks(benchmark::State& state) {
  CTavrix_Assistenti* masks = MaskEngine().engine->GetMaskManager();
  if (!masks->GetCurrentMask()) state.SkipWithError("could not make the project and its mask");
  return masks;
}

// arg: 0 FillAll, 1 InvertMask (each with the thumbnail and the copy into the mask layer), 2
// InvertMaskLayer (in place).
void BM_MaskWhole(benchmark::State& state) {
  CTavrix_Assistenti* masks = Masks(state);
  void (CTavrix_Assistenti::*const ops[])() = {&CTavrix_Assistenti::FillAll, &CTavrix_Assistenti::InvertMask,
                                               &CTavrix_Assistenti::InvertMaskLayer};
  const auto op = ops[state.range(0)];
  for (auto _ : state) {
    (masks->*op)();
    benchmark::ClobberMemory();
  }
  const char* labels[] = {"FillAll", "InvertMask", "InvertMaskLayer"};
  state.SetLabel(labels[state.range(0)]);
  SetRate(state);
}

// Each new mask is dropped again outside the timing, so the project keeps its one mask.
void BM_NewMaskFromAlpha(benchmark::State& state) {
  CTavrix_Assistenti* masks = Masks(state);
  s_TavrixPhotoOzmProject& p = MaskEngine().engine->GetProject();
  for (auto _ : state) {
    masks->NewMaskFromAlpha();
    benchmark::ClobberMemory();
    state.PauseTiming();
    s_TavrixSurface* made = p.maskList->GetTail()->item;
    p.maskList->RemoveItem(made);
    delete made;
    masks->SetCurrentMask(p.maskList->GetHead()->item);
    state.ResumeTiming();
  }
  SetRate(state);
}

// The mask is all 255, so the PNG written is the photo as it is: the same RGBA picture vips saves.
void BM_ExportMask(benchmark::State& state) {
  CTavrix_Assistenti* masks = Masks(state);
  masks->FillAll();
  const std::string path = MaskEngine().folder + "export.png";
  for (auto _ : state)
    if (masks->ExportMask(path) != 1) state.SkipWithError("export failed");
  std::filesystem::remove(path);
  SetRate(state);
}

void BM_VipsPngsave(benchmark::State& state) {
  tvx::bench::TimeVips(state, "pngsave", {});
  state.SetLabel("yardstick of ExportMask");
}

}  // namespace

BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LassoFill)->DenseRange(0, 2)->ArgName("mode")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaskWhole)->DenseRange(0, 2)->ArgName("op")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewMaskFromAlpha)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportMask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsPngsave)->Unit(benchmark::kMillisecond)->UseManualTime();
