/*
 * Checks PNG loading, saving and refusal of bad input, mostly on files built in memory from a
 * PngLayout. LoadBytes feeds such bytes to the stream reader and hands back the result code with
 * the surface, so each test can check both. Loaded pixels are compared as 0xAARRGGBB; grey and
 * palette pictures get alpha 0, while RGB ones get 255. The later tests set sizes the data cannot
 * back up against a highly compressible picture that must still load.
 */
#include <gtest/gtest.h>

#include "formats/fixtures.h"
#include <zlib.h>

#include "formats/peak_memory.h"
#include "formats/png.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

// The stream takes a writable pointer, hence the const_cast. The returned surface is owned by the
// caller and is null when the reader produced none.
Loaded LoadBytes(const Bytes& bytes) {
  CFormat_PNG png;
  CIOManagerMem mem(const_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  CSurfaceData* s = nullptr;
  const int r = png.ReadPngStream(&mem, s);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

}  // namespace

TEST(Png, EveryColourTypeLoadsAsBgra) {
  std::vector<png_color> palette(200);
  for (int i = 0; i < 200; ++i) palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 7};
  // A 4-bit index can address 16 colours at most, so the 200-entry palette is cut down for that
  // case.
  const std::vector<png_color> palette16(palette.begin(), palette.begin() + 16);
  // Low depths are stretched to the full range: 0xA0 starts with bits 1, 0, 1, giving white,
  // black, white, and the 4-bit value 8 becomes 8 x 17 = 0x88. For 16-bit samples the high byte is
  // kept, so 0x1299 gives 0x12 where rounding would give 0x13. With 200 palette entries, index 250
  // shows entry 199, which is 0xC7, 0x38, 7.
  const struct Case {
    const char* name;
    int colourType, depth;
    Bytes row;  // one row of 3 pixels
    std::vector<png_color> palette;
    uint32_t expect[3];
  } cases[] = {
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}, {}, {0x00000000, 0x00808080, 0x00FFFFFF}},
      {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, {0xA0}, {}, {0x00FFFFFF, 0x00000000, 0x00FFFFFF}},
      {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, {0x0F, 0x80}, {}, {0x00000000, 0x00FFFFFF, 0x00888888}},
      {"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40, 50, 255}, {}, {0x140A0A0A, 0x281E1E1E, 0xFF323232}},
      {"rgb", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {0xFF010203, 0xFF040506, 0xFF070809}},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {0x04010203, 0x08050607, 0x0C090A0B}},
      {"rgba 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16,
       {0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0x78, 0x99, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {}, {0x78123456, 0x00000000, 0xFFFFFFFF}},
      // Entries above 127 keep their colours; an index beyond the palette shows the last entry.
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, {0, 150, 250}, palette, {0x0000FF07, 0x00966907, 0x00C73807}},
      {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, {0x12, 0x30}, palette16, {0x0001FE07, 0x0002FD07, 0x0003FC07}},
  };
  for (const Case& c : cases) {
    PngLayout layout;
    layout.w = 3;
    layout.colourType = c.colourType;
    layout.depth = c.depth;
    layout.rows = {c.row};
    layout.palette = c.palette;
    Loaded l = LoadBytes(MakePng(layout));
    ASSERT_EQ(l.result, FMT_OK) << c.name;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(*l.surface, x, 0), c.expect[x]) << c.name << " pixel " << x;
  }
}

TEST(Png, InterlacedImageLoadsWhole) {
  PngLayout layout;
  // Interlacing works in 8 x 8 tiles, so a side of 9 also covers the incomplete tiles at the right
  // and bottom edges.
  layout.w = 9, layout.h = 9;
  layout.colourType = PNG_COLOR_TYPE_RGB;
  layout.interlace = true;
  for (int y = 0; y < 9; ++y) {
    Bytes r;
    for (int x = 0; x < 9; ++x) r.insert(r.end(), {uint8_t(x * 20), uint8_t(y * 20), 99});
    layout.rows.push_back(r);
  }
  Loaded l = LoadBytes(MakePng(layout));
  ASSERT_EQ(l.result, FMT_OK);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Pixel(*l.surface, x, y), 0xFF000063u | (x * 20) << 16 | (y * 20) << 8);
}

TEST(Png, ResolutionFromPhys) {
  // Unit 0 values are taken as dpi directly. Unit 1 counts pixels per metre, and the expected
  // figure is the value x 0.0254 + 0.5: 11811 gives 299.9994 + 0.5 = 300.4994. A zero on one axis
  // discards both values and leaves the default 96.
  const struct { int unit; uint32_t x, y; float dpiX, dpiY; } cases[] = {
      {-1, 0, 0, 96.0f, 96.0f},
      {0, 300, 150, 300.0f, 150.0f},
      {1, 11811, 2835, 300.4994f, 72.509f},
      {0, 0, 300, 96.0f, 96.0f},
  };
  for (const auto& c : cases) {
    PngLayout layout;
    layout.rows = {{1, 2, 3}};
    layout.physUnit = c.unit, layout.physX = c.x, layout.physY = c.y;
    Loaded l = LoadBytes(MakePng(layout));
    ASSERT_EQ(l.result, FMT_OK);
    EXPECT_FLOAT_EQ(l.surface->GetDpi().first, c.dpiX) << c.unit << " " << c.x;
    EXPECT_FLOAT_EQ(l.surface->GetDpi().second, c.dpiY) << c.unit << " " << c.y;
  }
}

TEST(Png, SaveAndLoadBack) {
  tvx::test::TempFolder dir;
  // Column 0 has alpha 0 but still carries green and blue, so the comparison at the end also shows
  // that fully transparent pixels keep their colours.
  auto s = Surface(5, 4, [](int x, int y) -> uint32_t { return uint32_t(x * 50) << 24 | (x * 40) << 16 | (y * 60) << 8 | 7; });
  s->SetDpi(300.7f, 300.2f);
  CSurfaceData* p = s.get();
  CFormat_PNG png;
  const std::string path = dir.Path() + "a.png";
  ASSERT_EQ(png.Save(p, path.c_str()), FMT_OK);
  const Bytes b = ReadFile(path);
  // pHYs: 300, 300 with unit 0; exactly one end chunk, at the end.
  const std::string text(b.begin(), b.end());
  const size_t phys = text.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  // The nine bytes after the chunk name are two big-endian numbers and the unit: 1 x 256 + 44 =
  // 300. Both 300.7 and 300.2 lose their fraction.
  EXPECT_EQ(Bytes(b.begin() + phys + 4, b.begin() + phys + 13), (Bytes{0, 0, 1, 44, 0, 0, 1, 44, 0}));
  // The chunk name is followed only by its four checksum bytes, so it starts 8 bytes before the
  // end of the file.
  EXPECT_EQ(text.find("IEND"), b.size() - 8);
  EXPECT_EQ(text.find("IEND"), text.rfind("IEND"));
  EXPECT_EQ(text.find("gAMA"), std::string::npos);

  CSurfaceData* back = nullptr;
  ASSERT_EQ(png.Load(back, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(back);
  EXPECT_FLOAT_EQ(back->GetDpi().first, 300.0f);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(*back, x, y), Pixel(*s, x, y));
}

TEST(Png, LoadAtFindsThePngInsideAPack) {
  tvx::test::TempFolder dir;
  PngLayout layout;
  layout.rows = {{9, 8, 7}};
  Bytes pack(33, 0);
  const Bytes png = MakePng(layout);
  pack.insert(pack.end(), png.begin(), png.end());
  pack.resize(pack.size() + 10, 0xAB);
  const std::string path = dir.Path() + "pack.dat";
  WriteFile(path, pack);
  CFormat_PNG reader;
  CSurfaceData* out = nullptr;
  ASSERT_EQ(reader.LoadAt(out, path.c_str(), 33, static_cast<int64_t>(png.size())), FMT_OK);
  EXPECT_EQ(Pixel(*out, 0, 0), 0xFF090807u);
  delete out;

  // From an open stream: left right after the image's bytes.
  CIOManagerMem stream(pack.data(), static_cast<int64_t>(pack.size()));
  stream.Seek(3, 0);
  out = nullptr;
  // The offset counts from the current position: 3 + 30 = 33, where the image starts. The ten
  // filler bytes behind it must stay unread.
  ASSERT_EQ(reader.LoadStream(out, &stream, 30, 0), FMT_OK);
  EXPECT_EQ(stream.Tell(), 33 + static_cast<int64_t>(png.size()));
  delete out;
}

TEST(Png, TruncatedAndCorruptFiles) {
  PngLayout layout;
  layout.w = 64, layout.h = 64;
  layout.colourType = PNG_COLOR_TYPE_GRAY;
  for (int y = 0; y < 64; ++y) {
    Bytes r(64);
    for (int x = 0; x < 64; ++x) r[x] = uint8_t(x * y);
    layout.rows.push_back(r);
  }
  const Bytes whole = MakePng(layout);
  EXPECT_EQ(LoadBytes({}).result, FMT_ERR_DECODE);
  // The cuts leave the signature alone, part of the header chunk, half the file, and everything
  // but the last 5 bytes. The last case has all its pixel data and lacks only part of the end
  // chunk, yet it must fail without a surface.
  for (size_t cut : {size_t(8), size_t(30), whole.size() / 2, whole.size() - 5}) {
    Loaded l = LoadBytes(Bytes(whole.begin(), whole.begin() + cut));
    EXPECT_EQ(l.result, FMT_ERR_DECODE) << cut;
    EXPECT_FALSE(l.surface) << cut;
  }
  Bytes bad = whole;
  bad[20] ^= 0xFF;  // inside the header: its checksum no longer matches
  EXPECT_EQ(LoadBytes(bad).result, FMT_ERR_DECODE);

  // A header asking for more pixels than a buffer may hold: no memory, nothing allocated.
  PngLayout huge;
  // Only one row is really encoded; the height is patched afterwards. At four bytes a pixel, 40000
  // x 40000 would take 6.4 billion bytes, and the size limit must answer before the shortage of
  // data does.
  huge.w = 40000, huge.h = 1;
  huge.rows = {Bytes(120000, 0)};
  Bytes big = MakePng(huge);
  SetPngSize(big, 40000, 40000);
  Loaded l = LoadBytes(big);
  EXPECT_EQ(l.result, FMT_ERR_NOMEM);
  EXPECT_FALSE(l.surface);

  CFormat_PNG png;
  CSurfaceData* none = nullptr;
  EXPECT_EQ(png.Load(none, "/nonexistent/a.png"), FMT_ERR_OPEN);
}

TEST(Png, PicturesTheirBytesCannotHoldAreRefusedBeforeAnyAllocation) {
  // Both claimed sizes need about 1 GiB as a 32-bit surface, and the result is a decode error
  // instead of the out-of-memory code above. The real data is a few bytes, far less than even the
  // best deflate ratio of roughly 1000 to 1 would require.
  PngLayout rgba;
  rgba.w = 4, rgba.h = 2, rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  rgba.rows = {Bytes(16, 7), Bytes(16, 9)};
  PngLayout bits;
  bits.w = 64, bits.h = 1, bits.colourType = PNG_COLOR_TYPE_GRAY, bits.depth = 1;
  bits.rows = {Bytes(8, 0)};
  const struct Case {
    const char* name;
    PngLayout layout;
    uint32_t w, h;
  } cases[] = {
      {"rgba 16384 x 16384", rgba, 16384, 16384},
      {"one bit 65535 x 4096", bits, 65535, 4096},
  };
  for (const Case& c : cases) {
    Bytes bytes = MakePng(c.layout);
    SetPngSize(bytes, c.w, c.h);
    Loaded l = LoadBytes(bytes);
    // Loaded a second time in a child process, where the peak can be measured on its own; the
    // result code has to come from the load in this process.
    const int64_t peak = PeakGrowth([&] { LoadBytes(bytes); });
    EXPECT_EQ(l.result, FMT_ERR_DECODE) << c.name;
    EXPECT_FALSE(l.surface) << c.name;
    EXPECT_LT(peak, kRefusedLoadPeak) << c.name;
  }
}

// Guards the other side of the refusal: 48 million equal bytes shrink to a tiny file, and a check
// on the ratio of size to data must still let it through.
TEST(Png, AFlatEightThousandBySixThousandPictureLoads) {
  PngLayout flat;
  flat.w = 8000, flat.h = 6000, flat.colourType = PNG_COLOR_TYPE_GRAY;
  flat.rows.assign(6000, Bytes(8000, 200));
  const Bytes bytes = MakePng(flat);
  // Frees the 48 MB of source rows before the decoder allocates its surface.
  flat.rows.clear();
  Loaded l = LoadBytes(bytes);
  ASSERT_EQ(l.result, FMT_OK);
  ASSERT_EQ(l.surface->GetWidth(), 8000);
  ASSERT_EQ(l.surface->GetHeight(), 6000);
  EXPECT_EQ(Pixel(*l.surface, 0, 0), 0x00C8C8C8u);
  EXPECT_EQ(Pixel(*l.surface, 7999, 5999), 0x00C8C8C8u);
}
