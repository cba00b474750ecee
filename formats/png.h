// PNG reader and writer. Dots per inch travel in the pHYs chunk with unit 0 (our own files store
// whole dots per inch there); files from elsewhere with pixels per metre are converted.
#pragma once

#include <cstdint>
#include <functional>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_PNG {
 public:
  CFormat_PNG();
  ~CFormat_PNG();
  CFormat_PNG(const CFormat_PNG&) = delete;
  CFormat_PNG& operator=(const CFormat_PNG&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  // The PNG that starts at byte `offset` of the file; its own end chunk ends the read.
  int LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length);
  // Decodes from the stream's position (after moving `offset` bytes forward). On success the stream
  // is left after the bytes the decoder consumed; after a decode failure it is closed.
  int LoadStream(CSurfaceData*& out, CIOManager* in, int64_t offset, int64_t length);
  int Save(CSurfaceData*& surface, const char* path);

  // Asked for the image's width and height once the header has been read, before anything for the
  // pixels is allocated; when it answers false the decode ends with FMT_ERR_NOMEM.
  void SetSizeCheck(std::function<bool(int64_t width, int64_t height)> check) { sizeCheck_ = std::move(check); }

  int ReadPngStream(CIOManager* in, CSurfaceData*& out);
  int WritePng(CIOManager* out, CSurfaceData* surface);
  // With `grey`, 1-byte buffers are written as 8-bit grey PNGs; by default as R, G, B, A, each byte
  // the buffer's value.
  void SetGreyOutput(bool grey) { greyOutput_ = grey; }

 private:
  int ReadRun(CIOManager* in, CSurfaceData*& out);
  int WriteRun(CIOManager* out, CSurfaceData* surface);

  CProgressBarLoading* progress_;
  bool greyOutput_ = false;
  std::function<bool(int64_t, int64_t)> sizeCheck_;
};
