// The top bar's strips (gfx/barra_s.bmp, barra_a.bmp for the photo workspaces, album_s.bmp,
// album_a.bmp for the album; 700 x 44, the "_a" ones with every hot area lit) and the left frame's
// tab pictures (gfx/tabs/tab_a.bmp active, tab_s.bmp inactive; 76 x 26, corners in the transparent
// colour 0x0EC2FF).
#include <filesystem>
#include <string>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;
using tvx::pictures::Save;

// Left, top, width and height of the bar's hot areas.
constexpr int kAreas[11][4] = {{0, 2, 40, 40},   {40, 2, 40, 40},  {80, 2, 40, 40},  {120, 2, 40, 40},
                               {168, 2, 60, 40}, {236, 2, 40, 40}, {282, 2, 40, 40}, {334, 2, 40, 40},
                               {376, 2, 40, 40}, {418, 2, 40, 40}, {472, 4, 52, 40}};

void DrawStrip(CSurfaceData& s, bool album, bool lit) {
  for (int y = 0; y < 44; ++y) Fill(s, 0, y, 700, y + 1, 0x3A3A3A + 0x010101 * (y / 4));
  const uint32_t accent = album ? 0x4E8C5A : 0x4E6E9C;
  for (const auto& a : kAreas) {
    if (lit) Fill(s, a[0], a[1], a[0] + a[2], a[1] + a[3], accent);
    Frame(s, a[0] + 6, a[1] + 6, a[2] - 12, a[3] - 12, 2, lit ? 0xF0F0F0 : 0xA0A0A0);
  }
}

void DrawTab(CSurfaceData& s, bool active) {
  Fill(s, 0, 0, 76, 26, 0x0EC2FF);
  const int top = active ? 0 : 4;
  Fill(s, 3, top, 73, 26, active ? 0x5A5A5A : 0x303030);
  Fill(s, 0, top + 3, 76, 26, active ? 0x5A5A5A : 0x303030);
}

bool DrawFramePictures(const std::string& programFolder) {
  const std::string gfx = programFolder + "/gfx/";
  std::filesystem::create_directories(gfx + "tabs");
  bool ok = true;
  const char* strips[2][2] = {{"barra_s.bmp", "barra_a.bmp"}, {"album_s.bmp", "album_a.bmp"}};
  for (int album = 0; album < 2; ++album) {
    for (int lit = 0; lit < 2; ++lit) {
      CSurfaceData strip(700, 44, 4);
      DrawStrip(strip, album == 1, lit == 1);
      ok = Save(&strip, gfx + strips[album][lit], false) && ok;
    }
  }
  for (bool active : {true, false}) {
    CSurfaceData tab(76, 26, 4);
    DrawTab(tab, active);
    ok = Save(&tab, gfx + (active ? "tabs/tab_a.bmp" : "tabs/tab_s.bmp"), false) && ok;
  }
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("frames", &DrawFramePictures);

}  // namespace
