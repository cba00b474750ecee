/*
 * Checks camera-raw decoding from end to end: the tests write small DNG files, load them through
 * CFormat_RAWEX and look at sizes, channels and result codes. Option tests mostly compare channels
 * with each other or with a second decode of the same file, so they need few fixed colour values.
 * Preview tests expect the embedded JPEG where it can be decoded and the whole image otherwise.
 * One test covers CFormat_RAW, which gets its dimensions from the caller because its files have no
 * header.
 */
#include <gtest/gtest.h>

#include "formats/camera_raw.h"
#include "formats/decode_bytes.h"
#include "formats/jpg.h"
#include "formats/peak_memory.h"
#include "formats/raw.h"
#include "formats/tiny_dng.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

// Load sets the plain pointer and unique_ptr takes it over, so a test that stops at a failed
// ASSERT does not leak the surface.
Loaded LoadRaw(const std::string& path, const s_RAWOption* o) {
  CFormat_RAWEX raw;
  CSurfaceData* s = nullptr;
  const int r = raw.Load(s, path.c_str(), o);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

// The channel order is 0 blue, 1 green, 2 red, 3 alpha; the comparisons of red and blue below
// depend on it.
int Channel(const CSurfaceData& s, int x, int y, int c) { return s.GetPixelPtr(x, y)[c]; }

}  // namespace

TEST(CameraRaw, ATinyDngLoadsUprightOpaqueAndFollowsTheOptions) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "tiny.dng";
  WriteDng(path, 4000, 2000, 500);

  // The camera white balance of a file without one evens a flat picture out to grey.
  Loaded grey = LoadRaw(path, nullptr);
  ASSERT_EQ(grey.result, FMT_OK);
  EXPECT_EQ(Channel(*grey.surface, 10, 10, 0), Channel(*grey.surface, 10, 10, 2));

  s_RAWOption options;
  // The balance is switched off so that the different site levels stay visible; in the load above,
  // blue and red come out equal.
  options.cameraWB = 0;
  Loaded plain = LoadRaw(path, &options);
  ASSERT_EQ(plain.result, FMT_OK);
  ASSERT_EQ(plain.surface->GetWidth(), kSide);
  ASSERT_EQ(plain.surface->GetHeight(), kSide);
  const int x = 10, y = 10;
  EXPECT_EQ(Channel(*plain.surface, x, y, 3), 255);
  // The red site level is the highest, the blue one the lowest.
  EXPECT_GT(Channel(*plain.surface, x, y, 2), Channel(*plain.surface, x, y, 1));
  EXPECT_GT(Channel(*plain.surface, x, y, 1), Channel(*plain.surface, x, y, 0));

  s_RAWOption swapped = options;
  // Red moves to channel 0 and blue to channel 2, with the same values as in the plain decode.
  swapped.bgr = 1;
  Loaded bgr = LoadRaw(path, &swapped);
  ASSERT_EQ(bgr.result, FMT_OK);
  EXPECT_EQ(Channel(*bgr.surface, x, y, 0), Channel(*plain.surface, x, y, 2));
  EXPECT_EQ(Channel(*bgr.surface, x, y, 2), Channel(*plain.surface, x, y, 0));

  // Without demosaicing a red site carries red only.
  s_RAWOption mosaic = options;
  mosaic.interpolation = 0;
  Loaded m = LoadRaw(path, &mosaic);
  ASSERT_EQ(m.result, FMT_OK);
  EXPECT_GT(Channel(*m.surface, 10, 10, 2), 0);
  EXPECT_EQ(Channel(*m.surface, 10, 10, 1), 0);
  EXPECT_EQ(Channel(*m.surface, 10, 10, 0), 0);

  // Half size decodes 16 x 16 and enlarges it back to 32 x 32; the pixels between decoded ones are
  // the averages of their neighbours, and everything is opaque.
  s_RAWOption half;
  half.halfSize = 1;
  Loaded h = LoadRaw(path, &half);
  ASSERT_EQ(h.result, FMT_OK);
  ASSERT_EQ(h.surface->GetWidth(), kSide);
  ASSERT_EQ(h.surface->GetHeight(), kSide);
  // Decoded pixels sit at even coordinates. (5,4) has them to its left and right, (4,5) above and
  // below; row 31 has none below it, so it repeats row 30.
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Channel(*h.surface, 5, 4, c), (Channel(*h.surface, 4, 4, c) + Channel(*h.surface, 6, 4, c)) / 2);
    EXPECT_EQ(Channel(*h.surface, 4, 5, c), (Channel(*h.surface, 4, 4, c) + Channel(*h.surface, 4, 6, c)) / 2);
    EXPECT_EQ(Channel(*h.surface, 4, kSide - 1, c), Channel(*h.surface, 4, kSide - 2, c));
  }
  EXPECT_EQ(Channel(*h.surface, 5, 5, 3), 255);
  EXPECT_EQ(Channel(*h.surface, kSide - 1, kSide - 1, 3), 255);

  // Without a thumbnail the preview is the whole image.
  CFormat_RAWEX raw;
  CSurfaceData* preview = nullptr;
  ASSERT_EQ(raw.LoadPreview(preview, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(preview);
  EXPECT_EQ(preview->GetWidth(), kSide);
}

TEST(CameraRaw, ThePreviewIsTheEmbeddedJpegThumbnail) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "thumb.dng";
  const uint8_t rgb[3] = {200, 30, 40};
  const Bytes jpeg = FlatJpeg(16, 8, 3, rgb, 95, true);
  WriteDngWithThumbnail(path, jpeg, 16, 8);

  CFormat_RAWEX raw;
  CSurfaceData* preview = nullptr;
  ASSERT_EQ(raw.LoadPreview(preview, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(preview);
  // The thumbnail as the JPEG reader gives it.
  CFormat_JPG jpg;
  CIOManagerMem mem(const_cast<uint8_t*>(jpeg.data()), static_cast<int64_t>(jpeg.size()));
  CSurfaceData* thumbnail = nullptr;
  ASSERT_EQ(jpg.DecodeJpeg(thumbnail, &mem), FMT_OK);
  std::unique_ptr<CSurfaceData> ownedThumbnail(thumbnail);
  EXPECT_EQ(preview->GetWidth(), 16);
  EXPECT_EQ(Pixels(*preview), Pixels(*thumbnail));
  // The full decode is the mosaic.
  Loaded full = LoadRaw(path, nullptr);
  ASSERT_EQ(full.result, FMT_OK);
  EXPECT_EQ(full.surface->GetWidth(), kSide);
}

TEST(CameraRaw, FilesThatAreNotRaw) {
  tvx::test::TempFolder dir;
  const uint8_t grey = 90;
  // A valid JPEG under a raw extension: the file opens, so the error concerns its content and
  // differs from that of the missing file below.
  WriteFile(dir.Path() + "photo.nef", FlatJpeg(32, 32, 1, &grey, 90, true));
  EXPECT_EQ(LoadRaw(dir.Path() + "photo.nef", nullptr).result, FMT_ERR_DECODE);
  WriteFile(dir.Path() + "empty.cr2", {});
  EXPECT_EQ(LoadRaw(dir.Path() + "empty.cr2", nullptr).result, FMT_ERR_DECODE);
  EXPECT_EQ(LoadRaw(dir.Path() + "none.dng", nullptr).result, FMT_ERR_OPEN);
  // A file of a known camera make that holds no raw data the decoder can read.
  TIFF* t = TIFFOpen((dir.Path() + "rgb.cr2").c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 64);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 64);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_MAKE, "Canon");
  TIFFSetField(t, TIFFTAG_MODEL, "EOS Unknown");
  // 64 pixels of three 8-bit samples make 192 bytes a row.
  const std::vector<uint8_t> row(192, 0);
  for (int y = 0; y < 64; ++y) TIFFWriteScanline(t, const_cast<uint8_t*>(row.data()), y, 0);
  TIFFClose(t);
  EXPECT_EQ(LoadRaw(dir.Path() + "rgb.cr2", nullptr).result, FMT_ERR_UNSUPPORTED);
  CFormat_RAWEX raw;
  CSurfaceData* s = nullptr;
  EXPECT_EQ(raw.LoadPreview(s, (dir.Path() + "photo.nef").c_str()), FMT_ERR_DECODE);
  // A null buffer of length zero is reported as undecodable data, like the empty file above.
  EXPECT_EQ(raw.DecodeBuffer(s, nullptr, 0, nullptr, false), FMT_ERR_DECODE);
}

TEST(HeaderlessRaw, SamplesAreRgbWithAlphaZeroAndAShortFileReadsBlack) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "a.raw";
  // 2 x 2 pixels need 12 bytes and the file has 8: two whole pixels, then 1 and 2 as red and green
  // of the third. Its blue and the whole fourth pixel come out as 0.
  WriteFile(path, {255, 0, 0, 0, 0, 255, 1, 2});
  const int32_t size[2] = {2, 2};
  CFormat_RAW raw;
  CSurfaceData* s = nullptr;
  ASSERT_EQ(raw.Load(s, path.c_str(), size), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(s);
  EXPECT_EQ(Pixels(*s), (std::vector<uint32_t>{0x00FF0000, 0x000000FF, 0x00010200, 0}));

  CSurfaceData* none = nullptr;
  EXPECT_EQ(raw.Load(none, (dir.Path() + "missing.raw").c_str(), size), FMT_FAILED);
  // The width is refused although the file exists, and the surface pointer stays null.
  const int32_t huge[2] = {70000, 1};
  EXPECT_EQ(raw.Load(none, path.c_str(), huge), FMT_ERR_NOMEM);
  EXPECT_EQ(none, nullptr);
  CSurfaceData* p = s;
  EXPECT_EQ(raw.Save(p, (dir.Path() + "b.raw").c_str()), FMT_ERR_DISABLED);
  EXPECT_FALSE(FileExists(dir.Path() + "b.raw"));
}

TEST(CameraRaw, AThumbnailTheFileCannotHoldGivesWayToTheWholeImage) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "bomb.dng";
  // The thumbnail's JPEG header declares 16384 x 16384 pixels in a stream of a few hundred bytes.
  const uint8_t rgb[3] = {200, 30, 40};
  Bytes jpeg = FlatJpeg(16, 8, 3, rgb, 95, true);
  // Decoded in full, the declared size would take 16384 x 16384 x 4 bytes, which is 1 GiB; the
  // peak measured below would show it.
  SetJpegSize(jpeg, 16384, 16384);
  WriteDngWithThumbnail(path, jpeg, 16, 8);
  auto preview = [&path] {
    CFormat_RAWEX raw;
    CSurfaceData* s = nullptr;
    // The load needs a statement of its own: the arguments of make_pair may be evaluated in either
    // order, so the pointer could otherwise be taken before LoadPreview has set it.
    const int result = raw.LoadPreview(s, path.c_str());
    return std::make_pair(result, std::unique_ptr<CSurfaceData>(s));
  };
  std::pair<int, std::unique_ptr<CSurfaceData>> loaded;
  const int64_t peak = ResidentPeakGrowth([&] { loaded = preview(); });
  const auto& [result, surface] = loaded;
  ASSERT_EQ(result, FMT_OK);
  EXPECT_EQ(surface->GetWidth(), kSide);
  EXPECT_LT(peak, kRefusedLoadPeak);
}
