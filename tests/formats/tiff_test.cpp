/*
 * Tests TIFF loading and saving against files written with libtiff itself. WriteTiff makes the
 * ordinary pictures and takes a callback for extra tags, while Load runs the reader and owns what
 * it returns. The tests cover orientation, alpha, resolution, the layout of saved files and
 * damaged input. The later ones deal with size: pictures whose data cannot fill them must be
 * refused with little memory used, yet large and highly compressible ones must still load, whether
 * in one strip or many.
 */
#include <gtest/gtest.h>

#include <tiffio.h>
#include <zlib.h>

#include <functional>

#include "formats/decode_bytes.h"
#include "formats/peak_memory.h"
#include "formats/tiff.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// Writes an 8-bit contiguous TIFF of `samples` samples per pixel, rows as given.
void WriteTiff(const std::string& path, int w, int h, int samples, const Bytes& data,
               const std::function<void(TIFF*)>& tags = nullptr) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  // A fatal assertion returns from this helper only, which is why it must stay a void function;
  // the calling test carries on.
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  // One row per strip is just the default, which several tests replace through the callback.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
  // Runs after the defaults so that it can override them, and before the first scanline, because
  // libtiff refuses to change the layout tags once writing has begun.
  if (tags) tags(t);
  for (int y = 0; y < h; ++y)
    TIFFWriteScanline(t, const_cast<uint8_t*>(data.data()) + size_t(y) * w * samples, y, 0);
  TIFFClose(t);
}

// The surface is empty when the reader returned no picture, so a test must check the result before
// using it.
struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

Loaded Load(const std::string& path) {
  CFormat_TIFF tiff;
  CSurfaceData* s = nullptr;
  // The call must finish before the pointer is wrapped, since it sets s. Starting from null leaves
  // the owner empty if a failed load never touches it.
  const int r = tiff.Load(s, path.c_str());
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

// The upright picture, 3 wide and 2 tall; each pixel's red byte names it.
uint8_t Visual(int x, int y) { return static_cast<uint8_t>(10 * (y + 1) + x); }

}  // namespace

TEST(Tiff, EveryOrientationLoadsUpright) {
  tvx::test::TempFolder dir;
  // For each orientation: the visual side that stored row 0 lies on, and the side stored column 0 lies on.
  enum Side { Top, Bottom, Left, Right };
  // Orientations 1 to 4 keep rows horizontal; 5 to 8 store the picture's columns as rows, so width
  // and height swap.
  const struct { int orientation; Side row0, col0; } cases[] = {
      {1, Top, Left}, {2, Top, Right}, {3, Bottom, Right}, {4, Bottom, Left},
      {5, Left, Top}, {6, Right, Top}, {7, Right, Bottom}, {8, Left, Bottom},
  };
  // The sides differ so that a missing swap shows up in the size checks as well as in the pixels.
  const int vw = 3, vh = 2;
  for (const auto& c : cases) {
    const bool rowsAcross = c.row0 == Top || c.row0 == Bottom;
    const int sw = rowsAcross ? vw : vh, sh = rowsAcross ? vh : vw;
    Bytes stored;
    for (int r = 0; r < sh; ++r)
      for (int col = 0; col < sw; ++col) {
        int x, y;
        // Finds which upright pixel belongs at stored position (col, r). For orientation 6 the
        // stored picture is 2 wide and 3 tall; its first sample has r = 0 and col = 0, so x = 3 -
        // 1 - 0 = 2 and y = 0, and the red byte is 12. The next one, col = 1, is (2, 1) with red
        // 22.
        if (rowsAcross) {
          y = c.row0 == Top ? r : vh - 1 - r;
          x = c.col0 == Left ? col : vw - 1 - col;
        } else {
          x = c.row0 == Left ? r : vw - 1 - r;
          y = c.col0 == Top ? col : vh - 1 - col;
        }
        Append(stored, {Visual(x, y), 0, 0});
      }
    const std::string path = dir.Path() + "o" + std::to_string(c.orientation) + ".tif";
    WriteTiff(path, sw, sh, 3, stored, [&](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, c.orientation); });
    Loaded l = Load(path);
    ASSERT_EQ(l.result, FMT_OK) << c.orientation;
    ASSERT_EQ(l.surface->GetWidth(), vw) << c.orientation;
    ASSERT_EQ(l.surface->GetHeight(), vh) << c.orientation;
    for (int y = 0; y < vh; ++y)
      for (int x = 0; x < vw; ++x)
        EXPECT_EQ(Pixel(*l.surface, x, y), 0xFF000000u | uint32_t(Visual(x, y)) << 16)
            << "orientation " << c.orientation << " at " << x << "," << y;
  }
}

TEST(Tiff, AlphaAndResolution) {
  tvx::test::TempFolder dir;
  const std::string rgba = dir.Path() + "rgba.tif";
  WriteTiff(rgba, 2, 1, 4, {10, 20, 30, 255, 0, 0, 0, 0x40}, [](TIFF* t) {
    // Declares the fourth sample as alpha that has not been multiplied into the colours, so 10,
    // 20, 30 must come back unscaled.
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
  });
  Loaded l = Load(rgba);
  ASSERT_EQ(l.result, FMT_OK);
  EXPECT_EQ(Pixel(*l.surface, 0, 0), 0xFF0A141Eu);
  // Only the alpha byte is compared here.
  EXPECT_EQ(Pixel(*l.surface, 1, 0) >> 24, 0x40u);

  // The centimetre case expects half a unit more than plain conversion: 118.11 * 2.54 = 299.9994,
  // and 300.4994 is required. With a tolerance of 0.01, the test fails if that half is dropped.
  // The inch value has no such addition, and unit 0 writes no resolution tags, which must give 96.
  const struct { int unit; float value; float expect; } cases[] = {
      {RESUNIT_CENTIMETER, 118.11f, 300.4994f}, {RESUNIT_INCH, 300, 300}, {0, 0, 96}};
  for (const auto& c : cases) {
    const std::string path = dir.Path() + "dpi.tif";
    WriteTiff(path, 1, 1, 1, {7}, [&](TIFF* t) {
      if (!c.unit) return;
      TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, c.unit);
      TIFFSetField(t, TIFFTAG_XRESOLUTION, double(c.value));
      TIFFSetField(t, TIFFTAG_YRESOLUTION, double(c.value));
    });
    Loaded d = Load(path);
    ASSERT_EQ(d.result, FMT_OK);
    EXPECT_NEAR(d.surface->GetDpi().first, c.expect, 0.01) << c.unit;
    EXPECT_NEAR(d.surface->GetDpi().second, c.expect, 0.01) << c.unit;
    EXPECT_EQ(Pixel(*d.surface, 0, 0), 0xFF070707u);
  }
}

TEST(Tiff, SaveWritesPackBitsRgbWithTheFourthSampleAndReloadsTheSame) {
  tvx::test::TempFolder dir;
  // Each channel depends on the position in a different way, and x + y reaches at most 148, so
  // alpha never overflows its byte.
  auto s = Surface(100, 50, [](int x, int y) -> uint32_t { return uint32_t(x + y) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 9; });
  // Different values for the two axes reveal a swap.
  s->SetDpi(300, 150);
  CSurfaceData* p = s.get();
  const std::string path = dir.Path() + "a.tif";
  CFormat_TIFF tiff;
  ASSERT_EQ(tiff.Save(p, path.c_str()), FMT_OK);

  TIFF* t = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(t, nullptr);
  // TIFFGetField takes untyped variable arguments, so the widths must match the tags: 16 bits for
  // these and 32 bits for the rows per strip.
  uint16_t compression = 0, samples = 0, photometric = 0, orientation = 0, extraCount = 0;
  uint16_t* extra = nullptr;
  uint32_t rows = 0;
  TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetField(t, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rows);
  EXPECT_EQ(compression, COMPRESSION_PACKBITS);
  EXPECT_EQ(samples, 4);
  EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
  EXPECT_EQ(orientation, ORIENTATION_TOPLEFT);
  EXPECT_GE(rows, 1u);
  EXPECT_LE(rows, 50u);
  // A return of 0 means the tag is absent. The saved file has four samples without saying what the
  // fourth is, and the reload below must still restore it as alpha.
  EXPECT_EQ(TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra), 0);
  TIFFClose(t);

  Loaded l = Load(path);
  ASSERT_EQ(l.result, FMT_OK);
  EXPECT_EQ(Pixels(*l.surface), Pixels(*s));
  EXPECT_FLOAT_EQ(l.surface->GetDpi().first, 300);
  EXPECT_FLOAT_EQ(l.surface->GetDpi().second, 150);
}

TEST(Tiff, BadFilesAndFailedSaves) {
  tvx::test::TempFolder dir;
  EXPECT_EQ(Load(dir.Path() + "none.tif").result, FMT_ERR_OPEN);
  EXPECT_EQ(DecodeBytes<CFormat_TIFF>(Text("not a tiff at all")).result, FMT_ERR_DECODE);
  // A bare header of eight bytes whose directory offset is 8, exactly the end of the file.
  EXPECT_EQ(DecodeBytes<CFormat_TIFF>(Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}).result, FMT_ERR_DECODE);
  // A whole file cut short inside its directory.
  const std::string path = dir.Path() + "cut.tif";
  // 4 x 4 pixels of three samples are 48 bytes.
  WriteTiff(path, 4, 4, 3, Bytes(48, 100));
  Bytes b = ReadFile(path);
  b.resize(b.size() - 40);
  EXPECT_EQ(DecodeBytes<CFormat_TIFF>(b).result, FMT_ERR_DECODE);

  auto s = Surface(2, 2, [](int, int) -> uint32_t { return 0; });
  CSurfaceData* p = s.get();
  CFormat_TIFF tiff;
  EXPECT_EQ(tiff.Save(p, (dir.Path() + "missing/a.tif").c_str()), FMT_ERR_OPEN);
}

TEST(Tiff, PicturesTheirBytesCannotHoldAreRefusedBeforeAnyAllocation) {
  tvx::test::TempFolder dir;
  // One strip of deflated zeros under headers that declare far more than it inflates to.
  Bytes zeros(65536, 0);
  uLongf packedSize = compressBound(zeros.size());
  Bytes packed(packedSize);
  // packedSize goes in as the capacity of the buffer and comes out as the length used, so the
  // vector is trimmed to it afterwards.
  ASSERT_EQ(compress2(packed.data(), &packedSize, zeros.data(), zeros.size(), 9), Z_OK);
  packed.resize(packedSize);
  // The data inflates to 65536 bytes, while the first case declares 16384 * 16384 = 268435456, or
  // 4096 times as much.
  const struct Case {
    const char* name;
    uint32_t w, h;
    uint16_t samples, bits, compression;
  } cases[] = {
      {"deflate grey 16384 x 16384", 16384, 16384, 1, 8, COMPRESSION_ADOBE_DEFLATE},
      {"deflate rgb 65535 x 4096", 65535, 4096, 3, 8, COMPRESSION_ADOBE_DEFLATE},
      {"packbits grey 16384 x 16384", 16384, 16384, 1, 8, COMPRESSION_PACKBITS},
      {"fax bilevel 11584 x 8245", 11584, 8245, 1, 1, COMPRESSION_CCITTFAX4},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Path() + "bomb.tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, c.w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, c.h);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
    // One strip covers the whole height, so the single raw strip below is all the data the picture
    // has.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, c.h);
    // A raw strip is stored as given, without encoding. The same deflated bytes therefore also sit
    // under the PackBits and fax tags, where they are just a short, unsuitable stream.
    ASSERT_EQ(TIFFWriteRawStrip(t, 0, packed.data(), static_cast<tmsize_t>(packed.size())),
              static_cast<tmsize_t>(packed.size()));
    TIFFClose(t);
    Loaded l = Load(path);
    // The first load supplies the result to check; a second one of the same file is run only to
    // measure its memory growth.
    const int64_t peak = PeakGrowth([&] { Load(path); });
    EXPECT_EQ(l.result, FMT_ERR_DECODE) << c.name;
    EXPECT_FALSE(l.surface) << c.name;
    EXPECT_LT(peak, kRefusedLoadPeak) << c.name;
  }
}

TEST(Tiff, AFlatEightThousandBySixThousandPictureInOneStripLoads) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "flat.tif";
  // One deflated strip of the whole picture: it is read line by line into bounded blocks of rows, not
  // as one raster.
  WriteTiff(path, 8000, 6000, 1, Bytes(size_t(8000) * 6000, 200), [](TIFF* t) {
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // This setting belongs to the deflate codec, so it has to come after the compression tag that
    // selects it.
    TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 6000);
  });
  Loaded l = Load(path);
  ASSERT_EQ(l.result, FMT_OK);
  ASSERT_EQ(l.surface->GetWidth(), 8000);
  ASSERT_EQ(l.surface->GetHeight(), 6000);
  // Looks at the first and last pixels and at both sides of row 512. Grey 200 is 0xC8 in each
  // colour.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4000, 511}, std::pair{4000, 512}, std::pair{7999, 5999}})
    EXPECT_EQ(Pixel(*l.surface, x, y), 0xFFC8C8C8u) << x << "," << y;
  // Releases the first picture before the next large one is loaded.
  l = {};

  // A blank fax page, the most compressible of all: a bit or two a row.
  const std::string fax = dir.Path() + "fax.tif";
  TIFF* t = TIFFOpen(fax.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 8000);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 6000);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  // With this setting a 0 bit is white, so the zeroed rows below make a blank page.
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 6000);
  // 8000 pixels of one bit each take 1000 bytes.
  Bytes blank(1000, 0);
  for (int y = 0; y < 6000; ++y) TIFFWriteScanline(t, blank.data(), y, 0);
  TIFFClose(t);
  l = Load(fax);
  ASSERT_EQ(l.result, FMT_OK);
  ASSERT_EQ(l.surface->GetHeight(), 6000);
  EXPECT_EQ(Pixel(*l.surface, 7999, 5999), 0xFFFFFFFFu);
}

TEST(Tiff, ATallStripReadLineByLineMatchesShortStrips) {
  tvx::test::TempFolder dir;
  // 1024 x 4112 RGB: a strip of all rows is taller than one block of rows, short strips are not.
  const int w = 1024, h = 4112;
  Bytes data(size_t(w) * h * 3);
  // A row is 1024 * 3 = 3072 bytes, and 3072 * 7 is a multiple of 256, so the first term alone
  // would make all rows identical. Adding i / 3072, the row number, makes neighbouring rows differ
  // and exposes a row put in the wrong place; the pattern repeats after 256 rows.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 3072);
  const std::string tall = dir.Path() + "tall.tif", shortStrips = dir.Path() + "short.tif";
  for (const auto& [path, rows] : {std::pair{tall, h}, std::pair{shortStrips, 16}})
    WriteTiff(path, w, h, 3, data, [rows = rows](TIFF* t) {
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
      // Storing the bottom row first means the reader must also place the rows in reverse while it
      // works through a tall strip.
      TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
    });
  Loaded a = Load(tall), b = Load(shortStrips);
  ASSERT_EQ(a.result, FMT_OK);
  ASSERT_EQ(b.result, FMT_OK);
  // Equal pictures alone could both be wrong in the same way, so one pixel is also compared with
  // the source data below.
  EXPECT_EQ(Pixels(*a.surface), Pixels(*b.surface));
  // Stored row 4100 is upright row 11; its first pixel is R, G, B = bytes 0..2 of that row.
  const size_t at = size_t(4100) * w * 3;
  // Row 4100 adds 4100 mod 256 = 4 to the pattern, so its first pixel is 4, 11, 18, that is
  // 0xFF040B12.
  EXPECT_EQ(Pixel(*a.surface, 0, h - 1 - 4100), 0xFF000000u | data[at] << 16 | data[at + 1] << 8 | data[at + 2]);
}
