// The interface-picture generator: runs every registered picture set (see picture_set.h) with the
// program folder as its argument. This file also draws the dialogs' artwork: the new-image
// dialog's normal and lit tiles (gfx/splash/n_s.b_, n_a.b_, 800 x 600 bitmaps) and the new-album
// dialog's background (gfx/splash/photoalbum.j_, 625 x 400 JPEG).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <algorithm>
#include <vector>

#include <QGuiApplication>

#include "formats/bmp.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "surface/surface_data.h"
#include "app/pictures/picture_set.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;
using tvx::pictures::Save;

// The nine tiles (three rows, three columns) and the close region of the new-image dialog; lit
// tiles are filled, normal ones only framed. Each tile shows its sheet's shape.
void DrawNewImage(CSurfaceData& s, bool lit) {
  Fill(s, 0, 0, 800, 600, 0x2E2E2E);
  Fill(s, 0, 0, 800, 120, 0x3E3E3E);
  const int rows[3] = {160, 272, 380}, columns[3] = {84, 208, 332};
  const int shapes[9][2] = {{60, 45}, {64, 48}, {68, 51}, {42, 60}, {46, 65}, {50, 70}, {60, 42}, {65, 46}, {70, 50}};
  for (int i = 0; i < 9; ++i) {
    const int x = columns[i % 3], y = rows[i / 3];
    if (lit) Fill(s, x, y, x + 97, y + 97, 0x35608C);
    Frame(s, x, y, 97, 97, 2, lit ? 0xE0E0E0 : 0x808080);
    const int w = shapes[i][0], h = shapes[i][1];
    Fill(s, x + (97 - w) / 2, y + (97 - h) / 2, x + (97 + w) / 2, y + (97 + h) / 2, lit ? 0xFFFFFF : 0xB0B0B0);
  }
  if (lit) Fill(s, 744, 12, 793, 57, 0x8C3535);
  Frame(s, 744, 12, 49, 45, 2, lit ? 0xE0E0E0 : 0x808080);
  for (int d = 0; d < 25; ++d) {  // the cross of the close region
    Fill(s, 756 + d, 22 + d, 758 + d, 24 + d, 0xE0E0E0);
    Fill(s, 780 - d, 22 + d, 782 - d, 24 + d, 0xE0E0E0);
  }
}

// A dark background with a light band and the two round buttons (close and OK).
void DrawAlbumNew(CSurfaceData& s) {
  for (int y = 0; y < 400; ++y) Fill(s, 0, y, 625, y + 1, 0x202020 + 0x010101 * (y / 20));
  Fill(s, 0, 60, 625, 280, 0x3A3A3A);
  for (const auto& [cx, cy, rgb] : {std::tuple{498, 366, 0x8C3535u}, std::tuple{592, 366, 0x358C4Au}}) {
    for (int y = -26; y < 26; ++y) {
      for (int x = -26; x < 26; ++x) {
        if (x * x + y * y < 26 * 26) Fill(s, cx + x, cy + y, cx + x + 1, cy + y + 1, rgb);
      }
    }
  }
}

// The new-image and new-album dialogs' artwork.
bool DrawDialogPictures(const std::string& programFolder) {
  const std::string splash = programFolder + "/gfx/splash/";
  std::filesystem::create_directories(splash);
  bool ok = true;
  for (bool lit : {false, true}) {
    auto* picture = new CSurfaceData(800, 600, 4);
    DrawNewImage(*picture, lit);
    ok = Save(picture, splash + (lit ? "n_a.b_" : "n_s.b_"), false) && ok;
    delete picture;
  }
  auto* album = new CSurfaceData(625, 400, 4);
  DrawAlbumNew(*album);
  ok = Save(album, splash + "photoalbum.j_", true) && ok;
  delete album;
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("dialogs", &DrawDialogPictures);

}  // namespace

namespace tvx::pictures {

void Fill(CSurfaceData& s, int x0, int y0, int x1, int y1, uint32_t rgb) {
  for (int y = std::max(0, y0); y < std::min(y1, s.GetHeight()); ++y) {
    uint8_t* row = s.GetRowPtr(y);
    for (int x = std::max(0, x0); x < std::min(x1, s.GetWidth()); ++x) {
      row[4 * x] = rgb & 0xFF;
      row[4 * x + 1] = (rgb >> 8) & 0xFF;
      row[4 * x + 2] = (rgb >> 16) & 0xFF;
      row[4 * x + 3] = 0xFF;
    }
  }
}

void Frame(CSurfaceData& s, int x, int y, int w, int h, int width, uint32_t rgb) {
  Fill(s, x, y, x + w, y + width, rgb);
  Fill(s, x, y + h - width, x + w, y + h, rgb);
  Fill(s, x, y, x + width, y + h, rgb);
  Fill(s, x + w - width, y, x + w, y + h, rgb);
}

bool Save(CSurfaceData* surface, const std::string& path, bool jpeg) {
  const std::string temporary = path + ".part";
  const int result = jpeg ? CFormat_JPG().Save(surface, temporary.c_str()) : CFormat_BMP().Save(surface, temporary.c_str());
  std::error_code error;
  if (result == FMT_OK) std::filesystem::rename(temporary, path, error);
  if (result != FMT_OK || error) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Picture(const std::string& path, int w, int h, bool jpeg, const std::function<void(CSurfaceData&)>& draw) {
  CSurfaceData picture(w, h, 4);
  draw(picture);
  return Save(&picture, path, jpeg);
}

namespace {
struct PictureSet {
  const char* name;
  PictureSetFunction draw;
};
std::vector<PictureSet>& Sets() {
  static std::vector<PictureSet> sets;
  return sets;
}
}  // namespace

bool RegisterPictureSet(const char* name, PictureSetFunction draw) {
  Sets().push_back({name, draw});
  return true;
}

}  // namespace tvx::pictures

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  // Painting text needs a GUI application; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  bool ok = true;
  for (const auto& set : tvx::pictures::Sets()) {
    if (!set.draw(argv[1])) {
      std::fprintf(stderr, "picture set %s failed\n", set.name);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
