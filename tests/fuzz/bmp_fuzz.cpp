// The BMP reader over a memory stream.
#include <cstdint>
#include <cstdlib>

#include "formats/bmp.h"
#include "fuzz/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t info = size >= 2 && data[0] == 'B' && data[1] == 'M' ? 14 : 0;
  if (size >= info + 12) {
    const uint8_t* p = data + info;
    auto u32 = [](const uint8_t* q) { return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24; };
    int64_t w, h;
    if (u32(p) == 12) {
      w = p[4] | p[5] << 8, h = p[6] | p[7] << 8;
    } else {
      w = static_cast<int32_t>(u32(p + 4)), h = static_cast<int32_t>(u32(p + 8));
    }
    if (w > 0 && h != 0 && h != INT32_MIN && !fuzz::Small(w, std::llabs(h))) return 0;
  }
  CFormat_BMP bmp;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* out = nullptr;
  bmp.ReadBmp(&mem, 0, static_cast<int64_t>(size), out);
  delete out;
  return 0;
}
