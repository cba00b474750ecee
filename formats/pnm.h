// Portable anymap reader, P1 to P6 (PBM, PGM, PPM in text and binary). No writer.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_PNM {
 public:
  CFormat_PNM();
  ~CFormat_PNM();
  CFormat_PNM(const CFormat_PNM&) = delete;
  CFormat_PNM& operator=(const CFormat_PNM&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  // There is no PNM writer: FMT_ERR_DISABLED, and no file is made.
  int Save(CSurfaceData*& surface, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  // The next decimal number, skipping anything else and "#" comments; the character after it is
  // consumed. -1 when the stream ends first.
  static int64_t ReadNumber(CByteReader& in);
  // The value of the next digit character, or -1 at the end.
  static int ReadDigit(CByteReader& in);

  CProgressBarLoading* progress_;
};
