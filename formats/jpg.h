// JPEG reader and writer over byte streams, so the same codec serves files, byte ranges inside
// other files, open project streams and memory.
#pragma once

#include <cstdint>
#include <functional>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_JPG {
 public:
  CFormat_JPG();
  ~CFormat_JPG();
  CFormat_JPG(const CFormat_JPG&) = delete;
  CFormat_JPG& operator=(const CFormat_JPG&) = delete;

  // 0 or below becomes 80, above 100 becomes 100.
  void SetQuality(int16_t quality);
  int16_t GetQuality() const { return quality_; }

  int Load(CSurfaceData*& out, const char* path);
  // Reads a picture for a thumbnail: one whose longer side passes `side` comes back fitted so that
  // its longer side is `side`, decoded at the library's reduced scale and averaged row by row, so
  // the whole picture is never held; smaller ones come back as they are. The library's working
  // memory is held lower than for a full read.
  int LoadReduced(CSurfaceData*& out, const char* path, int side);
  // Decodes the `length` bytes that start at byte `offset` of the file.
  int LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length);
  // Decodes `length` bytes of an open stream, after moving `offset` bytes forward from its position;
  // the stream is left after the image's bytes.
  int LoadStream(CSurfaceData*& out, CIOManager* in, int64_t offset, int64_t length);
  int Save(CSurfaceData*& surface, const char* path);
  // The encoded bytes in a new block of length + 8 bytes that the caller frees with delete[].
  int SaveMemory(CSurfaceData*& surface, uint8_t*& outBuffer, int64_t& outLength);

  // Asked for the image's width and height once the header has been read, before anything for the
  // pixels is allocated; when it answers false the decode ends with FMT_ERR_NOMEM.
  void SetSizeCheck(std::function<bool(int64_t width, int64_t height)> check) { sizeCheck_ = std::move(check); }

  int DecodeJpeg(CSurfaceData*& out, CIOManager* stream);
  int EncodeJpeg(CSurfaceData*& surface, CIOManager* stream);

 private:
  int DecodeRun(CSurfaceData*& out, CIOManager* stream);
  int EncodeRun(CSurfaceData* surface, CIOManager* stream);
  int DecodeBytes(CSurfaceData*& out, CIOManager* in, int64_t length);

  CProgressBarLoading* progress_;
  int16_t quality_;
  std::function<bool(int64_t, int64_t)> sizeCheck_;
  int reduceSide_ = 0;  // while LoadReduced runs
};
