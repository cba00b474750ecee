// The base classes of every filter.
//
// Writing a filter
// ----------------
// A filter is one class derived from CFilterTemplate32 (pixels of 4 bytes B, G, R, A) or
// CFilterTemplate8 (pixels of 1 byte). The registry keeps one object per FilterId and reuses it for
// every run; runs of one object never overlap.
//
// Constructor: SetIdentity(id, "03.00.00"); the option flags (option.ShowChannels, ShowColor1/2,
// OptionFlag); the descriptors in panel order with option.AddSlider(slot, min, max, default,
// "__CAPTION__" or a text id, kSliderLength | kSliderFloat) and option.AddColor(slot, {B, G, R, A},
// caption); PartitionMode and Multithread only when they differ from grid (0) and 1.
//
// A run is Setup once on the calling thread, Apply once per worker on worker threads, Cleanup once
// on the calling thread after every worker has ended.
// - Setup: the base stores Source and Destination (addresses of the caller's pointers), clears Temp,
//   copies the values into Work and seeds the per-worker random streams. An override that needs a
//   whole-image pass or per-run tables calls the base Setup first and builds them there: Apply only
//   reads them, so no two workers ever write the same table.
// - Apply(progress, region, threadIndex):
//   * writes only the destination pixels inside `region` (Right and Bottom exclusive); it may read
//     any source pixel. Rows are separate blocks: take each row's address with GetPixelPtr(x, y).
//   * reads its parameters from Work only; per-thread state only in slot threadIndex
//     (ColorHelperFor(threadIndex), ThreadBuffer[threadIndex], Rand(threadIndex)).
//   * runs its rows through ForEachRow(*progress, *region, [&](int y) { ... }), which adds
//     100 / height per row, leaves when the run is stopped (Esc) and ends at exactly 100. A loop of
//     its own must test progress->Stopped() every row and call progress->Finish() on every way out,
//     also for an empty region.
//   * never calls rand() or the user interface.
// - Cleanup: the base deletes Temp. An override calls it.
// A composite filter sets Multithread = 0 and runs its stages with RunFilterThreaded(..., progress)
// (filter_runner.h), which hands the stop request on; after each stage it returns (with
// progress->Finish()) when progress->Stopped().
//
// Registering: one line TVX_FILTER32(CFilter_Name) (or TVX_FILTER8) in filters/filter_table.inc,
// plus TVX_DEFINE_FILTER(CFilter_Name) once in the filter's own .cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/filter_progress.h"
#include "filters/filter_region.h"
#include "filters/filter_values.h"
#include "filters/lab8.h"
#include "platform/os/random.h"

class CSurfaceData;

// Per-run tables of the runners and per-thread slots of the filters have room for this many workers.
constexpr int kMaxFilterWorkers = 8;

// What the two bases share; the runners drive filters of both depths through it.
class CFilterTemplateBase {
 public:
  CFilterTemplateBase() = default;
  virtual ~CFilterTemplateBase();
  CFilterTemplateBase(const CFilterTemplateBase&) = delete;
  CFilterTemplateBase& operator=(const CFilterTemplateBase&) = delete;

  virtual void SplitRegion(int count, s_FilterRegion* whole, int index, s_FilterRegion* part);
  // By PartitionMode; a mode the depth does not know leaves the part as it was.
  virtual void SplitRegionByMode(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) = 0;
  virtual void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values);
  virtual void Cleanup();
  virtual void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex);

  void SplitRegionRows(int count, s_FilterRegion* whole, int index, s_FilterRegion* part);

  // 4 for CFilterTemplate32, 1 for CFilterTemplate8.
  virtual int PixelBytes() const = 0;
  // The parts a run of `workers` workers takes (1..workers), asked after Setup. A filter whose
  // result does not depend on how its region is split may ask for fewer when its work is small.
  virtual int PartsFor(int workers) const { return workers; }

  s_FiltriOption option;
  uint8_t PartitionMode = kPartitionGrid;
  char Version[9] = {};
  CSurfaceData** Source = nullptr;
  CSurfaceData** Destination = nullptr;
  CSurfaceData* Temp = nullptr;
  s_FiltriValues Work;
  int Multithread = 1;
  // Set by a filter whose Apply writes every destination pixel of its region and reads none: a
  // preview may then run it into a used buffer of the right size instead of a new zeroed one.
  bool WritesWholeRegion = false;

 protected:
  void SetIdentity(FilterId id, const char* version);
  // The worker's own pseudo-random stream (0..32767), seeded at every Setup (see SetFilterRunSeed).
  int Rand(int threadIndex) { return random_[threadIndex].stream.Next(); }
  // The worker's next count x n draws dealt in turn to `count` rows of n (see RandomStream::Deal).
  void RandRows(int threadIndex, uint16_t* const* rows, int count, size_t n) {
    random_[threadIndex].stream.Deal(rows, count, n);
  }
  // A copy of the worker's stream as it stands: a filter that spreads one stream's draws over several
  // parts copies it before any part draws from it and moves each copy on with Skip.
  tvx::os::RandomStream RandomStreamOf(int threadIndex) const { return random_[threadIndex].stream; }

 private:
  // One cache line per stream: workers draw per pixel, and shared lines would bounce between cores.
  struct alignas(64) PaddedStream {
    tvx::os::RandomStream stream;
  };
  PaddedStream random_[kMaxFilterWorkers];
};

// Seeds of the filters' random streams: by default the time in seconds at each Setup; a fixed seed
// (for tests and reproducible runs) when seed >= 0; a negative seed returns to the time.
void SetFilterRunSeed(int64_t seed);

class CFilterTemplate32 : public CFilterTemplateBase {
 public:
  // The per-thread colour helper: colour-space constants and the Lab conversion.
  class CFilterTemplate32Color {
   public:
    CFilterTemplate32Color();
    // L in 0..255 and a, b centred near 127 of a B, G, R, A pixel.
    void RgbToLab8(const uint8_t* pixel, uint8_t& L, uint8_t& a, uint8_t& b) const {
      lab8::RgbToLab8(pixel, Epsilon, L, a, b);
    }

    double Epsilon;
    double Kappa;
    double Working[3][3];
    double ProPhotoToXYZ[3][3];
  };

  CFilterTemplate32() = default;
  ~CFilterTemplate32() override;

  void SplitRegionByMode(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) override;
  void SplitRegionColumns(int count, s_FilterRegion* whole, int index, s_FilterRegion* part);
  // The same work four pixels at a time, offered by a few filters; the runners call Apply only.
  virtual void ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int threadIndex);
  int PixelBytes() const override { return 4; }

  // The helper of a worker, made on first use and kept until the filter is destroyed.
  CFilterTemplate32Color* ColorHelperFor(int threadIndex);

  std::unique_ptr<CFilterTemplate32Color> ColorHelper[kMaxFilterWorkers];
  // A scratch buffer per worker, for filters that need one; kept between runs.
  std::vector<uint8_t> ThreadBuffer[kMaxFilterWorkers];
};

class CFilterTemplate8 : public CFilterTemplateBase {
 public:
  void SplitRegionByMode(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) override;
  int PixelBytes() const override { return 1; }
};

// The factory that the registry table refers to; one line in the filter's .cpp.
#define TVX_DEFINE_FILTER(cls) \
  CFilterTemplateBase* TvxNewFilter_##cls() { return new cls; }
