// The BMP reader over a memory stream. Headers of any size go through: the reader's own refusals
// keep the run fast.
#include <cstdint>

#include "formats/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFormat_BMP bmp;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* out = nullptr;
  bmp.ReadBmp(&mem, 0, static_cast<int64_t>(size), out);
  delete out;
  return 0;
}
