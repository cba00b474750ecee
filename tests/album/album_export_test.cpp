// Exporting the album: numbered image files with their washed halves, a failing file keeping the
// files before it, and the two PDF documents at the spread's printed size.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "album_fixture.h"
#include "formats/file_format.h"
#include "formats/fixtures.h"
#include "formats/format_codes.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"
#include "support/command_output.h"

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

// A spread that is not a whole number of points (240 x 80 pixels at 300 dpi: 57.6 x 19.2) is filled
// by its image exactly, not at the size rounded to whole points.
TEST_F(AlbumExportTest, PdfImageFillsAPageOfFractionalPoints) {
  RedAlbum(1, 120, 80);
  const std::string base = folder.Path() + "frac";
  ASSERT_EQ(album->ExportPdf({}, nullptr, (base + ".pdf").c_str(), 1, 0, 1, 1), 1);
  const std::string spreads = ReadAll(base + ".pdf");
  EXPECT_NE(spreads.find("/MediaBox [0 0 57.599998 19.200001 ]"), std::string::npos);
  EXPECT_NE(spreads.find("q\r57.599998  0 0 19.200001 0.000000 0.000000 cm"), std::string::npos);
}

// A binary PPM as pdftoppm writes it: B, G, R of every pixel, row by row.
struct Ppm {
  int width = 0, height = 0;
  std::vector<Bgr> pixels;
};

Ppm ReadPpm(const std::string& path) {
  Ppm ppm;
  const std::string bytes = ReadAll(path);
  int maxValue = 0, consumed = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &ppm.width, &ppm.height, &maxValue, &consumed) != 3 ||
      maxValue != 255)
    return {};
  const size_t start = size_t(consumed) + 1;
  if (bytes.size() < start + size_t(ppm.width) * ppm.height * 3) return {};
  for (size_t i = 0; i < size_t(ppm.width) * ppm.height; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + start + 3 * i);
    ppm.pixels.push_back({p[2], p[1], p[0]});
  }
  return ppm;
}

// The export PDFs read back by poppler: the page count and size pdfinfo reports, and every page drawn
// by pdftoppm at the album's resolution against our own render of that spread (JPEG-close).
class AlbumPdfTest : public AlbumExportTest {
 protected:
  // Two spreads of 300 x 100 pixels and the cover; the first spread holds a gradient photo.
  void Build() {
    ASSERT_NE(CommandOutput("command -v pdfinfo pdftoppm"), "")
        << "poppler-utils is missing (scripts/install-deps installs it)";
    RedAlbum(2, 150, 100);
    auto picture = std::make_unique<CSurfaceData>(64, 48, 4);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint8_t px[4] = {uint8_t(4 * x), uint8_t(5 * y), uint8_t(100 + x + y), 255};
        std::memcpy(picture->GetPixelPtr(x, y), px, 4);
      }
    const std::string photo = folder.Path() + "photo.png";
    CFileFormat writer;
    CSurfaceData* p = picture.get();
    ASSERT_EQ(writer.Save(p, photo.c_str()), FMT_OK);
    Objects().AddObject();  // on the first spread, the current page
    s_TavrixPhotoAlbumObject* o = project->selectedObject;
    ASSERT_NE(o, nullptr);
    o->frame->ResetToRect(20, 10, 200, 60);
    ASSERT_EQ(LoadContainerImage(o->image, photo.c_str()), 1);
    o->image->ResetToRect(10, 5, 220, 70);
  }
  static std::string Info(const std::string& pdf, const std::string& key) {
    const std::string text = CommandOutput("pdfinfo '" + pdf + "'");
    const size_t at = text.find(key + ":");
    if (at == std::string::npos) return "";
    const size_t start = text.find_first_not_of(' ', at + key.size() + 1);
    return text.substr(start, text.find('\n', start) - start);
  }
  // Page `number` of the document drawn at our render's size, beside that render written as JPEG at
  // the export's quality and read back: only the two JPEG decoders may differ.
  void ExpectPage(const std::string& pdf, int number, s_TavrixPhotoAlbumPage* page, int32_t draft) {
    SCOPED_TRACE(pdf + " page " + std::to_string(number));
    std::unique_ptr<CSurfaceData> ours(album->RenderPage(page, draft, 0, 1, 1));
    ASSERT_NE(ours, nullptr);
    const std::string jpeg = folder.Path() + "ours.jpg";
    CFileFormat format;
    format.SetJpegQuality(draft ? 80 : 100);
    CSurfaceData* o = ours.get();
    ASSERT_EQ(format.Save(o, jpeg.c_str()), FMT_OK);
    CSurfaceData* loaded = nullptr;
    ASSERT_EQ(format.Load(loaded, jpeg.c_str()), FMT_OK);
    ours.reset(loaded);
    // Drawn at our size (300 dpi, which rounds the page's height up by one pixel otherwise).
    const std::string stem = folder.Path() + "drawn";
    CommandOutput("pdftoppm -f " + std::to_string(number) + " -l " + std::to_string(number) + " -scale-to-x " +
           std::to_string(ours->GetWidth()) + " -scale-to-y " + std::to_string(ours->GetHeight()) + " -singlefile '" +
           pdf + "' '" + stem + "'");
    const Ppm drawn = ReadPpm(stem + ".ppm");
    ASSERT_EQ(drawn.width, ours->GetWidth());
    ASSERT_EQ(drawn.height, ours->GetHeight());
    // The drawing may put an edge half a pixel over: each pixel must lie within the range of our
    // pixel's 3 x 3 neighbourhood, give or take the decoders' difference.
    int64_t total = 0;
    int outside = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x)
        for (int c = 0; c < 3; ++c) {
          const int got = drawn.pixels[size_t(y) * drawn.width + x][c];
          int low = 255, high = 0;
          for (int j = std::max(0, y - 1); j <= std::min(drawn.height - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(drawn.width - 1, x + 1); ++i) {
              low = std::min<int>(low, ours->GetPixelPtr(i, j)[c]);
              high = std::max<int>(high, ours->GetPixelPtr(i, j)[c]);
            }
          if (got < low - 4 || got > high + 4) ++outside;
          total += std::abs(got - ours->GetPixelPtr(x, y)[c]);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_LE(total, int64_t(drawn.width) * drawn.height * 3 * 2);  // within 2 on average
  }
};

TEST_F(AlbumPdfTest, PopplerReadsThePagesWeRendered) {
  Build();
  for (const int32_t draft : {1, 0}) {
    SCOPED_TRACE(draft);
    const std::string base = folder.Path() + (draft ? "draft" : "final");
    ASSERT_EQ(album->ExportPdf({}, nullptr, (base + ".jpg").c_str(), draft, 0, 1, 1), 1);
    // 300 x 100 pixels at 300 dpi are 72 x 24 points.
    EXPECT_EQ(Info(base + ".pdf", "Pages"), "2");
    EXPECT_EQ(Info(base + ".pdf", "Page size"), "72 x 24 pts");
    EXPECT_EQ(Info(base + "_cover.pdf", "Pages"), "1");
    ExpectPage(base + ".pdf", 1, PageAt(1), draft);  // pages count from 1
    ExpectPage(base + ".pdf", 2, PageAt(2), draft);
    ExpectPage(base + "_cover.pdf", 1, PageAt(3), draft);
  }
}

// A PDF export whose file cannot be written whole answers the failure and leaves the documents
// that were there before untouched.
TEST_F(AlbumExportTest, FailingPdfKeepsTheOldDocuments) {
  RedAlbum(2, 120, 80);
  const std::string base = folder.Path() + "book";
  const fixtures::Bytes old(20000, 'o');
  fixtures::WriteFile(base + ".pdf", old);
  fixtures::WriteFile(base + "_cover.pdf", old);
  const int files = folder.CountFiles("");
  const int code =
      fixtures::WithFileSizeLimit(600, [&] { return album->ExportPdf({}, nullptr, (base + ".pdf").c_str(), 1, 0, 1, 1); });
  EXPECT_EQ(code, FMT_ERR_WRITE);
  EXPECT_EQ(fixtures::ReadFile(base + ".pdf"), old);
  EXPECT_EQ(fixtures::ReadFile(base + "_cover.pdf"), old);
  EXPECT_EQ(folder.CountFiles(""), files);  // no temporary file left behind
  // A folder that does not exist: nothing is written and the open failure comes back.
  EXPECT_EQ(album->ExportPdf({}, nullptr, (folder.Path() + "no/such/book.pdf").c_str(), 1, 0, 1, 1), FMT_ERR_OPEN);
}

// Every spread of a saved album renders to the same bytes after the album is read back, as a draft
// and in final quality (the reader gives containers without a picture colour placeholders: a
// transparent one must neither mask, draw nor smooth).
TEST_F(AlbumPdfTest, SavedAndReloadedAlbumRendersAlike) {
  Build();
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  o->image->opacity = 70;
  o->mask->ResetToRect(60, 20, 80, 40);
  o->mask->color = {90, 90, 90, 255};
  o->mask->previewSurface = new CSurfaceData(1, 1, 1);
  *o->mask->previewSurface->GetPixelPtr8(0, 0) = 90;
  auto renders = [&] {
    std::vector<std::vector<uint8_t>> all;
    for (int i = 1; i <= project->pages->Count(); ++i)
      for (int32_t draft : {1, 0}) {
        std::unique_ptr<CSurfaceData> s(album->RenderPage(PageAt(i), draft, 0, 1, 1));
        std::vector<uint8_t> bytes;
        for (int y = 0; s && y < s->GetHeight(); ++y)
          bytes.insert(bytes.end(), s->GetRowPtr(y), s->GetRowPtr(y) + 4 * s->GetWidth());
        all.push_back(bytes);
      }
    return all;
  };
  const auto before = renders();
  const std::string path = folder.Path() + "kept.tmva";
  ASSERT_EQ(album->Save(path.c_str(), nullptr), 1);
  ASSERT_EQ(album->Load(path.c_str()), 1);
  const auto after = renders();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << "render " << i;
}

}  // namespace
}  // namespace tvx::test
