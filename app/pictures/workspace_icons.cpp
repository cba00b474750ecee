// The workspace buttons' pictures: fourteen 24 x 24 icons side by side in gfx/categorie.b_, in the
// order of the buttons on the toolbar (browser, batch, retouch, art, helper masks, fusion, cut-out,
// photo effects, colour, Filter Lab, helper lab, album, EXIF, printer).
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;
using tvx::pictures::Save;

constexpr int kSide = 24;
constexpr uint32_t kBack = 0x3A3A3A, kInk = 0xE8E8E8, kAccent = 0x4D80B7;

void Disc(CSurfaceData& s, int cx, int cy, int r, uint32_t rgb) {
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      if (x * x + y * y <= r * r) Fill(s, cx + x, cy + y, cx + x + 1, cy + y + 1, rgb);
    }
  }
}

void Diagonal(CSurfaceData& s, int x0, int y0, int length, int dir, uint32_t rgb) {
  for (int i = 0; i < length; ++i) Fill(s, x0 + i, y0 + dir * i, x0 + i + 2, y0 + dir * i + 2, rgb);
}

// Icon `i` with its left edge at `x`.
void DrawIcon(CSurfaceData& s, int i, int x) {
  Fill(s, x, 0, x + kSide, kSide, kBack);
  switch (i) {
    case 0:  // browser: four thumbnails
      for (int k = 0; k < 4; ++k) Fill(s, x + 4 + (k % 2) * 9, 4 + (k / 2) * 9, x + 11 + (k % 2) * 9, 11 + (k / 2) * 9, kInk);
      break;
    case 1:  // batch: stacked sheets
      for (int k = 0; k < 3; ++k) Frame(s, x + 4 + 3 * k, 4 + 3 * k, 12, 12, 1, k == 2 ? kAccent : kInk);
      break;
    case 2:  // retouch: a brush
      Diagonal(s, x + 5, 18, 11, -1, kInk);
      Disc(s, x + 17, 6, 3, kAccent);
      break;
    case 3:  // art: a palette
      Disc(s, x + 12, 12, 9, kInk);
      Disc(s, x + 8, 9, 2, 0xC04040);
      Disc(s, x + 14, 8, 2, 0x40A040);
      Disc(s, x + 16, 14, 2, 0x4060C0);
      break;
    case 4:  // helper masks: a dashed selection
      for (int k = 0; k < 16; k += 4) {
        Fill(s, x + 4 + k, 4, x + 6 + k, 5, kInk);
        Fill(s, x + 4 + k, 19, x + 6 + k, 20, kInk);
        Fill(s, x + 4, 4 + k, x + 5, 6 + k, kInk);
        Fill(s, x + 19, 4 + k, x + 20, 6 + k, kInk);
      }
      break;
    case 5:  // fusion: two overlapping pictures
      Frame(s, x + 3, 3, 12, 12, 2, kInk);
      Frame(s, x + 9, 9, 12, 12, 2, kAccent);
      break;
    case 6:  // cut-out: scissors
      Diagonal(s, x + 4, 4, 14, 1, kInk);
      Diagonal(s, x + 4, 18, 14, -1, kInk);
      Disc(s, x + 5, 19, 2, kAccent);
      Disc(s, x + 5, 4, 2, kAccent);
      break;
    case 7:  // photo effects: a sun
      Disc(s, x + 12, 12, 5, 0xE0C040);
      for (int k = 2; k < 22; k += 4) {
        Fill(s, x + k, 1, x + k + 1, 3, 0xE0C040);
        Fill(s, x + k, 21, x + k + 1, 23, 0xE0C040);
      }
      break;
    case 8:  // colour: three channels
      Fill(s, x + 4, 6, x + 8, 18, 0xC04040);
      Fill(s, x + 10, 6, x + 14, 18, 0x40A040);
      Fill(s, x + 16, 6, x + 20, 18, 0x4060C0);
      break;
    case 9:  // Filter Lab: a flask
      Fill(s, x + 10, 3, x + 14, 9, kInk);
      for (int k = 0; k < 11; ++k) Fill(s, x + 10 - k / 2 - 1, 9 + k, x + 14 + k / 2 + 1, 10 + k, k > 5 ? kAccent : kInk);
      break;
    case 10:  // helper lab: a target
      Disc(s, x + 12, 12, 9, kInk);
      Disc(s, x + 12, 12, 6, kBack);
      Disc(s, x + 12, 12, 3, kAccent);
      break;
    case 11:  // album: an open book
      Fill(s, x + 3, 6, x + 11, 19, kInk);
      Fill(s, x + 13, 6, x + 21, 19, kInk);
      Fill(s, x + 11, 6, x + 13, 20, kAccent);
      break;
    case 12:  // EXIF: an information sign
      Disc(s, x + 12, 12, 9, kAccent);
      Fill(s, x + 11, 6, x + 13, 8, kInk);
      Fill(s, x + 11, 10, x + 13, 18, kInk);
      break;
    default:  // printer
      Fill(s, x + 7, 3, x + 17, 9, kInk);
      Fill(s, x + 3, 9, x + 21, 17, kAccent);
      Fill(s, x + 7, 14, x + 17, 21, kInk);
      break;
  }
}

bool DrawWorkspaceIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/";
  std::filesystem::create_directories(folder);
  auto* strip = new CSurfaceData(14 * kSide, kSide, 4);
  for (int i = 0; i < 14; ++i) DrawIcon(*strip, i, i * kSide);
  const bool ok = Save(strip, folder + "categorie.b_", false);
  delete strip;
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("workspace icons", &DrawWorkspaceIcons);

}  // namespace
