/*
 * Runs the same bytes through the floating-point and the integer parser, ignoring what they
 * return.
 */
#include <cstdint>
#include <string_view>
#include "platform/os/number_text.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view t(reinterpret_cast<const char*>(data), size);
  double d; long long v;
  tvx::os::ParseDouble(t, d); tvx::os::ParseInt(t, v);
  return 0;
}
