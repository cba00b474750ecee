// Shared by the image fuzz targets: a header that asks for a very large picture is legal, but
// decoding it from every mutated input would only measure memory and time, so the targets skip it.
#pragma once

#include <cstdint>

namespace fuzz {
constexpr uint64_t kMaxPixels = 4u << 20;
inline bool Small(uint64_t w, uint64_t h) { return w * h <= kMaxPixels; }
}  // namespace fuzz
