/*
 * Supplies the behaviour that filters of both pixel depths inherit: dividing a region among
 * workers, preparing and ending a run, and a default Apply that touches no pixel and only reports
 * completion. Setup has to come first, because it stores the surface pointers, copies the values
 * and seeds one random stream per worker. The run seed is shared by all filters and atomic, so a
 * change takes effect at the next Setup.
 */
#include "filters/filter_template.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/os/clock.h"
#include "surface/surface_data.h"

namespace {
std::atomic<int64_t> g_runSeed{-1};
}

void SetFilterRunSeed(int64_t seed) { g_runSeed.store(seed < 0 ? -1 : seed); }

CFilterTemplateBase::~CFilterTemplateBase() {
  option.ClearParameterList();
}

void CFilterTemplateBase::SetIdentity(FilterId id, const char* version) {
  option.FilterId = id;
  std::strncpy(Version, version ? version : "", sizeof(Version) - 1);
  // strncpy leaves no terminator when the text fills its limit. Eight characters fit, so
  // "03.00.00" is stored whole.
  Version[sizeof(Version) - 1] = '\0';
}

void CFilterTemplateBase::SplitRegion(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) {
  SplitRegionGrid(count, *whole, index, *part);
}

void CFilterTemplateBase::SplitRegionRows(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) {
  SplitRegionBands(count, *whole, index, *part);
}

void CFilterTemplateBase::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  Source = source;
  Destination = destination;
  // Dropped without deleting, so a surface held here must already have been released by Cleanup.
  Temp = nullptr;
  Work = values ? *values : s_FiltriValues();
  const int64_t fixed = g_runSeed.load();
  const uint32_t seed = fixed >= 0 ? static_cast<uint32_t>(fixed) : static_cast<uint32_t>(tvx::os::NowSeconds());
  // The sum wraps modulo 2^32, giving each worker its own seed: with a fixed seed of 0, worker 2
  // gets 0x3C6EF372.
  for (int i = 0; i < kMaxFilterWorkers; ++i) random_[i].stream.Seed(seed + 0x9E3779B9u * static_cast<uint32_t>(i));
}

void CFilterTemplateBase::Cleanup() {
  delete Temp;
  Temp = nullptr;
}

void CFilterTemplateBase::Apply(CFilterProgress* progress, s_FilterRegion*, int) { progress->Finish(); }

CFilterTemplate32::~CFilterTemplate32() = default;

void CFilterTemplate32::SplitRegionByMode(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) {
  switch (PartitionMode) {
    case kPartitionGrid: SplitRegion(count, whole, index, part); break;
    case kPartitionRows: SplitRegionRows(count, whole, index, part); break;
    case kPartitionColumns: SplitRegionColumns(count, whole, index, part); break;
    default: break;
  }
}

void CFilterTemplate32::SplitRegionColumns(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) {
  SplitRegionStrips(count, *whole, index, *part);
}

void CFilterTemplate32::ApplyFast(CFilterProgress* progress, s_FilterRegion*, int) { progress->Finish(); }

CFilterTemplate32::CFilterTemplate32Color* CFilterTemplate32::ColorHelperFor(int threadIndex) {
  auto& slot = ColorHelper[threadIndex];
  // No lock guards the slot, so each worker must ask only for its own index, 0..7.
  if (!slot) slot = std::make_unique<CFilterTemplate32Color>();
  return slot.get();
}

void CFilterTemplate8::SplitRegionByMode(int count, s_FilterRegion* whole, int index, s_FilterRegion* part) {
  switch (PartitionMode) {
    case kPartitionGrid: SplitRegion(count, whole, index, part); break;
    case kPartitionRows: SplitRegionRows(count, whole, index, part); break;
    // Column mode ends up here too, leaving the part unchanged.
    default: break;
  }
}

CFilterTemplate32::CFilterTemplate32Color::CFilterTemplate32Color()
    : Epsilon(216.0 / 24389.0),
      Kappa(24389.0 / 27.0),
      Working{},
      ProPhotoToXYZ{{0.7976748465, 0.1351917082, 0.0313534088},
                    {0.2880402025, 0.7118741325, 0.0000856651},
                    {0.0, 0.0, 0.8252114389}} {}
