// Camera raw files (DNG, CR2, CRW, NEF, ORF, PEF, ARW and raw files without a given size) decoded
// through LibRaw into 8-bit sRGB, with the user's raw-import options, and their quick previews.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class LibRaw;

// The raw-import options kept in the options file.
struct s_RAWOption {
  int32_t bgr = 0;            // 1: red to byte 0 and blue to byte 2
  int32_t interpolation = 1;  // 0: no demosaicing
  int32_t pixelCorrect = 1;   // zero- and dead-pixel repair where the decoder offers it
  int32_t cameraWB = 1;       // the white balance the camera recorded
  int32_t halfSize = 0;       // decode at half size, then enlarge two times
};

class CFormat_RAWEX {
 public:
  CFormat_RAWEX();
  ~CFormat_RAWEX();
  CFormat_RAWEX(const CFormat_RAWEX&) = delete;
  CFormat_RAWEX& operator=(const CFormat_RAWEX&) = delete;

  // Without options the defaults {0, 1, 1, 1, 0} hold.
  int Load(CSurfaceData*& out, const char* path, const s_RAWOption* options = nullptr);
  // The camera's embedded thumbnail when there is one, else a plain full decode.
  int LoadPreview(CSurfaceData*& out, const char* path);
  // The same decodes from bytes in memory.
  int DecodeBuffer(CSurfaceData*& out, const uint8_t* data, size_t size, const s_RAWOption* options, bool preview);

 private:
  int LoadFile(CSurfaceData*& out, const char* path, const s_RAWOption* options, bool preview);
  // After the file was opened in `raw` with result `opened`.
  int Run(CSurfaceData*& out, LibRaw& raw, int opened, int64_t fileSize, const s_RAWOption* options, bool preview);
  int Develop(CSurfaceData*& out, LibRaw& raw, const s_RAWOption& o);
  int Preview(CSurfaceData*& out, LibRaw& raw, int64_t fileSize);

  CProgressBarLoading* progress_;
};
