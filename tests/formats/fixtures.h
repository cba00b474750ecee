// Small helpers the format tests share: files as byte vectors, little surfaces, and JPEG bytes made
// straight with the library (colour spaces our own writer never produces).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "surface/surface_data.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;


inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// Runs `save` with the process's file-size limit lowered to `limit` bytes, so a write fails half-way
// (SIGXFSZ ignored, the write returns an error); the limit is restored before returning.
template <class Save>
int WithFileSizeLimit(rlim_t limit, Save save) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = limit;
  int result = -1;
  if (setrlimit(RLIMIT_FSIZE, &small) == 0) {
    result = save();
    setrlimit(RLIMIT_FSIZE, &old);
  }
  signal(SIGXFSZ, SIG_DFL);
  return result;
}

inline std::unique_ptr<CSurfaceData> Surface(int w, int h, uint32_t (*f)(int x, int y)) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = f(x, y);
      std::memcpy(s->GetPixelPtr(x, y), &v, 4);
    }
  return s;
}

inline uint32_t Pixel(const CSurfaceData& s, int x, int y) {
  uint32_t v;
  std::memcpy(&v, s.GetPixelPtr(x, y), 4);
  return v;
}

inline Bytes FlatJpeg(int w, int h, int components, const uint8_t* sample, int quality, bool jfif,
                      bool progressive = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  c.write_JFIF_header = jfif ? TRUE : FALSE;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * components);
  for (int x = 0; x < w; ++x) std::memcpy(&row[static_cast<size_t>(x) * components], sample, components);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// Writes a new picture size into a JPEG's frame header (any start-of-frame marker).
inline void SetJpegSize(Bytes& jpeg, uint16_t w, uint16_t h) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xCF && jpeg[i + 1] != 0xC4 && jpeg[i + 1] != 0xC8 &&
        jpeg[i + 1] != 0xCC) {
      jpeg[i + 5] = h >> 8, jpeg[i + 6] = h & 0xFF;
      jpeg[i + 7] = w >> 8, jpeg[i + 8] = w & 0xFF;
      return;
    }
}

// Writes a new picture size into a PNG's header and mends the header's checksum, so the size is read.
inline void SetPngSize(Bytes& png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) png[16 + i] = (w >> (24 - 8 * i)) & 0xFF, png[20 + i] = (h >> (24 - 8 * i)) & 0xFF;
  const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = (crc >> (24 - 8 * i)) & 0xFF;
}

inline void Put16le(Bytes& b, uint32_t v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void Put32le(Bytes& b, uint32_t v) { Put16le(b, v & 0xFFFF); Put16le(b, v >> 16); }
inline void Put16be(Bytes& b, uint32_t v) { b.push_back((v >> 8) & 0xFF); b.push_back(v & 0xFF); }
inline void Put32be(Bytes& b, uint32_t v) { Put16be(b, v >> 16); Put16be(b, v & 0xFFFF); }

// A PNG of the given colour type and bit depth made with the library; `rows` holds each row's packed
// samples (big-endian for 16 bits). physUnit < 0 writes no pHYs chunk.
struct PngLayout {
  int w = 1, h = 1, colourType = PNG_COLOR_TYPE_RGB, depth = 8;
  std::vector<Bytes> rows;
  std::vector<png_color> palette;
  int physUnit = -1;
  uint32_t physX = 0, physY = 0;
  bool interlace = false;
};

inline void PngAppend(png_structp png, png_bytep data, size_t n) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

inline Bytes MakePng(const PngLayout& layout) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngAppend, nullptr);
  png_set_IHDR(png, info, layout.w, layout.h, layout.depth, layout.colourType,
               layout.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(png, info, const_cast<png_color*>(layout.palette.data()), static_cast<int>(layout.palette.size()));
  if (layout.physUnit >= 0) png_set_pHYs(png, info, layout.physX, layout.physY, layout.physUnit);
  png_write_info(png, info);
  const int passes = layout.interlace ? png_set_interlace_handling(png) : 1;
  for (int p = 0; p < passes; ++p)
    for (const Bytes& r : layout.rows) png_write_row(png, const_cast<uint8_t*>(r.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace fixtures
