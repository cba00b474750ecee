/*
 * Copies a region of the source surface to the same place in the destination, for 32-bit and 8-bit
 * pixels. The Apply methods and ApplyFast all end in CopyRegion and differ in the bytes per pixel
 * they pass, while PartsFor settles how many parts the work is split into.
 */
#include "filters/nessuno.h"

#include <cstring>

#include "filters/filter_runner.h"
#include "surface/surface_data.h"

namespace {

// Each worker copies the rows of its own region; worker 0 also carries the resolution over.
void CopyRegion(const CFilterTemplateBase& f, CFilterProgress& progress, const s_FilterRegion& region,
                int threadIndex, int pixelBytes) {
  const CSurfaceData* src = *f.Source;
  CSurfaceData* dst = *f.Destination;
  // One writer is enough: the resolution belongs to the whole surface, and this keeps several
  // workers from setting it at once.
  if (threadIndex == 0) {
    const auto [dx, dy] = src->GetDpi();
    dst->SetDpi(dx, dy);
  }
  // Columns 10 to 110 give 400 bytes at 4 bytes per pixel and 100 at 1; Right is exclusive.
  const size_t bytes = static_cast<size_t>(region.Right - region.Left) * pixelBytes;
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = pixelBytes == 4 ? src->GetPixelPtr(region.Left, y) : src->GetPixelPtr8(region.Left, y);
    uint8_t* d = pixelBytes == 4 ? dst->GetPixelPtr(region.Left, y) : dst->GetPixelPtr8(region.Left, y);
    // When both surfaces share pixels the row is already in place, and memcpy must not be given
    // overlapping ranges.
    if (s != d) std::memcpy(d, s, bytes);
  });
}

}  // namespace

CFilter_Nessuno32::CFilter_Nessuno32() { SetIdentity(0, "03.00.00"); }

// A copy is bound by memory: a preview's rows are copied in one part, on the calling thread.
int CFilter_Nessuno32::PartsFor(int workers) const { return SourceFitsOnePart(*this) ? 1 : workers; }

void CFilter_Nessuno32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  CopyRegion(*this, *progress, *region, threadIndex, 4);
}

void CFilter_Nessuno32::ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  CopyRegion(*this, *progress, *region, threadIndex, 4);
}

CFilter_Nessuno8::CFilter_Nessuno8() { SetIdentity(0, "03.00.00"); }

int CFilter_Nessuno8::PartsFor(int workers) const { return SourceFitsOnePart(*this) ? 1 : workers; }

void CFilter_Nessuno8::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  CopyRegion(*this, *progress, *region, threadIndex, 1);
}

TVX_DEFINE_FILTER(CFilter_Nessuno32)
TVX_DEFINE_FILTER(CFilter_Nessuno8)
