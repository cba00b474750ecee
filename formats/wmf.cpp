/*
 * Renders a placeable WMF or an EMF into a 32-bit surface. Load opens the file and leaves the rest
 * to Decode, which reads the whole stream into memory, tells the kind by its header bytes and
 * works out the pixel size. CMetafilePlayer then draws the records onto a white QImage, and its
 * rows are copied into a new surface. The byte readers do no bounds checks, so each header test
 * looks at the buffer's size before it reads.
 */
#include "formats/wmf.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstring>
#include <vector>

#include "formats/format_io.h"
#include "formats/metafile_player.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kWmfHeaderBytes = 18;

// Little-endian readers: bytes D7 CD at `at` give 0xCDD7. The caller guarantees that the two or
// four bytes lie inside `b`.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
int16_t I16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | uint32_t(U16(b, at + 2)) << 16; }
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// The placeable header: its key, the exclusive-or of its first ten words, and units per inch in 1..2540.
bool CheckPlaceableHeader(const std::vector<uint8_t>& b) {
  if (b.size() < kPlaceableBytes || U32(b, 0) != kPlaceableKey) return false;
  uint16_t sum = 0;
  for (size_t i = 0; i < 10; ++i) sum ^= U16(b, i * 2);
  const uint16_t inch = U16(b, 14);
  return sum == U16(b, 20) && inch >= 1 && inch <= 2540;
}

}  // namespace

CFormat_WMF::CFormat_WMF() : progress_(new CProgressBarLoading()) {}

CFormat_WMF::~CFormat_WMF() { delete progress_; }

int CFormat_WMF::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

int CFormat_WMF::Save(CSurfaceData*&, const char*) { return FMT_ERR_DISABLED; }

// The height step works on the result of the width step, so one pass is enough: 8000 x 16000
// becomes 4000 x 8000 and then 2000 x 4000. Each step scales the other side first, because it
// divides by the old value.
void CFormat_WMF::LimitSize(int64_t& w, int64_t& h) {
  if (w > kMaxSide) {
    h = h * kMaxSide / w;
    w = kMaxSide;
  }
  if (h > kMaxSide) {
    w = w * kMaxSide / h;
    h = kMaxSide;
  }
  // A very thin picture keeps one pixel across.
  if (w < 1) w = 1;
  if (h < 1) h = 1;
}

int CFormat_WMF::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  progress_->Begin();
  int result = FMT_ERR_DECODE;
  try {
    const int64_t size = stream->Size();
    std::vector<uint8_t> file;
    if (size > 0 && stream->Seek(0, 0)) {
      file.resize(static_cast<size_t>(size));
      // A short read shrinks the buffer, so the size checks below count only bytes that were read.
      file.resize(stream->Read(file.data(), 1, file.size()));
    }
    int64_t w = 0, h = 0;
    bool placeable = false, emf = false;
    int box[4] = {};
    size_t recordsAt = 0, recordsSize = 0;
    if (CheckPlaceableHeader(file) && file.size() >= kPlaceableBytes + kWmfHeaderBytes) {
      const uint16_t type = U16(file, kPlaceableBytes);
      // The header gives its size in 16-bit words; 64-bit arithmetic keeps a count such as
      // 0x80000009 from wrapping round to 18 bytes.
      const uint64_t bytes = uint64_t(U32(file, kPlaceableBytes + 6)) * 2;
      if ((type == 1 || type == 2) && bytes >= kWmfHeaderBytes && bytes <= file.size() - kPlaceableBytes) {
        placeable = true;
        for (int i = 0; i < 4; ++i) box[i] = I16(file, 6 + i * 2);
        const int64_t inch = U16(file, 14);
        const double dpi = CMetafilePlayer::kScreenDpi;
        // Multiplying before dividing keeps the fraction until the end: at 96 dpi, 700 units at
        // 1000 per inch are 67 pixels.
        w = static_cast<int64_t>(dpi) * (int64_t(box[2]) - box[0]) / inch;
        h = (int64_t(box[3]) - box[1]) * static_cast<int64_t>(dpi) / inch;
        recordsAt = kPlaceableBytes + kWmfHeaderBytes;
        recordsSize = static_cast<size_t>(bytes) - kWmfHeaderBytes;
      }
    }
    if (!placeable && file.size() >= 88 && U32(file, 0) == 1 && U32(file, 40) == kEmfSignature &&
        U32(file, 4) >= 88 && U32(file, 4) <= file.size()) {
      emf = true;
      w = int64_t(I32(file, 16)) - I32(file, 8);
      h = int64_t(I32(file, 20)) - I32(file, 12);
    }
    // Neither kind, or a picture without area (an empty or inverted box).
    if ((!placeable && !emf) || w <= 0 || h <= 0) {
      progress_->End();
      return FMT_ERR_DECODE;
    }
    // Only after the area test: LimitSize raises a zero side to 1 and would make an empty picture
    // look valid.
    LimitSize(w, h);

    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull()) {
      progress_->End();
      return FMT_FAILED;
    }
    image.fill(Qt::white);  // what the picture does not draw is white
    {
      // The inner scope ends the painter before the image's pixels are read.
      QPainter painter(&image);
      if (placeable) CMetafilePlayer::PlayWmf(painter, file.data() + recordsAt, recordsSize, box, int(w), int(h));
      else CMetafilePlayer::PlayEmf(painter, file.data(), file.size(), int(w), int(h));
    }
    CSurfaceData* s = nullptr;
    if (CreateSurface(s, w, h) != FMT_OK) {
      progress_->End();
      return FMT_ERR_DECODE;
    }
    out = s;
    progress_->SetProgress(50, 100);
    {
      CPixelsMapped mapped(s);
      // The image's 32-bit pixels are B, G, R and an opaque fourth byte in memory, as ours are.
      for (int y = 0; y < h; ++y) std::memcpy(s->GetRowPtr(y), image.constScanLine(y), static_cast<size_t>(w) * 4);
    }
    progress_->SetProgress(100, 100);
    result = FMT_OK;
  } catch (...) {
    result = FMT_ERR_DECODE;
  }
  progress_->End();
  return result;
}
