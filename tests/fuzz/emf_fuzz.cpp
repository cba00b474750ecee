// Any bytes through the metafile reader (seeded with enhanced metafiles): it must return a result
// code, never crash, hang or over-allocate.
#include <cstdint>

#include "formats/wmf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFormat_WMF format;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* s = nullptr;
  format.Decode(s, &mem);
  delete s;
  return 0;
}
