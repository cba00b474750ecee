// Layered-image documents ("8BPS", version 1): the merged image of greyscale, RGB and CMYK files
// of 8 or 16 bits per channel, raw or run-length. Layers and resources are skipped. No writer.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_PSD {
 public:
  CFormat_PSD();
  ~CFormat_PSD();
  CFormat_PSD(const CFormat_PSD&) = delete;
  CFormat_PSD& operator=(const CFormat_PSD&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  struct Header {
    int channels;
    int64_t width, height;
    int depth, mode;
  };
  // Skips the three sections, makes the surface and reads the compression; then decodes the planes.
  int DecodePlanes(CByteReader& in, CSurfaceData*& out, const Header& h, bool colour);
  // One channel plane into byte `target` of every pixel.
  static void DecodePlane(CByteReader& in, CSurfaceData* s, int target, bool rle, int sampleBytes);

  CProgressBarLoading* progress_;
};
