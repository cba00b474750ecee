// Writes a PDF 1.3 document whose pages show JPEG images. CFormat_PDFObj numbers the objects, writes
// their brackets and lines and keeps the cross-reference table, which grows with the document.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/surface_data.h"

class CSaveFile;

class CFormat_PDFObj {
 public:
  explicit CFormat_PDFObj(CIOManager* out) : out_(out) {}

  // n = 0 takes the next free number. Returns the number used.
  int BeginObject(int n = 0);
  // The text followed by one LF.
  void WriteLine(const std::string& text);
  void WriteBytes(const void* data, size_t size);
  void EndObject() { WriteLine("endobj"); }
  void WriteXref();
  void Reserve(int n) { highest_ = std::max(highest_, n); }
  int GetHighest() const { return highest_; }
  int64_t Position() { return out_->Tell(); }
  bool Failed() const { return failed_; }
  void SetFailed() { failed_ = true; }

 private:
  CIOManager* out_;
  int highest_ = 0;
  std::vector<std::string> entries_;  // entry n: the cross-reference line of object n
  bool failed_ = false;
};

class CFormat_PDF {
 public:
  enum : uint8_t { PAGE_A4 = 0, PAGE_A3 = 1, PAGE_A5 = 2, PAGE_LETTER = 10, PAGE_8X12 = 11, PAGE_10X15 = 20,
                   PAGE_13X18 = 21, PAGE_CUSTOM = 255 };

  // The document goes to a temporary file beside `path` (the program folder's "temp.pdf" when null),
  // which EndDocument renames over it.
  explicit CFormat_PDF(const char* path = nullptr);
  ~CFormat_PDF();
  CFormat_PDF(const CFormat_PDF&) = delete;
  CFormat_PDF& operator=(const CFormat_PDF&) = delete;

  // Width and height in points for the custom code; other codes take their size in inches times the
  // resolution.
  void SetPageSize(uint8_t code, float width, float height);
  // Points per inch; applies the stored page-size code again (so a custom size comes after it).
  void SetResolution(uint16_t pointsPerInch);
  float GetPageWidth() const { return pageWidth_; }
  float GetPageHeight() const { return pageHeight_; }

  int BeginDocument();  // 1, or 0 when the file could not be created
  // Writes the image object; its name stays valid until the next AddImage.
  const char* AddImage(CSurfaceData*& surface, int quality);
  int BeginPage();      // the page count
  // y is measured from the top of the page.
  void PlaceImage(const char* name, unsigned x, unsigned y, unsigned width, unsigned height);
  // The same in fractions of a point, for an image that fills a page whose size is not whole points.
  void PlaceImageExact(const char* name, float x, float y, float width, float height);
  void EndPage();
  // Writes the page tree, the cross-reference table and the trailer and puts the file in place:
  // FMT_OK, or FMT_ERR_WRITE (FMT_ERR_OPEN without a file) with no file left behind.
  int EndDocument();

 private:
  std::unique_ptr<CSaveFile> file_;
  std::unique_ptr<CFormat_PDFObj> table_;
  int64_t streamStart_ = 0;
  std::string kids_;
  std::string xobjects_;
  int32_t imageCount_ = 0;
  int32_t pageCount_ = 0;
  uint8_t pageCode_ = PAGE_A4;
  float pageWidth_ = 0;
  float pageHeight_ = 0;
  uint16_t resolution_ = 72;
  std::string title_;
  std::string imageName_;
  bool finished_ = false;
};
