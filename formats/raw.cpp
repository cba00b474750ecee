/*
 * Turns a file of bare R, G, B triples into a surface of 4 bytes per pixel, row by row through one
 * reused buffer; the dimensions come wholly from the caller, as there is no header to check them
 * against.
 */
#include "formats/raw.h"

#include <vector>

#include "formats/format_io.h"

CFormat_RAW::CFormat_RAW() : progress_(new CProgressBarLoading()) {}

CFormat_RAW::~CFormat_RAW() { delete progress_; }

int CFormat_RAW::Save(CSurfaceData*&, const char*) { return FMT_ERR_DISABLED; }

int CFormat_RAW::Load(CSurfaceData*& out, const char* path, const int32_t* rawSize) {
  if (!rawSize) return FMT_FAILED;
  const int64_t width = rawSize[0], height = rawSize[1];
  if (width <= 0 || height <= 0) return FMT_FAILED;
  try {
    CIOManagerFile file;
    if (!path || !file.Open(path, "rb")) return FMT_FAILED;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    // Handed over before the rows are read: a throw below gives FMT_FAILED with the surface
    // already in out.
    out = s;
    CByteReader in(&file);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    CPixelsMapped mapped(s);
    progress_->Begin();
    for (int y = 0; y < h; ++y) {
      progress_->SetProgress(y, h);
      in.Read(row.data(), row.size());  // what the file does not hold reads as 0
      uint8_t* d = s->GetRowPtr(y);
      for (int x = 0; x < w; ++x, d += 4) {
        // Red and blue swap places: pixel 1 takes file bytes 3, 4, 5 into d[2], d[1], d[0].
        d[0] = row[x * 3 + 2];
        d[1] = row[x * 3 + 1];
        d[2] = row[x * 3];
        d[3] = 0;
      }
    }
    progress_->End();
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_FAILED;
  }
}
