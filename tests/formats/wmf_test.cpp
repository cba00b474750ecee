#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>

#include <cstdlib>

#include "formats/decode_bytes.h"
#include "formats/wmf.h"
#include "support/temp_folder.h"

using namespace fixtures;

// The font library keeps its configuration for the life of the process; the leak checker of the
// sanitizer build is told so (this hook is only called there).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// A WMF record: size in words, function, 16-bit parameters.
Bytes Record(uint16_t function, const std::vector<int>& words) {
  Bytes b;
  Put32le(b, static_cast<uint32_t>(3 + words.size()));
  Put16le(b, function);
  for (int w : words) Put16le(b, static_cast<uint16_t>(w));
  return b;
}

std::vector<int> Color(uint32_t bgr) { return {int(bgr & 0xFFFF), int(bgr >> 16)}; }

Bytes Placeable(int left, int top, int right, int bottom, int inch, const std::vector<Bytes>& records, bool goodSum = true) {
  Bytes b;
  Put32le(b, 0x9AC6CDD7u);
  Put16le(b, 0);
  for (int v : {left, top, right, bottom}) Put16le(b, static_cast<uint16_t>(v));
  Put16le(b, inch);
  Put32le(b, 0);
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(b[i] | b[i + 1] << 8);
  Put16le(b, goodSum ? sum : sum ^ 1);
  Bytes body;
  for (const Bytes& r : records) Append(body, r);
  Append(body, Record(0x0000, {}));
  Put16le(b, 1);  // type: in memory
  Put16le(b, 9);  // header words
  Put16le(b, 0x300);
  Put32le(b, static_cast<uint32_t>((18 + body.size()) / 2));
  Put16le(b, 8);
  Put32le(b, 16);
  Put16le(b, 0);
  Append(b, body);
  return b;
}

// An EMF record: type, size, 32-bit fields.
Bytes Emr(uint32_t type, const std::vector<int32_t>& fields) {
  Bytes b;
  Put32le(b, type);
  Put32le(b, static_cast<uint32_t>(8 + fields.size() * 4));
  for (int32_t v : fields) Put32le(b, static_cast<uint32_t>(v));
  return b;
}

// An enhanced metafile of 96 x 48 pixels at 96 dpi (the frame in 0.01 mm).
Bytes Emf(const std::vector<Bytes>& records, int right = 96, int bottom = 48) {
  Bytes body;
  for (const Bytes& r : records) Append(body, r);
  Append(body, Emr(14, {0, 16, 20}));
  Bytes b;
  Put32le(b, 1);
  Put32le(b, 88);
  for (int v : {0, 0, right, bottom, 0, 0, right * 2540 / 96, bottom * 2540 / 96}) Put32le(b, static_cast<uint32_t>(v));
  Put32le(b, 0x464D4520u);
  Put32le(b, 0x10000);
  Put32le(b, static_cast<uint32_t>(88 + body.size()));
  Put32le(b, 3);
  Put16le(b, 4);
  Put16le(b, 0);
  Put32le(b, 0);
  Put32le(b, 0);
  Put32le(b, 0);
  for (int v : {1920, 960, 508, 254}) Put32le(b, static_cast<uint32_t>(v));
  Append(b, body);
  return b;
}

uint32_t Rgb(const CSurfaceData& s, int x, int y) { return Pixel(s, x, y) & 0x00FFFFFF; }

// Text needs the windowing system's fonts: one application for the test program, off screen.
void NeedApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace

TEST(Wmf, PlaceableSizesFollowTheBoxAndTheLimit) {
  const struct { int right, bottom, inch; int w, h; } cases[] = {
      {1440, 720, 1440, 96, 48}, {10000, 5000, 96, 4000, 2000}, {3000, 9000, 96, 1333, 4000}, {30000, 1, 96, 4000, 1},
  };
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_WMF>(Placeable(0, 0, c.right, c.bottom, c.inch, {}));
    ASSERT_EQ(d.result, FMT_OK) << c.right;
    EXPECT_EQ(d.surface->GetWidth(), c.w) << c.right;
    EXPECT_EQ(d.surface->GetHeight(), c.h) << c.right;
    EXPECT_EQ(Pixel(*d.surface, 0, 0), 0xFFFFFFFFu);  // undrawn: white
    EXPECT_EQ(d.surface->GetDpi().first, 96.0f);
  }
}

TEST(Wmf, RecordsDrawShapesWithPensBrushesAndTheWindow) {
  // The box is 0..1440 x 0..720 at 1440 units per inch: 96 x 48 pixels, 15 units a pixel.
  const std::vector<Bytes> records = {
      Record(0x02FC, {0, 0x00FF, 0x0000, 0}),   // solid red brush: object 0
      Record(0x012D, {0}),
      Record(0x02FA, {5, 0, 0, 0, 0}),          // null pen: object 1
      Record(0x012D, {1}),
      Record(0x041B, {720, 720, 0, 0}),         // rectangle: left half
      Record(0x01F0, {0}),                      // delete the brush: slot 0 is free again
      Record(0x02FC, {0, 0x0000, 0x00FF, 0}),   // solid blue brush takes slot 0
      Record(0x012D, {0}),
      Record(0x0418, {720, 1440, 360, 1080}),   // ellipse in the lower right quarter
      Record(0x02FA, {0, 15, 0, 0, 0}),         // black pen one pixel wide: object 2
      Record(0x012D, {2}),
      Record(0x0214, {15 * 5, 15 * 60}),        // move to (60, 5) pixels
      Record(0x0213, {15 * 5, 15 * 90}),        // line to (90, 5)
  };
  Decoded d = DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 1440, records));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Rgb(*d.surface, 10, 10), 0xFF0000u);
  EXPECT_EQ(Rgb(*d.surface, 47, 47), 0xFF0000u);
  EXPECT_EQ(Rgb(*d.surface, 60, 20), 0xFFFFFFu);
  EXPECT_EQ(Rgb(*d.surface, 84, 36), 0x0000FFu);  // centre of the ellipse
  EXPECT_EQ(Rgb(*d.surface, 73, 25), 0xFFFFFFu);  // outside it, near the box corner
  EXPECT_EQ(Rgb(*d.surface, 75, 5), 0x000000u);   // on the line
  EXPECT_EQ(Pixel(*d.surface, 10, 10) >> 24, 255u);

  // A window set by the file replaces the box: 0..96 x 0..48 units, one unit a pixel.
  const std::vector<Bytes> windowed = {
      Record(0x020B, {0, 0}), Record(0x020C, {48, 96}),
      Record(0x02FC, {0, 0x00FF, 0x0000, 0}), Record(0x012D, {0}),
      Record(0x0324, {3, 0, 0, 96, 0, 0, 48}),  // triangle over the upper left
  };
  d = DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 1440, windowed));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Rgb(*d.surface, 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(*d.surface, 90, 40), 0xFFFFFFu);
}

TEST(Wmf, StretchedBitmapAndText) {
  NeedApplication();
  // A 2 x 1 24-bit DIB (red, green) stretched over the right half of the picture.
  Bytes dib;
  for (uint32_t v : {40u, 2u, 1u}) Put32le(dib, v);
  Put16le(dib, 1);
  Put16le(dib, 24);
  for (int i = 0; i < 6; ++i) Put32le(dib, 0);
  Append(dib, {0, 0, 255, 0, 255, 0, 0, 0});
  std::vector<int> words = {0x0020, 0x00CC, 0, 1, 2, 0, 0, 720, 720, 0, 720};  // rop, usage, src h w y x, dest h w y x
  for (size_t i = 0; i < dib.size(); i += 2) words.push_back(dib[i] | dib[i + 1] << 8);
  const std::vector<Bytes> records = {
      Record(0x0F43, words),
      Record(0x0209, Color(0x000000)),
      Record(0x0102, {1}),  // transparent text background
      Record(0x02FB, {-300, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0}),
      Record(0x012D, {0}),
      Record(0x0521, {2, 'H' | 'H' << 8, 30, 30}),  // "HH" at (2, 2) pixels
  };
  Decoded d = DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 1440, records));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Rgb(*d.surface, 60, 20), 0xFF0000u);
  EXPECT_EQ(Rgb(*d.surface, 90, 40), 0x00FF00u);
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) dark += Rgb(*d.surface, x, y) < 0x404040u;
  EXPECT_GT(dark, 10);
}

TEST(Wmf, EnhancedMetafilesWithTheirMapping) {
  const std::vector<Bytes> records = {
      Emr(39, {1, 0, 0xFF0000, 0}),        // solid blue brush in slot 1
      Emr(37, {1}),
      Emr(37, {int32_t(0x80000008)}),      // the stock null pen
      Emr(43, {0, 0, 48, 48}),             // rectangle: left half
  };
  Decoded d = DecodeBytes<CFormat_WMF>(Emf(records));
  ASSERT_EQ(d.result, FMT_OK);
  ASSERT_EQ(d.surface->GetWidth(), 96);
  ASSERT_EQ(d.surface->GetHeight(), 48);
  EXPECT_EQ(Rgb(*d.surface, 10, 10), 0x0000FFu);
  EXPECT_EQ(Rgb(*d.surface, 80, 10), 0xFFFFFFu);

  // Anisotropic mapping: a window of 960 x 480 units on the 96 x 48 viewport.
  const std::vector<Bytes> mapped = {
      Emr(17, {8}), Emr(9, {960, 480}), Emr(11, {96, 48}),
      Emr(39, {1, 0, 0x00FF00, 0}), Emr(37, {1}), Emr(37, {int32_t(0x80000008)}),
      Emr(43, {480, 0, 960, 480}),         // right half
  };
  d = DecodeBytes<CFormat_WMF>(Emf(mapped));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Rgb(*d.surface, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(Rgb(*d.surface, 80, 10), 0x00FF00u);
}

TEST(Wmf, BadFilesAndSaves) {
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 1440, {}, false)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Placeable(0, 0, 0, 0, 1440, {})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Placeable(100, 0, -100, 720, 1440, {})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 0, {})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Emf({}, 0, 48)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Text("not a metafile")).result, FMT_ERR_DECODE);
  // A standard metafile without the placeable header is not taken.
  Bytes plain = Placeable(0, 0, 1440, 720, 1440, {});
  EXPECT_EQ(DecodeBytes<CFormat_WMF>(Bytes(plain.begin() + 22, plain.end())).result, FMT_ERR_DECODE);
  // Records that run past the end are not played.
  Bytes cut = Placeable(0, 0, 1440, 720, 1440, {Record(0x0324, {30000, 0, 0})});
  Decoded d = DecodeBytes<CFormat_WMF>(cut);
  EXPECT_EQ(d.result, FMT_OK);

  tvx::test::TempFolder dir;
  auto s = Surface(2, 2, [](int, int) -> uint32_t { return 0; });
  CSurfaceData* p = s.get();
  CFormat_WMF wmf;
  EXPECT_EQ(wmf.Save(p, (dir.Path() + "a.wmf").c_str()), FMT_ERR_DISABLED);
  EXPECT_FALSE(FileExists(dir.Path() + "a.wmf"));
  CSurfaceData* none = nullptr;
  EXPECT_EQ(wmf.Load(none, (dir.Path() + "none.wmf").c_str()), FMT_ERR_OPEN);
}

TEST(Wmf, BitmapsOfImpossibleSizesAreSkipped) {
  // DIB headers whose sides multiply past 64 bits before any bound; the picture stays white.
  const struct { int32_t w, h; } sizes[] = {{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MIN + 1}, {1, INT32_MAX}};
  for (const auto& size : sizes) {
    Bytes dib;
    for (uint32_t v : {40u, uint32_t(size.w), uint32_t(size.h)}) Put32le(dib, v);
    Put16le(dib, 1);
    Put16le(dib, 32);
    for (int i = 0; i < 6; ++i) Put32le(dib, 0);
    Append(dib, {0, 0, 255, 0, 0, 255, 0, 0});
    std::vector<int> words = {0x0020, 0x00CC, 0, 1, 2, 0, 0, 720, 720, 0, 720};
    for (size_t i = 0; i < dib.size(); i += 2) words.push_back(dib[i] | dib[i + 1] << 8);
    Decoded d = DecodeBytes<CFormat_WMF>(Placeable(0, 0, 1440, 720, 1440, {Record(0x0F43, words)}));
    ASSERT_EQ(d.result, FMT_OK) << size.w << "," << size.h;
    EXPECT_EQ(Rgb(*d.surface, 60, 20), 0xFFFFFFu) << size.w << "," << size.h;
  }
}
