// The top bar's strips (gfx/barra_s.bmp, barra_a.bmp for the photo workspaces, album_s.bmp,
// album_a.bmp for the album; 700 x 44, the "_a" ones with every hot area lit): each hot area shows
// the icon of its command, so the bar reads as a row of buttons. The first 550 pixels are the head
// where the areas lie, the rest a tile the window repeats to its width.
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>

#include "app/pictures/line_icons.h"

namespace {

using tvx::pictures::Glyph;

// Left, top, width and height of the bar's hot areas, in the order of their tags.
constexpr int kAreas[11][4] = {{0, 2, 40, 40},   {40, 2, 40, 40},  {80, 2, 40, 40},  {120, 2, 40, 40},
                               {168, 2, 60, 40}, {236, 2, 40, 40}, {282, 2, 40, 40}, {334, 2, 40, 40},
                               {376, 2, 40, 40}, {418, 2, 40, 40}, {472, 4, 52, 40}};

// What each area does: new, open, save as, export (render the PDF in the album), the tools pop-up
// (select in the album), undo, redo, languages, manuals, about, learning centre.
constexpr Glyph kPhotoGlyphs[11] = {Glyph::NewSheet, Glyph::Open, Glyph::SaveAs, Glyph::Export,
                                    Glyph::Tools,    Glyph::Undo, Glyph::Redo,   Glyph::Language,
                                    Glyph::Manual,   Glyph::Info, Glyph::Learning};
constexpr Glyph kAlbumGlyphs[11] = {Glyph::NewAlbum, Glyph::OpenAlbum, Glyph::SaveAs, Glyph::Pdf,
                                    Glyph::Select,   Glyph::Undo,      Glyph::Redo,   Glyph::Language,
                                    Glyph::Manual,   Glyph::Info,      Glyph::Learning};

QImage DrawStrip(bool album, bool lit) {
  QImage strip(700, 44, QImage::Format_ARGB32);
  QPainter p(&strip);
  for (int y = 0; y < 44; ++y) p.fillRect(0, y, 700, 1, QColor::fromRgb(0x3A3A3A + 0x010101 * (y / 4)));
  p.fillRect(0, 43, 700, 1, QColor::fromRgb(0x202020));
  const QColor accent = QColor::fromRgb(album ? 0x4E8C5A : 0x4E6E9C);
  for (int i = 0; i < 11; ++i) {
    const auto& a = kAreas[i];
    const QRect area(a[0], a[1], a[2], a[3]);
    if (lit) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawRoundedRect(QRectF(area).adjusted(2, 1, -2, -1), 4, 4);
    }
    // The tools area is wider: a small arrow right of its icon tells it opens a menu.
    const bool menu = i == 4 && !album;
    const int side = 30;
    const int left = area.center().x() - side / 2 - (menu ? 5 : 0);
    const QColor ink = QColor::fromRgb(lit ? 0xFFFFFF : 0xE0E0E0);
    const QColor mark = QColor::fromRgb(lit ? 0xFFE08A : tvx::pictures::kIconAccent);
    tvx::pictures::PaintGlyph(p, (album ? kAlbumGlyphs : kPhotoGlyphs)[i],
                              QRectF(left, area.center().y() - side / 2 + 1, side, side), ink, mark);
    if (menu || i == 7) {  // the tools and languages open a pop-up menu
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      const qreal x = menu ? left + side + 6 : area.right() - 5, y = area.bottom() - 8;
      p.drawPolygon(QPolygonF({{x - 3, y - 1.5}, {x + 3, y - 1.5}, {x, y + 2}}));
    }
  }
  return strip;
}

bool DrawBarPictures(const std::string& programFolder) {
  const std::string gfx = programFolder + "/gfx/";
  std::filesystem::create_directories(gfx);
  bool ok = true;
  const char* strips[2][2] = {{"barra_s.bmp", "barra_a.bmp"}, {"album_s.bmp", "album_a.bmp"}};
  for (int album = 0; album < 2; ++album) {
    for (int lit = 0; lit < 2; ++lit)
      ok = tvx::pictures::SavePainted(DrawStrip(album == 1, lit == 1), gfx + strips[album][lit]) && ok;
  }
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("top bar", &DrawBarPictures);

}  // namespace
