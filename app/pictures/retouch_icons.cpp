// The icons of the right frame's tool panels, each strip a BMP under gfx/right/:
//   brushtools.b_    9 brush-toolbar icons of 31 x 30 (eraser, edge, clone, clone through the filter,
//                    dry, water, outside, inside, edge grey); row 0 normal, row 1 hot;
//   helpertools.b_   14 helper-tool icons of 31 x 30 in the order of the helper toolbar's buttons;
//   modifycanvas.b_  10 anchor-grid icons of 24 x 24: 0 blank, 1-8 the arrows right, left, up, down,
//                    down-right, up-right, down-left, up-left, 9 the chosen anchor;
//   divineproportion.b_  4 guide icons of 48 x 48: thirds, golden section, golden triangles, the same
//                    mirrored, each its guides inside a frame.
// Everything is drawn from code, so two runs give the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;

constexpr uint32_t kBackground = 0x3E3E3E;

// A straight line of `width` pixels from (x0, y0) to (x1, y1).
void Line(CSurfaceData& s, int x0, int y0, int x1, int y1, int width, uint32_t rgb) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
    const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
    Fill(s, x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width, rgb);
  }
}

// A glyph per icon: a few rectangles and lines in the icon's colour, centred in a w x h cell.
void Glyph(CSurfaceData& s, int left, int top, int w, int h, int kind, uint32_t ink) {
  const int cx = left + w / 2, cy = top + h / 2;
  switch (kind % 7) {
    case 0:  // a block
      Fill(s, cx - 7, cy - 5, cx + 7, cy + 5, ink);
      break;
    case 1:  // an outline
      Frame(s, cx - 8, cy - 8, 16, 16, 2, ink);
      break;
    case 2:  // two overlapping squares
      Frame(s, cx - 9, cy - 9, 12, 12, 2, ink);
      Frame(s, cx - 3, cy - 3, 12, 12, 2, ink);
      break;
    case 3:  // a diagonal stroke
      Line(s, cx - 8, cy + 8, cx + 8, cy - 8, 3, ink);
      break;
    case 4:  // a cross
      Line(s, cx - 8, cy, cx + 8, cy, 3, ink);
      Line(s, cx, cy - 8, cx, cy + 8, 3, ink);
      break;
    case 5:  // a drop
      Fill(s, cx - 4, cy - 2, cx + 4, cy + 8, ink);
      Line(s, cx, cy - 9, cx, cy - 2, 3, ink);
      break;
    default:  // a ring of four bars
      Fill(s, cx - 8, cy - 8, cx + 8, cy - 5, ink);
      Fill(s, cx - 8, cy + 5, cx + 8, cy + 8, ink);
      Fill(s, cx - 8, cy - 8, cx - 5, cy + 8, ink);
      Fill(s, cx + 5, cy - 8, cx + 8, cy + 8, ink);
      break;
  }
}

bool SaveStrip(CSurfaceData* strip, const std::string& path) { return tvx::pictures::Save(strip, path, false); }

// `count` icons of w x h in one row (and a hot row under it when `hot`), each a glyph of its own
// colour: the colours step through a fixed palette so neighbouring icons differ.
bool DrawToolStrip(const std::string& path, int count, int w, int h, bool hot) {
  static constexpr uint32_t kInks[] = {0xE0E0E0, 0x9AD0F0, 0xF0C070, 0xA0E0A0, 0xF09090, 0xC0A0F0, 0x70D0D0};
  auto strip = std::make_unique<CSurfaceData>(count * w, hot ? 2 * h : h, 4);
  for (int row = 0; row < (hot ? 2 : 1); ++row) {
    for (int i = 0; i < count; ++i) {
      const int left = i * w, top = row * h;
      Fill(*strip, left, top, left + w, top + h, row ? 0x5A5A5A : kBackground);
      Glyph(*strip, left, top, w, h, i, kInks[(i / 7 + i) % 7]);
      if (row) Frame(*strip, left, top, w, h, 1, 0xB7804D);
    }
  }
  return SaveStrip(strip.get(), path);
}

bool DrawAnchorStrip(const std::string& path) {
  constexpr int kSide = 24;
  // Arrow directions of icons 1 to 8.
  static constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  auto strip = std::make_unique<CSurfaceData>(10 * kSide, kSide, 4);
  Fill(*strip, 0, 0, 10 * kSide, kSide, kBackground);
  for (int i = 1; i <= 8; ++i) {
    const int cx = i * kSide + kSide / 2, cy = kSide / 2;
    const int dx = kDirections[i - 1][0], dy = kDirections[i - 1][1];
    Line(*strip, cx - 6 * dx, cy - 6 * dy, cx + 6 * dx, cy + 6 * dy, 2, 0xE0E0E0);
    // The head: two short strokes back from the tip.
    const int tx = cx + 6 * dx, ty = cy + 6 * dy;
    Line(*strip, tx, ty, tx - 4 * dx - 4 * dy, ty - 4 * dy + 4 * dx, 2, 0xE0E0E0);
    Line(*strip, tx, ty, tx - 4 * dx + 4 * dy, ty - 4 * dy - 4 * dx, 2, 0xE0E0E0);
  }
  Fill(*strip, 9 * kSide + 4, 4, 10 * kSide - 4, kSide - 4, 0x20B4E2);
  return SaveStrip(strip.get(), path);
}

// The guide buttons' icons: the lines each guide type draws, in a 40 x 30 frame of the icon.
bool DrawGuideStrip(const std::string& path) {
  constexpr int kSide = 48, kW = 40, kH = 30;
  constexpr uint32_t kInk = 0xE0E0E0, kGuide = 0xF0C070;
  auto strip = std::make_unique<CSurfaceData>(4 * kSide, kSide, 4);
  Fill(*strip, 0, 0, 4 * kSide, kSide, kBackground);
  for (int i = 0; i < 4; ++i) {
    const int l = i * kSide + (kSide - kW) / 2, t = (kSide - kH) / 2, r = l + kW - 1, b = t + kH - 1;
    // About 0.382 of each side, the golden section's offset.
    const int gw = kW * 382 / 1000, gh = kH * 382 / 1000;
    switch (i) {
      case 0:
        for (int k = 1; k <= 2; ++k) {
          Line(*strip, l + kW * k / 3, t, l + kW * k / 3, b, 1, kGuide);
          Line(*strip, l, t + kH * k / 3, r, t + kH * k / 3, 1, kGuide);
        }
        break;
      case 1:
        Line(*strip, l + gw, t, l + gw, b, 1, kGuide);
        Line(*strip, r - gw, t, r - gw, b, 1, kGuide);
        Line(*strip, l, t + gh, r, t + gh, 1, kGuide);
        Line(*strip, l, b - gh, r, b - gh, 1, kGuide);
        break;
      case 2:
        Line(*strip, l, t, r, b, 1, kGuide);
        Line(*strip, l + gw, t, l, b, 1, kGuide);
        Line(*strip, r, t, r - gw, b, 1, kGuide);
        break;
      default:
        Line(*strip, l, b, r, t, 1, kGuide);
        Line(*strip, l, t, l + gw, b, 1, kGuide);
        Line(*strip, r - gw, t, r, b, 1, kGuide);
        break;
    }
    Frame(*strip, l, t, kW, kH, 1, kInk);
  }
  return SaveStrip(strip.get(), path);
}

bool DrawRetouchIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/right/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s\n", folder.c_str());
    return false;
  }
  return DrawToolStrip(folder + "brushtools.b_", 9, 31, 30, true) &&
         DrawToolStrip(folder + "helpertools.b_", 14, 31, 30, false) && DrawAnchorStrip(folder + "modifycanvas.b_") &&
         DrawGuideStrip(folder + "divineproportion.b_");
}

const bool registered = tvx::pictures::RegisterPictureSet("retouch panel icons", &DrawRetouchIcons);

}  // namespace
