// What the engine tests share: small pixel buffers with a known pattern, a filter whose result is
// easy to predict, and an engine built on a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filter_progress.h"
#include "filters/filter_template.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"

namespace tvx::test {

// B, G, R, A of pixel (x, y) of the pattern.
inline uint32_t PatternPixel(int x, int y) {
  return (uint32_t(x * 7 + y) & 0xFF) | (uint32_t(x * 3 + y * 5) & 0xFF) << 8 | (uint32_t(200 - x - y) & 0xFF) << 16 |
         uint32_t(x * 11 + y * 13 + 1) << 24;
}

inline CSurfaceData* PatternBuffer(int w, int h, int bytesPerPixel = 4) {
  auto* s = new CSurfaceData(w, h, bytesPerPixel, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = PatternPixel(x, y);
      if (bytesPerPixel == 4) std::memcpy(s->GetPixelPtr(x, y), &p, 4);
      else *s->GetPixelPtr8(x, y) = static_cast<uint8_t>(p >> 8);
    }
  return s;
}

inline uint32_t Pixel(const CSurfaceData& s, int x, int y) {
  uint32_t p;
  std::memcpy(&p, s.GetPixelPtr(x, y), 4);
  return p;
}

// Every pixel of two 4-byte buffers of one size alike.
inline bool SamePixels(const CSurfaceData& a, const CSurfaceData& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetRowPtr(y), b.GetRowPtr(y), size_t(a.GetWidth()) * a.GetBytesPerPixel()) != 0) return false;
  return true;
}

// Inverts B, G and R and writes alpha 0, as many filters leave it.
class InvertFilter : public CFilterTemplate32 {
 public:
  static constexpr FilterId kId = 3999;
  InvertFilter() { SetIdentity(kId, "03.00.00"); }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    ForEachRow(*progress, *region, [&](int y) {
      for (int x = region->Left; x < region->Right; ++x) {
        const uint8_t* s = (*Source)->GetPixelPtr(x, y);
        uint8_t* d = (*Destination)->GetPixelPtr(x, y);
        d[0] = 255 - s[0];
        d[1] = 255 - s[1];
        d[2] = 255 - s[2];
        d[3] = 0;
      }
    });
  }
};

// The engine on a program folder of its own.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    folder.MakeProgramFolder();
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
  }

  // A new project holding the pattern image.
  // `byCommand`: opened as File > Open does, through command 2.
  void OpenPattern(int w, int h, bool byCommand = false) {
    std::vector<uint8_t> block(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = PatternPixel(x, y);
        std::memcpy(&block[(size_t(y) * w + x) * 4], &p, 4);
      }
    s_PixelBlock b{block.data(), w, h};
    if (byCommand) {
      const auto* cell = static_cast<const int32_t*>(Run(2, nullptr, &b));
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(*cell, 1);
    } else {
      ASSERT_EQ(engine->NewProjectFromFile(nullptr, &b), 1);
    }
  }

  CSurface* Image() { return engine->GetProject().imageLayer->imageSurface; }

  // Sends a command through the dispatcher with up to five argument pointers.
  CommandResult Run(int32_t id, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr, void* p4 = nullptr,
                    void* p5 = nullptr) {
    s_CommandParams p;
    p.id = id;
    p.p1 = p1;
    p.p2 = p2;
    p.p3 = p3;
    p.p4 = p4;
    p.p5 = p5;
    return engine->ExecuteCommand(&p);
  }

  TempFolder folder{"engine"};
  std::unique_ptr<CTavrixOzm> engine;
};

}  // namespace tvx::test
