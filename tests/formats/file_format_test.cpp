/*
 * Exercises CFileFormat, which picks a reader or writer from the file extension and passes the
 * work on. The tests cover the extension table, the result codes for missing, disabled and unknown
 * formats, and what callers can rely on: a loaded surface carries its format code and belongs to
 * the caller, and a failed save keeps the old file. Files are written to a temporary folder,
 * mostly by CFileFormat itself, so many load checks depend on the save before them.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "formats/file_format.h"
#include "formats/fixtures.h"
#include "formats/jpg.h"
#include "support/temp_folder.h"

using namespace fixtures;

TEST(FileFormat, ExtensionTable) {
  // Case does not matter, and just the text after the last dot of the last path part counts:
  // "a.tar.gz" is looked up as gz, and the dot in "dir.jpg/file" belongs to the folder.
  const struct { const char* name; FormatCode code; } cases[] = {
      {"a.JpEg", FORMAT_JPG}, {"a.jpg", FORMAT_JPG}, {"a.j__", FORMAT_JPG}, {"a.jpe", FORMAT_NONE},
      {"a.bmp", FORMAT_BMP}, {"a.png", FORMAT_PNG}, {"frames/f.pnx", FORMAT_PNG}, {"p.xtp", FORMAT_PCX},
      {"a.pcx", FORMAT_PCX}, {"a.pcd", FORMAT_PCD}, {"a.pgm", FORMAT_PNM}, {"a.ppm", FORMAT_PNM},
      {"a.pbm", FORMAT_PNM}, {"a.pnm", FORMAT_PNM}, {"a.tga", FORMAT_TGA}, {"a.raw", FORMAT_RAW},
      {"a.nef", FORMAT_RAWEX}, {"a.DNG", FORMAT_RAWEX}, {"a.cr2", FORMAT_RAWEX}, {"a.crw", FORMAT_RAWEX},
      {"a.orf", FORMAT_RAWEX}, {"a.pef", FORMAT_RAWEX}, {"a.arw", FORMAT_RAWEX}, {"a.iff", FORMAT_IFF},
      {"a.psd", FORMAT_PSD}, {"a.wbmp", FORMAT_WBMP}, {"a.wmf", FORMAT_WMF}, {"a.ras", FORMAT_RAS},
      {"a.hdr", FORMAT_HDR}, {"a.h", FORMAT_H}, {"a.tif", FORMAT_TIFF}, {"a.TIFF", FORMAT_TIFF},
      {"a.tar.gz", FORMAT_NONE}, {"noextension", FORMAT_NONE}, {"dir.jpg/file", FORMAT_NONE}, {"", FORMAT_NONE},
  };
  CFileFormat f;
  for (const auto& c : cases) EXPECT_EQ(f.GetFormatCode(c.name), c.code) << c.name;
}

TEST(FileFormat, ResultCodesOfLoadAndSaveByExtension) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  CSurfaceData pixels(2, 2, 4, CMemManager::ModeRam);
  // Unknown extensions are unsupported for loading but disabled for saving. .pcd is known yet
  // disabled both ways. The other rows reach the point of opening the file, so a missing one gives
  // FMT_ERR_OPEN.
  const struct { const char* ext; int load, save; } cases[] = {
      {".tar.gz", FMT_ERR_UNSUPPORTED, FMT_ERR_DISABLED}, {"", FMT_ERR_UNSUPPORTED, FMT_ERR_DISABLED},
      {".pcd", FMT_ERR_DISABLED, FMT_ERR_DISABLED},        {".nef", FMT_ERR_OPEN, FMT_ERR_DISABLED},
      {".psd", FMT_ERR_OPEN, FMT_ERR_DISABLED},            {".iff", FMT_ERR_OPEN, FMT_ERR_DISABLED},
      {".ras", FMT_ERR_OPEN, FMT_ERR_DISABLED},            {".tif", FMT_ERR_OPEN, FMT_OK},
      {".jpg", FMT_ERR_OPEN, FMT_OK},                      {".png", FMT_ERR_OPEN, FMT_OK},
      {".bmp", FMT_ERR_OPEN, FMT_OK},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Path() + "x" + c.ext;
    CSurfaceData* out = nullptr;
    // The load has to come before the save, which creates the file for four of the extensions.
    EXPECT_EQ(f.Load(out, path.c_str()), c.load) << c.ext;  // no such file
    EXPECT_EQ(out, nullptr);
    CSurfaceData* s = &pixels;
    EXPECT_EQ(f.Save(s, path.c_str()), c.save) << c.ext;
    EXPECT_EQ(FileExists(path), c.save == FMT_OK) << c.ext;
  }
  EXPECT_EQ(dir.CountFiles(""), 4);
}

TEST(FileFormat, LoadStoresTheFormatCode) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  auto s = Surface(4, 4, [](int x, int y) -> uint32_t { return 0xFF000000u | x << 20 | y << 4; });
  CSurfaceData* p = s.get();
  for (const char* name : {"a.j__", "a.bmp", "a.PNX"}) {
    const std::string path = dir.Path() + name;
    ASSERT_EQ(f.Save(p, path.c_str()), FMT_OK) << name;
    CSurfaceData* out = nullptr;
    ASSERT_EQ(f.Load(out, path.c_str()), FMT_OK) << name;
    EXPECT_EQ(out->GetFormatCode(), f.GetFormatCode(name));
    // The surface from a successful load belongs to the caller.
    delete out;
  }
}

TEST(FileFormat, MaskIsSavedWithItsValueInEveryChannel) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  CSurfaceData mask(3, 2, 1, CMemManager::ModeRam);
  // Gives six different values from 5 to 40 * 2 + 100 + 5 = 185, so swapped or shifted pixels
  // would be noticed.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) *mask.GetPixelPtr8(x, y) = static_cast<uint8_t>(40 * x + 100 * y + 5);
  CSurfaceData* p = &mask;
  const std::string path = dir.Path() + "m.png";
  ASSERT_EQ(f.Save(p, path.c_str()), FMT_OK);
  // Saving a one-byte mask must leave the caller's pointer and the mask's own depth unchanged.
  EXPECT_EQ(p, &mask);
  EXPECT_EQ(mask.GetBytesPerPixel(), 1);
  CSurfaceData* out = nullptr;
  ASSERT_EQ(f.Load(out, path.c_str()), FMT_OK);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(*out, x, y), 0x01010101u * *mask.GetPixelPtr8(x, y));
  delete out;
}

TEST(FileFormat, LoadEmbeddedTakesTheItemsExtension) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  auto s = Surface(2, 2, [](int, int) -> uint32_t { return 0xFF102030; });
  CSurfaceData* p = s.get();
  const std::string one = dir.Path() + "one.bmp";
  ASSERT_EQ(f.Save(p, one.c_str()), FMT_OK);
  // Ten filler bytes put the picture at a non-zero offset, so a loader that ignored the offset
  // would not find the BMP header.
  Bytes pack(10, 0);
  const Bytes bmp = ReadFile(one);
  pack.insert(pack.end(), bmp.begin(), bmp.end());
  const std::string container = dir.Path() + "lib.dat";
  WriteFile(container, pack);
  CSurfaceData* out = nullptr;
  ASSERT_EQ(f.LoadEmbedded(out, container.c_str(), "item.bmp", 10, static_cast<int64_t>(bmp.size())), FMT_OK);
  EXPECT_EQ(Pixel(*out, 1, 1), 0xFF102030u);
  delete out;
  out = nullptr;
  // TGA is a known extension but is not accepted for embedded items. In the next call the item
  // name has no extension, and that of the container, .bmp, does not stand in for it.
  EXPECT_EQ(f.LoadEmbedded(out, container.c_str(), "item.tga", 10, 100), FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(f.LoadEmbedded(out, one.c_str(), "item", 0, 100), FMT_ERR_UNSUPPORTED);
}

TEST(FileFormat, JpegQualityHoldsForLaterSaves) {
  CFileFormat f;
  // Zero and negative values select 80, values above 100 are cut to 100, and those in between are
  // kept.
  const struct { int set, got; } cases[] = {{0, 80}, {-3, 80}, {250, 100}, {100000, 100}, {42, 42}};
  for (const auto& c : cases) {
    f.SetJpegQuality(c.set);
    EXPECT_EQ(f.GetJpeg()->GetQuality(), c.got) << c.set;
  }
}

// A write that fails half-way (the file-size limit of the process) reports a write failure and leaves
// the old file exactly as it was, with no temporary file beside it.
TEST(FileFormat, FailedSaveKeepsTheOldFile) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  // Noise compresses badly, so 90000 pixels exceed the 4000-byte limit in JPEG and PNG as well,
  // and the write breaks off part-way.
  auto big = Surface(300, 300, [](int x, int y) -> uint32_t { return uint32_t(x * 7919 + y * 104729) * 2654435761u; });
  CSurfaceData* p = big.get();
  for (const char* name : {"a.jpg", "a.png", "a.bmp"}) {
    const std::string path = dir.Path() + name;
    WriteFile(path, {'o', 'l', 'd'});
    const int result = WithFileSizeLimit(4000, [&] { return f.Save(p, path.c_str()); });
    EXPECT_EQ(result, FMT_ERR_WRITE) << name;
    EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'})) << name;
  }
  EXPECT_EQ(dir.CountFiles(""), 3);

  // A folder that does not exist: the file cannot be created.
  EXPECT_EQ(f.Save(p, (dir.Path() + "no/such.png").c_str()), FMT_ERR_OPEN);
}

TEST(FileFormat, LoadImageFittedScalesTheLongerSideToTheBox) {
  tvx::test::TempFolder dir;
  CFileFormat f;
  // The highest quality and a flat colour keep the JPEG loss small, so the channels can be checked
  // to within 3 after scaling.
  f.SetJpegQuality(100);
  // The smaller of the two ratios decides. 4000 x 3000 becomes 256 x 3000 * 256 / 4000 = 192; 100
  // x 50 is enlarged; for 300 x 300 in 512 x 200 the height limits. 2000 x 3 would give a height
  // of 0.384, which is held at 1.
  const struct { int w, h, boxW, boxH, fitW, fitH; } cases[] = {
      {4000, 3000, 256, 256, 256, 192}, {3000, 4000, 256, 256, 192, 256}, {100, 50, 256, 256, 256, 128},
      {300, 300, 512, 200, 200, 200},   {2000, 3, 256, 256, 256, 1},
  };
  for (const auto& c : cases) {
    CSurfaceData flat(c.w, c.h, 4, CMemManager::ModeRam);
    flat.Fill(200, 100, 50, 255);
    CSurfaceData* p = &flat;
    const std::string path = dir.Path() + "fit.jpg";
    ASSERT_EQ(f.Save(p, path.c_str()), FMT_OK);
    CSurfaceData* out = nullptr;
    ASSERT_EQ(f.LoadImageFitted(out, path.c_str(), c.boxW, c.boxH, 4), FMT_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), c.fitW) << c.w << "x" << c.h;
    EXPECT_EQ(out->GetHeight(), c.fitH) << c.w << "x" << c.h;
    const uint32_t px = Pixel(*out, out->GetWidth() / 2, out->GetHeight() / 2);
    EXPECT_NEAR(int(px >> 16 & 0xFF), 200, 3);
    EXPECT_NEAR(int(px & 0xFF), 50, 3);
    delete out;
  }
  // Pointing at a real surface shows that a failed load neither clears nor replaces the caller's
  // pointer; a null pointer could not show the first.
  CSurfaceData sentinel(1, 1, 4, CMemManager::ModeRam);
  CSurfaceData* out = &sentinel;
  EXPECT_EQ(f.LoadImageFitted(out, (dir.Path() + "missing.png").c_str(), 256, 256, 4), FMT_ERR_OPEN);
  EXPECT_EQ(out, &sentinel);
  // This file does not exist either, yet the result is FMT_ERR_DISABLED: the format is refused
  // before a missing file matters.
  EXPECT_EQ(f.LoadImageFitted(out, (dir.Path() + "x.pcd").c_str(), 256, 256, 4), FMT_ERR_DISABLED);
  EXPECT_EQ(out, &sentinel);
}
