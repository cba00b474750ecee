// album_pack_pictures: draws the pictures of our own content pack into a folder laid out for
// album_pack: backgrounds (JPEG), cliparts, frames and masks (PNG with alpha), each with its "_i"
// preview, and the thumbnail strips of the kinds. Everything is computed here; nothing is taken from
// elsewhere.
//   album_pack_pictures <folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/file_format.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"

namespace {

constexpr int kWidth = 480, kHeight = 360, kCount = 3;

using Shader = std::function<void(int x, int y, int i, uint8_t* bgra)>;

CSurfaceData* Draw(int w, int h, int i, const Shader& shade) {
  auto* s = new CSurfaceData(w, h, 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shade(x * kWidth / w, y * kHeight / h, i, s->GetPixelPtr(x, y));
  return s;
}

bool Save(CSurfaceData* s, const std::string& path) {
  CFileFormat format;
  format.SetJpegQuality(90);
  const bool ok = format.Save(s, path.c_str()) == 1;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

// Distance of (x, y) from the picture's centre, 0 at the centre and 1 at the ellipse touching the edges.
double Radius(int x, int y) {
  const double dx = (x - kWidth / 2.0) / (kWidth / 2.0), dy = (y - kHeight / 2.0) / (kHeight / 2.0);
  return std::sqrt(dx * dx + dy * dy);
}

const Shader kBackground = [](int x, int y, int i, uint8_t* p) {
  const double t = double(x + y) / (kWidth + kHeight);
  const double wave = 0.5 + 0.5 * std::sin((x * (i + 1)) / 40.0) * std::cos(y / 50.0);
  p[0] = uint8_t(80 + 120 * (i == 0 ? t : wave * 0.6));
  p[1] = uint8_t(90 + 100 * (i == 1 ? t : 0.3 + 0.2 * wave));
  p[2] = uint8_t(100 + 110 * (i == 2 ? t : 0.4 * wave));
  p[3] = 255;
};

const Shader kClipart = [](int x, int y, int i, uint8_t* p) {
  const double r = Radius(x, y);
  const double angle = std::atan2(y - kHeight / 2.0, x - kWidth / 2.0);
  const double edge = i == 0 ? 0.8 : i == 1 ? 0.55 + 0.25 * std::cos(5 * angle) : 0.6 + 0.15 * std::sin(8 * angle);
  const bool inside = r < edge;
  p[0] = uint8_t(i == 2 ? 220 : 40);
  p[1] = uint8_t(i == 1 ? 200 : 120);
  p[2] = uint8_t(i == 0 ? 230 : 60);
  p[3] = inside ? 255 : 0;
};

const Shader kFrame = [](int x, int y, int i, uint8_t* p) {
  const int border = 24 + 12 * i;
  const bool ring = x < border || y < border || x >= kWidth - border || y >= kHeight - border;
  const bool stripe = ((x + y) / 8 + i) % 2 == 0;
  p[0] = uint8_t(stripe ? 30 : 200);
  p[1] = uint8_t(stripe ? 60 + 40 * i : 190);
  p[2] = uint8_t(stripe ? 90 : 180);
  p[3] = ring ? 255 : 0;
};

// A mask's opaque parts hide the photo (the page shows there), its clear parts keep it: each shape
// keeps the photo inside it.
const Shader kMask = [](int x, int y, int i, uint8_t* p) {
  const double r = Radius(x, y);
  double keep = 0;
  if (i == 0) keep = r < 0.7 ? 1.0 : r < 0.95 ? (0.95 - r) / 0.25 : 0.0;                // soft oval
  if (i == 1) keep = (x > 30 && y > 30 && x < kWidth - 30 && y < kHeight - 30) ? 1 : 0;  // rectangle
  if (i == 2) keep = std::max(0.0, 1.0 - r);                                            // radial fade
  p[0] = p[1] = p[2] = 0;
  p[3] = uint8_t(std::lround(255 * (1.0 - keep)));
};

struct Kind {
  const char* folder;
  const char* extension;
  const char* strip;
  const Shader* shade;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const Kind kinds[] = {{"background", ".jpg", "background.jpg", &kBackground},
                        {"clipart", ".png", "clipart.jpg", &kClipart},
                        {"frame", ".png", "frame.jpg", &kFrame},
                        {"mask", ".png", "mask.jpg", &kMask}};
  constexpr int S = 64;
  for (const Kind& k : kinds) {
    std::filesystem::create_directories(root + k.folder);
    CSurfaceData strip(kCount * S, S, 4, 0);
    strip.Fill(255, 255, 255, 255);
    for (int i = 0; i < kCount; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%03d", i + 1);
      const std::string base = root + k.folder + "/" + number;
      CSurfaceData* full = Draw(kWidth, kHeight, i, *k.shade);
      CSurfaceData* preview = Draw(kWidth / 4, kHeight / 4, i, *k.shade);
      CSurfaceData* thumb = Draw(S, S * kHeight / kWidth, i, *k.shade);
      bool ok = Save(full, base + k.extension) && Save(preview, base + "_i" + k.extension);
      // The thumbnail goes on white (the strip is a JPEG), centred in its square.
      const int top = (S - thumb->GetHeight()) / 2;
      for (int y = 0; y < thumb->GetHeight(); ++y)
        for (int x = 0; x < S; ++x) {
          const uint8_t* t = thumb->GetPixelPtr(x, y);
          uint8_t* d = strip.GetPixelPtr(i * S + x, top + y);
          for (int c = 0; c < 3; ++c) d[c] = uint8_t((t[c] * t[3] + 255 * (255 - t[3])) / 255);
          d[3] = 255;
        }
      delete full;
      delete preview;
      delete thumb;
      if (!ok) return 1;
    }
    CSurfaceData* s = &strip;
    CFileFormat format;
    format.SetJpegQuality(90);
    if (format.Save(s, (root + k.strip).c_str()) != 1) return 1;
  }
  return 0;
}
