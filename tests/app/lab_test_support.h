// What the lab panel tests share: the open picture's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"

namespace tvx::test {

inline CSurfaceData* ImageData() { return gEngine->GetProject().imageLayer->imageSurface->GetData(); }

// The picture's bytes, row after row.
inline std::vector<uint8_t> ImageBytes() {
  CSurfaceData* image = ImageData();
  std::vector<uint8_t> bytes;
  for (int y = 0; y < image->GetHeight(); ++y) {
    const uint8_t* row = image->GetPixelPtr(0, y);
    bytes.insert(bytes.end(), row, row + image->GetWidth() * 4);
  }
  return bytes;
}

}  // namespace tvx::test
