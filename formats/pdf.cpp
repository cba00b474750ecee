/*
 * Writes a PDF document whose pages show JPEG images, sending each object to the file at once and
 * noting its byte offset for the closing cross-reference table. The calls run BeginDocument, then
 * AddImage and page blocks of BeginPage, PlaceImage and EndPage, then EndDocument. AddImage
 * belongs outside a page block, because it starts objects of its own while the page's stream is
 * still open. Page and image references gather in kids_ and xobjects_ until EndDocument writes
 * them out. A failed write or image is remembered and makes EndDocument report an error.
 */
#include "formats/pdf.h"

#include <algorithm>
#include <ctime>

#include "formats/jpg.h"
#include "formats/save_file.h"
#include "platform/os/number_text.h"
#include "platform/os/program_folder.h"

namespace {

const std::string CR = "\r";

std::string Int(long long v) { return tvx::os::FormatInt(v); }
std::string F(double v) { return tvx::os::FormatFixed(v, 6); }  // "%f"

// Pads with zeros on the left, so 7 at width 2 gives 07; a longer number is kept whole.
std::string Padded(long long v, int width) {
  std::string s = Int(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

struct PageSize {
  uint8_t code;
  float width, height;  // inches
};
constexpr PageSize kPageSizes[] = {
    {0, 8.268f, 11.693f}, {1, 11.693f, 16.535f}, {2, 5.8465f, 8.268f}, {10, 8.5f, 11.0f},
    {11, 8.5f, 12.0f},    {20, 3.937f, 5.907f},  {21, 5.117f, 7.087f},
};

}  // namespace

// Zero takes the number after the highest so far; an explicit number may be lower, as when
// EndDocument writes 4 and then 3.
int CFormat_PDFObj::BeginObject(int n) {
  if (n == 0) n = highest_ + 1;
  highest_ = std::max(highest_, n);
  if (static_cast<size_t>(n) >= entries_.size()) entries_.resize(static_cast<size_t>(n) + 1);
  // The offset is taken before the object's first line is written, since the table must point at
  // that line. The text is 19 characters, and WriteLine's newline makes the 20 bytes a
  // cross-reference entry must have.
  entries_[static_cast<size_t>(n)] = Padded(Position(), 10) + " 00000 n ";
  WriteLine(Int(n) + " 0 obj");
  return n;
}

// A short write only sets the flag; later writes still run, and EndDocument checks it at the end.
void CFormat_PDFObj::WriteBytes(const void* data, size_t size) {
  if (size > 0 && out_->Write(data, 1, size) != size) failed_ = true;
}

void CFormat_PDFObj::WriteLine(const std::string& text) {
  WriteBytes(text.data(), text.size());
  WriteBytes("\n", 1);
}

void CFormat_PDFObj::WriteXref() {
  for (int n = 1; n <= highest_; ++n) {
    const size_t i = static_cast<size_t>(n);
    // A number reserved but never written is listed as free.
    WriteLine(i < entries_.size() && !entries_[i].empty() ? entries_[i] : "0000000000 65535 f ");
  }
}

// Without a path the document goes to temp.pdf in the program folder. If the file does not open,
// table_ stays null, and the methods that write test for that.
CFormat_PDF::CFormat_PDF(const char* path) {
  const std::string target = path ? path : tvx::os::ProgramFolder() + "temp.pdf";
  file_ = std::make_unique<CSaveFile>(target.c_str());
  if (file_->IsOpen()) table_ = std::make_unique<CFormat_PDFObj>(&file_->Stream());
  SetPageSize(PAGE_A4, 0, 0);
}

CFormat_PDF::~CFormat_PDF() = default;  // an unfinished document leaves no file

// The given width and height, in page units, count only for a code that is not in the table. At 72
// units per inch, code 0 is 8.268 * 72 = 595.3 wide.
void CFormat_PDF::SetPageSize(uint8_t code, float width, float height) {
  pageCode_ = code;
  pageWidth_ = width;
  pageHeight_ = height;
  for (const PageSize& p : kPageSizes)
    if (p.code == code) {
      pageWidth_ = p.width * resolution_;
      pageHeight_ = p.height * resolution_;
    }
}

// Call this before setting a custom size: table sizes are worked out again from the code, while
// any other code gets 0 by 0.
void CFormat_PDF::SetResolution(uint16_t pointsPerInch) {
  resolution_ = pointsPerInch;
  SetPageSize(pageCode_, 0, 0);
}

int CFormat_PDF::BeginDocument() {
  if (!table_) return 0;
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const std::string date = Padded(t.tm_year + 1900, 4) + Padded(t.tm_mon + 1, 2) + Padded(t.tm_mday, 2) +
                           Padded(t.tm_hour, 2) + Padded(t.tm_min, 2) + Padded(t.tm_sec, 2);
  table_->WriteLine("%PDF-1.3");
  table_->BeginObject(1);
  table_->WriteLine("<<" + CR + "/Title (" + title_ + ")" + CR + "/Author (-)" + CR + "/Creator (TAVRIX)" + CR +
                    "/Producer (RAVN SOFTWARE)" + CR + "/CreationDate (D:" + date + "+01'00')" + CR + ">>");
  table_->EndObject();
  table_->BeginObject(2);
  table_->WriteLine("<<" + CR + "/Type /Catalog" + CR + "/Pages 3 0 R" + CR + "/PageLayout /OneColumn" + CR +
                    "/PageMode /UseNone" + CR + "/Lang (it)" + CR +
                    "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>" + CR +
                    ">>");
  table_->EndObject();
  // Numbers 3 and 4 are kept for the page tree and the resources, which EndDocument writes once
  // their contents are known.
  table_->Reserve(4);
  return 1;
}

// The returned pointer leads into imageName_, so it holds only until the next call. A failed image
// still gets a new name, which lets the caller go on building pages.
const char* CFormat_PDF::AddImage(CSurfaceData*& surface, int quality) {
  imageName_.clear();
  if (!table_) return imageName_.c_str();
  CFormat_JPG jpg;
  jpg.SetQuality(static_cast<int16_t>(std::clamp(quality, -1, 1000)));
  uint8_t* bytes = nullptr;
  int64_t length = 0;
  if (!surface || jpg.SaveMemory(surface, bytes, length) != FMT_OK) {
    // The document cannot be whole any more; EndDocument reports it.
    table_->SetFailed();
    delete[] bytes;
    imageName_ = "Img" + Int(++imageCount_);
    return imageName_.c_str();
  }
  const int n = table_->BeginObject(0);
  imageName_ = "Img" + Int(++imageCount_);
  // A grey surface is encoded with one component.
  const char* colourSpace = surface->GetBytesPerPixel() == 1 ? "/DeviceGray" : "/DeviceRGB";
  // The length is a reference to the next object, so no other object may begin before it: image 5
  // has its length in 6.
  table_->WriteLine("<<" + CR + "/Type /XObject" + CR + "/Subtype /Image" + CR + "/Filter /DCTDecode" + CR +
                    "/Name /" + imageName_ + CR + "/Width " + Int(surface->GetWidth()) + " " + CR + "/Height " +
                    Int(surface->GetHeight()) + " " + CR + CR + "/BitsPerComponent 8" + CR + "/ColorSpace " +
                    colourSpace + CR + "/Length " + Int(n + 1) + " 0 R" + CR);
  const std::string open = CR + ">>" + CR + "stream\n";
  table_->WriteBytes(open.data(), open.size());
  table_->WriteBytes(bytes, static_cast<size_t>(length));
  // This carriage return follows the JPEG bytes and is not counted in the length.
  table_->WriteLine(CR + "endstream");
  table_->EndObject();
  table_->BeginObject(0);
  table_->WriteLine(Int(length));
  table_->EndObject();
  delete[] bytes;
  xobjects_ += "/" + imageName_ + " " + Int(n) + " 0 R ";
  return imageName_.c_str();
}

// A page takes three consecutive numbers: page 7 has its content stream in 8 and that stream's
// length in 9, written by EndPage. An object begun in between would shift them.
int CFormat_PDF::BeginPage() {
  ++pageCount_;
  if (!table_) return pageCount_;
  const int p = table_->BeginObject(0);
  table_->WriteLine("<<" + CR + "/Type /Page" + CR + "/Parent 3 0 R" + CR + "/Contents " + Int(p + 1) + " 0 R" + CR +
                    ">>");
  table_->EndObject();
  kids_ += Int(p) + " 0 R ";
  table_->BeginObject(0);
  table_->WriteLine("<<" + CR + " /Length " + Int(p + 2) + " 0 R" + CR + " >>" + CR + "stream");
  // Taken just after the stream line, so that EndPage measures the content alone.
  streamStart_ = table_->Position();
  return pageCount_;
}

void CFormat_PDF::PlaceImage(const char* name, unsigned x, unsigned y, unsigned width, unsigned height) {
  PlaceImageExact(name, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height));
}

void CFormat_PDF::PlaceImageExact(const char* name, float x, float y, float width, float height) {
  if (!table_ || !name) return;
  // y runs down from the top of the page, but PDF counts up from the bottom: on a page 842 high, y
  // 50 and height 200 give 842 - 250 = 592.
  const float bottom = pageHeight_ - (y + height);
  // The matrix stretches the image's unit square to the wanted size; q and Q keep it from
  // affecting the next placement.
  table_->WriteLine("q" + CR + F(width) + "  0 0 " + F(height) + " " + F(x) + " " + F(bottom) + " cm" + CR + "/" +
                    name + " Do" + CR + "Q");
}

void CFormat_PDF::EndPage() {
  if (!table_) return;
  const int64_t length = table_->Position() - streamStart_;
  table_->WriteLine("endstream");
  table_->EndObject();
  table_->BeginObject(0);
  table_->WriteLine(Int(length));
  table_->EndObject();
}

// Works once: a second call writes nothing and returns FMT_ERR_WRITE.
int CFormat_PDF::EndDocument() {
  if (!table_) return FMT_ERR_OPEN;
  if (finished_) return FMT_ERR_WRITE;
  finished_ = true;
  table_->BeginObject(4);
  table_->WriteLine("<<" + CR + "/ProcSet [/PDF /Text  /ImageB /ImageC /ImageI ]" + CR + "/XObject <<" + CR +
                    xobjects_ + ">>" + CR + ">>");
  table_->EndObject();
  table_->BeginObject(3);
  // All pages inherit this one size, the one in force now, so it must not change after images have
  // been placed by it.
  table_->WriteLine("<<" + CR + "/Type /Pages " + CR + "/Count " + Int(pageCount_) + " " + CR + "/MediaBox [0 0 " +
                    F(pageWidth_) + " " + F(pageHeight_) + " ]" + CR + "/CropBox [0 0 " + F(pageWidth_) + " " +
                    F(pageHeight_) + " ]" + CR + "/Kids [" + kids_ + " ]" + CR + "/Resources 4 0 R" + CR + ">>");
  table_->EndObject();
  const int64_t xref = table_->Position();
  // Entry 0, the head of the free list, counts too: with 9 as the highest number the size is 10.
  const int size = table_->GetHighest() + 1;
  table_->WriteLine("xref");
  table_->WriteLine("0 " + Int(size));
  table_->WriteLine("0000000000 65535 f ");
  table_->WriteXref();
  table_->WriteLine("trailer" + CR + "<<" + CR + "/Size " + Int(size) + CR + "/Info 1 0 R " + CR + "/Root 2 0 R " + CR +
                    ">>");
  table_->WriteLine("startxref" + CR + " " + Int(xref));
  table_->WriteLine("%%EOF" + CR);
  return file_->Commit(!table_->Failed()) ? FMT_OK : FMT_ERR_WRITE;
}
