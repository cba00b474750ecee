// The PNG reader over a memory stream. Headers of any size go through: the reader's own refusals
// keep the run fast.
#include <cstdint>

#include "formats/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFormat_PNG png;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* out = nullptr;
  png.ReadPngStream(&mem, out);
  delete out;
  return 0;
}
