// Every format of the second group through the dispatcher, by extension.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "formats/camera_raw.h"
#include "formats/decode_bytes.h"
#include "formats/file_format.h"
#include "formats/tiny_dng.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

struct Loaded {
  int result;
  std::unique_ptr<CSurfaceData> surface;
};

Loaded Load(CFileFormat& f, const std::string& path, const int32_t* rawSize = nullptr, int preview = 0) {
  CSurfaceData* s = nullptr;
  const int r = f.Load(s, path.c_str(), rawSize, nullptr, preview);
  return {r, std::unique_ptr<CSurfaceData>(s)};
}

}  // namespace

TEST(Dispatcher, WritableFormatsSaveAndLoadBack) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  // The largest values are 8 * 25 = 200 and 4 * 50 = 200, so no channel spills into the next.
  // Alpha is 255 throughout, which tells the formats that keep it from those that load back with
  // 0.
  auto s = Surface(9, 5, [](int x, int y) -> uint32_t { return 0xFF000000u | uint32_t(x * 25) << 16 | uint32_t(y * 50) << 8 | 128; });
  CSurfaceData* p = s.get();
  // The tolerance is the largest difference allowed per colour channel. HDR gets 1 because its
  // pixels share one exponent among three mantissas, which can round a value; the others must
  // match exactly.
  const struct { const char* name; FormatCode code; int tolerance; bool alphaZero; } cases[] = {
      {"a.tga", FORMAT_TGA, 0, false}, {"a.PCX", FORMAT_PCX, 0, true},  {"a.xtp", FORMAT_PCX, 0, true},
      {"a.tif", FORMAT_TIFF, 0, false}, {"a.tiff", FORMAT_TIFF, 0, false}, {"a.hdr", FORMAT_HDR, 1, true},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Path() + c.name;
    ASSERT_EQ(f.Save(p, path.c_str()), FMT_OK) << c.name;
    Loaded l = Load(f, path);
    ASSERT_EQ(l.result, FMT_OK) << c.name;
    EXPECT_EQ(l.surface->GetFormatCode(), c.code) << c.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) {
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_NEAR(l.surface->GetPixelPtr(x, y)[ch], s->GetPixelPtr(x, y)[ch], c.tolerance) << c.name;
        EXPECT_EQ(l.surface->GetPixelPtr(x, y)[3], c.alphaZero ? 0 : 255) << c.name;
      }
  }
  // The C array is written but cannot be read.
  const std::string h = dir.Path() + "a.h";
  ASSERT_EQ(f.Save(p, h.c_str()), FMT_OK);
  EXPECT_EQ(Load(f, h).result, FMT_FAILED);
}

TEST(Dispatcher, ReadOnlyFormatsLoadAndRefuseToSave) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  Bytes ras;
  // Sun raster header of eight big-endian words: the magic number, width 1, height 1, depth 8,
  // then length 0, type 1 and no colour map. Rows are padded to 16 bits, so the single sample 200
  // is followed by a filler byte.
  for (uint32_t v : {0x59A66A95u, 1u, 1u, 8u, 0u, 1u, 0u, 0u}) Put32be(ras, v);
  Append(ras, {200, 0});
  Bytes psd = Text("8BPS");
  // After the signature: version 1, six reserved bytes, 1 channel, height 1, width 1, depth 8 and
  // mode 1 for grey. The 12 zeros are three empty section lengths; the last bytes are compression
  // 0 and the sample 200.
  Append(psd, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1});
  Append(psd, Bytes(12, 0));
  Append(psd, {0, 0, 200});
  Bytes iff = Text("FORM");
  Put32be(iff, 4 + 28 + 10);
  Append(iff, Text("ILBMBMHD"));
  Put32be(iff, 20);
  // The bitmap header: 1 x 1 pixel, 8 planes, no mask, no compression. There is no colour map
  // chunk, and index 255 is expected to load as white.
  Append(iff, {0, 1, 0, 1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1});
  Append(iff, Text("BODY"));
  Put32be(iff, 2 * 8);  // 8 planes of 2 bytes: all set, index 255
  // The top bit of a plane's row is the leftmost pixel, and rows are padded to two bytes.
  for (int j = 0; j < 8; ++j) Append(iff, {0x80, 0});
  // An empty placeable metafile of 1 x 1 inch.
  Bytes wmf;
  Put32le(wmf, 0x9AC6CDD7u);
  // Handle 0, then the box from 0,0 to 96,96 at 96 units per inch.
  for (int v : {0, 0, 0, 96, 96, 96}) Put16le(wmf, v);
  Put32le(wmf, 0);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten 16-bit words before it: 4 + 12 + 4 = 20 bytes.
  for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(wmf[i] | wmf[i + 1] << 8);
  Put16le(wmf, sum);
  // The metafile proper: a header of 9 words and the closing record of 3, together the 12 words
  // that the header gives as the total size.
  Append(wmf, {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0});
  const struct { const char* name; Bytes file; FormatCode code; uint32_t first; } cases[] = {
      {"a.pgm", Text("P2 1 1 255 200"), FORMAT_PNM, 0x00C8C8C8}, {"a.PPM", Text("P3 1 1 255 200 200 200"), FORMAT_PNM, 0x00C8C8C8},
      {"a.pbm", Text("P1 1 1 1"), FORMAT_PNM, 0},                {"a.pnm", Text("P5 1 1 255 \xC8"), FORMAT_PNM, 0x00C8C8C8},
      {"a.wbmp", {0, 0, 1, 1, 0x80}, FORMAT_WBMP, 0xFFFFFFFF},   {"a.ras", ras, FORMAT_RAS, 0x00C8C8C8},
      {"a.psd", psd, FORMAT_PSD, 0xFFC8C8C8},                    {"a.iff", iff, FORMAT_IFF, 0x00FFFFFF},
      {"a.WMF", wmf, FORMAT_WMF, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Path() + c.name;
    WriteFile(path, c.file);
    Loaded l = Load(f, path);
    ASSERT_EQ(l.result, FMT_OK) << c.name;
    EXPECT_EQ(l.surface->GetFormatCode(), c.code) << c.name;
    EXPECT_EQ(Pixel(*l.surface, 0, 0), c.first) << c.name;
    // Saving these formats is refused and leaves the file as it was.
    CSurfaceData* p = l.surface.get();
    EXPECT_EQ(f.Save(p, path.c_str()), FMT_ERR_DISABLED) << c.name;
    EXPECT_EQ(ReadFile(path), c.file) << c.name;
  }
}

TEST(Dispatcher, CameraRawAndHeaderlessRawByExtensionAndRawSize) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  // Each name gets the same DNG content, so only the extension differs. photo.raw goes to the
  // camera-raw decoder here because no raw size is passed.
  for (const char* name : {"a.dng", "a.NEF", "a.cr2", "a.crw", "a.orf", "a.pef", "a.arw", "photo.raw"}) {
    const std::string path = dir.Path() + name;
    WriteDng(path, 4000, 2000, 500);
    Loaded l = Load(f, path);
    ASSERT_EQ(l.result, FMT_OK) << name;
    EXPECT_EQ(l.surface->GetFormatCode(), FORMAT_RAWEX) << name;
    EXPECT_EQ(l.surface->GetWidth(), kSide) << name;
    Loaded preview = Load(f, path, nullptr, 1);
    ASSERT_EQ(preview.result, FMT_OK) << name;
    EXPECT_EQ(preview.surface->GetFormatCode(), FORMAT_RAWEX) << name;
  }
  // With a raw size the same name is a headerless file.
  const std::string path = dir.Path() + "photo.raw";
  WriteFile(path, {255, 0, 0, 0, 0, 255});
  const int32_t size[2] = {2, 1};
  Loaded l = Load(f, path, size);
  ASSERT_EQ(l.result, FMT_OK);
  EXPECT_EQ(l.surface->GetFormatCode(), FORMAT_RAW);
  EXPECT_EQ(Pixels(*l.surface), (std::vector<uint32_t>{0x00FF0000, 0x000000FF}));
  // No camera-raw or headerless writer.
  CSurfaceData* p = l.surface.get();
  for (const char* name : {"b.raw", "b.dng", "b.nef"}) {
    EXPECT_EQ(f.Save(p, (dir.Path() + name).c_str()), FMT_ERR_DISABLED) << name;
    EXPECT_FALSE(FileExists(dir.Path() + name)) << name;
  }
}

// A write that fails half-way (the file-size limit of the process) reports a write failure and leaves
// the old file as it was, with no temporary file beside it.
TEST(Dispatcher, FailedSavesKeepTheOldFile) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  // The products wrap around in 32 bits and give noise, so that 90000 pixels stay far above the
  // 4000 bytes allowed even in the compressing formats.
  auto big = Surface(300, 300, [](int x, int y) -> uint32_t { return uint32_t(x * 7919 + y * 104729) * 2654435761u; });
  CSurfaceData* p = big.get();
  const char* names[] = {"a.tga", "a.pcx", "a.tif", "a.hdr", "a.h"};
  for (const char* name : names) {
    const std::string path = dir.Path() + name;
    WriteFile(path, {'o', 'l', 'd'});
    const int result = WithFileSizeLimit(4000, [&] { return f.Save(p, path.c_str()); });
    EXPECT_EQ(result, FMT_ERR_WRITE) << name;
    EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'})) << name;
  }
  // One file per name; a leftover from a failed save would raise the count.
  EXPECT_EQ(dir.CountFiles(""), 5);
}
