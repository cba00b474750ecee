/*
 * Manages the pixels of one layer as a history of states with one current buffer. Loads put a
 * buffer into the slot that NewHistory returns, which makes it the only state. Filters, turns,
 * resizing, rotation and cutting read the current buffer, produce another one and push it, so the
 * pixels an undo returns to are not overwritten. A buffer belongs to the method that made it until
 * it is placed in a slot or pushed, so failure and cancel paths must delete it. The bound mask
 * limits filters only, through the blend in FilteredCopy.
 */
#include "engine/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "filters/filtri.h"
#include "formats/file_format.h"
#include "platform/os/ui_hooks.h"
#include "surface/surface_brush.h"
#include "surface/surface_data.h"
#include "surface/surface_draw.h"
#include "surface/surface_histogram.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"
#include "surface/surface_undo_redo.h"

namespace {

constexpr uint32_t kHistoryLevels = 30;

// A new buffer, or null when the storage cannot be had: pixel operations then leave the history as
// it was instead of throwing through the engine.
CSurfaceData* NewBuffer(int width, int height, int bytesPerPixel) {
  try {
    return new CSurfaceData(width, height, bytesPerPixel, CMemManager::ModeAuto);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

CSurfaceText::CSurfaceText() {
  // If the allocation threw out of here while a CSurface was being built, the helpers made before
  // it would leak, because the destructor of a half-built object does not run. Users of bitmap
  // must therefore expect null.
  try {
    bitmap = new CSurfaceData(16, 16, 4, CMemManager::ModeRam);
  } catch (...) {
    bitmap = nullptr;
  }
}

CSurfaceText::~CSurfaceText() {
  delete[] buffer;
  delete bitmap;
}

// Members are initialised in the order the header declares them, so history has to stay declared
// before draw and brush, which receive its pointer. Draw gets the address of mask, not its value,
// and so sees later SetMask calls.
CSurface::CSurface(uint8_t depth)
    : bytesPerPixel(depth),
      filters(new CFiltri()),
      resize(new CSurfaceResize(1)),
      rotate(new CSurfaceRotate()),
      history(new CSurfaceUndoRedo(kHistoryLevels)),
      histogram(new CSurfaceHistogram()),
      draw(new CSurfaceDraw(history, &mask)),
      brush(new CSurfaceBrush(history, this)),
      text(new CSurfaceText()) {}

CSurface::~CSurface() {
  NewHistory();
  delete fileFormat;
  delete filters;
  delete resize;
  delete rotate;
  delete history;
  delete histogram;
  delete brush;
  delete draw;
  delete text;
}

// Made at the first load or save: most surfaces (view and work layers) never read or write a file,
// and the readers' progress bars each set up the shown bar when they are made.
CFileFormat* CSurface::GetFileFormat() const {
  if (!fileFormat) fileFormat = new CFileFormat();
  return fileFormat;
}

CSurfaceData** CSurface::GetDataRef() { return history->GetCurrent(); }

CSurfaceData* CSurface::GetData() const { return *history->GetCurrent(); }

int CSurface::GetWidth() const {
  const CSurfaceData* d = GetData();
  return d ? d->GetWidth() : 0;
}

int CSurface::GetHeight() const {
  const CSurfaceData* d = GetData();
  return d ? d->GetHeight() : 0;
}

// A surface of another depth leaves the earlier mask bound, so the caller has to look at the
// answer: 1 means the new mask was taken.
int CSurface::SetMask(CSurface* surface) {
  if (!surface) {
    mask = nullptr;
    return 0;
  }
  const int depth = surface->GetBytesPerPixel();
  if (depth == 1) mask = surface;
  return depth;
}

CSurfaceData** CSurface::NewHistory() { return history->Reset(kNewHistoryType, nullptr, nullptr); }

int CSurface::LoadFile(const char* path, const int32_t* rawSize, const s_RAWOption* rawOptions) {
  // The old states are dropped before the file is read, so a failed load leaves one empty state.
  // LoadPixels and LoadData differ here: they reset only once their buffer is filled.
  CSurfaceData** slot = NewHistory();
  CSurfaceData* loaded = nullptr;
  const int result = GetFileFormat()->Load(loaded, path, rawSize, rawOptions, 0);
  if (result != FMT_OK || !loaded) {
    delete loaded;
    return result;
  }
  if (loaded->GetBytesPerPixel() == bytesPerPixel) {
    *slot = loaded;
    return result;
  }
  // Another depth: a grey copy for a 1-byte layer (a 4-byte layer gets each value on B, G, R, A).
  CSurfaceData* converted = NewBuffer(loaded->GetWidth(), loaded->GetHeight(), bytesPerPixel);
  if (!converted) {
    delete loaded;
    return FMT_ERR_NOMEM;
  }
  converted->CopyFrom(*loaded);
  const auto [dpiX, dpiY] = loaded->GetDpi();
  converted->SetDpi(dpiX, dpiY);
  delete loaded;
  *slot = converted;
  return result;
}

int CSurface::LoadPixels(const uint8_t* pixels, int width, int height) {
  // All checks come before NewHistory, so a refused size costs no undo states.
  if (!pixels || width <= 0 || height <= 0 || !CSurfaceData::SizeAllowed(width, height)) return kSurfaceNoMemory;
  CSurfaceData* data = NewBuffer(width, height, 4);
  if (!data) return kSurfaceNoMemory;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  data->MapPixels();
  // The input is tightly packed while the buffer may have its own row stride, hence one copy per
  // row. With a width of 100 a row is 400 bytes, and row 3 is read from offset 1200.
  for (int y = 0; y < height; ++y) std::memcpy(data->GetRowPtr(y), pixels + rowBytes * y, rowBytes);
  data->UnmapPixels();
  *NewHistory() = data;
  return 1;
}

CSurfaceData** CSurface::RewritableSlot(int width, int height, const CSurfaceData* source) const {
  // The source itself is refused as a target, since a load must not treat the buffer it reads from
  // as scratch space. The sharing test protects other states that hold the same buffer, whose
  // pixels would change along with it.
  const CSurfaceUndoRedo::tagSurfaceList* state = history->GetCurrentState();
  CSurfaceData** slot = state && state->surface ? history->GetCurrent() : nullptr;
  const CSurfaceData* data = slot ? *slot : nullptr;
  if (!data || data == source || data->GetWidth() != width || data->GetHeight() != height ||
      data->GetBytesPerPixel() != bytesPerPixel || !history->IsSurfaceUnshared(slot))
    return nullptr;
  return slot;
}

CSurfaceData* CSurface::LoadTarget(int width, int height) const {
  CSurfaceData** slot = RewritableSlot(width, height, nullptr);
  return slot ? *slot : nullptr;
}

int32_t CSurface::LoadData(CSurfaceData** source) {
  if (!source || !*source || (*source)->GetBytesPerPixel() != bytesPerPixel) return 0;
  const CSurfaceData& from = **source;
  // A current buffer of the same geometry that no other state holds is rewritten instead of a new
  // one being made: the view is loaded this way on every rebuild.
  CSurfaceData** slot = RewritableSlot(from.GetWidth(), from.GetHeight(), &from);
  CSurfaceData* data = slot ? *slot : nullptr;
  if (slot) {
    *slot = nullptr;  // kept out of the reset below
  } else {
    data = NewBuffer(from.GetWidth(), from.GetHeight(), from.GetBytesPerPixel());
    if (!data) return 0;
  }
  // The copy must come before NewHistory: the source may be this surface's current buffer, which
  // the reset drops.
  data->CopyPixels(from);
  *NewHistory() = data;
  return 1;
}

int32_t CSurface::LoadWritten(CSurfaceData** source) {
  if (!source || !*source || (*source)->GetBytesPerPixel() != bytesPerPixel) return 0;
  const CSurfaceData& from = **source;
  // The test is repeated with the source, which LoadTarget could not know, and because the history
  // may have changed since LoadTarget was called.
  CSurfaceData** slot = RewritableSlot(from.GetWidth(), from.GetHeight(), &from);
  if (!slot) return LoadData(source);
  CSurfaceData* data = *slot;
  *slot = nullptr;  // kept out of the reset below
  // The pixels are already in place, so only the resolution is still taken from the source.
  const auto [dpiX, dpiY] = from.GetDpi();
  data->AssignDpi(dpiX, dpiY);
  *NewHistory() = data;
  return 1;
}

int CSurface::SaveFile(const char* path) {
  CSurfaceData** slot = GetDataRef();
  if (!*slot) return FMT_ERR_WRITE;
  return GetFileFormat()->Save(*slot, path);
}

CSurfaceData* CSurface::FilteredCopy(FilterId id, s_FiltriValues* values, int showProgress, int keepAlpha,
                                     bool skipWhenCancelled, CSurfaceData* into) {
  // Takes ownership of into on every path: it is returned, or deleted when unfit, cancelled or
  // failed. The one exception is the current buffer passed as into, which is left alone because
  // the history owns it.
  CSurfaceData** current = GetDataRef();
  CSurfaceData* old = *current;
  CSurfaceData* result = into;
  if (result && (result == old || result->GetWidth() != old->GetWidth() || result->GetHeight() != old->GetHeight() ||
                 result->GetBytesPerPixel() != old->GetBytesPerPixel())) {
    if (result != old) delete result;
    result = nullptr;
  }
  if (!result) result = NewBuffer(old->GetWidth(), old->GetHeight(), old->GetBytesPerPixel());
  if (!result) return nullptr;
  try {
    filters->Apply(id, current, &result, values, showProgress);
  } catch (...) {
    delete result;
    return nullptr;
  }
  if (skipWhenCancelled && result->IsCancelled()) {
    delete result;
    return nullptr;
  }
  // The alpha goes back before the mask blend, so the blend mixes final pixels with the old ones.
  // One-byte surfaces have no alpha to restore.
  if (keepAlpha == 1 && bytesPerPixel != 1) result->CopyAlphaFrom(*old);
  if (mask && mask->GetData()) result->MaskBlend(*old, *mask->GetData());
  return result;
}

void CSurface::ApplyFilter(FilterId id, s_FiltriValues* values, int showProgress, int keepAlpha) {
  if (!GetData()) return;
  history->PushSurface(FilteredCopy(id, values, showProgress, keepAlpha, true));
}

void CSurface::ApplyFilterTo(FilterId id, s_FiltriValues* values, CSurfaceData** out, int showProgress,
                             int keepAlpha) {
  // With no current buffer *out stays as it was. Otherwise it is replaced, by null on failure, so
  // other copies of the old pointer must not be used afterwards.
  if (!GetData() || !out) return;
  *out = FilteredCopy(id, values, showProgress, keepAlpha, false, *out);
}

template <class Turn>
void CSurface::PushTurnedCopy(Turn turn) {
  // The copy has the old width and height, so turn may only move pixels within the same size and
  // has to write all of them. Both buffers stay mapped while it runs, because it works through raw
  // row pointers.
  const CSurfaceData* old = GetData();
  if (!old) return;
  CSurfaceData* copy = NewBuffer(old->GetWidth(), old->GetHeight(), old->GetBytesPerPixel());
  if (!copy) return;
  const auto [dpiX, dpiY] = old->GetDpi();
  copy->SetDpi(dpiX, dpiY);
  old->MapPixels();
  copy->MapPixels();
  turn(*old, *copy);
  copy->UnmapPixels();
  old->UnmapPixels();
  history->PushSurface(copy);
}

// Both turns copy straight into the new buffer in one pass.
void CSurface::Flip() {
  PushTurnedCopy([](const CSurfaceData& from, CSurfaceData& to) {
    const int h = from.GetHeight();
    const size_t bytes = std::min(from.GetRowBytes(), to.GetRowBytes());
    // With 3 rows, rows 0, 1, 2 land in rows 2, 1, 0. The byte count is the smaller stride, so
    // neither buffer is overrun if their strides differ.
    for (int y = 0; y < h; ++y) std::memcpy(to.GetRowPtr(h - 1 - y), from.GetRowPtr(y), bytes);
  });
}

void CSurface::Mirror() {
  PushTurnedCopy([](const CSurfaceData& from, CSurfaceData& to) {
    const int w = from.GetWidth(), h = from.GetHeight();
    for (int y = 0; y < h; ++y) {
      if (from.GetBytesPerPixel() == 4) {
        const uint32_t* __restrict s = reinterpret_cast<const uint32_t*>(from.GetRowPtr(y));
        // d points at the last pixel of the row and is indexed backwards: with w = 4, source
        // pixels 0 to 3 go to 3, 2, 1, 0. Moving 32 bits at once keeps the channel order inside
        // each pixel.
        uint32_t* __restrict d = reinterpret_cast<uint32_t*>(to.GetRowPtr(y)) + (w - 1);
        for (int x = 0; x < w; ++x) d[-x] = s[x];
      } else {
        const uint8_t* __restrict s = from.GetRowPtr(y);
        uint8_t* __restrict d = to.GetRowPtr(y) + (w - 1);
        for (int x = 0; x < w; ++x) d[-x] = s[x];
      }
    }
  });
}

// Pushes what `make` returns unless it is null or was cancelled (then it is deleted); a buffer that
// cannot be made leaves the history alone.
template <class Make>
void CSurface::PushFinished(Make make) {
  CSurfaceData** current = GetDataRef();
  if (!*current) return;
  CSurfaceData* result = nullptr;
  try {
    result = make(current);
  } catch (...) {
    return;
  }
  if (!result) return;
  if (result->IsCancelled()) {
    delete result;
    return;
  }
  // Parked states keep no mapped view of a row file open.
  (*current)->UnmapPixels();
  result->UnmapPixels();
  history->PushSurface(result);
}

void CSurface::Resize(uint8_t type, int width, int height) {
  PushFinished([&](CSurfaceData** current) { return resize->ResizeSurface(type, *current, width, height); });
}

CSurfaceData** CSurface::Cut(int x, int y, int width, int height, uint32_t colour, uint8_t anchor) {
  CSurfaceData* old = GetData();
  if (!old || width <= 0 || height <= 0) return nullptr;  // an empty or inverted rectangle
  CSurfaceData* result = nullptr;
  old->ResizeCanvas(result, x, y, width, height, colour, anchor);
  if (!result) return nullptr;
  history->PushSurface(result);
  // The slot is fetched again after the push, because it has to be that of the new state.
  return GetDataRef();
}

void CSurface::Rotate(uint8_t engine, float angle) {
  PushFinished([&](CSurfaceData** current) { return rotate->RotateSurface(engine, *current, angle); });
}

// Bytes 0x10, 0x20, 0x30 give 0x102030. The fourth byte is dropped and the top 8 bits stay 0, so
// the result is never negative and ColorToPixel will not take it for a system colour.
int32_t PixelToColor(const uint8_t* pixel) {
  return static_cast<int32_t>((uint32_t(pixel[0]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[2]);
}

uint8_t* ColorToPixel(uint8_t* pixel, int32_t colour) {
  uint32_t c = static_cast<uint32_t>(colour);
  // The sign bit selects the lookup: 0x80000005 asks for system colour 5. A colour carrying an
  // alpha of 128 or more in its top byte would also land here, so callers must clear that byte
  // first.
  if (colour < 0) c = tvx::os::Ui().SystemColor(static_cast<int>(c & 0xFFFFFF));
  pixel[0] = static_cast<uint8_t>(c >> 16);
  pixel[1] = static_cast<uint8_t>(c >> 8);
  pixel[2] = static_cast<uint8_t>(c);
  pixel[3] = 255;
  return pixel;
}
