// The start and information windows' artwork under gfx/splash/: the wizard's normal and lit
// pictures (w_s.b_, w_a.b_, 799 x 599) and its complete-package picture in both states
// (complete_pack_s.b_, complete_pack_a.b_), the about box's two pictures (info.j_, p_a_i.j_,
// 800 x 599), the new-version notice in English and Italian (nv_eng.j_, nv_ita.j_, 800 x 600) and
// the learning centre's background (l_c.j_, 800 x 600), and under gfx/learning/ the side panel's
// 64 x 64 buttons (prev, next, home, close) and the lessons' badge (only_pro.b_, 40 x 40). Regions are drawn where the windows lay
// their clickable shapes (app/outward/start_regions.h).
#include <filesystem>
#include <utility>
#include <string>

#include "app/outward/start_regions.h"
#include "app/pictures/line_icons.h"
#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;
using tvx::pictures::Picture;
using tvx::start::s_Region;


void Background(CSurfaceData& s, int w, int h, uint32_t top) {
  for (int y = 0; y < h; ++y) Fill(s, 0, y, w, y + 1, top + 0x010101 * (y / 40));
  Frame(s, 0, 0, w, h, 2, 0x808080);
}

// A region's tile: a plain face with a frame; the lit form is brighter with a white frame.
void Tile(CSurfaceData& s, const s_Region& r, uint32_t face, bool lit) {
  Fill(s, r.left, r.top, r.left + r.width, r.top + r.height, lit ? face + 0x303030 : face);
  Frame(s, r.left, r.top, r.width, r.height, 2, lit ? 0xFFFFFF : 0x909090);
}

// A tile with the picture of what it does where the window expects it; the window writes the
// caption from the catalogue beside or under it.
// A tile without a caption (`centred`) shows its picture in its middle.
void PictureTile(CSurfaceData& s, const s_Region& r, uint32_t face, bool lit, tvx::pictures::Glyph glyph,
                 bool centred = false) {
  Tile(s, r, face, lit);
  const tvx::start::s_TileLayout t = tvx::start::TileLayout(r);
  const int left = centred ? (r.width - t.pictureSide) / 2 : t.pictureLeft;
  const int top = centred ? (r.height - t.pictureSide) / 2 : t.pictureTop;
  tvx::pictures::Blit(s, tvx::pictures::GlyphIcon(glyph, t.pictureSide, 0xFF000000u | (lit ? face + 0x303030 : face)),
                      r.left + left, r.top + top);
}

// The close box: a square with a cross.
void CloseBox(CSurfaceData& s, const s_Region& r, bool lit) {
  Tile(s, r, 0x702020, lit);
  for (int i = 8; i < r.width - 8; ++i) {
    Fill(s, r.left + i, r.top + i, r.left + i + 2, r.top + i + 1, 0xFFFFFF);
    Fill(s, r.left + r.width - i - 2, r.top + i, r.left + r.width - i, r.top + i + 1, 0xFFFFFF);
  }
}

void Wizard(CSurfaceData& s, bool lit) {
  Background(s, tvx::start::kWizardWidth, tvx::start::kWizardHeight, 0x202428);
  Fill(s, 40, 40, 600, 90, 0x2F3F55);
  using tvx::pictures::Glyph;
  // By tag: new image, open, lessons, web site, new album, open album.
  constexpr Glyph kGlyphs[6] = {Glyph::NewSheet, Glyph::Open, Glyph::Learning, Glyph::Site, Glyph::NewAlbum, Glyph::OpenAlbum};
  for (const s_Region& r : tvx::start::kWizardRegions) {
    if (r.tag == 10)
      CloseBox(s, r, lit);
    else
      PictureTile(s, r, 0x34506E - 0x000A0A * static_cast<uint32_t>(r.tag % 3), lit, kGlyphs[r.tag]);
  }
}

void CompletePack(CSurfaceData& s, bool lit) {
  const s_Region& r = tvx::start::kWizardCompletePack;
  PictureTile(s, {r.name, r.tag, 0, 0, r.width, r.height}, 0x6E5A20, lit, tvx::pictures::Glyph::Download, true);
}

void Info(CSurfaceData& s, uint32_t band) {
  Background(s, tvx::start::kInfoWidth, tvx::start::kInfoHeight, 0x181818);
  Fill(s, 0, 40, tvx::start::kInfoWidth, 120, band);
  CloseBox(s, tvx::start::kInfoClose, false);
}

void Notice(CSurfaceData& s, uint32_t band) {
  Background(s, tvx::start::kNoticeWidth, tvx::start::kNoticeHeight, 0x1C1C24);
  Fill(s, 0, 60, tvx::start::kNoticeWidth, 200, band);
  using tvx::pictures::Glyph;
  // By tag: Facebook, newsletter, (close), buy.
  constexpr Glyph kGlyphs[4] = {Glyph::Social, Glyph::Newsletter, Glyph::Info, Glyph::Buy};
  for (const s_Region& r : tvx::start::kNoticeRegions) {
    if (r.tag == 2)
      CloseBox(s, r, false);
    else
      PictureTile(s, r, 0x3A4A5A, false, kGlyphs[r.tag], r.tag == 3);  // the catalogue names no purchase
  }
}

void Learning(CSurfaceData& s) {
  Background(s, 800, 600, 0x262626);
  Fill(s, 0, 0, 800, 70, 0x2F3F55);
  Fill(s, 10, 90, 290, 590, 0x303030);
  Fill(s, 300, 90, 790, 590, 0x2A2A2A);
}

// The side panel's 64 x 64 buttons: a triangle left or right, a house, a cross; and the badge.
void Button(CSurfaceData& s, char kind) {
  Fill(s, 0, 0, 64, 64, 0x3E3E3E);
  Frame(s, 4, 4, 56, 56, 2, 0x909090);
  for (int y = 16; y < 48; ++y) {
    const int reach = 16 - (y < 32 ? 32 - y : y - 31);  // 0 at the tips, 15 in the middle
    switch (kind) {
      case '<': Fill(s, 40 - reach * 2, y, 42, y + 1, 0xE0E0E0); break;
      case '>': Fill(s, 22, y, 24 + reach * 2, y + 1, 0xE0E0E0); break;
      case 'h':
        if (y < 32) Fill(s, 32 - (y - 16), y, 32 + (y - 16), y + 1, 0xE0E0E0);
        else Fill(s, 20, y, 44, y + 1, 0xE0E0E0);
        break;
      default:
        Fill(s, y, y, y + 3, y + 1, 0xE0E0E0);
        Fill(s, 61 - y, y, 64 - y, y + 1, 0xE0E0E0);
        break;
    }
  }
}

void Badge(CSurfaceData& s) {
  Fill(s, 0, 0, 40, 40, 0x3E3E3E);
  Fill(s, 4, 10, 36, 30, 0xC08020);
  Frame(s, 4, 10, 32, 20, 2, 0xFFE0A0);
}

bool DrawStartPictures(const std::string& programFolder) {
  const std::string splash = programFolder + "/gfx/splash/";
  std::filesystem::create_directories(splash);
  using tvx::start::kWizardHeight;
  using tvx::start::kWizardWidth;
  const int packW = tvx::start::kWizardCompletePack.width, packH = tvx::start::kWizardCompletePack.height;
  bool ok = true;
  ok = Picture(splash + "w_s.b_", kWizardWidth, kWizardHeight, false, [](CSurfaceData& s) { Wizard(s, false); }) && ok;
  ok = Picture(splash + "w_a.b_", kWizardWidth, kWizardHeight, false, [](CSurfaceData& s) { Wizard(s, true); }) && ok;
  ok = Picture(splash + "complete_pack_s.b_", packW, packH, false, [](CSurfaceData& s) { CompletePack(s, false); }) && ok;
  ok = Picture(splash + "complete_pack_a.b_", packW, packH, false, [](CSurfaceData& s) { CompletePack(s, true); }) && ok;
  const int infoW = tvx::start::kInfoWidth, infoH = tvx::start::kInfoHeight;
  ok = Picture(splash + "info.j_", infoW, infoH, true, [](CSurfaceData& s) { Info(s, 0x2F3F55); }) && ok;
  ok = Picture(splash + "p_a_i.j_", infoW, infoH, true, [](CSurfaceData& s) { Info(s, 0x553F2F); }) && ok;
  const int noticeW = tvx::start::kNoticeWidth, noticeH = tvx::start::kNoticeHeight;
  ok = Picture(splash + "nv_eng.j_", noticeW, noticeH, true, [](CSurfaceData& s) { Notice(s, 0x20406A); }) && ok;
  ok = Picture(splash + "nv_ita.j_", noticeW, noticeH, true, [](CSurfaceData& s) { Notice(s, 0x206A40); }) && ok;
  ok = Picture(splash + "l_c.j_", 800, 600, true, [](CSurfaceData& s) { Learning(s); }) && ok;
  const std::string learning = programFolder + "/gfx/learning/";
  std::filesystem::create_directories(learning);
  for (const auto& [file, kind] : {std::pair{"prev.b_", '<'}, {"next.b_", '>'}, {"home.b_", 'h'}, {"close.b_", 'x'}})
    ok = Picture(learning + file, 64, 64, false, [k = kind](CSurfaceData& s) { Button(s, k); }) && ok;
  ok = Picture(learning + "only_pro.b_", 40, 40, false, [](CSurfaceData& s) { Badge(s); }) && ok;
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("start windows", &DrawStartPictures);

}  // namespace
