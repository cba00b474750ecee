/*
 * Builds cursor files in memory and checks how ReadCursorFile decodes them, refuses damaged ones
 * and picks an image, and how Screen keeps the loaded cursors by number. MakeCursor turns a
 * CursorLayout into a complete one-image file, and tests change a few fields of the layout or
 * overwrite bytes at fixed places in the result. Those places depend on the layout MakeCursor
 * writes: 6 bytes of directory header, a 16-byte entry, and the bitmap from byte 22.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/cursors.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Cursor files store numbers with the low byte first; Put32 follows by writing its low half first.
void Put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }
// Overwrites four bytes in place, low byte first; b must already reach at + 3.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A one-image cursor file. `pixel` gives a colour index (up to 8 bits) or a B, G, R, A word;
// `masked` the AND mask's bit. Rows go into the file bottom-up.
struct CursorLayout {
  int w = 4, h = 2, bits = 1, hotX = 1, hotY = 1;
  std::vector<uint32_t> table = {0x000000, 0xFFFFFF};
  std::function<uint32_t(int, int)> pixel = [](int x, int y) { return uint32_t((x + y) & 1); };
  std::function<bool(int, int)> masked = [](int x, int) { return x == 3; };
};

// The bitmap is built first because the directory entry in front of it states its size.
Bytes MakeCursor(const CursorLayout& s) {
  Bytes dib;
  // The height is doubled because the bitmap counts the colour rows and the mask rows together.
  Put32(dib, 40), Put32(dib, s.w), Put32(dib, s.h * 2), Put16(dib, 1), Put16(dib, s.bits);
  Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0);
  // States the number of table entries, so a 4-bit image may carry 4 colours instead of the full
  // 16.
  Put32(dib, s.bits <= 8 ? uint32_t(s.table.size()) : 0), Put32(dib, 0);
  if (s.bits <= 8)
    for (uint32_t c : s.table) Put32(dib, c);
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 9 bytes and take 12, and
  // a mask row of 4 bits takes 4.
  const int xorStride = (s.w * s.bits + 31) / 32 * 4, andStride = (s.w + 31) / 32 * 4;
  for (int y = s.h - 1; y >= 0; --y) {
    Bytes row(xorStride, 0);
    for (int x = 0; x < s.w; ++x) {
      const uint32_t v = s.pixel(x, y);
      // The leftmost pixel takes the highest bits of a byte: at 4 bits, x = 0 is shifted by 4 and
      // x = 1 by 0.
      if (s.bits <= 8) row[x * s.bits / 8] |= uint8_t(v << (8 - s.bits - x * s.bits % 8));
      else
        for (int k = 0; k < s.bits / 8; ++k) row[x * s.bits / 8 + k] = uint8_t(v >> (8 * k));
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  // The mask follows the colour rows, one bit per pixel at every depth, again with the leftmost
  // pixel in the highest bit.
  for (int y = s.h - 1; y >= 0; --y) {
    Bytes row(andStride, 0);
    for (int x = 0; x < s.w; ++x)
      if (s.masked(x, y)) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    dib.insert(dib.end(), row.begin(), row.end());
  }
  Bytes file;
  // Type 2 marks a cursor, where an icon has 1; the last number is the count of images.
  Put16(file, 0), Put16(file, 2), Put16(file, 1);
  file.push_back(uint8_t(s.w)), file.push_back(uint8_t(s.h)), file.push_back(0), file.push_back(0);
  // The data offset is 22, the 6 bytes of header and the 16 of this single entry.
  Put16(file, s.hotX), Put16(file, s.hotY), Put32(file, uint32_t(dib.size())), Put32(file, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kClear = 0;

TEST(CursorFile, ReadsAOneBitCursorWithItsMaskAndHotspot) {
  CursorImage c;
  std::string error;
  ASSERT_TRUE(ReadCursorFile(MakeCursor({}), c, &error)) << error;
  EXPECT_EQ(c.width, 4);
  EXPECT_EQ(c.height, 2);
  EXPECT_EQ(c.hotX, 1);
  EXPECT_EQ(c.hotY, 1);
  // Column 3 is masked: black there is transparent; white would invert the screen and shows black.
  EXPECT_EQ(c.pixels, (std::vector<uint32_t>{kBlack, kWhite, kBlack, kBlack, kWhite, kBlack, kWhite, kClear}));
}

TEST(CursorFile, ReadsEveryDepth) {
  CursorLayout four;
  four.bits = 4, four.w = 3, four.h = 1;
  four.table = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
  // Indexes 1 to 3 of the table are blue, green and red; the 24-bit layout below names the same
  // colours directly, so one expected result serves the three depths.
  four.pixel = [](int x, int) { return uint32_t(x + 1); };
  four.masked = [](int, int) { return false; };
  CursorLayout eight = four;
  eight.bits = 8;
  CursorLayout rgb = four;
  rgb.bits = 24;
  rgb.pixel = [](int x, int) { return x == 0 ? 0x0000FFu : x == 1 ? 0x00FF00u : 0xFF0000u; };
  for (const CursorLayout& s : {four, eight, rgb}) {
    CursorImage c;
    ASSERT_TRUE(ReadCursorFile(MakeCursor(s), c)) << s.bits;
    EXPECT_EQ(c.pixels, (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u})) << s.bits;
  }
  // 32 bits with alpha: the alpha channel replaces the mask.
  CursorLayout argb = four;
  argb.bits = 32;
  argb.pixel = [](int x, int) { return x == 0 ? 0x80112233u : x == 1 ? 0x00445566u : 0xFF778899u; };
  // Masks the whole image, so using the mask would show at once. The second pixel keeps its colour
  // bytes even with an alpha of 0.
  argb.masked = [](int, int) { return true; };
  CursorImage c;
  ASSERT_TRUE(ReadCursorFile(MakeCursor(argb), c));
  EXPECT_EQ(c.pixels, (std::vector<uint32_t>{0x80112233u, 0x00445566u, 0xFF778899u}));
}

TEST(CursorFile, RefusesHostileFilesAndKeepsWhatItHad) {
  const Bytes good = MakeCursor({});
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  // Offsets into the 86-byte file: 2 is the type, 4 the image count, 14 the data size and 18 the
  // data offset. In the bitmap header, 22 is its size, 26 the width, 30 the doubled height, 34 the
  // planes, 36 the depth, 38 the compression and 54 the number of colours. The truncated pixels
  // case also corrects the stated size, so the short pixel data is what has to be noticed.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"truncated header", [](Bytes& b) { b.resize(5); }},
      {"icon, not cursor", [](Bytes& b) { b[2] = 1; }},
      {"no images", [](Bytes& b) { b[4] = 0; }},
      {"directory past the end", [](Bytes& b) { b[4] = 200; }},
      {"image past the end", [](Bytes& b) { Set32(b, 14, 0xFFFFFF00u); }},
      {"offset past the end", [](Bytes& b) { Set32(b, 18, uint32_t(b.size())); }},
      {"offset inside the header", [](Bytes& b) { Set32(b, 18, 2); }},
      {"truncated pixels", [](Bytes& b) { b.resize(b.size() - 1), Set32(b, 14, uint32_t(b.size() - 22)); }},
      {"small bitmap header", [](Bytes& b) { Set32(b, 22, 12); }},
      {"huge bitmap header", [](Bytes& b) { Set32(b, 22, 0x7FFFFFFF); }},
      {"zero width", [](Bytes& b) { Set32(b, 26, 0); }},
      {"negative width", [](Bytes& b) { Set32(b, 26, 0xFFFFFFFC); }},
      {"wide", [](Bytes& b) { Set32(b, 26, 100000); }},
      {"odd height", [](Bytes& b) { Set32(b, 30, 3); }},
      {"negative height", [](Bytes& b) { Set32(b, 30, 0xFFFFFFFC); }},
      {"tall", [](Bytes& b) { Set32(b, 30, 0x40000000); }},
      {"two planes", [](Bytes& b) { b[34] = 2; }},
      {"depth 16", [](Bytes& b) { b[36] = 16; }},
      {"compressed", [](Bytes& b) { b[38] = 1; }},
      {"colour table too long", [](Bytes& b) { Set32(b, 54, 3); }},
      {"colour table huge", [](Bytes& b) { Set32(b, 54, 0xFFFFFFFF); }},
      {"PNG image", [](Bytes& b) { b[22] = 0x89, b[23] = 'P', b[24] = 'N', b[25] = 'G'; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that faults do not add up.
    Bytes bytes = good;
    c.spoil(bytes);
    CursorImage image;
    // A value no file here would give; it must survive the refusal.
    image.width = 99;
    std::string error;
    EXPECT_FALSE(ReadCursorFile(bytes, image, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(image.width, 99) << c.what;
  }
}

TEST(CursorFile, HotspotStaysInsideAndTheNearestTo32IsChosen) {
  CursorLayout s;
  s.hotX = 500, s.hotY = 9;
  CursorImage c;
  ASSERT_TRUE(ReadCursorFile(MakeCursor(s), c));
  // The hotspot is pulled back to the last column and row of the 4 x 2 image, from 500 to 3 and
  // from 9 to 1.
  EXPECT_EQ(c.hotX, 3);
  EXPECT_EQ(c.hotY, 1);

  // Two directory entries: a 4 x 2 image and a 32 x 32 one.
  CursorLayout big;
  big.w = big.h = 32;
  Bytes small = MakeCursor(s), large = MakeCursor(big);
  Bytes file(small.begin(), small.begin() + 6);
  file[4] = 2;
  // Two entries of 16 bytes follow the 6-byte header, so the data starts at 38; the small image
  // takes 64 bytes, which puts the large one at 102.
  const uint32_t smallAt = 6 + 32, largeAt = smallAt + uint32_t(small.size() - 22);
  Bytes e1(small.begin() + 6, small.begin() + 22), e2(large.begin() + 6, large.begin() + 22);
  // Byte 12 of an entry holds the data offset. Both still say 22 and must be moved to match the
  // order in which the images are appended below.
  Set32(e1, 12, smallAt), Set32(e2, 12, largeAt);
  file.insert(file.end(), e1.begin(), e1.end());
  file.insert(file.end(), e2.begin(), e2.end());
  file.insert(file.end(), small.begin() + 22, small.end());
  file.insert(file.end(), large.begin() + 22, large.end());
  ASSERT_TRUE(ReadCursorFile(file, c));
  // The 32 x 32 image wins although it comes second.
  EXPECT_EQ(c.width, 32);
}

TEST(CursorTable, ABadFileLeavesTheArrow) {
  tvx::test::TempFolder folder("cur");
  const std::string good = folder.Path() + "hand.cur", bad = folder.Path() + "bad.cur";
  const Bytes bytes = MakeCursor({});
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(bad, std::ios::binary) << "not a cursor";

  EXPECT_EQ(Screen::Cursor(8).shape(), Qt::ArrowCursor);
  ASSERT_TRUE(Screen::LoadCursorFile(8, good));
  EXPECT_EQ(Screen::Cursor(8).shape(), Qt::BitmapCursor);
  EXPECT_EQ(Screen::Cursor(8).hotSpot(), QPoint(1, 1));
  EXPECT_EQ(Screen::Cursor(8).pixmap().size(), QSize(4, 2));

  EXPECT_FALSE(Screen::LoadCursorFile(8, bad));
  // A failed load also drops the cursor that was loaded under this number before.
  EXPECT_EQ(Screen::Cursor(8).shape(), Qt::ArrowCursor);
  EXPECT_FALSE(Screen::LoadCursorFile(9, folder.Path() + "missing.cur"));
  EXPECT_EQ(Screen::Cursor(9).shape(), Qt::ArrowCursor);
  EXPECT_FALSE(Screen::LoadCursorFile(10, folder.Path()));  // a folder
  EXPECT_EQ(Screen::Cursor(crHandPoint).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Screen::Cursor(crDefault).shape(), Qt::ArrowCursor);
  // The table belongs to the whole program, so it is emptied for the tests that follow.
  Screen::ClearCursors();
}

}  // namespace
