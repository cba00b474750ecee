// A tiny DNG made with libtiff: a square RGGB mosaic of 16-bit samples, each colour site at its own level.
#pragma once

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

namespace fixtures {

inline constexpr int kSide = 32;

// A tiny DNG: a 32 x 32 RGGB mosaic of 16-bit samples, each colour site at its own level.
inline void WriteDng(const std::string& path, uint16_t red, uint16_t green, uint16_t blue) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  const uint8_t version[4] = {1, 4, 0, 0};
  const uint16_t dim[2] = {2, 2};
  const uint8_t pattern[4] = {0, 1, 1, 2};
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kSide);
  TIFFSetField(t, TIFFTAG_MAKE, "Tavrix");
  TIFFSetField(t, TIFFTAG_MODEL, "Test");
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Tavrix Test");
  TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dim);
  TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
  std::vector<uint16_t> row(kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) row[x] = (y & 1) == 0 ? ((x & 1) == 0 ? red : green) : ((x & 1) == 0 ? green : blue);
    TIFFWriteScanline(t, row.data(), y, 0);
  }
  TIFFClose(t);
}

}  // namespace fixtures
