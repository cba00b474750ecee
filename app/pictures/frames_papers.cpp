// The frames and papers of the right frame's decoration panels, and the helper tools' combine icons:
//   resource/frames/<category>/NNN.pnx   33 frames (PNG, 640 x 480): a themed border round a
//                                        transparent centre, four per category (five in vari);
//   resource/frames/preview/NNN.jpg      34 previews (64 x 64 JPEG, 000-033): each frame over a
//                                        small landscape; 029 belongs to no frame and shows none;
//   resource/papers/NNN.xtp              35 light tileable textures (24-bit PCX, 256 x 256);
//   resource/papers/icone/NNN.jpg        their icons (64 x 64 JPEG, 001-035);
//   gfx/right/helperoperation.b_         3 icons of 48 x 30 side by side: replace, add, subtract.
// Everything is drawn from code with fixed seeds, so two runs give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/pictures/picture_set.h"
#include "formats/format_codes.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "surface/surface_data.h"

namespace {

using tvx::pictures::Fill;
using tvx::pictures::Frame;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kBand = 56;
constexpr int kPreviewSide = 64;
constexpr int kPaperSide = 256;
constexpr double kPi = 3.14159265358979323846;

struct s_Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// 0..1 from a lattice point and a seed.
double Lattice(int x, int y, uint32_t seed) {
  return (Hash(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ Hash(seed)) & 0xFFFF) /
         65535.0;
}

// Smooth value noise in 0..1 with cells of `cell` pixels that repeats every `period` pixels
// (period a multiple of cell), so textures built from it tile.
double Noise(double x, double y, int cell, int period, uint32_t seed) {
  const int cells = period / cell;
  const double fx = x / cell, fy = y / cell;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  auto at = [&](int i, int j) { return Lattice(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// A few octaves of Noise, 0..1.
double Fractal(double x, double y, int cell, int period, uint32_t seed) {
  double sum = 0, weight = 0, w = 1;
  for (int octave = 0; octave < 4 && cell >= 2; ++octave, cell /= 2, w *= 0.5) {
    sum += w * Noise(x, y, cell, period, seed + static_cast<uint32_t>(octave) * 101u);
    weight += w;
  }
  return weight > 0 ? sum / weight : 0;
}

int Clamp(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

void Put(CSurfaceData& s, int x, int y, const s_Rgba& c) {
  uint8_t* p = s.GetRowPtr(y) + 4 * x;
  p[0] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
  p[2] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0, 255));
}

s_Rgba Colour(uint32_t rgb, int alpha = 255) {
  return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF), alpha};
}

s_Rgba Shade(const s_Rgba& c, double factor) {
  return {Clamp(c.r * factor), Clamp(c.g * factor), Clamp(c.b * factor), c.a};
}

s_Rgba Mix(const s_Rgba& a, const s_Rgba& b, double t) {
  return {Clamp(a.r + (b.r - a.r) * t), Clamp(a.g + (b.g - a.g) * t), Clamp(a.b + (b.b - a.b) * t),
          Clamp(a.a + (b.a - a.a) * t)};
}

// --- Frames -------------------------------------------------------------------------------------------

// Distance of (x, y) from the picture's nearest edge.
int EdgeDistance(int x, int y) { return std::min({x, y, kFrameWidth - 1 - x, kFrameHeight - 1 - y}); }

// Position along the band (0 .. perimeter), for motifs repeated round the frame.
double AlongBand(int x, int y) {
  const int d = EdgeDistance(x, y);
  if (d == y) return x;
  if (d == kFrameWidth - 1 - x) return kFrameWidth + y;
  if (d == kFrameHeight - 1 - y) return kFrameWidth + kFrameHeight + (kFrameWidth - x);
  return 2 * kFrameWidth + kFrameHeight + (kFrameHeight - y);
}

// Motif centres every `step` pixels along the middle of the band; (u, v) is the point relative to the
// nearest centre in units of `radius`.
void MotifCoordinates(int x, int y, int step, double radius, double& u, double& v) {
  const double along = AlongBand(x, y);
  const double centre = std::round(along / step) * step;
  const int d = EdgeDistance(x, y);
  u = (along - centre) / radius;
  v = (kBand / 2.0 - d) / radius;
  // Along the right and bottom edges the band runs the other way: keep motifs upright-ish.
  if (d == kFrameWidth - 1 - x || d == kFrameHeight - 1 - y) u = -u;
}

bool InHeart(double u, double v) {
  const double a = u * u + v * v - 1;
  return a * a * a - u * u * v * v * v <= 0;
}

bool InStar(double u, double v) {
  const double r = std::hypot(u, v);
  const double angle = std::atan2(v, u);
  const double edge = 0.55 + 0.45 * std::pow(std::abs(std::cos(2.5 * angle)), 3);
  return r <= edge;
}

// One frame pixel for category `category` and variant `variant`.
s_Rgba FramePixel(int category, int variant, int x, int y) {
  const int d = EdgeDistance(x, y);
  const uint32_t seed = static_cast<uint32_t>(category * 16 + variant);
  auto grain = [&] { return Fractal(x, y, 16, 1024, seed) - 0.5; };
  double u = 0, v = 0;
  switch (category) {
    case 0: {  // amore: a pink band with hearts
      static constexpr uint32_t kBands[] = {0xF4B6C8, 0xFBE3EA, 0xE88AA5, 0xFFF0F0};
      static constexpr uint32_t kHearts[] = {0xC8102E, 0xE0457B, 0x8E0E2E, 0xD63A5A};
      if (d >= kBand) return {};
      MotifCoordinates(x, y, 64 + 8 * variant, 20, u, v);
      if (InHeart(u * 1.2, -v * 1.2 + 0.2)) return Colour(kHearts[variant]);
      return Shade(Colour(kBands[variant]), 1 + 0.12 * grain() - (d < 3 ? 0.2 : 0));
    }
    case 1: {  // art nouveau: a golden band whose inner edge winds like a stem, with round buds
      static constexpr uint32_t kBands[] = {0xC9A45C, 0x8C9A5B, 0xB88A5A, 0x6F8F86};
      const double wave = 10 * std::sin(AlongBand(x, y) * 2 * kPi / (90 + 10 * variant));
      if (d >= kBand - 12 + wave) return {};
      MotifCoordinates(x, y, 90 + 10 * variant, 9, u, v);
      if (u * u + (v + 0.5) * (v + 0.5) <= 1) return Shade(Colour(kBands[variant]), 0.6);
      const bool line = std::abs(d - (kBand - 20 + wave)) < 1.5;
      return Shade(Colour(kBands[variant]), (line ? 0.7 : 1.0) + 0.15 * grain());
    }
    case 2: {  // cards: a white band edged in a colour, with diamonds and dots
      static constexpr uint32_t kInk[] = {0xC0282D, 0x202020, 0x1F4E9A, 0x2A7A3A};
      if (d >= kBand) return {};
      if (d < 6 || (d > kBand - 5)) return Colour(kInk[variant]);
      MotifCoordinates(x, y, 56, 14, u, v);
      const bool shape = (variant % 2 == 0) ? std::abs(u) + std::abs(v) <= 1 : u * u + v * v <= 0.8;
      if (shape) return Colour(kInk[variant]);
      return Shade(Colour(0xFAFAF5), 1 + 0.04 * grain());
    }
    case 3: {  // friends: a bright band full of coloured dots
      static constexpr uint32_t kBands[] = {0x7EC8E3, 0xFFD166, 0xA0E7A0, 0xCDB4FF};
      static constexpr uint32_t kDots[] = {0xEF476F, 0x06D6A0, 0x118AB2, 0xFF9F1C, 0x8338EC};
      if (d >= kBand) return {};
      const int cx = (x / 24) * 24 + 12, cy = (y / 24) * 24 + 12;
      const uint32_t h = Hash(static_cast<uint32_t>(cx * 7919 + cy * 104729) ^ seed);
      const int radius = 5 + static_cast<int>(h % 6);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) return Colour(kDots[h / 7 % 5]);
      return Shade(Colour(kBands[variant]), 1 + 0.08 * grain());
    }
    case 4: {  // occasions: a deep band with golden stars
      static constexpr uint32_t kBands[] = {0x1B2A49, 0x5A1020, 0x0F3D2E, 0x3B1F5C};
      if (d >= kBand) return {};
      MotifCoordinates(x, y, 70, 18, u, v);
      if (InStar(u, v)) return Colour(0xF2C14E);
      if (d < 4 || d > kBand - 5) return Colour(0xD4AF37);
      return Shade(Colour(kBands[variant]), 1 + 0.2 * grain());
    }
    case 5: {  // simple: a plain band with a bevel and a thin inner line
      static constexpr uint32_t kBands[] = {0x1A1A1A, 0xF5F5F5, 0x7B5235, 0xB8B8B8};
      const int band = 30 + 6 * variant;
      if (d >= band) return {};
      const double bevel = d < 4 ? 1.25 : d > band - 4 ? 0.75 : 1.0;
      if (d == band - 8) return Shade(Colour(kBands[variant]), 0.5);
      return Shade(Colour(kBands[variant]), bevel);
    }
    case 6: {  // faded: the colour fades into the picture, rectangular or oval
      static constexpr uint32_t kColours[] = {0xFFFFFF, 0x000000, 0xE8D5B0, 0x9CC3E6};
      double t;
      if (variant % 2 == 0) {
        t = 1 - std::min(1.0, d / (2.0 * kBand));
      } else {
        const double ex = (x - kFrameWidth / 2.0) / (kFrameWidth / 2.0);
        const double ey = (y - kFrameHeight / 2.0) / (kFrameHeight / 2.0);
        t = std::clamp((std::hypot(ex, ey) - 0.7) / 0.35, 0.0, 1.0);
      }
      const int alpha = Clamp(255 * t * t * (3 - 2 * t));
      return alpha == 0 ? s_Rgba{} : Colour(kColours[variant], alpha);
    }
    default: {  // various: stripes, chequer, waves, film, torn paper
      switch (variant) {
        case 0:
          if (d >= kBand) return {};
          return ((x + y) / 12) % 2 ? Colour(0xE63946) : Colour(0xF1FAEE);
        case 1:
          if (d >= kBand) return {};
          return ((x / 14) + (y / 14)) % 2 ? Colour(0x264653) : Colour(0xE9C46A);
        case 2: {
          const double wave = 12 * std::sin(AlongBand(x, y) * 2 * kPi / 80);
          if (d >= kBand - 10 + wave) return {};
          return Mix(Colour(0x48CAE4), Colour(0x023E8A), std::clamp(d / (kBand + 10.0 + wave), 0.0, 1.0));
        }
        case 3: {
          if (d >= kBand) return {};
          const double along = AlongBand(x, y);
          const bool hole = d > 10 && d < 24 && static_cast<int>(along) % 32 < 16;
          return hole ? Colour(0xF0F0F0) : Colour(0x111111);
        }
        default: {
          const int perimeter = 2 * (kFrameWidth + kFrameHeight);
          const double edge = kBand - 14 + 22 * (Fractal(AlongBand(x, y), 0, 32, perimeter, seed) - 0.5);
          if (d >= edge) return {};
          return Shade(Colour(0xF3EBDD), 1 + 0.1 * grain() - (d > edge - 3 ? 0.15 : 0));
        }
      }
    }
  }
}

struct s_FrameCategoryDrawing {
  const char* folder;
  int firstPreview;
  int files;
};

constexpr s_FrameCategoryDrawing kFrameCategories[] = {
    {"amore", 30, 4},    {"artnouveau", 0, 4}, {"carte", 4, 4},   {"friends", 8, 4},
    {"occasioni", 20, 4}, {"semplici", 12, 4},  {"sfumate", 16, 4}, {"vari", 24, 5},
};

// A small landscape: sky, hills and a sun, for the previews to show the frame on.
s_Rgba Landscape(double x, double y) {
  if (std::hypot(x - 0.72, y - 0.28) < 0.1) return Colour(0xFFE08A);
  const double hill = 0.62 + 0.08 * std::sin(x * 2 * kPi * 1.3);
  if (y > hill) return Mix(Colour(0x5E9E48), Colour(0x2F5E2A), (y - hill) / (1 - hill));
  return Mix(Colour(0xA8D8F0), Colour(0x4A90C8), y / hill);
}

// The preview: the frame (when there is one) over the landscape, each preview pixel the mean of
// 4 x 4 samples of its area.
void DrawPreview(CSurfaceData& preview, const CSurfaceData* frame) {
  for (int py = 0; py < kPreviewSide; ++py) {
    for (int px = 0; px < kPreviewSide; ++px) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double fx = (px + (sx + 0.5) / 4) / kPreviewSide, fy = (py + (sy + 0.5) / 4) / kPreviewSide;
          s_Rgba c = Landscape(fx, fy);
          if (frame) {
            const uint8_t* f =
                frame->GetRowPtr(static_cast<int>(fy * kFrameHeight)) + 4 * static_cast<int>(fx * kFrameWidth);
            c = Mix(c, s_Rgba{f[2], f[1], f[0], 255}, f[3] / 255.0);
          }
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
        }
      }
      Put(preview, px, py, {(sum[0] + 8) / 16, (sum[1] + 8) / 16, (sum[2] + 8) / 16, 255});
    }
  }
}

bool SaveJpeg(CSurfaceData& picture, const std::string& path) { return tvx::pictures::Save(&picture, path, true); }

bool SaveWith(int result, const std::string& path) {
  if (result == FMT_OK) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

std::string Numbered(int n, const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.%s", n, extension);
  return name;
}

bool DrawFrames(const std::string& programFolder) {
  const std::string root = programFolder + "/resource/frames/";
  std::filesystem::create_directories(root + "preview");
  bool ok = true;
  for (int category = 0; category < static_cast<int>(std::size(kFrameCategories)); ++category) {
    const s_FrameCategoryDrawing& drawing = kFrameCategories[category];
    const std::string folder = root + drawing.folder + "/";
    std::filesystem::create_directories(folder);
    for (int variant = 0; variant < drawing.files; ++variant) {
      auto* frame = new CSurfaceData(kFrameWidth, kFrameHeight, 4);
      for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) Put(*frame, x, y, FramePixel(category, variant, x, y));
      const std::string path = folder + Numbered(variant + 1, "pnx");
      ok = SaveWith(CFormat_PNG().Save(frame, path.c_str()), path) && ok;
      CSurfaceData preview(kPreviewSide, kPreviewSide, 4);
      DrawPreview(preview, frame);
      ok = SaveJpeg(preview, root + "preview/" + Numbered(drawing.firstPreview + variant, "jpg")) && ok;
      delete frame;
    }
  }
  // The preview that belongs to no frame: the landscape alone.
  CSurfaceData unused(kPreviewSide, kPreviewSide, 4);
  DrawPreview(unused, nullptr);
  ok = SaveJpeg(unused, root + "preview/" + Numbered(29, "jpg")) && ok;
  return ok;
}

// --- Papers -------------------------------------------------------------------------------------------

// One texel of paper `number` (1-35) in its category's style; every pattern repeats every 256 pixels.
s_Rgba PaperPixel(int number, int x, int y) {
  const auto seed = static_cast<uint32_t>(1000 + number);
  const int variant = number <= 5 ? number - 1 : (number - 6) % 6;
  const double fine = Fractal(x, y, 8, kPaperSide, seed) - 0.5;
  const double coarse = Fractal(x, y, 64, kPaperSide, seed + 7) - 0.5;
  if (number <= 5) {  // papers: a light sheet with fibres
    static constexpr uint32_t kTints[] = {0xF7F3EA, 0xFFFFFF, 0xF1E7D0, 0xEDEFF2, 0xF5ECE0};
    const double fibre = Noise(x * 4.0, y * 0.5, 16, 4 * kPaperSide, seed + 3) - 0.5;
    return Shade(Colour(kTints[variant]), 1 + 0.05 * fine + 0.04 * coarse + 0.05 * fibre);
  }
  if (number <= 11) {  // wood: light grain in rings that repeat across the tile
    static constexpr uint32_t kWoods[] = {0xF0DCC0, 0xEBD3B0, 0xF5E8D5, 0xE8D8C0, 0xEFDDC2, 0xF2E4D0};
    const double rings = std::sin((y + 24 * coarse) * 2 * kPi * (6 + variant) / kPaperSide + 3 * fine);
    return Shade(Colour(kWoods[variant]), 0.94 + 0.06 * rings + 0.03 * fine);
  }
  if (number <= 17) {  // child: pastel sheets with crayon dots, stripes or stars
    static constexpr uint32_t kPastels[] = {0xFFF1F5, 0xF0F7FF, 0xF3FFF0, 0xFFFBE6, 0xF6F0FF, 0xFFF4EA};
    const s_Rgba base = Shade(Colour(kPastels[variant]), 1 + 0.03 * fine);
    const int cx = x / 32 * 32 + 16, cy = y / 32 * 32 + 16;
    double u = (x - cx) / 8.0, v = (y - cy) / 8.0;
    bool mark = false;
    if (variant % 3 == 0) mark = u * u + v * v <= 1;
    else if (variant % 3 == 1) mark = (x + y) % 32 < 4;
    else mark = InStar(u, v);
    return mark ? Shade(base, 0.9 + 0.05 * fine) : base;
  }
  if (number <= 23) {  // wall: bricks or plaster
    static constexpr uint32_t kWalls[] = {0xF0E0D0, 0xE8E4DC, 0xF2EDE4, 0xE9DCCB, 0xF4F0EA, 0xE6E0D6};
    if (variant < 3) {
      const int row = y / 32;
      const int shift = row % 2 ? 32 : 0;
      const bool mortar = y % 32 < 3 || (x + shift) % 64 < 3;
      return Shade(Colour(kWalls[variant]), (mortar ? 1.04 : 0.95) + 0.06 * fine + 0.04 * coarse);
    }
    return Shade(Colour(kWalls[variant]), 0.97 + 0.1 * coarse + 0.06 * fine);
  }
  if (number <= 29) {  // canvas: a weave of threads
    static constexpr uint32_t kCanvases[] = {0xF2EBDC, 0xEFE6D2, 0xF7F2E8, 0xE9E1CF, 0xF4EEE2, 0xECE4D6};
    const int pitch = 4 + 2 * (variant % 3);  // divides 256 with the repeat below
    const double warp = std::cos(x * 2 * kPi / pitch), weft = std::cos(y * 2 * kPi / pitch);
    const bool over = ((x / pitch) + (y / pitch)) % 2 == 0;
    return Shade(Colour(kCanvases[variant]), 0.95 + 0.04 * (over ? warp : weft) + 0.03 * fine);
  }
  // various: marble, leather, sand, linen, crumpled, dots
  static constexpr uint32_t kVarious[] = {0xF4F4F2, 0xE8D8C8, 0xF2E6CC, 0xEEEAE0, 0xF6F6F6, 0xF0F4F8};
  switch (variant) {
    case 0: {
      const double vein = std::abs(std::sin((x + y + 80 * coarse) * 2 * kPi * 3 / kPaperSide));
      return Shade(Colour(kVarious[0]), 0.9 + 0.1 * vein);
    }
    case 1: return Shade(Colour(kVarious[1]), 0.96 + 0.12 * (Noise(x, y, 4, kPaperSide, seed) - 0.5) + 0.04 * coarse);
    case 2: return Shade(Colour(kVarious[2]), 0.97 + 0.1 * (Lattice(x, y, seed) - 0.5));
    case 3:
      return Shade(Colour(kVarious[3]), 0.97 + 0.03 * std::cos(x * 2 * kPi / 8) + 0.03 * std::cos(y * kPi));
    case 4: return Shade(Colour(kVarious[4]), 0.95 + 0.12 * std::abs(coarse) + 0.04 * fine);
    default: {
      const int cx = x / 16 * 16 + 8, cy = y / 16 * 16 + 8;
      const bool dot = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 9;
      return Shade(Colour(kVarious[5]), dot ? 0.9 : 1.0 + 0.02 * fine);
    }
  }
}

bool DrawPapers(const std::string& programFolder) {
  const std::string root = programFolder + "/resource/papers/";
  std::filesystem::create_directories(root + "icone");
  bool ok = true;
  for (int number = 1; number <= 35; ++number) {
    auto* paper = new CSurfaceData(kPaperSide, kPaperSide, 4);
    for (int y = 0; y < kPaperSide; ++y)
      for (int x = 0; x < kPaperSide; ++x) Put(*paper, x, y, PaperPixel(number, x, y));
    const std::string path = root + Numbered(number, "xtp");
    ok = SaveWith(CFormat_PCX().Save(paper, path.c_str()), path) && ok;
    // The icon: the tile at a quarter of its size, each icon pixel the mean of a 4 x 4 block.
    CSurfaceData icon(kPreviewSide, kPreviewSide, 4);
    const int step = kPaperSide / kPreviewSide;
    for (int iy = 0; iy < kPreviewSide; ++iy) {
      for (int ix = 0; ix < kPreviewSide; ++ix) {
        int sum[3] = {0, 0, 0};
        for (int sy = 0; sy < step; ++sy) {
          const uint8_t* row = paper->GetRowPtr(iy * step + sy);
          for (int sx = 0; sx < step; ++sx)
            for (int k = 0; k < 3; ++k) sum[k] += row[4 * (ix * step + sx) + k];
        }
        const int n = step * step;
        Put(icon, ix, iy, {(sum[2] + n / 2) / n, (sum[1] + n / 2) / n, (sum[0] + n / 2) / n, 255});
      }
    }
    ok = SaveJpeg(icon, root + "icone/" + Numbered(number, "jpg")) && ok;
    delete paper;
  }
  return ok;
}

// --- Helper tools' combine icons --------------------------------------------------------------------

bool DrawHelperOperations(const std::string& programFolder) {
  constexpr int kW = 48, kH = 30;
  const std::string folder = programFolder + "/gfx/right/";
  std::filesystem::create_directories(folder);
  return tvx::pictures::Picture(folder + "helperoperation.b_", 3 * kW, kH, false, [](CSurfaceData& s) {
    Fill(s, 0, 0, 3 * kW, kH, 0x3E3E3E);
    constexpr uint32_t kInk = 0xD8D8D8, kLit = 0x20B4E2;
    // Replace: one filled square.
    Fill(s, 16, 7, 32, 23, kLit);
    // Add: two squares joined, with a plus.
    Fill(s, kW + 10, 6, kW + 26, 20, kLit);
    Fill(s, kW + 18, 12, kW + 34, 26, kLit);
    Fill(s, kW + 38, 12, kW + 46, 14, kInk);
    Fill(s, kW + 41, 9, kW + 43, 17, kInk);
    // Subtract: a square with a corner cut out, with a minus.
    Fill(s, 2 * kW + 10, 6, 2 * kW + 28, 24, kLit);
    Fill(s, 2 * kW + 20, 14, 2 * kW + 34, 28, 0x3E3E3E);
    Frame(s, 2 * kW + 20, 14, 14, 14, 1, kInk);
    Fill(s, 2 * kW + 38, 12, 2 * kW + 46, 14, kInk);
  });
}

bool DrawFramesAndPapers(const std::string& programFolder) {
  const bool frames = DrawFrames(programFolder);
  const bool papers = DrawPapers(programFolder);
  return DrawHelperOperations(programFolder) && frames && papers;
}

const bool registered = tvx::pictures::RegisterPictureSet("frames and papers", &DrawFramesAndPapers);

}  // namespace
