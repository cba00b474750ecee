// The cursor-file reader over raw bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/vcl/cursors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CursorImage image;
  std::string error;
  if (ReadCursorFile(std::span<const uint8_t>(data, size), image, &error)) {
    // Width and height are known to be positive before the size_t casts, and the product is taken
    // in size_t: a 32 x 32 image needs exactly 1024 pixels.
    if (image.width < 1 || image.height < 1 || image.pixels.size() != size_t(image.width) * size_t(image.height) ||
        image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height)
      std::abort();
  } else if (error.empty()) {
    // A refusal has to come with a message.
    std::abort();
  }
  return 0;
}
