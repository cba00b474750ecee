// The mask icons of the Filter Lab's mask lists: resource/selection/icon/000.jpg .. 009.jpg, each
// the lab's own mask shape drawn as white over the panel's grey, so the icon shows what the shape
// lets through.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/pictures/picture_set.h"
#include "engine/filter_lab_masks.h"
#include "surface/surface_data.h"

namespace {

constexpr int kIconWidth = 48;
constexpr int kIconHeight = 40;

// Shape 1 reads the project's mask layer: the icon shows a soft disc in its place.
std::unique_ptr<CSurfaceData> SampleMaskLayer() {
  auto mask = std::make_unique<CSurfaceData>(kIconWidth, kIconHeight, 1);
  const double cx = kIconWidth / 2.0, cy = kIconHeight / 2.0, r = kIconHeight * 0.42;
  for (int y = 0; y < kIconHeight; ++y) {
    for (int x = 0; x < kIconWidth; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const double v = d <= r * 0.6 ? 255.0 : d >= r ? 0.0 : 255.0 * (r - d) / (r * 0.4);
      *mask->GetPixelPtr8(x, y) = static_cast<uint8_t>(v);
    }
  }
  return mask;
}

bool DrawSelectionIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/resource/selection/icon/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s\n", folder.c_str());
    return false;
  }
  const std::unique_ptr<CSurfaceData> layer = SampleMaskLayer();
  constexpr uint32_t kBackground = 0x3E, kShape = 0xF0;
  for (int shape = 0; shape < 10; ++shape) {
    auto icon = std::make_unique<CSurfaceData>(kIconWidth, kIconHeight, 4);
    icon->Fill(0, 0, 0, 255);
    ApplyFilterLabMaskShape(shape, 100, icon.get(), layer.get());
    for (int y = 0; y < kIconHeight; ++y) {
      for (int x = 0; x < kIconWidth; ++x) {
        uint8_t* p = icon->GetPixelPtr(x, y);
        const uint32_t a = p[3];
        const auto v = static_cast<uint8_t>((kShape * a + kBackground * (255 - a) + 127) / 255);
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    }
    tvx::pictures::Frame(*icon, 0, 0, kIconWidth, kIconHeight, 1, 0x202020);
    char name[16];
    std::snprintf(name, sizeof(name), "%03d.jpg", shape);
    CSurfaceData* surface = icon.get();
    if (!tvx::pictures::Save(surface, folder + name, true)) return false;
  }
  return true;
}

const bool registered = tvx::pictures::RegisterPictureSet("selection icons", &DrawSelectionIcons);

}  // namespace
