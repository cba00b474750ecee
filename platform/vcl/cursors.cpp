/*
 * Decodes cursor files into ARGB pixels and keeps them in a table by cursor number, from which Qt
 * cursors are built. LoadCursorFile reads the bytes, has ReadCursorFile decode them and stores the
 * result; Screen::Cursor looks the number up and falls back to a standard Qt shape. The table is
 * shared by the Screen functions and has no lock, so calls from several threads must not overlap.
 */
#include "platform/vcl/cursors.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

constexpr int64_t kMaxCursorFile = 4 << 20;  // far beyond any real cursor; larger files are refused
constexpr int64_t kDirHeader = 6, kDirEntry = 16, kInfoHeader = 40;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The casts come before the shifts because a byte promoted to int and shifted by 24 could reach
// the sign bit.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// Stride of a bottom-up DIB row, padded to 4 bytes.
int64_t RowBytes(int64_t width, int64_t bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

// Checks sizes and offsets against the byte count before the reads that depend on them. The image
// is built in a local, so `out` is unchanged when false is returned.
bool ReadCursorFile(std::span<const uint8_t> bytes, CursorImage& out, std::string* error) {
  const auto size = static_cast<int64_t>(bytes.size());
  const uint8_t* file = bytes.data();
  if (size > kMaxCursorFile) return Fail(error, "file too large for a cursor");
  if (size < kDirHeader) return Fail(error, "truncated header");
  if (U16(file) != 0 || U16(file + 2) != 2) return Fail(error, "not a cursor file");
  const int count = U16(file + 4);
  if (count == 0) return Fail(error, "no image");
  if (kDirHeader + int64_t(count) * kDirEntry > size) return Fail(error, "truncated directory");

  // The image nearest 32 x 32, the first of equals.
  int best = -1, bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = file + kDirHeader + int64_t(i) * kDirEntry;
    // The directory stores each size in one byte, where 0 stands for 256.
    const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    const int distance = std::abs(w - 32) + std::abs(h - 32);
    // The strict comparison keeps the first of equals: 16 x 16 and 48 x 48 are both at distance
    // 32, so the one listed earlier wins.
    if (best < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  const uint8_t* entry = file + kDirHeader + int64_t(best) * kDirEntry;
  const int hotX = U16(entry + 4), hotY = U16(entry + 6);
  // Held in 64 bits, so offset + length below cannot wrap round and slip past the size check.
  const int64_t length = U32(entry + 8), offset = U32(entry + 12);
  if (offset < kDirHeader || length < kInfoHeader || offset + length > size) return Fail(error, "image outside the file");
  const uint8_t* dib = file + offset;
  if (length >= 8 && dib[0] == 0x89 && dib[1] == 'P' && dib[2] == 'N' && dib[3] == 'G')
    return Fail(error, "compressed cursor images are not supported");

  const int64_t headerSize = U32(dib);
  const int64_t width = static_cast<int32_t>(U32(dib + 4));
  // The stored height covers the colour rows and the mask rows together, so a 32 x 32 cursor says
  // 64. It is read as signed, so a negative height fails the range check below.
  const int64_t doubleHeight = static_cast<int32_t>(U32(dib + 8));
  const int planes = U16(dib + 12), bits = U16(dib + 14);
  const uint32_t compression = U32(dib + 16);
  const int64_t colorsUsed = U32(dib + 32);
  if (headerSize < kInfoHeader || headerSize > length) return Fail(error, "bad bitmap header");
  if (width < 1 || width > 256 || doubleHeight < 2 || doubleHeight > 512 || doubleHeight % 2)
    return Fail(error, "bad image size");
  if (planes != 1 || compression != 0) return Fail(error, "unsupported bitmap");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail(error, "unsupported depth");
  const int64_t height = doubleHeight / 2;
  const int64_t maxColors = bits <= 8 ? int64_t(1) << bits : 0;
  // A count of 0 in the header means a full table, such as 16 colours at 4 bits. Images of 24 and
  // 32 bits are taken to have no table.
  const int64_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : maxColors) : 0;
  if (colors > maxColors) return Fail(error, "bad colour table");
  const int64_t xorStride = RowBytes(width, bits), andStride = RowBytes(width, 1);
  // The colour table, colour rows and mask rows follow the header in that order. For 32 x 32 at 1
  // bit with a 40-byte header, the table is at 40, the colours at 48, the mask at 176 and the end
  // at 304.
  const int64_t tableAt = headerSize, xorAt = tableAt + colors * 4, andAt = xorAt + xorStride * height;
  if (andAt + andStride * height > length) return Fail(error, "truncated image");

  CursorImage image;
  image.width = static_cast<int>(width), image.height = static_cast<int>(height);
  // Keeps the hot spot inside the image, whatever the directory entry says.
  image.hotX = std::min(hotX, image.width - 1), image.hotY = std::min(hotY, image.height - 1);
  image.pixels.resize(static_cast<size_t>(width * height));
  // A 32-bit image with any alpha uses its alpha channel instead of the mask.
  bool anyAlpha = false;
  if (bits == 32)
    for (int64_t y = 0; y < height && !anyAlpha; ++y)
      for (int64_t x = 0; x < width && !anyAlpha; ++x) anyAlpha = dib[xorAt + y * xorStride + x * 4 + 3] != 0;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = dib + xorAt + (height - 1 - y) * xorStride;  // rows are stored bottom-up
    const uint8_t* mask = dib + andAt + (height - 1 - y) * andStride;
    for (int64_t x = 0; x < width; ++x) {
      uint32_t rgb = 0, alpha = 0;  // rgb as 0x00RRGGBB
      if (bits <= 8) {
        const int64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 5 gives bit 20:
        // byte 2, shift 0, so the low half.
        const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
        // An index past a shortened table is black.
        if (index < colors) rgb = U32(dib + tableAt + int64_t(index) * 4) & 0xFFFFFF;
      } else if (bits == 24) {
        rgb = row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
      } else {
        rgb = U32(row + x * 4) & 0xFFFFFF, alpha = row[x * 4 + 3];
      }
      // A set mask bit lets the screen show through; like the colours, the mask has its leftmost
      // pixel in the highest bit.
      const bool masked = mask[x / 8] >> (7 - x % 8) & 1;
      uint32_t pixel;
      if (anyAlpha)
        pixel = alpha << 24 | rgb;
      else if (!masked)
        pixel = 0xFF000000u | rgb;
      else
        pixel = rgb ? 0xFF000000u : 0;  // a pixel that would invert the screen is drawn black
      image.pixels[static_cast<size_t>(y * width + x)] = pixel;
    }
  }
  out = std::move(image);
  return true;
}

namespace {

// The table is made on first use, so it is ready even if a cursor is asked for during static
// initialisation.
std::map<TCursor, CursorImage>& LoadedCursors() {
  static std::map<TCursor, CursorImage> table;
  return table;
}

Qt::CursorShape StandardShape(TCursor number) {
  switch (number) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // Also reached by positive numbers that have no loaded image, so an absent cursor file shows
    // as an arrow.
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

namespace Screen {

QCursor Cursor(TCursor number) {
  const auto& table = LoadedCursors();
  const auto found = table.find(number);
  if (found == table.end()) return QCursor(StandardShape(number));
  const CursorImage& c = found->second;
  // This QImage only borrows the table's pixels; copy() below gives the pixmap conversion an image
  // with its own memory, independent of later changes to the table.
  const QImage image(reinterpret_cast<const uchar*>(c.pixels.data()), c.width, c.height, c.width * 4,
                     QImage::Format_ARGB32);
  return QCursor(QPixmap::fromImage(image.copy()), c.hotX, c.hotY);
}

bool LoadCursorFile(TCursor number, const std::filesystem::path& path) {
  // The old entry goes before anything can fail, so after a failed load the number shows its
  // standard shape and not an earlier image.
  LoadedCursors().erase(number);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes;
  char buffer[65536];
  // The last, short block makes read() fail but still has a count. A file of 70000 bytes arrives
  // as 65536 and then 4464; the next try yields 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // Checked per block, so an oversized file is given up early instead of being read whole into
    // memory.
    if (static_cast<int64_t>(bytes.size()) > kMaxCursorFile) return false;
  }
  CursorImage image;
  // Only positive numbers can hold loaded images; zero and negative ones are left to the standard
  // shapes.
  if (number <= 0 || !ReadCursorFile(bytes, image)) return false;
  LoadedCursors()[number] = std::move(image);
  return true;
}

// Cursors already handed out keep working, as they do not refer to the table's pixels.
void ClearCursors() { LoadedCursors().clear(); }

}  // namespace Screen
