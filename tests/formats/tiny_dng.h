// A tiny DNG made with libtiff: a square RGGB mosaic of 16-bit samples, each colour site at its own level.
#pragma once

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

namespace fixtures {

inline constexpr int kSide = 32;

// The tags that make a TIFF a DNG of a known camera.
inline void CameraTags(TIFF* t) {
  const uint8_t version[4] = {1, 4, 0, 0};
  TIFFSetField(t, TIFFTAG_MAKE, "Tavrix");
  TIFFSetField(t, TIFFTAG_MODEL, "Test");
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Tavrix Test");
}

// The raw directory: a 32 x 32 RGGB mosaic of 16-bit samples, each colour site at its own level.
inline void WriteMosaic(TIFF* t, uint16_t red, uint16_t green, uint16_t blue) {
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
  TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dim);
  TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
  std::vector<uint16_t> row(kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) row[x] = (y & 1) == 0 ? ((x & 1) == 0 ? red : green) : ((x & 1) == 0 ? green : blue);
    TIFFWriteScanline(t, row.data(), y, 0);
  }
}

// A tiny DNG: the mosaic alone.
inline void WriteDng(const std::string& path, uint16_t red, uint16_t green, uint16_t blue) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  CameraTags(t);
  WriteMosaic(t, red, green, blue);
  TIFFClose(t);
}

// A DNG whose first directory is a thumbnail of the given size, stored as the whole JPEG stream
// `jpeg` in one strip, followed by a flat mosaic.
inline void WriteDngWithThumbnail(const std::string& path, const std::vector<uint8_t>& jpeg, uint32_t thumbWidth,
                                  uint32_t thumbHeight) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, 1);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, thumbWidth);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, thumbHeight);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, thumbHeight);
  CameraTags(t);
  ASSERT_EQ(TIFFWriteRawStrip(t, 0, const_cast<uint8_t*>(jpeg.data()), static_cast<tmsize_t>(jpeg.size())),
            static_cast<tmsize_t>(jpeg.size()));
  TIFFWriteDirectory(t);
  WriteMosaic(t, 3000, 3000, 3000);
  TIFFClose(t);
}

}  // namespace fixtures
