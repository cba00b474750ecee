// The program's cursors (gfx/cursor/*.cur): eleven 32 x 32 pictograms, black with a white outline so
// they show on any photo, written as uncompressed 32-bit cursor files with an alpha channel.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/pictures/picture_set.h"
#include "formats/save_file.h"

namespace {

// Each pictogram is rasterised into a 32 x 32 grid of booleans, turned into the bytes of a cursor
// file and written to gfx/cursor. Initialising the constant at the end registers DrawCursors under
// the name "cursors". When run, DrawCursors takes the table entries in order, lets each entry's
// function draw on an empty Shape, and passes the result through EncodeCursor to WriteBytes. The
// drawing functions set only the black body; EncodeCursor derives the white outline and the
// transparency from it.
constexpr int kSide = 32;

// A 32 x 32 shape: true where the pictogram is drawn.
struct Shape {
  std::array<bool, kSide * kSide> on{};
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < kSide && y < kSide) on[y * kSide + x] = true;
  }
  // Points outside the grid read as false, so EncodeCursor can probe the neighbours of border
  // pixels, at -1 or 32, without its own checks.
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kSide && y < kSide && on[y * kSide + x]; }
  void Box(int x0, int y0, int x1, int y1) {  // [x0, x1] x [y0, y1]
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y);
  }
  void Disc(double cx, double cy, double r) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y);
  }
  void Ring(double cx, double cy, double r, double inner) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Squared distances are compared, so no root is needed; radii 11 and 8 keep pixels whose
        // value is 64 to 121, both ends included.
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= r * r && d >= inner * inner) Set(x, y);
      }
  }
  // A stroke of the given half width between two points.
  void Line(double x0, double y0, double x1, double y1, double half) {
    // Discs sit at most half a pixel apart, so even a 0.6 stroke has no gaps; the + 1 keeps the
    // divisor above zero when both ends coincide. From (17, 10) to (22, 15) the length is 7.07,
    // giving 15 steps and 16 discs.
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int i = 0; i <= steps; ++i) Disc(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, half);
  }
};

struct CursorDrawing {
  const char* file;
  // The hot spot is the pixel that does the pointing, counted from the top left corner like the
  // Shape coordinates.
  int hotX, hotY;
  void (*draw)(Shape&);
};

void Hand(Shape& s, bool pointing, bool closed) {
  s.Box(9, 15, 23, 27);  // palm
  s.Line(9, 17, 4, 12, 1.2);  // thumb
  if (pointing) {
    s.Box(11, 2, 14, 15);
    for (int f = 0; f < 3; ++f) s.Box(15 + 3 * f, 11, 16 + 3 * f, 15);
  } else if (closed) {
    for (int f = 0; f < 4; ++f) s.Box(10 + 3 * f, 11, 11 + 3 * f, 15);
  } else {
    // The outer fingers start at row 7, the middle two at row 4. The one-column gaps between them
    // become white in EncodeCursor, which keeps the fingers apart.
    for (int f = 0; f < 4; ++f) s.Box(10 + 3 * f, 4 + (f == 0 || f == 3 ? 3 : 0), 11 + 3 * f, 15);
  }
}

const CursorDrawing kCursors[] = {
    {"contagocce.cur", 2, 29, [](Shape& s) {
       s.Line(3, 28, 19, 12, 1.5);
       s.Line(17, 10, 22, 15, 1.5);
       s.Disc(24, 7, 4);
     }},
    {"mano_aperta.cur", 16, 16, [](Shape& s) { Hand(s, false, false); }},
    {"mano_chiusa.cur", 16, 16, [](Shape& s) { Hand(s, false, true); }},
    {"mano_dito_indice2.cur", 12, 2, [](Shape& s) {
       Hand(s, true, false);
       s.Box(12, 20, 20, 22);  // the button under the finger
     }},
    {"mano_dito_indice.cur", 12, 2, [](Shape& s) { Hand(s, true, false); }},
    {"ruota.cur", 16, 16, [](Shape& s) {
       s.Ring(16, 16, 11, 8);
       s.Box(21, 2, 29, 4);  // the arrow's head at the top right
       s.Box(27, 2, 29, 10);
     }},
    {"muovi.cur", 16, 16, [](Shape& s) {
       s.Box(15, 3, 17, 29);
       s.Box(3, 15, 29, 17);
       for (int i = 0; i < 4; ++i) {
         // Each step moves one pixel inwards and widens the bar by two, so the arrowheads grow
         // from 1 to 7 pixels.
         s.Box(16 - i, 2 + i, 16 + i, 2 + i), s.Box(16 - i, 30 - i, 16 + i, 30 - i);
         s.Box(2 + i, 16 - i, 2 + i, 16 + i), s.Box(30 - i, 16 - i, 30 - i, 16 + i);
       }
     }},
    {"bacchetta_magica.cur", 6, 6, [](Shape& s) {
       s.Line(10, 10, 28, 28, 1.5);
       s.Line(6, 1, 6, 11, 0.6), s.Line(1, 6, 11, 6, 0.6);
       s.Line(3, 3, 9, 9, 0.6), s.Line(9, 3, 3, 9, 0.6);
     }},
    {"puntatore_pennello.cur", 2, 29, [](Shape& s) {
       s.Line(14, 17, 28, 3, 1.5);  // handle
       s.Line(3, 28, 13, 18, 2.5);  // bristles
     }},
    {"puntatore_gomma.cur", 4, 27, [](Shape& s) {
       s.Line(8, 23, 22, 9, 5);
       s.Box(4, 27, 16, 28);
     }},
    {"puntatore_clona.cur", 16, 16, [](Shape& s) {
       s.Ring(16, 16, 7, 5.6);
       s.Box(16, 2, 16, 12), s.Box(16, 20, 16, 30), s.Box(2, 16, 12, 16), s.Box(20, 16, 30, 16);
     }},
};

void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One cursor file: the directory, a 40-byte bitmap header, the 32-bit pixels bottom-up and the
// 1-bit mask (set = transparent).
std::vector<uint8_t> EncodeCursor(const Shape& shape, int hotX, int hotY) {
  // The sizes are 4096 bytes of pixels and 128 of mask, 4264 with the header. A mask row is
  // exactly 4 bytes, so it needs no padding.
  constexpr uint32_t kPixels = kSide * kSide * 4, kMask = kSide * 4, kImage = 40 + kPixels + kMask;
  std::vector<uint8_t> out;
  // Type 2 marks a cursor, followed by a count of one image.
  Put16(out, 0), Put16(out, 2), Put16(out, 1);
  out.push_back(kSide), out.push_back(kSide), out.push_back(0), out.push_back(0);
  // The image starts at byte 22, after the 6-byte directory header and one 16-byte entry.
  Put16(out, hotX), Put16(out, hotY), Put32(out, kImage), Put32(out, 22);
  // The height is doubled because the format counts the colour rows and the mask rows together.
  Put32(out, 40), Put32(out, kSide), Put32(out, 2 * kSide), Put16(out, 1), Put16(out, 32);
  for (uint32_t v : {0u, kPixels + kMask, 0u, 0u, 0u, 0u}) Put32(out, v);
  std::vector<uint8_t> mask;
  for (int y = kSide - 1; y >= 0; --y) {
    uint32_t maskRow = 0;
    for (int x = 0; x < kSide; ++x) {
      const bool body = shape.At(x, y);
      bool edge = false;  // the white outline: next to the body, outside it
      for (int dy = -1; dy <= 1 && !body; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || shape.At(x + dx, y + dy);
      Put32(out, body ? 0xFF000000u : edge ? 0xFFFFFFFFu : 0u);
      if (!body && !edge) maskRow |= 0x80000000u >> x;
    }
    // The high byte goes first, unlike in Put32, because the leftmost pixel is the top bit of the
    // row's first byte.
    for (int i = 3; i >= 0; --i) mask.push_back(static_cast<uint8_t>(maskRow >> (8 * i)));
  }
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  CSaveFile file(path.c_str());
  const bool ok = file.IsOpen() && file.Stream().Write(bytes.data(), 1, bytes.size()) == bytes.size();
  if (file.IsOpen() && file.Commit(ok)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

bool DrawCursors(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/cursor/";
  std::filesystem::create_directories(folder);
  bool ok = true;
  for (const CursorDrawing& cursor : kCursors) {
    Shape shape;
    cursor.draw(shape);
    // The write stands left of && so that one failed cursor doesn't stop the remaining ones from
    // being written.
    ok = WriteBytes(folder + cursor.file, EncodeCursor(shape, cursor.hotX, cursor.hotY)) && ok;
  }
  return ok;
}

const bool registered = tvx::pictures::RegisterPictureSet("cursors", &DrawCursors);

}  // namespace
