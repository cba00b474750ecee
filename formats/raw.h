// Headerless raw files: 24-bit R, G, B samples of a size the caller gives.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_RAW {
 public:
  CFormat_RAW();
  ~CFormat_RAW();
  CFormat_RAW(const CFormat_RAW&) = delete;
  CFormat_RAW& operator=(const CFormat_RAW&) = delete;

  // rawSize: width then height. A file shorter than its pixels loads with the rest black.
  int Load(CSurfaceData*& out, const char* path, const int32_t* rawSize);
  // There is no headerless writer: FMT_ERR_DISABLED, and no file is made.
  int Save(CSurfaceData*& surface, const char* path);

 private:
  CProgressBarLoading* progress_;
};
