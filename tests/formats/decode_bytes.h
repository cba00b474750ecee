// Runs a format class's stream decoder over bytes held in memory.
#pragma once

#include <memory>

#include "formats/fixtures.h"
#include "formats/io_manager.h"

namespace fixtures {

struct Decoded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

template <class Format>
Decoded DecodeBytes(const Bytes& bytes) {
  Format format;
  CIOManagerMem mem(const_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  CSurfaceData* s = nullptr;
  const int r = format.Decode(s, &mem);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

inline Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Pixels of a surface, row by row, as 0xAARRGGBB values.
inline std::vector<uint32_t> Pixels(const CSurfaceData& s) {
  std::vector<uint32_t> v;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) v.push_back(Pixel(s, x, y));
  return v;
}

}  // namespace fixtures
