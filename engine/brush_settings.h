// One brush settings slot (48 bytes); the engine keeps 20 and the window fills one for each call.
#pragma once

#include <cstdint>

struct s_BrushSettings {
  enum : uint16_t { kFlagEdgeAware = 4, kFlagEraserSource = 0x200 };

  uint8_t kind = 0;         // 1 normal, 2 photo, 3 pencil, 4 chalk; other values act as photo
  uint16_t flags = 0;
  uint8_t renderMode = 0;   // 0 colour, 2 image, 3 image with offset, 1 unchanged
  int32_t slot = 0;         // -1 keeps the current slot
  int32_t unused = 0;
  int32_t size = 10;        // -1 keeps
  int32_t opacity = 100;    // percent in, 0..255 kept; -1 keeps
  int32_t edgeTolerance = 0;
  int32_t hardness = 255;   // -1 keeps
  uint8_t colour[4] = {};   // B, G, R, A
  int32_t tail[3] = {1, 255, 0};
};
static_assert(sizeof(s_BrushSettings) == 48);
