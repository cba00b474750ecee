// The main window's artwork: the splash picture (gfx/splash/start.j_, 800 x 600), the top bar's
// photo and album strips with their highlighted forms (gfx/barra_*.bmp, gfx/album_*.bmp, 700 x 44:
// a 550-pixel head and a 150-pixel tile), the left frame's two tabs (gfx/tabs/tab_*.bmp, 120 x 26,
// transparent colour 0xFFC20E), the brush panels' tip strips (gfx/brush/*_s.bmp and *_a.bmp,
// 306 x 88, seven tips) and the icon strips: 92 filter icons of 48 x 48, 20 a row
// (gfx/icfilters.b_), 4 colour-channel icons of 64 x 32 (gfx/right/colorchannel.b_) and 6 pairs of
// engine-toolbar icons of 56 x 42 (gfx/top/top.b_).
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;
using tvx::pictures::Picture;


void Disc(CSurfaceData& s, int cx, int cy, int r, uint32_t rgb) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) Fill(s, cx + x, cy + y, cx + x + 1, cy + y + 1, rgb);
}

void DrawSplash(CSurfaceData& s) {
  for (int y = 0; y < 600; ++y) Fill(s, 0, y, 800, y + 1, 0x1A1A1A + 0x010101 * (y / 30));
  Fill(s, 0, 180, 800, 330, 0x2F3F55);
  for (int i = 0; i < 5; ++i) Frame(s, 60 + 130 * i, 200, 110, 110, 3, 0xD0D0D0 - 0x181818 * i);
  Frame(s, 0, 0, 800, 600, 2, 0x808080);
}

// The bar: a darker head where the hot areas lie and a lighter tile repeated to the right.
void DrawBar(CSurfaceData& s, uint32_t base, bool lit) {
  Fill(s, 0, 0, 700, 44, base);
  Fill(s, 550, 0, 700, 44, base + 0x0A0A0A);
  for (int i = 0; i < 11; ++i) {
    const int x = 8 + 48 * i;
    if (lit) Fill(s, x, 4, x + 40, 40, 0x5A7FA8);
    Frame(s, x, 4, 40, 36, 1, lit ? 0xFFFFFF : 0x909090);
  }
  Fill(s, 0, 43, 700, 44, 0x202020);
}

void DrawTab(CSurfaceData& s, bool active) {
  Fill(s, 0, 0, 120, 26, 0xFFC20E);  // transparent
  Fill(s, 4, 2, 116, 26, active ? 0x5A5A5A : 0x3E3E3E);
  Frame(s, 4, 2, 112, 25, 1, active ? 0xD0D0D0 : 0x707070);
}

// The panel's round tips, one in each of its equal cells across the strip (seven of falling hardness;
// the art panel's five by their base hardness); the selected strip rings each tip.
void DrawTips(CSurfaceData& s, bool selected, int count) {
  static const int artCores[5] = {13, 10, 16, 13, 13};
  Fill(s, 0, 0, 306, 88, 0x3E3E3E);
  for (int i = 0; i < count; ++i) {
    const int cx = count == 7 ? 22 + 44 * i : (i * 306 / count + (i + 1) * 306 / count) / 2, cy = 44;
    if (selected) Disc(s, cx, cy, 20, 0x5A7FA8);
    Disc(s, cx, cy, 16, 0x909090);
    Disc(s, cx, cy, count == 7 ? 16 - 2 * i : artCores[i % 5], 0xF0F0F0);
  }
}

void DrawFilterIcons(CSurfaceData& s) {
  Fill(s, 0, 0, 960, 240, 0x484848);
  for (int i = 0; i < 92; ++i) {
    const int x = 48 * (i % 20), y = 48 * (i / 20);
    const uint32_t hue = (0x40 + (i * 37) % 0xC0) << 16 | (0x40 + (i * 71) % 0xC0) << 8 | (0x40 + (i * 13) % 0xC0);
    Fill(s, x + 6, y + 6, x + 42, y + 42, hue);
    Frame(s, x + 6, y + 6, 36, 36, 2, 0xE0E0E0);
  }
}

void DrawChannelIcons(CSurfaceData& s) {
  const uint32_t colours[4] = {0xD03030, 0x30B030, 0x3050D0, 0xD0D0D0};  // red, green, blue, all
  for (int i = 0; i < 4; ++i) {
    Fill(s, 64 * i, 0, 64 * i + 64, 32, 0x484848);
    Fill(s, 64 * i + 16, 6, 64 * i + 48, 26, colours[i]);
  }
}

// Pair k: the highlighted picture at column 2k, the plain one at 2k + 1.
void DrawEngineIcons(CSurfaceData& s) {
  for (int k = 0; k < 6; ++k) {
    for (int lit = 0; lit < 2; ++lit) {
      const int x = 56 * (2 * k + 1 - lit);
      Fill(s, x, 0, x + 56, 42, 0x484848);
      Fill(s, x + 8 + 2 * k, 8, x + 48 - 2 * k, 34, lit ? 0x8CB4DC : 0x707070);
    }
  }
}

bool DrawWindowPictures(const std::string& programFolder) {
  const std::string gfx = programFolder + "/gfx/";
  for (const char* folder : {"splash", "tabs", "brush", "right", "top"}) std::filesystem::create_directories(gfx + folder);
  bool ok = Picture(gfx + "splash/start.j_", 800, 600, true, DrawSplash);
  ok = Picture(gfx + "barra_s.bmp", 700, 44, false, [](CSurfaceData& s) { DrawBar(s, 0x404040, false); }) && ok;
  ok = Picture(gfx + "barra_a.bmp", 700, 44, false, [](CSurfaceData& s) { DrawBar(s, 0x404040, true); }) && ok;
  ok = Picture(gfx + "album_s.bmp", 700, 44, false, [](CSurfaceData& s) { DrawBar(s, 0x3A4048, false); }) && ok;
  ok = Picture(gfx + "album_a.bmp", 700, 44, false, [](CSurfaceData& s) { DrawBar(s, 0x3A4048, true); }) && ok;
  ok = Picture(gfx + "tabs/tab_a.bmp", 120, 26, false, [](CSurfaceData& s) { DrawTab(s, true); }) && ok;
  ok = Picture(gfx + "tabs/tab_s.bmp", 120, 26, false, [](CSurfaceData& s) { DrawTab(s, false); }) && ok;
  for (const char* panel : {"photo", "art", "helper", "scontorno"}) {
    for (bool selected : {false, true}) {
      const std::string path = gfx + "brush/" + panel + (selected ? "_a.bmp" : "_s.bmp");
      const int count = std::string(panel) == "art" ? 5 : 7;
      ok = Picture(path, 306, 88, false, [selected, count](CSurfaceData& s) { DrawTips(s, selected, count); }) && ok;
    }
  }
  ok = Picture(gfx + "icfilters.b_", 960, 240, false, DrawFilterIcons) && ok;
  ok = Picture(gfx + "right/colorchannel.b_", 256, 32, false, DrawChannelIcons) && ok;
  ok = Picture(gfx + "top/top.b_", 672, 42, false, DrawEngineIcons) && ok;
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("window", &DrawWindowPictures);

}  // namespace
