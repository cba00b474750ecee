/*
 * Writes small PDF documents and reads them back as text, checking object numbers, offsets and
 * exact bytes. Parse follows the file from its tail to the cross-reference table and records where
 * each object starts; Object then cuts out one object for comparison. The writer is driven in a
 * fixed order: resolution, page size, BeginDocument, then image and page calls, and finally
 * EndDocument, which puts the file in place. Objects 1 to 4 are the info, catalog, page tree and
 * resources, and each page made by OnePage adds five more.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>

#include "formats/fixtures.h"
#include "formats/pdf.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// The document read back: every object's offset from the cross-reference table, checked against
// where its "n 0 obj" line really starts.
struct Parsed {
  std::string text;
  int size = 0;
  std::map<int, size_t> offsets;
};

// Uses EXPECT throughout because the ASSERT macros need a function returning void. A failed check
// therefore does not stop the parsing, and later steps work with whatever was found.
Parsed Parse(const std::string& path) {
  Parsed p;
  const Bytes b = ReadFile(path);
  p.text.assign(b.begin(), b.end());
  const std::string& t = p.text;
  EXPECT_EQ(t.rfind("%PDF-1.3\n", 0), 0u);
  EXPECT_EQ(t.substr(t.size() - 7), "%%EOF\r\n");
  const size_t sx = t.rfind("startxref\r ");
  EXPECT_NE(sx, std::string::npos);
  // The marker is 11 characters long, counting the carriage return and the space, so the number
  // starts right after it.
  const size_t xref = std::stoul(t.substr(sx + 11));
  EXPECT_EQ(t.compare(xref, 5, "xref\n"), 0);
  size_t at = xref + 5;
  const size_t eol = t.find('\n', at);
  EXPECT_EQ(t.compare(at, 2, "0 "), 0);
  p.size = std::stoi(t.substr(at + 2, eol - at - 2));
  at = eol + 1;
  EXPECT_EQ(t.substr(at, 20), "0000000000 65535 f \n");
  for (int n = 1; n < p.size; ++n) {
    // Table entries are exactly 20 bytes, which lets entry n be found by multiplication. Entry 0
    // is the free-list head checked above, so the loop starts at 1.
    const std::string entry = t.substr(at + 20 * n, 20);
    EXPECT_EQ(entry.substr(10), " 00000 n \n") << n;
    const size_t offset = std::stoul(entry.substr(0, 10));
    EXPECT_EQ(t.compare(offset, std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\n"), 0) << n;
    p.offsets[n] = offset;
  }
  EXPECT_NE(t.find("trailer\r<<\r/Size " + std::to_string(p.size) + "\r/Info 1 0 R \r/Root 2 0 R \r>>\n"),
            std::string::npos);
  return p;
}

// The result includes the closing "endobj" line. An object number absent from the table makes at()
// throw, which fails the test.
std::string Object(const Parsed& p, int n) {
  const size_t start = p.offsets.at(n);
  return p.text.substr(start, p.text.find("endobj\n", start) + 7 - start);
}

// Adds five objects in this order: image, image length, page, content stream, content length. The
// numbers expected in the tests below depend on that order.
void OnePage(CFormat_PDF& pdf, CSurfaceData* s) {
  const std::string name = pdf.AddImage(s, 80);
  pdf.BeginPage();
  pdf.PlaceImage(name.c_str(), 0, 0, static_cast<unsigned>(s->GetWidth()), static_cast<unsigned>(s->GetHeight()));
  pdf.EndPage();
}

}  // namespace

TEST(Pdf, OnePageDocumentParsesBack) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "album.pdf";
  auto s = Surface(600, 400, [](int x, int y) -> uint32_t { return 0xFF000000u | (x & 0xFF) << 8 | (y & 0xFF); });
  {
    CFormat_PDF pdf(path.c_str());
    pdf.SetResolution(72);
    pdf.SetPageSize(CFormat_PDF::PAGE_CUSTOM, 600, 400);
    ASSERT_EQ(pdf.BeginDocument(), 1);
    OnePage(pdf, s.get());
    EXPECT_FALSE(FileExists(path));  // the file is put in place when the document is complete
    ASSERT_EQ(pdf.EndDocument(), FMT_OK);
  }
  EXPECT_EQ(dir.CountFiles(""), 1);
  const Parsed p = Parse(path);
  // Nine objects plus the free entry 0: four for the document and five for the page.
  EXPECT_EQ(p.size, 10);

  // Image 5 with its length in 6; the stream holds the JPEG bytes exactly.
  const std::string image = Object(p, 5);
  EXPECT_EQ(image.rfind("5 0 obj\n<<\r/Type /XObject\r/Subtype /Image\r/Filter /DCTDecode\r/Name /Img1\r/Width 600 \r"
                        "/Height 400 \r\r/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R\r\n\r>>\rstream\n",
                        0),
            0u);
  // The JPEG data lies between the "stream" line and the carriage return before "endstream"; that
  // return is not part of the length. The start and end markers FF D8 and FF D9 must sit exactly
  // at these two limits.
  const size_t data = image.find("stream\n") + 7;
  const size_t end = image.find("\rendstream\n");
  const std::string lengthObject = Object(p, 6);
  EXPECT_EQ(lengthObject, "6 0 obj\n" + std::to_string(end - data) + "\nendobj\n");
  EXPECT_EQ(image.compare(data, 2, "\xFF\xD8"), 0);
  EXPECT_EQ(image.compare(end - 2, 2, "\xFF\xD9"), 0);

  EXPECT_EQ(Object(p, 7), "7 0 obj\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 8 0 R\r>>\nendobj\n");
  const std::string content = "q\r600.000000  0 0 400.000000 0.000000 0.000000 cm\r/Img1 Do\rQ\n";
  EXPECT_EQ(Object(p, 8), "8 0 obj\n<<\r /Length 9 0 R\r >>\rstream\n" + content + "endstream\nendobj\n");
  EXPECT_EQ(Object(p, 9), "9 0 obj\n" + std::to_string(content.size()) + "\nendobj\n");
  EXPECT_EQ(Object(p, 3), "3 0 obj\n<<\r/Type /Pages \r/Count 1 \r/MediaBox [0 0 600.000000 400.000000 ]\r"
                          "/CropBox [0 0 600.000000 400.000000 ]\r/Kids [7 0 R  ]\r/Resources 4 0 R\r>>\nendobj\n");
  EXPECT_EQ(Object(p, 4), "4 0 obj\n<<\r/ProcSet [/PDF /Text  /ImageB /ImageC /ImageI ]\r/XObject <<\r/Img1 5 0 R >>\r>>\n"
                          "endobj\n");
  // The date changes with each run, so only its form of 14 digits and the fixed offset are
  // compared.
  EXPECT_TRUE(std::regex_search(Object(p, 1), std::regex("/CreationDate \\(D:[0-9]{14}\\+01'00'\\)\r>>")));
  EXPECT_NE(Object(p, 2).find("/Pages 3 0 R\r"), std::string::npos);

  // An extra check by an independent reader, run only where pdftoppm is installed; elsewhere the
  // test passes without it.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
    const std::string cmd = "pdftoppm -r 10 -png '" + path + "' '" + dir.Path() + "page' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
}

TEST(Pdf, PagesImagesAndManyObjects) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "book.pdf";
  auto s = Surface(8, 8, [](int, int) -> uint32_t { return 0xFF808080; });
  {
    CFormat_PDF pdf(path.c_str());
    ASSERT_EQ(pdf.BeginDocument(), 1);
    for (int i = 0; i < 250; ++i) OnePage(pdf, s.get());
    ASSERT_EQ(pdf.EndDocument(), FMT_OK);
  }
  const Parsed p = Parse(path);
  // Page k owns objects 5k to 5k + 4, with its image at 5k and its page object at 5k + 2. So page
  // 250 has image 1250 and page object 1252, and the table size is 1255.
  EXPECT_EQ(p.size, 4 + 5 * 250 + 1);
  const std::string pages = Object(p, 3);
  EXPECT_NE(pages.find("/Count 250 \r"), std::string::npos);
  EXPECT_NE(pages.find("/Kids [7 0 R 12 0 R 17 0 R "), std::string::npos);
  EXPECT_NE(pages.find("1252 0 R  ]"), std::string::npos);
  EXPECT_NE(Object(p, 4).find("/Img250 1250 0 R >>"), std::string::npos);
}

TEST(Pdf, PageSizes) {
  tvx::test::TempFolder dir;
  CFormat_PDF pdf((dir.Path() + "x.pdf").c_str());
  // The defaults are A4 in inches at 72 units per inch. Named sizes follow the resolution, as
  // 8.268 x 300 = 2480.4 shows below.
  EXPECT_FLOAT_EQ(pdf.GetPageWidth(), 8.268f * 72);
  EXPECT_FLOAT_EQ(pdf.GetPageHeight(), 11.693f * 72);
  pdf.SetResolution(300);
  EXPECT_NEAR(pdf.GetPageWidth(), 2480.4, 0.01);
  EXPECT_NEAR(pdf.GetPageHeight(), 3507.9, 0.01);
  // A named size ignores the width and height passed with it: 8.5 inches x 300 gives 2550, not 1.
  pdf.SetPageSize(CFormat_PDF::PAGE_LETTER, 1, 1);
  EXPECT_FLOAT_EQ(pdf.GetPageWidth(), 2550.0f);
  pdf.SetPageSize(CFormat_PDF::PAGE_CUSTOM, 1000, 700);
  EXPECT_FLOAT_EQ(pdf.GetPageHeight(), 700.0f);
  pdf.SetResolution(150);  // a custom size set before the resolution is lost
  EXPECT_FLOAT_EQ(pdf.GetPageWidth(), 0.0f);
  EXPECT_FLOAT_EQ(pdf.GetPageHeight(), 0.0f);

  // Placement is measured from the top of the page.
  pdf.SetPageSize(CFormat_PDF::PAGE_CUSTOM, 1000, 700);
  ASSERT_EQ(pdf.BeginDocument(), 1);
  auto s = Surface(4, 4, [](int, int) -> uint32_t { return 0xFF000000; });
  CSurfaceData* sp = s.get();
  pdf.AddImage(sp, 90);
  pdf.BeginPage();
  pdf.PlaceImage("Img1", 10, 20, 300, 200);
  pdf.EndPage();
  ASSERT_EQ(pdf.EndDocument(), FMT_OK);
  const Bytes b = ReadFile(dir.Path() + "x.pdf");
  // PDF counts y upwards from the bottom edge, so the offset is 700 - 20 - 200 = 480.
  EXPECT_NE(std::string(b.begin(), b.end()).find("q\r300.000000  0 0 200.000000 10.000000 480.000000 cm\r/Img1 Do\rQ\n"),
            std::string::npos);
}

TEST(Pdf, UnwritableTargetOrUnfinishedDocumentLeavesNoFile) {
  tvx::test::TempFolder dir;
  {
    CFormat_PDF pdf((dir.Path() + "missing/x.pdf").c_str());
    // The calls after a failed BeginDocument must still be harmless, and EndDocument reports the
    // error.
    EXPECT_EQ(pdf.BeginDocument(), 0);
    auto s = Surface(4, 4, [](int, int) -> uint32_t { return 0; });
    CSurfaceData* sp = s.get();
    pdf.AddImage(sp, 80);
    pdf.BeginPage();
    pdf.PlaceImage("Img1", 0, 0, 4, 4);
    pdf.EndPage();
    EXPECT_EQ(pdf.EndDocument(), FMT_ERR_OPEN);
  }
  {
    CFormat_PDF pdf((dir.Path() + "y.pdf").c_str());
    ASSERT_EQ(pdf.BeginDocument(), 1);
  }
  // Counted after both writers are destroyed, so a leftover working file in the folder would show
  // up as well as a finished one.
  EXPECT_EQ(dir.CountFiles(""), 0);
}
