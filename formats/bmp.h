// Windows and OS/2 bitmaps: reads 1, 4, 8 (also RLE4 and RLE8), 16, 24 and 32 bits per pixel, from a
// file or from a range inside another file; writes 24-bit uncompressed bitmaps.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_BMP {
 public:
  CFormat_BMP();
  ~CFormat_BMP();
  CFormat_BMP(const CFormat_BMP&) = delete;
  CFormat_BMP& operator=(const CFormat_BMP&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  // The bitmap whose first byte is at `offset` of the file and which is `length` bytes long.
  int LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length);
  // The bitmap held by `in` between byte `start` and byte `end`.
  int ReadBmp(CIOManager* in, int64_t start, int64_t end, CSurfaceData*& out);
  int Save(CSurfaceData*& surface, const char* path);

  // The info header as the reader holds it (the 40-byte Windows layout).
  struct InfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
    bool core = false;  // a 12-byte OS/2 header: 3-byte colour-table entries
  };

 private:
  int ReadRun(CIOManager* in, int64_t start, int64_t end, CSurfaceData*& out);
  bool ReadInfoHeader(CIOManager* in, int64_t headerStart, InfoHeader& h);
  void ExpandIndexedRow(const uint8_t* src, uint8_t* dst, int width, int bits) const;
  static void ExpandRgbRow(const uint8_t* src, uint8_t* dst, int width);
  static void ExpandBitFieldsRow(const uint8_t* src, uint8_t* dst, int width, int bits, const uint32_t masks[4]);
  void DecodeRle(const uint8_t* data, int64_t length, CSurfaceData& s, bool fourBit);
  int WriteRun(CIOManager* out, CSurfaceData* surface);

  CProgressBarLoading* progress_;
  uint8_t colours_[264][4];  // B, G, R, A of the colour table of the current load
};
