// The right frame's zoom strip: the width toggle gfx/viewsmall.bmp, two 24 x 24 pictures side by
// side on the frame's grey (picture 0, shown while the frame is wide, points right, towards the
// narrow frame; picture 1 points left, towards the wide one), and gfx/right/zoom.b_, the strip's
// five 24 x 24 icons: fit, 100%, zoom in, zoom out, pan. Beside them the main window's 32 x 32 help
// picture (gfx/help.b_), which opens the workspace's video lessons.
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <string>

#include "app/pictures/line_icons.h"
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
  bool ok = tvx::pictures::Save(strip.get(), folder + "viewsmall.bmp", false);
  using tvx::pictures::Glyph;
  const Glyph zoom[] = {Glyph::ZoomFit, Glyph::Zoom100, Glyph::ZoomIn, Glyph::ZoomOut, Glyph::Pan};
  QImage icons(5 * kCell, kCell, QImage::Format_ARGB32);
  QPainter painter(&icons);
  for (int i = 0; i < 5; ++i) painter.drawImage(i * kCell, 0, tvx::pictures::GlyphIcon(zoom[i], kCell, 0xFF000000u | kBackground));
  painter.end();
  std::filesystem::create_directories(folder + "right", error);
  ok = tvx::pictures::SavePainted(icons, folder + "right/zoom.b_") && ok;
  return tvx::pictures::SavePainted(tvx::pictures::GlyphIcon(Glyph::Help, 32, tvx::pictures::kIconBack), folder + "help.b_") && ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("zoom strip", &DrawZoomStrip);

}  // namespace
