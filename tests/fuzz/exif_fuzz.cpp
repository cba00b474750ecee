// The EXIF reader: the input as a whole JPEG segment walk, and as the TIFF data of an APP1 block.
#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    CFormat_Exif exif;
    s_ExifInfo info;
    CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
    exif.ReadJpegSections(&mem, &info);
  }
  // A segment holds at most 65,533 bytes after its length.
  if (size + 6 <= 65533) {
    std::vector<uint8_t> block(size + 6);
    std::memcpy(block.data(), "Exif\0\0", 6);
    if (size) std::memcpy(block.data() + 6, data, size);
    CFormat_Exif exif;
    exif.ProcessExif(block.data(), static_cast<int64_t>(block.size()) + 2);
  }
  return 0;
}
