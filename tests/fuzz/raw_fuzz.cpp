// Any bytes through the camera-raw decoder (full decode, and the preview for odd-sized inputs).
#include <cstdint>

#include "formats/camera_raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFormat_RAWEX format;
  CSurfaceData* s = nullptr;
  format.DecodeBuffer(s, data, size, nullptr, (size & 1) != 0);
  delete s;
  return 0;
}
