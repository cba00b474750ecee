// Export of a surface's grey values as the initialiser of a C array, twenty entries to a line.
// Such files cannot be read back.
#pragma once

#include "formats/format_codes.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_H {
 public:
  CFormat_H();
  ~CFormat_H();
  CFormat_H(const CFormat_H&) = delete;
  CFormat_H& operator=(const CFormat_H&) = delete;

  // Always FMT_FAILED: the text is an export only.
  int Load(CSurfaceData*& out, const char* path);
  int Save(CSurfaceData*& surface, const char* path);

 private:
  CProgressBarLoading* progress_;
};
