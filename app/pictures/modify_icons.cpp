// The modify panel's buttons: gfx/right/modify.b_, five 32 x 32 icons side by side in the order of
// the buttons (flip, mirror, crop, rotate, resize).
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>

#include "app/pictures/line_icons.h"

namespace {

bool DrawModifyIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/right/";
  std::filesystem::create_directories(folder);
  using tvx::pictures::Glyph;
  constexpr Glyph kGlyphs[] = {Glyph::Flip, Glyph::Mirror, Glyph::Crop, Glyph::Rotate, Glyph::Resize};
  constexpr int kSide = 32;
  QImage strip(5 * kSide, kSide, QImage::Format_ARGB32);
  QPainter painter(&strip);
  for (int i = 0; i < 5; ++i) painter.drawImage(i * kSide, 0, tvx::pictures::GlyphIcon(kGlyphs[i], kSide));
  painter.end();
  return tvx::pictures::SavePainted(strip, folder + "modify.b_");
}

const bool registered = tvx::pictures::RegisterPictureSet("modify panel", &DrawModifyIcons);

}  // namespace
