#include <gtest/gtest.h>

// The fixtures name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <utility>

#include "formats/bmp.h"
#include "formats/fixtures.h"
#include "formats/peak_memory.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// A bitmap built byte by byte: file header (optional), info header, colour table, masks, pixels.
struct BmpLayout {
  bool fileHeader = true;
  uint32_t headerSize = 40;
  int32_t w = 1, h = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t ppm = 3780;
  uint32_t colorsUsed = 0;
  Bytes table, masks, pixels;
};

Bytes MakeBmp(const BmpLayout& s) {
  Bytes info;
  if (s.headerSize == 12) {
    Put32le(info, 12), Put16le(info, s.w), Put16le(info, s.h), Put16le(info, 1), Put16le(info, s.bits);
  } else {
    Put32le(info, s.headerSize), Put32le(info, s.w), Put32le(info, s.h), Put16le(info, 1), Put16le(info, s.bits);
    Put32le(info, s.compression), Put32le(info, s.imageSize), Put32le(info, s.ppm), Put32le(info, s.ppm);
    Put32le(info, s.colorsUsed), Put32le(info, 0);
    info.resize(s.headerSize, 0);
  }
  Bytes out;
  const uint32_t offset = 14 + info.size() + s.table.size() + s.masks.size();
  if (s.fileHeader) {
    out = {'B', 'M'};
    Put32le(out, offset + s.pixels.size()), Put32le(out, 0), Put32le(out, offset);
  }
  for (const Bytes* part : {&std::as_const(info), &s.table, &s.masks, &s.pixels}) out.insert(out.end(), part->begin(), part->end());
  return out;
}

struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

Loaded LoadBytes(const Bytes& bytes) {
  CFormat_BMP bmp;
  CIOManagerMem mem(const_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  CSurfaceData* s = nullptr;
  const int r = bmp.ReadBmp(&mem, 0, static_cast<int64_t>(bytes.size()), s);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

std::vector<uint32_t> Row(const CSurfaceData& s, int y) {
  std::vector<uint32_t> r;
  for (int x = 0; x < s.GetWidth(); ++x) r.push_back(Pixel(s, x, y));
  return r;
}

const Bytes kTable4 = {0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};  // black, blue, green, red
constexpr uint32_t K = 0xFF000000, B = 0xFF0000FF, G = 0xFF00FF00, R = 0xFFFF0000;

}  // namespace

TEST(Bmp, UncompressedVariants) {
  const struct Case {
    const char* name;
    BmpLayout layout;
    std::vector<uint32_t> top, bottom;  // first and last surface row
  } cases[] = {
      // 1 bit: most significant bit leftmost; rows stored bottom-up.
      {"1-bit", {.w = 3, .h = 2, .bits = 1, .colorsUsed = 2, .table = {0, 0, 0, 0, 0xFF, 0, 0, 0},
                 .pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}}, {K, B, K}, {B, K, B}},
      {"4-bit", {.w = 3, .h = 2, .bits = 4, .colorsUsed = 4, .table = kTable4,
                 .pixels = {0x12, 0x30, 0, 0, 0x33, 0x20, 0, 0}}, {R, R, G}, {B, G, R}},
      {"8-bit top-down", {.w = 2, .h = -2, .bits = 8, .colorsUsed = 4, .table = kTable4,
                          .pixels = {1, 2, 0, 0, 3, 0, 0, 0}}, {B, G}, {R, K}},
      {"24-bit", {.w = 2, .h = 2, .bits = 24, .pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
       {0xFF090807, 0xFF0C0B0A}, {0xFF030201, 0xFF060504}},
      // 16 bits without masks: 5-5-5, the top bit ignored, low bits not refilled (31 gives 248).
      {"16-bit 555", {.w = 2, .h = 1, .bits = 16, .pixels = {0xFF, 0xFF, 0x1F, 0x00}}, {0xFFF8F8F8, 0xFF0000F8}, {}},
      // 5-6-5 masks: green 63 gives 252.
      {"16-bit 565", {.w = 2, .h = 1, .bits = 16, .compression = 3, .masks = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                      .pixels = {0xE0, 0x07, 0x20, 0x00}}, {0xFF00FC00, 0xFF000400}, {}},
      // 32 bits: any alpha in the file loads opaque.
      {"32-bit", {.w = 2, .h = 1, .bits = 32, .pixels = {1, 2, 3, 0x80, 4, 5, 6, 0}}, {0xFF030201, 0xFF060504}, {}},
      {"32-bit masks", {.w = 1, .h = 1, .bits = 32, .compression = 3,
                        .masks = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF}, .pixels = {1, 2, 3, 4}},
       {0xFF010203}, {}},
      // The 12-byte OS/2 header with 3-byte colour-table entries.
      {"os/2", {.headerSize = 12, .w = 2, .h = 1, .bits = 1, .table = {0, 0, 0xFF, 0xFF, 0, 0}, .pixels = {0x40, 0, 0, 0}},
       {R, B}, {}},
      // No file header: the pixels follow the colour table.
      {"bare header", {.fileHeader = false, .w = 2, .h = 1, .bits = 8, .colorsUsed = 4, .table = kTable4,
                       .pixels = {3, 2, 0, 0}}, {R, G}, {}},
      // A longer Windows header, uncompressed.
      {"124-byte header", {.headerSize = 124, .w = 1, .h = 1, .bits = 24, .imageSize = 4, .pixels = {9, 8, 7, 0}},
       {0xFF070809}, {}},
  };
  for (const Case& c : cases) {
    Loaded l = LoadBytes(MakeBmp(c.layout));
    ASSERT_EQ(l.result, FMT_OK) << c.name;
    EXPECT_EQ(Row(*l.surface, 0), c.top) << c.name;
    if (!c.bottom.empty()) {
      EXPECT_EQ(Row(*l.surface, l.surface->GetHeight() - 1), c.bottom) << c.name;
    }
  }
}

TEST(Bmp, RunLengthFixtures) {
  // RLE8, 4 x 3, stored bottom-up: a run, an odd absolute run with its pad byte, end of line, a delta,
  // and an absolute run that runs past the row's end (the extra pixels are dropped).
  BmpLayout rle8{.w = 4, .h = 3, .bits = 8, .compression = 1, .colorsUsed = 4, .table = kTable4,
               .pixels = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 6, 3, 3, 3, 3, 2, 2, 0, 1}};
  Loaded l = LoadBytes(MakeBmp(rle8));
  ASSERT_EQ(l.result, FMT_OK);
  // File row 0 (the bottom): B B, then G R of the absolute run; row 1 is skipped by the delta; row 2
  // gets R at x 1 and the first two pixels of an absolute run of six.
  EXPECT_EQ(Row(*l.surface, 2), (std::vector<uint32_t>{B, B, G, R}));
  EXPECT_EQ(Row(*l.surface, 1), (std::vector<uint32_t>{K, K, K, K}));
  EXPECT_EQ(Row(*l.surface, 0), (std::vector<uint32_t>{K, R, R, R}));

  // RLE4, 5 x 1: a run alternating nibbles, then an absolute run of 3 nibbles (2 bytes, even).
  BmpLayout rle4{.w = 5, .h = 1, .bits = 4, .compression = 2, .colorsUsed = 4, .table = kTable4,
               .pixels = {3, 0x12, 0, 3, 0x32, 0x10, 0, 1}};
  l = LoadBytes(MakeBmp(rle4));
  ASSERT_EQ(l.result, FMT_OK);
  EXPECT_EQ(Row(*l.surface, 0), (std::vector<uint32_t>{B, G, B, R, G}));

  // Hostile codes: deltas far past the image, runs past the last row, an unterminated stream.
  BmpLayout hostile{.w = 2, .h = 2, .bits = 8, .compression = 1, .colorsUsed = 4, .table = kTable4,
                  .pixels = {0, 2, 255, 0, 255, 1, 0, 255, 1, 1, 0, 2, 0, 255, 0, 0, 0, 0, 0, 0, 9, 3}};
  l = LoadBytes(MakeBmp(hostile));
  EXPECT_EQ(l.result, FMT_OK);
}

TEST(Bmp, ResolutionFromPixelsPerMetre) {
  // Values far past 8,454,659 pixels a metre overflowed 32-bit arithmetic once.
  const struct { int32_t ppm; float dpi; } cases[] = {
      {2835, 72.509f}, {3780, 96.512f}, {0, 96.0f}, {10000000, 254000.5f}, {INT32_MAX, 54546085.1338f}};
  for (const auto& c : cases) {
    Loaded l = LoadBytes(MakeBmp({.ppm = c.ppm, .pixels = {0, 0, 0, 0}}));
    ASSERT_EQ(l.result, FMT_OK);
    EXPECT_FLOAT_EQ(l.surface->GetDpi().first, c.dpi) << c.ppm;
    EXPECT_FLOAT_EQ(l.surface->GetDpi().second, c.dpi) << c.ppm;
  }
}

TEST(Bmp, RejectedAndBrokenFiles) {
  const struct Case {
    const char* name;
    Bytes bytes;
    int result;
  } cases[] = {
      {"empty", {}, FMT_ERR_OPEN},
      {"short file header", {'B', 'M', 1, 2, 3}, FMT_ERR_OPEN},
      {"header size 20", MakeBmp({.headerSize = 20, .pixels = {0, 0, 0, 0}}), FMT_ERR_READ},
      {"long header with colours", MakeBmp({.headerSize = 108, .bits = 8, .imageSize = 4, .colorsUsed = 2,
                                            .pixels = {0, 0, 0, 0}}), FMT_ERR_READ},
      {"long header, small image size", MakeBmp({.headerSize = 108, .w = 4, .h = 4, .bits = 8, .compression = 1,
                                                 .imageSize = 6, .pixels = {0, 1}}), FMT_ERR_READ},
      {"zero width", MakeBmp({.w = 0, .pixels = {0, 0, 0, 0}}), FMT_ERR_READ},
      {"24-bit compressed", MakeBmp({.compression = 1, .pixels = {0, 0, 0, 0}}), FMT_ERR_UNSUPPORTED},
      {"32-bit rle", MakeBmp({.bits = 32, .compression = 2, .pixels = {0, 0, 0, 0}}), FMT_ERR_UNSUPPORTED},
      {"8-bit jpeg", MakeBmp({.bits = 8, .compression = 4, .pixels = {0, 0, 0, 0}}), FMT_ERR_UNSUPPORTED},
      {"7 bits", MakeBmp({.bits = 7, .pixels = {0, 0, 0, 0}}), FMT_ERR_DECODE},
      {"truncated pixels", MakeBmp({.w = 8, .h = 8, .pixels = Bytes(100, 0)}), FMT_ERR_DECODE},
      {"huge, tiny file", MakeBmp({.w = 65535, .h = 65535, .pixels = {0, 0, 0, 0}}), FMT_ERR_NOMEM},
      {"huge width", MakeBmp({.w = 0x7FFFFFFF, .h = 1, .pixels = {0, 0, 0, 0}}), FMT_ERR_NOMEM},
      {"most negative height", MakeBmp({.w = 1, .h = INT32_MIN, .pixels = {0, 0, 0, 0}}), FMT_ERR_NOMEM},
      {"long header, most negative width", MakeBmp({.headerSize = 108, .w = INT32_MIN, .h = INT32_MAX, .bits = 32,
                                                    .imageSize = 0xFFFFFFFF, .pixels = {0, 0, 0, 0}}), FMT_ERR_READ},
      {"long header, largest sizes", MakeBmp({.headerSize = 108, .w = INT32_MAX, .h = INT32_MIN, .bits = 32,
                                              .imageSize = 0xFFFFFFFF, .pixels = {0, 0, 0, 0}}), FMT_ERR_READ},
      {"colour table past the end", MakeBmp({.fileHeader = false, .bits = 8, .colorsUsed = 0xFFFFFFFF}), FMT_ERR_DECODE},
  };
  for (const Case& c : cases) {
    Loaded l = LoadBytes(c.bytes);
    EXPECT_EQ(l.result, c.result) << c.name;
    EXPECT_FALSE(l.surface) << c.name;
  }
}

TEST(Bmp, SaveWritesTheHeaderAndPaddedRows) {
  tvx::test::TempFolder dir;
  auto s = Surface(3, 2, [](int x, int y) -> uint32_t { return 0x55000000u | (10 * x + 1) << 16 | (y + 1) << 8 | 7; });
  CSurfaceData* p = s.get();
  CFormat_BMP bmp;
  const std::string path = dir.Path() + "a.bmp";
  ASSERT_EQ(bmp.Save(p, path.c_str()), FMT_OK);
  Bytes expect = {'B', 'M'};
  Put32le(expect, 54 + 24), Put32le(expect, 0), Put32le(expect, 54);
  Put32le(expect, 40), Put32le(expect, 3), Put32le(expect, 2), Put16le(expect, 1), Put16le(expect, 24);
  Put32le(expect, 0), Put32le(expect, 24), Put32le(expect, 3780), Put32le(expect, 3780), Put32le(expect, 0), Put32le(expect, 0);
  // bottom row first: B, G, R of each pixel, then three zero bytes
  for (int y : {1, 0}) {
    for (int x = 0; x < 3; ++x) expect.insert(expect.end(), {7, uint8_t(y + 1), uint8_t(10 * x + 1)});
    expect.insert(expect.end(), {0, 0, 0});
  }
  EXPECT_EQ(ReadFile(path), expect);

  CSurfaceData* back = nullptr;
  ASSERT_EQ(bmp.Load(back, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(back);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(*back, x, y), Pixel(*s, x, y) | 0xFF000000u);
}

TEST(Bmp, LoadAtReadsInsideAPack) {
  tvx::test::TempFolder dir;
  const Bytes one = MakeBmp({.w = 1, .h = 1, .pixels = {1, 2, 3, 0}});
  Bytes pack(17, 0xEE);
  pack.insert(pack.end(), one.begin(), one.end());
  pack.insert(pack.end(), one.begin(), one.end());
  const std::string path = dir.Path() + "pack.dat";
  WriteFile(path, pack);
  CFormat_BMP bmp;
  CSurfaceData* out = nullptr;
  ASSERT_EQ(bmp.LoadAt(out, path.c_str(), 17, static_cast<int64_t>(one.size())), FMT_OK);
  EXPECT_EQ(Pixel(*out, 0, 0), 0xFF030201u);
  delete out;
  out = nullptr;
  // The range ends before the pixels: truncated.
  EXPECT_EQ(bmp.LoadAt(out, path.c_str(), 17, 56), FMT_ERR_DECODE);
  EXPECT_EQ(bmp.LoadAt(out, "/nonexistent.bmp", 0, 10), FMT_ERR_OPEN);
}

TEST(Bmp, RunLengthPicturesTheirCodesCannotPaintAreRefused) {
  // 200 runs of 255 pixels and an end of bitmap, under headers of 65535 x 4096 and 8000 x 6000.
  Bytes codes;
  for (int i = 0; i < 200; ++i) codes.insert(codes.end(), {255, 1, 0, 0});
  codes.insert(codes.end(), {0, 1});
  for (const auto& [w, h] : {std::pair{65535, 4096}, std::pair{8000, 6000}}) {
    const Bytes bytes = MakeBmp({.w = w, .h = h, .bits = 8, .compression = 1, .colorsUsed = 4, .table = kTable4,
                                 .pixels = codes});
    Loaded l = LoadBytes(bytes);
    const int64_t peak = PeakGrowth([&] { LoadBytes(bytes); });
    EXPECT_EQ(l.result, FMT_ERR_DECODE) << w;
    EXPECT_FALSE(l.surface) << w;
    EXPECT_LT(peak, kRefusedLoadPeak) << w;
  }
}

TEST(Bmp, AFlatEightThousandBySixThousandRunLengthPictureLoads) {
  // Every row: runs of 255 blue pixels and the rest, then an end of line.
  Bytes codes;
  for (int y = 0; y < 6000; ++y) {
    for (int left = 8000; left > 0; left -= 255) codes.insert(codes.end(), {uint8_t(std::min(left, 255)), 1});
    codes.insert(codes.end(), {0, 0});
  }
  codes.insert(codes.end(), {0, 1});
  Loaded l = LoadBytes(MakeBmp({.w = 8000, .h = 6000, .bits = 8, .compression = 1, .colorsUsed = 4, .table = kTable4,
                                .pixels = codes}));
  ASSERT_EQ(l.result, FMT_OK);
  EXPECT_EQ(Pixel(*l.surface, 0, 0), B);
  EXPECT_EQ(Pixel(*l.surface, 7999, 5999), B);
}
