// Radiance RGBE pictures: read with a fixed tone mapping into 8 bits, written as run-length
// scanlines. Header numbers are C-locale text.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CByteReader;
class CByteWriter;

struct s_RgbeHeaderInfo {
  int flags = 0;  // 1 program type, 2 comment, 4 gamma, 8 exposure
  char programType[16] = {};
  char comment[256] = {};
  float gamma = 1.0f;
  float exposure = 1.0f;
};

class CFormat_HDR {
 public:
  CFormat_HDR();
  ~CFormat_HDR();
  CFormat_HDR(const CFormat_HDR&) = delete;
  CFormat_HDR& operator=(const CFormat_HDR&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  int Save(CSurfaceData*& surface, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);
  int Encode(CSurfaceData* surface, CIOManager* stream);

  // One byte plane as run-length packets (runs of 4 or more, short runs before them, literals).
  static void WriteRgbeBytesRle(CByteWriter& w, const uint8_t* data, int n);
  static void FloatToRgbe(float r, float g, float b, uint8_t* rgbe);

 private:
  static bool ReadRgbeHeader(CByteReader& in, int64_t& width, int64_t& height, s_RgbeHeaderInfo& info);
  // One scanline of `width` pixels into floats R, G, B; false on a data error.
  static bool ReadRgbeScanline(CByteReader& in, float* destination, int width, double exposure,
                               std::vector<uint8_t>& buffer);
  static void WriteRgbeHeader(CByteWriter& w, int width, int height, s_RgbeHeaderInfo& info);
  static void WriteRgbeScanline(CByteWriter& w, const float* source, int width, std::vector<uint8_t>& planes);

  CProgressBarLoading* progress_;
};
