/*
 * Picks the scaling engine for a resize type, prepares a source of the depth it reads and returns
 * a new buffer. The source stays mapped while the engine runs, on the error path too.
 */
#include "surface/surface_resize.h"

#include <memory>

#include "surface/surface_bands.h"
#include "surface/surface_data.h"
#include "surface/surface_resize_engine.h"
#include "surface/surface_resize_filters.h"

CSurfaceData* CSurfaceResize::ResizeSurface(uint8_t type, CSurfaceData*& source, int newWidth, int newHeight) {
  if (!source || type > 8) return nullptr;
  const int workers = SurfaceWorkerCount();
  const int sw = source->GetWidth(), sh = source->GetHeight();

  // Types 1..8 read 4-byte pixels; a 1-byte source is widened first rather than read past its rows.
  std::unique_ptr<CSurfaceData> widened;
  CSurfaceData* src = source;
  if (type != 0 && source->GetBytesPerPixel() != 4) {
    // `widened` owns the copy and is declared outside this block because src points at it until
    // the scaling ends.
    widened = WidenToFourBytes(*source);
    src = widened.get();
  }
  src->MapPixels();
  std::unique_ptr<CSurfaceData> result;
  try {
    result = std::make_unique<CSurfaceData>(newWidth, newHeight, type == 0 ? src->GetBytesPerPixel() : 4,
                                            CMemManager::ModeAuto);
    result->MapPixels();
    if (type == 0) {
      CSurfaceResizeEngineFast::Scale(src, sw, sh, result.get(), newWidth, newHeight, workers);
    } else if (type == 1) {
      CSurfaceResizeEngineMipMap::Scale(src, sw, sh, result.get(), newWidth, newHeight, workers);
    } else {
      const auto kernel = CSurfaceResizeFilters::Create(type);
      // The engine deletes the progress object in its destructor, so nothing here frees it.
      CSurfaceResizeEngine engine(kernel.get(), showProgress_ == 1 ? new CProgressBarFilter : nullptr);
      CSurfaceData* out = result.get();
      engine.Scale(src, sw, sh, out, newWidth, newHeight);
    }
  } catch (...) {
    // Only the mapping needs undoing by hand; the unique_ptrs free the result and the widened
    // copy.
    src->UnmapPixels();
    throw;
  }
  src->UnmapPixels();
  return result.release();
}
