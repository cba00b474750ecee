// Sun raster reader: 1, 8, 24 and 32-bit files, plain or byte-encoded (run-length), with or without
// a colour map. No writer.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_RAS {
 public:
  CFormat_RAS();
  ~CFormat_RAS();
  CFormat_RAS(const CFormat_RAS&) = delete;
  CFormat_RAS& operator=(const CFormat_RAS&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  // The run state of the byte encoding; one per load, so a run left over by a broken file does
  // not leak into the next one.
  struct RunState {
    int repeat = 0;
    uint8_t value = 0;
  };
  static void ReadBytes(CByteReader& in, uint8_t* destination, int64_t count, bool encoded, RunState& run);

  CProgressBarLoading* progress_;
};
