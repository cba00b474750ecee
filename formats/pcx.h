// PCX version 5: 24-bit files of three colour planes and 8-bit files with the 256-colour palette at
// the end are read; the writer puts down 24-bit three-plane run-length files. A plane holds width
// bytes (not the header's bytes per line), in reading and writing alike.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_PCX {
 public:
  CFormat_PCX();
  ~CFormat_PCX();
  CFormat_PCX(const CFormat_PCX&) = delete;
  CFormat_PCX& operator=(const CFormat_PCX&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Save(CSurfaceData*& surface, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

  // One plane of run-length bytes appended to `out`: runs of at most 63.
  static void EncodePlane(const uint8_t* plane, int n, std::vector<uint8_t>& out);

 private:
  // Fills n bytes from run-length data; a run that passes the end is cut there.
  static void DecodeRow(CByteReader& in, uint8_t* row, int n);
  void DecodeRgbPlanes(CByteReader& in, CSurfaceData* s);
  void DecodePaletteRows(CByteReader& in, CSurfaceData* s);

  CProgressBarLoading* progress_;
};
