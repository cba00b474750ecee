/*
 * Checks JPEG reading, writing and thumbnails, using files made directly with the library as input
 * or as reference. Small flat pictures test colour and resolution, files with a changed frame size
 * test when a declared size is refused, and peak memory is measured where a large allocation must
 * not happen. A noisy picture compares the batched reader and writer with the library run one row
 * at a time. The surfaces the loaders return belong to the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "formats/file_format.h"
#include "formats/fixtures.h"
#include "formats/jpg.h"
#include "formats/peak_memory.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// The outcome of one decode; the surface may be null when the result is an error.
struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

// Decodes straight from the caller's bytes, which just have to outlive the call. Whatever surface
// the decoder leaves is taken over even when it fails, so an error path does not leak a partial
// picture.
Loaded LoadBytes(const Bytes& bytes) {
  CFormat_JPG jpg;
  CIOManagerMem mem(const_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  CSurfaceData* s = nullptr;
  const int r = jpg.DecodeJpeg(s, &mem);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

// Red and green rise by 16 per pixel and fit a byte up to coordinate 15. Beyond that the bits of y
// spill into red, while those of x meet an alpha that is already full. Larger surfaces are
// therefore used for sizes and encoded bytes, not for pixel values.
uint32_t Gradient(int x, int y) { return 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | 0x40; }

}  // namespace

TEST(Jpeg, ResolutionFromTheJfifDensity) {
  const uint8_t grey = 100;
  const struct { uint8_t unit; uint16_t x, y; float dpiX, dpiY; bool jfif; } cases[] = {
      {1, 300, 300, 300.0f, 300.0f, true},
      {2, 118, 118, 300.22f, 300.22f, true},
      {0, 1, 2, 96.0f, 192.0f, true},
      {1, 0, 300, 96.0f, 96.0f, true},    // a density of 0 falls back to 96
      {0, 1, 1, 96.0f, 96.0f, false},     // no JFIF segment at all
  };
  // Unit 1 is dots per inch. Unit 2 is per centimetre: 118 x 2.54 is 299.72, and the expected
  // value lies a half above it. Unit 0 gives just a ratio, so 1:2 becomes 96 and 192. A zero in
  // one direction sends both back to 96, even when the other is 300.
  for (const auto& c : cases) {
    Bytes b = FlatJpeg(8, 8, 1, &grey, 90, c.jfif);
    if (c.jfif) {
      // The two-byte start marker, the segment marker and its length put "JFIF" at offset 6. After
      // its terminator and the version come the unit at 13 and the two densities, high byte first,
      // at 14 and 16. Patching them leaves the picture data alone.
      ASSERT_EQ(std::string(b.begin() + 6, b.begin() + 10), "JFIF");
      b[13] = c.unit;
      b[14] = c.x >> 8, b[15] = c.x & 0xFF;
      b[16] = c.y >> 8, b[17] = c.y & 0xFF;
    }
    Loaded l = LoadBytes(b);
    ASSERT_EQ(l.result, FMT_OK);
    EXPECT_FLOAT_EQ(l.surface->GetDpi().first, c.dpiX) << int(c.unit) << " " << c.x;
    EXPECT_FLOAT_EQ(l.surface->GetDpi().second, c.dpiY) << int(c.unit) << " " << c.y;
  }
}

TEST(Jpeg, CmykGreyAndRgbPixels) {
  const struct { int components; uint8_t s[4]; uint32_t expect; } cases[] = {
      {4, {200, 100, 50, 255}, 0xFFC86432},
      {4, {200, 100, 50, 128}, 0xFF643219},
      {1, {77}, 0xFF4D4D4D},
  };
  // In the four-component samples 255 stands for no ink, and each colour is scaled by the last
  // one: with 128, 200 x 128 / 255 gives 100 (0x64), and 100 gives 50 (0x32). These flat samples
  // must come back exact.
  for (const auto& c : cases) {
    Loaded l = LoadBytes(FlatJpeg(16, 16, c.components, c.s, 100, true));
    ASSERT_EQ(l.result, FMT_OK);
    EXPECT_EQ(l.surface->GetWidth(), 16);
    EXPECT_EQ(Pixel(*l.surface, 5, 7), c.expect) << c.components;
  }
  const uint8_t rgb[3] = {10, 200, 90};
  Loaded l = LoadBytes(FlatJpeg(16, 16, 3, rgb, 100, true));
  ASSERT_EQ(l.result, FMT_OK);
  const uint32_t p = Pixel(*l.surface, 3, 3);
  EXPECT_EQ(p >> 24, 255u);
  // RGB goes through luma and chroma and back, and the rounding on the way can shift a channel
  // slightly.
  EXPECT_NEAR(int(p >> 16 & 0xFF), 10, 2);
  EXPECT_NEAR(int(p >> 8 & 0xFF), 200, 2);
  EXPECT_NEAR(int(p & 0xFF), 90, 2);
}

TEST(Jpeg, SaveWritesTheDpiTruncatedAndDropsAlpha) {
  tvx::test::TempFolder dir;
  auto s = Surface(16, 8, [](int x, int y) -> uint32_t { return (x * 7) << 24 | Gradient(x, y); });
  // The fractions are cut off, not rounded: 72.9 is written as 72 and 150.5 as 150, with unit 1
  // for dots per inch.
  s->SetDpi(72.9f, 150.5f);
  CSurfaceData* p = s.get();
  CFormat_JPG jpg;
  jpg.SetQuality(100);
  const std::string path = dir.Path() + "a.jpg";
  ASSERT_EQ(jpg.Save(p, path.c_str()), FMT_OK);
  const Bytes b = ReadFile(path);
  ASSERT_GT(b.size(), 20u);
  EXPECT_EQ(b[13], 1);
  EXPECT_EQ(b[14] << 8 | b[15], 72);
  EXPECT_EQ(b[16] << 8 | b[17], 150);

  CSurfaceData* back = nullptr;
  ASSERT_EQ(jpg.Load(back, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(back);
  EXPECT_EQ(back->GetWidth(), 16);
  EXPECT_EQ(back->GetHeight(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t a = Pixel(*s, x, y), r = Pixel(*back, x, y);
      EXPECT_EQ(r >> 24, 255u);
      // The picture has been through a lossy encoder, so the colours are compared loosely, while
      // the alpha must be exactly 255.
      for (int sh = 0; sh < 24; sh += 8) EXPECT_NEAR(int(a >> sh & 0xFF), int(r >> sh & 0xFF), 12);
    }
  EXPECT_EQ(dir.CountFiles(""), 1);  // no temporary file is left beside it
}

TEST(Jpeg, QualityIsClampedAndZeroMeansEighty) {
  CFormat_JPG jpg;
  const struct { int16_t set, got; } cases[] = {{0, 80}, {-5, 80}, {250, 100}, {1, 1}, {55, 55}};
  for (const auto& c : cases) {
    jpg.SetQuality(c.set);
    EXPECT_EQ(jpg.GetQuality(), c.got);
  }
  auto s = Surface(24, 24, Gradient);
  CSurfaceData* p = s.get();
  // Encodes the same surface at one quality so the bytes can be compared. The buffer comes from
  // SaveMemory and is released by the caller with delete[]. The check is an EXPECT because ASSERT
  // cannot be used in a lambda that returns a value.
  auto encode = [&](int16_t q) {
    CFormat_JPG j;
    j.SetQuality(q);
    uint8_t* buf = nullptr;
    int64_t len = 0;
    EXPECT_EQ(j.SaveMemory(p, buf, len), FMT_OK);
    Bytes b(buf, buf + len);
    delete[] buf;
    return b;
  };
  EXPECT_EQ(encode(0), encode(80));
  EXPECT_NE(encode(10), encode(80));
}

TEST(Jpeg, GreySurfaceIsWrittenAsOneComponent) {
  CSurfaceData grey(8, 8, 1, CMemManager::ModeRam);
  grey.Fill(120, 0, 0, 255);
  CSurfaceData* p = &grey;
  CFormat_JPG jpg;
  jpg.SetQuality(100);
  uint8_t* buf = nullptr;
  int64_t len = 0;
  ASSERT_EQ(jpg.SaveMemory(p, buf, len), FMT_OK);
  Bytes b(buf, buf + len);
  delete[] buf;
  Loaded l = LoadBytes(b);
  ASSERT_EQ(l.result, FMT_OK);
  // The single byte 120 (0x78) comes back in all three colours of an opaque four-byte pixel.
  EXPECT_EQ(Pixel(*l.surface, 4, 4), 0xFF787878u);
}

TEST(Jpeg, EmptyTruncatedAndBrokenFiles) {
  auto s = Surface(64, 64, Gradient);
  CSurfaceData* p = s.get();
  CFormat_JPG jpg;
  uint8_t* buf = nullptr;
  int64_t len = 0;
  ASSERT_EQ(jpg.SaveMemory(p, buf, len), FMT_OK);
  Bytes whole(buf, buf + len);
  delete[] buf;

  EXPECT_EQ(LoadBytes({}).result, FMT_ERR_DECODE);
  // Cut in the middle of the scan: the end-of-image marker is supplied and the rest filled in.
  Loaded cut = LoadBytes(Bytes(whole.begin(), whole.begin() + whole.size() * 2 / 3));
  EXPECT_EQ(cut.result, FMT_OK);
  ASSERT_TRUE(cut.surface);
  EXPECT_EQ(cut.surface->GetHeight(), 64);
  // Cut inside the headers, or garbage: a decode failure.
  EXPECT_EQ(LoadBytes(Bytes(whole.begin(), whole.begin() + 40)).result, FMT_ERR_DECODE);
  EXPECT_EQ(LoadBytes(Bytes(300, 0x5A)).result, FMT_ERR_DECODE);

  // A frame header that asks for more than a buffer may hold: refused before any allocation.
  Bytes huge = whole;
  // At four bytes a pixel, 40000 x 40000 would need 6.4 billion bytes. The file is also far too
  // short for that size, but the memory code is the one expected.
  SetJpegSize(huge, 40000, 40000);
  Loaded big = LoadBytes(huge);
  EXPECT_EQ(big.result, FMT_ERR_NOMEM);
  EXPECT_FALSE(big.surface);

  CSurfaceData* none = nullptr;
  EXPECT_EQ(jpg.Load(none, "/nonexistent/x.jpg"), FMT_ERR_OPEN);
}

TEST(Jpeg, LoadAtAndLoadStreamReadOnlyTheirRange) {
  tvx::test::TempFolder dir;
  auto s = Surface(16, 16, Gradient);
  CSurfaceData* p = s.get();
  CFormat_JPG jpg;
  uint8_t* buf = nullptr;
  int64_t len = 0;
  ASSERT_EQ(jpg.SaveMemory(p, buf, len), FMT_OK);
  // The JPEG sits between 100 bytes of filler and 50 more, so a reader that ignored its offset
  // would start on bytes that are not a JPEG; the load from offset 0 below shows that failure.
  Bytes pack(static_cast<size_t>(100 + len + 50), 0xEE);
  std::memcpy(pack.data() + 100, buf, static_cast<size_t>(len));
  delete[] buf;
  const std::string path = dir.Path() + "pack.dat";
  WriteFile(path, pack);

  CSurfaceData* out = nullptr;
  ASSERT_EQ(jpg.LoadAt(out, path.c_str(), 100, len), FMT_OK);
  EXPECT_EQ(out->GetWidth(), 16);
  delete out;
  out = nullptr;
  // A length beyond the file's end reads what is there.
  ASSERT_EQ(jpg.LoadAt(out, path.c_str(), 100, 1 << 30), FMT_OK);
  delete out;
  out = nullptr;
  EXPECT_EQ(jpg.LoadAt(out, path.c_str(), 0, len), FMT_ERR_DECODE);
  delete out;
  out = nullptr;

  CIOManagerMem stream(pack.data(), static_cast<int64_t>(pack.size()));
  // The offset counts from the stream's current position: 60 + 40 = 100. After the load the stream
  // stands right behind the JPEG, with the trailing filler unread, so a caller can go on from
  // there.
  ASSERT_TRUE(stream.Seek(60, 0));
  ASSERT_EQ(jpg.LoadStream(out, &stream, 40, len), FMT_OK);
  EXPECT_EQ(stream.Tell(), 100 + len);
  delete out;
}

TEST(Jpeg, PicturesTheirBytesCannotHoldAreRefusedBeforeAnyAllocation) {
  const uint8_t grey = 90, rgb[3] = {200, 30, 40};
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"baseline grey", FlatJpeg(16, 16, 1, &grey, 90, true)},
      {"progressive colour", FlatJpeg(20, 12, 3, rgb, 90, true, true)},
  };
  for (Case& c : cases) {
    // 16384 x 16384 would take a gigabyte at four bytes a pixel, while the data covers just the
    // original few pixels. The expected decode code, instead of the memory code, shows that the
    // refusal comes from the bytes being too few for the size. The second load exists to measure
    // the peak.
    SetJpegSize(c.bytes, 16384, 16384);
    Loaded l = LoadBytes(c.bytes);
    const int64_t peak = PeakGrowth([&] { LoadBytes(c.bytes); });
    EXPECT_EQ(l.result, FMT_ERR_DECODE) << c.name;
    EXPECT_FALSE(l.surface) << c.name;
    EXPECT_LT(peak, kRefusedLoadPeak) << c.name;
  }
}

TEST(Jpeg, AFlatEightThousandBySixThousandPictureLoadsWholeAndCut) {
  const uint8_t grey = 200;
  // The counterpart to the refusals above: a flat picture packs 48 million pixels into very few
  // bytes and must still be accepted, even with three quarters of the file missing. Pixel values
  // are checked for the whole file alone, since the cut one may have areas filled in.
  const Bytes whole = FlatJpeg(8000, 6000, 1, &grey, 90, true, true);
  for (size_t size : {whole.size(), whole.size() / 4}) {
    Loaded l = LoadBytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_EQ(l.result, FMT_OK) << size;
    ASSERT_EQ(l.surface->GetWidth(), 8000);
    ASSERT_EQ(l.surface->GetHeight(), 6000);
    if (size == whole.size()) {
      EXPECT_EQ(Pixel(*l.surface, 0, 0), 0xFFC8C8C8u);
      EXPECT_EQ(Pixel(*l.surface, 7999, 5999), 0xFFC8C8C8u);
    }
  }
}

namespace {

// A busy picture, so every block and every row group carries its own data.
uint32_t Busy(int x, int y) {
  // The products and the later multiply wrap modulo 2^32, which is well defined for unsigned
  // values and keeps the picture the same on each run. The top byte is noise too, so an encoder
  // that let alpha into the colours would show up in the comparison.
  uint32_t v = static_cast<uint32_t>(x * 73856093u ^ y * 19349663u);
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return v ^ v >> 15;
}

// The library fed and drained one row per call with the writer's settings, as the reference the
// batched rows of the reader and writer must match byte for byte.
Bytes EncodeRowByRow(CSurfaceData& s, int quality, uint8_t densityBytes[4]) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // With a null buffer and size 0 the library allocates the output itself with malloc. Destroying
  // the compressor does not release it, so it is copied and freed by hand at the end.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(s.GetWidth());
  c.image_height = static_cast<JDIMENSION>(s.GetHeight());
  c.input_components = 4;
  // The fourth byte of each pixel is skipped. The defaults below depend on this colour space, so
  // it has to be set first, and quality, sampling and density must follow the defaults, which
  // would overwrite them.
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // Twice the sampling for the first component and one for the others halves the chroma in both
  // directions, which makes a row group 16 rows high.
  c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 2;
  for (int i = 1; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  c.write_JFIF_header = TRUE;
  c.density_unit = 1;
  c.X_density = static_cast<UINT16>(densityBytes[0] << 8 | densityBytes[1]);
  c.Y_density = static_cast<UINT16>(densityBytes[2] << 8 | densityBytes[3]);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = s.GetRowPtr(static_cast<int>(c.next_scanline));
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

std::vector<uint8_t> DecodeRowByRow(const Bytes& jpeg) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  // Reading the header picks a default output colour space and starting the decoder fixes it, so
  // the change belongs between the two. This format also fills the fourth byte with 255.
  d.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&d);
  std::vector<uint8_t> pixels(size_t(d.output_width) * d.output_height * 4);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = &pixels[size_t(d.output_scanline) * d.output_width * 4];
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return pixels;
}

}  // namespace

// The reader and writer hand the library many rows per call; heights around its row groups (16 rows
// with 2x2 chroma) and below one group must give the very bytes of one row per call.
TEST(Jpeg, RowsInBatchesGiveTheBytesOfOneRowPerCall) {
  // The heights cover a single row, one below and one above a group (15, 17, 33, 47), exact groups
  // (16, 64) and a remainder of 6 (70). A width of 37 also leaves the last block column partly
  // filled.
  for (const int h : {1, 15, 16, 17, 33, 47, 64, 70}) {
    auto s = Surface(37, h, Busy);
    CSurfaceData* p = s.get();
    CFormat_JPG jpg;
    jpg.SetQuality(90);
    uint8_t* buf = nullptr;
    int64_t len = 0;
    ASSERT_EQ(jpg.SaveMemory(p, buf, len), FMT_OK);
    const Bytes ours(buf, buf + len);
    delete[] buf;
    ASSERT_GT(ours.size(), 18u);
    // The density is copied from our own file, so the comparison does not depend on the resolution
    // a new surface starts with.
    uint8_t density[4] = {ours[14], ours[15], ours[16], ours[17]};
    EXPECT_EQ(ours, EncodeRowByRow(*s, 90, density)) << h;

    Loaded l = LoadBytes(ours);
    ASSERT_EQ(l.result, FMT_OK);
    const std::vector<uint8_t> expect = DecodeRowByRow(ours);
    std::vector<uint8_t> got;
    // Rows are gathered one by one, 37 pixels of four bytes each, so padding between the surface's
    // rows would not matter.
    for (int y = 0; y < h; ++y) got.insert(got.end(), l.surface->GetRowPtr(y), l.surface->GetRowPtr(y) + 37 * 4);
    EXPECT_EQ(got, expect) << h;
  }
}

namespace {

// The edge at 512 falls on a 16-pixel block boundary, so no compressed block mixes black and
// white.
uint32_t HalvesBlackWhite(int x, int) { return x < 512 ? 0xFF000000u : 0xFFFFFFFFu; }

// A JPEG written to a file of the test's folder.
std::string WriteJpeg(tvx::test::TempFolder& folder, const char* name, const Bytes& bytes) {
  const std::string path = folder.Path() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace

// A thumbnail read averages the reduced decode into the fitted size: flat areas keep their exact
// value, and pictures no larger than the box come back whole for the caller to enlarge.
TEST(Jpeg, AThumbnailReadAveragesIntoTheFittedSize) {
  tvx::test::TempFolder folder("jpegthumb");
  auto s = Surface(1024, 512, HalvesBlackWhite);
  uint8_t density[4] = {0, 72, 0, 72};
  const std::string path = WriteJpeg(folder, "halves.jpg", EncodeRowByRow(*s, 90, density));
  CFileFormat format;
  CSurfaceData* out = nullptr;
  // Fitting 1024 x 512 into 128 x 160 is limited by the width: a factor of 8 gives 128 x 64. The
  // edge then falls exactly between columns 63 and 64, so no averaged pixel may turn grey.
  ASSERT_EQ(format.LoadThumbnail(out, path.c_str(), 128, 160, 2), FMT_OK);
  std::unique_ptr<CSurfaceData> thumb(out);
  ASSERT_EQ(thumb->GetWidth(), 128);
  ASSERT_EQ(thumb->GetHeight(), 64);
  // Counting the wrong pixels gives one failure instead of up to 8192 messages.
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) wrong += Pixel(*thumb, x, y) != (x < 64 ? 0xFF000000u : 0xFFFFFFFFu);
  EXPECT_EQ(wrong, 0);

  CFormat_JPG jpg;
  CSurfaceData* whole = nullptr;
  // The box of 2048 is larger than the picture, so no reduction may take place.
  ASSERT_EQ(jpg.LoadReduced(whole, path.c_str(), 2048), FMT_OK);
  std::unique_ptr<CSurfaceData> kept(whole);
  EXPECT_EQ(kept->GetWidth(), 1024);
  EXPECT_EQ(kept->GetHeight(), 512);
}

// The browser's case: a file of half a megabyte that declares 16000 x 16000 pixels. Its thumbnail
// costs a few times its own pixels, not the gigabyte of the whole picture.
TEST(Jpeg, AThumbnailOfAHugeDeclaredPictureNeverHoldsTheWholePicture) {
  tvx::test::TempFolder folder("jpeghuge");
  auto s = Surface(512, 512, Busy);
  uint8_t density[4] = {0, 72, 0, 72};
  Bytes bytes = EncodeRowByRow(*s, 100, density);
  // The file has to be large in itself, because a declared size with too few bytes behind it is
  // refused, as an earlier test shows. The 512 x 512 pixels of data still cover about a thousandth
  // of the 16000 x 16000 declared.
  ASSERT_GT(bytes.size(), 256u * 1024);
  SetJpegSize(bytes, 16000, 16000);
  const std::string path = WriteJpeg(folder, "huge.jpg", bytes);
  int result = -1;
  int width = 0, height = 0;
  auto load = [&] {
    CFileFormat format;
    CSurfaceData* out = nullptr;
    result = format.LoadThumbnail(out, path.c_str(), 128, 128, 2);
    if (out) width = out->GetWidth(), height = out->GetHeight();
    delete out;
  };
  const int64_t peak = PeakGrowth(load);
  // The load runs again outside the measurement, and the result and size checked below come from
  // this run.
  load();
  EXPECT_EQ(result, FMT_OK);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 128);
  // The limit is 48 MiB, against the 1,024,000,000 bytes the whole picture would take at four
  // bytes a pixel.
  EXPECT_LT(peak, int64_t(48) << 20);
}
