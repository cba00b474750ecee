// Small pixel buffers built from literal values, and readers that return them back, for tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "surface/surface_data.h"

namespace tvx::test {

// Pixels given row by row as 0xAARRGGBB (4-byte) or as byte values (1-byte).
inline std::unique_ptr<CSurfaceData> MakeSurface(int w, int h, int bpp, const std::vector<uint32_t>& px) {
  auto s = std::make_unique<CSurfaceData>(w, h, bpp, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = px[static_cast<size_t>(y) * w + x];
      if (bpp == 4) std::memcpy(s->GetPixelPtr(x, y), &v, 4);
      else *s->GetPixelPtr8(x, y) = static_cast<uint8_t>(v);
    }
  return s;
}

inline uint32_t PixelAt(const CSurfaceData& s, int x, int y) {
  if (s.GetBytesPerPixel() == 1) return *s.GetPixelPtr8(x, y);
  uint32_t v;
  std::memcpy(&v, s.GetPixelPtr(x, y), 4);
  return v;
}

inline std::vector<uint32_t> Pixels(const CSurfaceData& s) {
  std::vector<uint32_t> out;
  s.MapPixels();
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) out.push_back(PixelAt(s, x, y));
  s.UnmapPixels();
  return out;
}

// A 4-byte buffer whose pixels differ from each other (a deterministic pattern).
inline std::unique_ptr<CSurfaceData> MakePattern(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back(0xFF000000u | uint32_t((x * 37 + y * 11) & 255) << 16 | uint32_t((x * 5 + y * 71) & 255) << 8 |
                   uint32_t((x * y * 13 + 7) & 255));
  return MakeSurface(w, h, 4, px);
}

// A w x h buffer of pseudo-random bytes (alpha too) from `seed`, the same on every run.
inline std::unique_ptr<CSurfaceData> MakeNoise(int w, int h, uint32_t seed) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  uint32_t r = seed;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = s->GetRowPtr(y);
    for (int x = 0; x < 4 * w; ++x) {
      r = r * 1664525u + 1013904223u;
      row[x] = uint8_t(r >> 24);
    }
  }
  return s;
}

// FNV-1a over a buffer's size, cancel flag, dpi and every stored byte of its rows (the spare
// columns too): a pin for results recorded from an earlier implementation.
inline uint64_t BufferHash(const CSurfaceData& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(uint64_t(s.GetWidth())), mix(uint64_t(s.GetHeight())), mix(s.IsCancelled()), mix(uint64_t(s.GetDpi().first * 10));
  for (int y = 0; y < s.GetHeight(); ++y) {
    const uint8_t* row = s.GetRowPtr(y);
    for (uint32_t i = 0; i < s.GetRowBytes(); ++i) mix(row[i]);
  }
  return h;
}

}  // namespace tvx::test
