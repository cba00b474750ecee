/*
 * Writes a surface of four bytes per pixel as the text of a C array initialiser, one grey value
 * for each pixel. Save checks the surface, sends the text through a byte writer into a CSaveFile
 * and passes the outcome to Commit, whose answer decides the return code.
 */
#include "formats/c_array.h"

#include <charconv>

#include "formats/format_io.h"
#include "formats/save_file.h"

CFormat_H::CFormat_H() : progress_(new CProgressBarLoading()) {}

CFormat_H::~CFormat_H() { delete progress_; }

int CFormat_H::Load(CSurfaceData*&, const char*) { return FMT_FAILED; }

int CFormat_H::Save(CSurfaceData*& surface, const char* path) {
  if (!surface || surface->GetBytesPerPixel() != 4) return FMT_ERR_WRITE;
  CSaveFile file(path);
  if (!file.IsOpen()) return FMT_ERR_OPEN;
  bool ok = true;
  try {
    CByteWriter w(&file.Stream());
    w.Text("array[] = { \n");
    const int width = surface->GetWidth(), height = surface->GetHeight();
    CPixelsMapped mapped(surface);
    progress_->Begin();
    int64_t count = 0;
    for (int r = 0; r < height; ++r) {
      progress_->SetProgress(r, height);
      const uint8_t* p = surface->GetRowPtr(r);
      for (int x = 0; x < width; ++x, p += 4) {
        // The weights add up to 256, so the shift by 8 keeps grey within 0 to 255: white gives 255
        // * 256 >> 8 = 255.
        const int grey = (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8;
        char text[8];
        char* end = std::to_chars(text, text + sizeof text, grey).ptr;
        *end++ = ',';
        // The count of entries runs on across rows.
        if (++count % 20 == 0) *end++ = '\n';
        w.Put(text, static_cast<size_t>(end - text));
      }
    }
    progress_->End();
    w.Text(" }; \n");
    ok = w.Flush();
  } catch (...) {
    progress_->End();
    ok = false;
  }
  return file.Commit(ok) ? FMT_OK : FMT_ERR_WRITE;
}
