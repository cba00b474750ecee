// A point in unscaled image pixels.
#pragma once

#include <cstdint>

struct s_Point {
  int32_t x = 0;
  int32_t y = 0;
};
