// The PNG reader over a memory stream.
#include <cstdint>

#include "formats/png.h"
#include "fuzz/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 24) {
    auto be = [&](size_t i) { return uint64_t(data[i]) << 24 | data[i + 1] << 16 | data[i + 2] << 8 | data[i + 3]; };
    if (!fuzz::Small(be(16), be(20))) return 0;
  }
  CFormat_PNG png;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* out = nullptr;
  png.ReadPngStream(&mem, out);
  delete out;
  return 0;
}
