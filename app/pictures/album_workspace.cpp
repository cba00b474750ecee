// The album workspace's icons, each strip a BMP under gfx/right/:
//   albumcommand.b_  12 icons of 48 x 48 for the album tool panels: 0 whole object, 1 frame, 2 mask,
//                    3 photo, 4 add, 5 delete, 6 cut, 7 copy, 8 paste, 9 and 10 blank (no button
//                    shows them), 11 filter;
//   albumbrowser.b_  2 icons of 48 x 48 for the folder panel's drop modes: 0 a new object for each
//                    dropped photo, 1 the photo replaces the one under the drop point;
//   albumclose.b_    the side list's 16 x 16 close picture.
// Everything is drawn from code, so two runs give the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;

constexpr int kIcon = 48;
constexpr int kClose = 16;
constexpr uint32_t kBack = 0x3E3E3E, kInk = 0xE0E0E0, kAccent = 0x4D80B7, kSky = 0x6FA8DC, kHill = 0x5E9A4E,
                   kSun = 0xE8C34A, kRed = 0xD05050, kShade = 0x8A8A8A;

// A stroke `width` pixels thick from (x0, y0) to (x1, y1), one square per step.
void Stroke(CSurfaceData& s, int x0, int y0, int x1, int y1, int width, uint32_t rgb) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
    const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
    Fill(s, x, y, x + width, y + width, rgb);
  }
}

// An ellipse filled within the w x h box at (x, y); a ring when `ring` is above 0.
void Ellipse(CSurfaceData& s, int x, int y, int w, int h, uint32_t rgb, int ring = 0) {
  const double rx = w / 2.0, ry = h / 2.0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const double u = (i + 0.5 - rx) / rx, v = (j + 0.5 - ry) / ry;
      const double d = u * u + v * v;
      const double inner = ring > 0 ? (1.0 - ring / rx) * (1.0 - ring / ry) : -1.0;
      if (d <= 1.0 && d >= inner) Fill(s, x + i, y + j, x + i + 1, y + j + 1, rgb);
    }
  }
}

// A small landscape photo inside the w x h box at (x, y).
void Landscape(CSurfaceData& s, int x, int y, int w, int h) {
  Fill(s, x, y, x + w, y + h, kSky);
  for (int row = 0; row < h / 2; ++row) {
    const int half = row * w / h;
    Fill(s, x + w / 3 - half, y + h / 2 + row, x + w / 3 + half + 1, y + h / 2 + row + 1, kHill);
  }
  Fill(s, x, y + h - h / 5, x + w, y + h, kHill);
  Ellipse(s, x + w - w / 3, y + h / 8, w / 4, w / 4, kSun);
}

// A sheet of paper with a folded corner.
void Sheet(CSurfaceData& s, int x, int y, int w, int h, uint32_t rgb) {
  Fill(s, x, y, x + w, y + h, rgb);
  Fill(s, x + w - 8, y, x + w, y + 8, kBack);
  Stroke(s, x + w - 8, y, x + w - 1, y + 7, 1, kShade);
}

// The four handles of a selection around the w x h box at (x, y).
void Handles(CSurfaceData& s, int x, int y, int w, int h) {
  for (const auto& [hx, hy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}})
    Fill(s, hx - 3, hy - 3, hx + 3, hy + 3, kAccent);
}

void DrawCommandIcon(CSurfaceData& s, int i, int x) {
  Fill(s, x, 0, x + kIcon, kIcon, kBack);
  switch (i) {
    case 0:  // the whole object: frame, photo and the selection's handles
      Frame(s, x + 8, 8, 32, 32, 4, kInk);
      Landscape(s, x + 12, 12, 24, 24);
      Handles(s, x + 6, 6, 36, 36);
      break;
    case 1:  // the frame alone
      Frame(s, x + 8, 8, 32, 32, 6, kAccent);
      Frame(s, x + 14, 14, 20, 20, 1, kShade);
      break;
    case 2:  // the mask: an oval window
      Fill(s, x + 8, 8, x + 40, 40, kShade);
      Ellipse(s, x + 12, 10, 24, 28, kInk);
      break;
    case 3:  // the photo
      Landscape(s, x + 6, 10, 36, 28);
      break;
    case 4:  // add an object
      Sheet(s, x + 8, 6, 26, 34, kInk);
      Fill(s, x + 28, 28, x + 44, 32, kHill);
      Fill(s, x + 34, 22, x + 38, 38, kHill);
      break;
    case 5:  // delete the object
      Sheet(s, x + 8, 6, 26, 34, kInk);
      Stroke(s, x + 28, 24, x + 41, 37, 4, kRed);
      Stroke(s, x + 28, 37, x + 41, 24, 4, kRed);
      break;
    case 6:  // cut: scissors
      Stroke(s, x + 12, 6, x + 32, 30, 3, kInk);
      Stroke(s, x + 33, 6, x + 13, 30, 3, kInk);
      Ellipse(s, x + 6, 29, 14, 14, kAccent, 3);
      Ellipse(s, x + 28, 29, 14, 14, kAccent, 3);
      break;
    case 7:  // copy: two sheets
      Sheet(s, x + 6, 4, 24, 30, kShade);
      Frame(s, x + 16, 14, 26, 32, 2, kBack);
      Sheet(s, x + 18, 16, 22, 28, kInk);
      break;
    case 8:  // paste: a clipboard with a sheet
      Fill(s, x + 8, 8, x + 36, 44, 0x9A7A4A);
      Fill(s, x + 16, 4, x + 28, 12, kShade);
      Sheet(s, x + 20, 18, 22, 26, kInk);
      break;
    case 11:  // the object's filter: a wand and its sparks
      Stroke(s, x + 8, 40, x + 30, 18, 4, kInk);
      Fill(s, x + 33, 6, x + 35, 22, kSun);
      Fill(s, x + 26, 13, x + 42, 15, kSun);
      Fill(s, x + 40, 24, x + 42, 30, kSun);
      Fill(s, x + 38, 26, x + 44, 28, kSun);
      break;
    default:  // 9 and 10: unused places of the list
      break;
  }
}

void DrawBrowserIcon(CSurfaceData& s, int i, int x) {
  Fill(s, x, 0, x + kIcon, kIcon, kBack);
  Landscape(s, x + 4, 10, 30, 24);
  if (i == 0) {  // a new object: the photo and a plus
    Fill(s, x + 30, 32, x + 46, 36, kAccent);
    Fill(s, x + 36, 26, x + 40, 42, kAccent);
  } else {  // change the photo: a second photo and a turning arrow
    Frame(s, x + 14, 20, 30, 24, 2, kInk);
    Stroke(s, x + 38, 6, x + 44, 12, 2, kAccent);
    Stroke(s, x + 44, 12, x + 38, 18, 2, kAccent);
    Fill(s, x + 30, 11, x + 44, 13, kAccent);
  }
}

bool DrawAlbumWorkspace(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/right/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const bool commands = tvx::pictures::Picture(folder + "albumcommand.b_", 12 * kIcon, kIcon, false, [](CSurfaceData& s) {
    for (int i = 0; i < 12; ++i) DrawCommandIcon(s, i, i * kIcon);
  });
  const bool browser = tvx::pictures::Picture(folder + "albumbrowser.b_", 2 * kIcon, kIcon, false, [](CSurfaceData& s) {
    for (int i = 0; i < 2; ++i) DrawBrowserIcon(s, i, i * kIcon);
  });
  const bool close = tvx::pictures::Picture(folder + "albumclose.b_", kClose, kClose, false, [](CSurfaceData& s) {
    Fill(s, 0, 0, kClose, kClose, kBack);
    Frame(s, 0, 0, kClose, kClose, 1, kShade);
    Stroke(s, 4, 4, 10, 10, 2, kInk);
    Stroke(s, 10, 4, 4, 10, 2, kInk);
  });
  return commands && browser && close;
}

const bool registered = tvx::pictures::RegisterPictureSet("album workspace", &DrawAlbumWorkspace);

}  // namespace
