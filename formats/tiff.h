// TIFF through libtiff: any image its RGBA interface renders is read, in every orientation upright;
// the writer puts down 8-bit four-sample RGB files with PackBits compression.
#pragma once

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_TIFF {
 public:
  CFormat_TIFF();
  ~CFormat_TIFF();
  CFormat_TIFF(const CFormat_TIFF&) = delete;
  CFormat_TIFF& operator=(const CFormat_TIFF&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Save(CSurfaceData*& surface, const char* path);
  // Reads a TIFF image from an open, seekable stream.
  int Decode(CSurfaceData*& out, CIOManager* stream);
  int Encode(CSurfaceData* surface, CIOManager* stream);

 private:
  CProgressBarLoading* progress_;
};
