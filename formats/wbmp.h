// Wireless bitmap reader, type 0 (one bit per pixel, set bits white). No writer.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_WBMP {
 public:
  CFormat_WBMP();
  ~CFormat_WBMP();
  CFormat_WBMP(const CFormat_WBMP&) = delete;
  CFormat_WBMP& operator=(const CFormat_WBMP&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  // There is no WBMP writer: FMT_ERR_DISABLED, and no file is made.
  int Save(CSurfaceData*& surface, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  // 7 value bits per byte, most significant group first; -1 when the stream ends or the value
  // outgrows 32 bits.
  static int64_t ReadMultiByteInt(CByteReader& in);
  static bool SkipExtension(CByteReader& in, int byte);

  CProgressBarLoading* progress_;
};
