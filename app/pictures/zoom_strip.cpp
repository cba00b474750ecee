// The width toggle of the right frame's zoom strip: gfx/viewsmall.bmp, two 24 x 24 pictures side
// by side on the frame's grey. Picture 0 (shown while the frame is wide) points right, towards the
// narrow frame; picture 1 (shown while it is narrow) points left, towards the wide one.
#include <filesystem>
#include <memory>
#include <string>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

constexpr int kCell = 24;
constexpr uint32_t kBackground = 0x484848;
constexpr uint32_t kArrow = 0xC4C4C4;

// A double chevron in the cell at `left`, pointing right or left.
void DrawChevrons(CSurfaceData& s, int left, bool pointRight) {
  for (int offset : {5, 12}) {
    for (int row = 0; row < 13; ++row) {
      const int reach = row <= 6 ? row : 12 - row;  // 0..6..0 from the top to the bottom of the chevron
      const int x = pointRight ? left + offset + reach : left + kCell - 1 - offset - reach - 2;
      tvx::pictures::Fill(s, x, 6 + row, x + 3, 7 + row, kArrow);
    }
  }
}

bool DrawZoomStrip(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  auto strip = std::make_unique<CSurfaceData>(2 * kCell, kCell, 4);
  tvx::pictures::Fill(*strip, 0, 0, 2 * kCell, kCell, kBackground);
  DrawChevrons(*strip, 0, true);
  DrawChevrons(*strip, kCell, false);
  return tvx::pictures::Save(strip.get(), folder + "viewsmall.bmp", false);
}

const bool registered = tvx::pictures::RegisterPictureSet("zoom strip", &DrawZoomStrip);

}  // namespace
