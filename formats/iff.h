// IFF pictures: FORM files of type ILBM (bit planes) and PBM (a byte per pixel), raw or ByteRun1
// compressed. No writer.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_IFF {
 public:
  CFormat_IFF();
  ~CFormat_IFF();
  CFormat_IFF(const CFormat_IFF&) = delete;
  CFormat_IFF& operator=(const CFormat_IFF&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  struct Bmhd {
    int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
  };
  // Fills n bytes raw or through ByteRun1; runs that pass the end are cut there.
  static void ReadRow(CByteReader& in, uint8_t* row, int64_t n, bool compressed);
  void DecodeIlbmBody(CByteReader& in, CSurfaceData* s, const Bmhd& h, const uint8_t* map);
  void DecodePbmBody(CByteReader& in, CSurfaceData* s, const Bmhd& h, const uint8_t* map);

  CProgressBarLoading* progress_;
};
