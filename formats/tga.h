// Truevision TGA: raw and run-length true-colour, grey and colour-mapped files are read; the
// writer puts down uncompressed 32-bit files, bottom row first.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;

class CFormat_TGA {
 public:
  CFormat_TGA();
  ~CFormat_TGA();
  CFormat_TGA(const CFormat_TGA&) = delete;
  CFormat_TGA& operator=(const CFormat_TGA&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Save(CSurfaceData*& surface, const char* path);
  // Decodes a TGA image from an open stream (a file or memory).
  int Decode(CSurfaceData*& out, CIOManager* stream);

 private:
  struct Packet {
    int left = 0;        // pixels of the current packet still to deliver (0: read a new header)
    bool run = false;
    uint8_t value[4]{};  // the decoded pixel of a run
  };
  struct Layout {
    int depth;
    bool mapped;
    const uint8_t* map;  // 256 entries of B, G, R
    int mapFirst;
  };
  static void DecodePixel(CByteReader& in, const Layout& layout, uint8_t* pixel);
  static void ReadRawPixels(CByteReader& in, const Layout& layout, uint8_t* row, int n);
  static void DecodeRleRow(CByteReader& in, const Layout& layout, uint8_t* row, int width, Packet& carry);

  CProgressBarLoading* progress_;
};
