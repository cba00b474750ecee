// Exporting the album: numbered image files with their washed halves, a failing file keeping the
// files before it, and the two PDF documents at the spread's printed size.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "album_fixture.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

using Bgr = std::array<uint8_t, 3>;

class AlbumExportTest : public AlbumTest {
 protected:
  // Spreads of 40 x 10 pixels (two 20 x 10 pages), every background red; the cover comes last.
  void RedAlbum(int pages, int pageWidth = 20, int pageHeight = 10) {
    album->NewAlbum(pageWidth, pageHeight, 0, 0, 0, 300, pages);
    for (auto* e = project->pages->GetHead(); e; e = e->next) {
      s_TavrixPhotoAlbumContainer* image = e->item->background->image;
      image->previewSurface->Fill(255, 0, 0, 255);
      image->color = {0, 0, 255, 255};  // what the print renderer draws without a picture
    }
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }
  // Left and right halves of a written image: every pixel of each half must be alike.
  static std::array<Bgr, 2> Halves(const std::string& path) {
    CFileFormat reader;
    CSurfaceData* s = nullptr;
    EXPECT_EQ(reader.Load(s, path.c_str()), FMT_OK) << path;
    if (!s) return {};
    std::array<Bgr, 2> halves{};
    const int w = s->GetWidth();
    for (int half = 0; half < 2; ++half) {
      const uint8_t* p = s->GetPixelPtr(half * (w / 2), 0);
      halves[half] = {p[0], p[1], p[2]};
      for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = half * (w / 2); x < (half + 1) * (w / 2); ++x)
          EXPECT_EQ(std::memcmp(s->GetPixelPtr(x, y), p, 3), 0) << path << " " << x << "," << y;
    }
    delete s;
    return halves;
  }
};

const Bgr kRed{0, 0, 255}, kWashed{128, 128, 255};

TEST_F(AlbumExportTest, DraftImagesAreNumberedWithWashedHalves) {
  RedAlbum(3);
  PageAt(2)->deleted = 1;
  RecordingBar bar;
  int refreshed = 0;
  const std::string base = folder.Path() + "album";
  ASSERT_EQ(album->ExportImages([&] { ++refreshed; }, &bar, (base + ".png").c_str(), 1, 0, 1, 1), 1);
  EXPECT_EQ(refreshed, 4);  // every page, the deleted one included
  EXPECT_FALSE(bar.visible);
  EXPECT_EQ(bar.calls[0], "min 0");
  EXPECT_EQ(bar.calls[1], "max 4");
  EXPECT_EQ(bar.positions, (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(Halves(base + "001.png"), (std::array<Bgr, 2>{kWashed, kRed}));
  EXPECT_EQ(Halves(base + "002.png"), (std::array<Bgr, 2>{kRed, kWashed}));
  EXPECT_EQ(Halves(base + "_cover.png"), (std::array<Bgr, 2>{kRed, kRed}));
  EXPECT_FALSE(Exists(base + "003.png"));

  // With the white-page options off the halves stay as drawn.
  ASSERT_EQ(album->ExportImages({}, nullptr, (base + "b.png").c_str(), 1, 0, 0, 0), 1);
  EXPECT_EQ(Halves(base + "b001.png"), (std::array<Bgr, 2>{kRed, kRed}));
  EXPECT_EQ(Halves(base + "b002.png"), (std::array<Bgr, 2>{kRed, kRed}));

  // A final export paints the halves plain white.
  ASSERT_EQ(album->ExportImages({}, nullptr, (base + "f.png").c_str(), 0, 0, 1, 1), 1);
  EXPECT_EQ(Halves(base + "f001.png"), (std::array<Bgr, 2>{Bgr{255, 255, 255}, kRed}));
  EXPECT_EQ(Halves(base + "f002.png"), (std::array<Bgr, 2>{kRed, Bgr{255, 255, 255}}));
  // A doubled quality comes back at the spread's size (the reduction softens the seam only).
  ASSERT_EQ(album->ExportImages({}, nullptr, (base + "g.png").c_str(), 0, 2, 1, 1), 1);
  CFileFormat reader;
  CSurfaceData* g = nullptr;
  ASSERT_EQ(reader.Load(g, (base + "g001.png").c_str()), FMT_OK);
  EXPECT_EQ(g->GetWidth(), 40);
  EXPECT_EQ(g->GetHeight(), 10);
  EXPECT_EQ(std::memcmp(g->GetPixelPtr(5, 5), "\xff\xff\xff", 3), 0);
  EXPECT_EQ(std::memcmp(g->GetPixelPtr(35, 5), kRed.data(), 3), 0);
  delete g;
}

TEST_F(AlbumExportTest, FailingFileStopsTheExportAndKeepsEarlierFiles) {
  RedAlbum(3);
  const std::string base = folder.Path() + "album";
  ASSERT_EQ(::mkdir((base + "002.png").c_str(), 0755), 0);  // a folder where the second file goes
  const int32_t code = album->ExportImages({}, nullptr, (base + ".png").c_str(), 1, 0, 1, 1);
  EXPECT_NE(code, 1);
  EXPECT_TRUE(Exists(base + "001.png"));
  EXPECT_FALSE(Exists(base + "003.png"));
  EXPECT_FALSE(Exists(base + "_cover.png"));

  EXPECT_NE(album->ExportCurrentPage({}, nullptr, (folder.Path() + "no/such/page.png").c_str(), 1, 0, 1, 1), 1);
  EXPECT_EQ(album->ExportCurrentPage({}, nullptr, (folder.Path() + "page.png").c_str(), 1, 0, 1, 1), 1);
  EXPECT_EQ(Halves(folder.Path() + "page.png"), (std::array<Bgr, 2>{kWashed, kRed}));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The draft PDF command: a page per spread at its printed size (300 x 100 pixels at 300 dpi are
// 72 x 24 points), the cover in its own document; the final PDF export alike.
TEST_F(AlbumExportTest, PdfPagesHaveThePrintedSize) {
  RedAlbum(2, 150, 100);
  PageAt(2)->deleted = 1;
  char path[512];
  std::snprintf(path, sizeof path, "%s", (folder.Path() + "book.jpg").c_str());
  s_CommandParams p;
  p.id = 231;
  p.p3 = path;
  ASSERT_NE(engine->ExecuteCommand(&p), nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(engine->ExecuteCommand(&p)), 1);
  const std::string spreads = ReadAll(folder.Path() + "book.pdf"), cover = ReadAll(folder.Path() + "book_cover.pdf");
  EXPECT_EQ(CountOf(spreads, "/Type /Page\r"), 1u);
  EXPECT_EQ(CountOf(cover, "/Type /Page\r"), 1u);
  EXPECT_NE(spreads.find("/MediaBox [0 0 72.000000 24.000000 ]"), std::string::npos);
  EXPECT_NE(spreads.find("q\r72.000000  0 0 24.000000 0.000000 0.000000 cm"), std::string::npos);

  p.id = 233;
  EXPECT_EQ(*static_cast<int32_t*>(engine->ExecuteCommand(&p)), 1);
  EXPECT_NE(ReadAll(folder.Path() + "book.pdf").find("/MediaBox [0 0 72.000000 24.000000 ]"), std::string::npos);
}

}  // namespace
}  // namespace tvx::test
