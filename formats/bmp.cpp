#include "formats/bmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "formats/format_io.h"
#include "formats/save_file.h"

namespace {

constexpr int kColourTableEntries = 264;

// An encoded run of two bytes paints at most 255 pixels (RLE4 as RLE8), some 128 pixels a byte;
// eight times that leaves room for files that skip pixels with deltas or end early.
constexpr int64_t kRlePixelsPerByte = 1024;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void Put16(uint8_t* p, uint32_t v) { p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF; }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v & 0xFFFF), Put16(p + 2, v >> 16); }

// Bytes of one stored row: whole 32-bit words.
int64_t RowBytes(int64_t width, int64_t bits) { return (bits * width + 31) / 32 * 4; }

// Bytes of `rows` stored rows, saturated at INT64_MAX: header fields are not bounded yet when it is
// first asked, and a saturated size fails every comparison with what a file holds.
int64_t ImageBytes(int64_t width, int64_t bits, int64_t rows) {
  if (width <= 0 || rows <= 0) return 0;
  int64_t bytes = 0;
  if (__builtin_mul_overflow(RowBytes(width, bits), rows, &bytes)) return std::numeric_limits<int64_t>::max();
  return bytes;
}

// Row buffers keep 256 spare bytes, rounded up to 4.
size_t BufferBytes(int64_t rowBytes) { return static_cast<size_t>((rowBytes + 256 + 3) / 4 * 4); }

float DpiOf(int32_t pelsPerMeter) {
  // A file that stores no resolution loads at the 96 dpi default.
  return pelsPerMeter > 0 ? static_cast<float>(pelsPerMeter * 254.0 * 0.0001 + 0.5) : 0.0f;
}

}  // namespace

CFormat_BMP::CFormat_BMP() : progress_(new CProgressBarLoading()) {}
CFormat_BMP::~CFormat_BMP() { delete progress_; }

int CFormat_BMP::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return ReadBmp(&file, 0, file.Size(), out);
}

int CFormat_BMP::LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  if (offset < 0 || length < 0) return FMT_ERR_OPEN;
  const int64_t size = file.Size();
  return ReadBmp(&file, offset, std::min(size, offset > size - length ? size : offset + length), out);
}

int CFormat_BMP::ReadBmp(CIOManager* in, int64_t start, int64_t end, CSurfaceData*& out) {
  if (!in) return FMT_ERR_OPEN;
  try {
    return ReadRun(in, start, end, out);
  } catch (...) {
    return FMT_ERR_READ;
  }
}

bool CFormat_BMP::ReadInfoHeader(CIOManager* in, int64_t headerStart, InfoHeader& h) {
  // The 12-byte OS/2 header is complete after its first 12 bytes; every other one needs 40.
  uint8_t b[40] = {};
  if (in->Read(b, 1, 12) != 12) return false;
  if (U32(b) != 12 && in->Read(b + 12, 1, 28) != 28) return false;
  h = InfoHeader{};
  h.size = U32(b);
  if (h.size == 12) {
    h.width = U16(b + 4);
    h.height = U16(b + 6);
    h.planes = U16(b + 8);
    h.bitCount = U16(b + 10);
    h.core = true;
  } else {
    h.width = static_cast<int32_t>(U32(b + 4));
    h.height = static_cast<int32_t>(U32(b + 8));
    h.planes = U16(b + 12);
    h.bitCount = U16(b + 14);
    h.compression = U32(b + 16);
    h.imageSize = U32(b + 20);
    h.xPelsPerMeter = static_cast<int32_t>(U32(b + 24));
    h.yPelsPerMeter = static_cast<int32_t>(U32(b + 28));
    h.colorsUsed = U32(b + 32);
    h.colorsImportant = U32(b + 36);
    if (h.size == 64) {
      if (!in->Seek(headerStart + 64, 0)) return false;
    } else if (h.size > 40) {
      const int64_t needed = ImageBytes(h.width, h.bitCount, std::abs(static_cast<int64_t>(h.height)));
      if (h.imageSize < needed || h.planes != 1 || h.colorsUsed != 0) return false;
      // Uncompressed: skip the rest; otherwise the longer headers' bit-field masks come next.
      if (h.compression == 0 && !in->Seek(headerStart + h.size, 0)) return false;
    } else if (h.size != 40) {
      return false;
    }
  }
  // A header that describes no image is refused along with the others.
  if (h.width <= 0 || h.height == 0) return false;
  if (h.imageSize == 0) {
    const int64_t computed = ImageBytes(h.width, h.bitCount, std::abs(static_cast<int64_t>(h.height)));
    h.imageSize = computed > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                    : static_cast<uint32_t>(computed);
  }
  if (h.colorsUsed == 0 && h.bitCount <= 8) h.colorsUsed = 1u << h.bitCount;
  return true;
}

int CFormat_BMP::ReadRun(CIOManager* in, int64_t start, int64_t end, CSurfaceData*& out) {
  std::memset(colours_, 0, sizeof colours_);
  if (start < 0 || !in->Seek(start, 0)) return FMT_ERR_OPEN;
  uint8_t fileHeader[14];
  if (in->Read(fileHeader, 1, 14) != 14) return FMT_ERR_OPEN;
  int64_t dataOffset = U32(fileHeader + 10);
  int64_t headerStart = start + 14;
  if (U16(fileHeader) != 0x4D42) {
    // No file header: the info header comes first and the pixels follow the colour table.
    dataOffset = 0;
    headerStart = start;
    if (!in->Seek(start, 0)) return FMT_ERR_OPEN;
  }
  InfoHeader h;
  if (!ReadInfoHeader(in, headerStart, h)) return FMT_ERR_READ;

  const bool topDown = h.height < 0;
  const int64_t width = h.width;
  const int64_t height = std::abs(static_cast<int64_t>(h.height));
  if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;

  // Which variants are taken, before anything is allocated.
  const int bits = h.bitCount;
  const uint32_t comp = h.compression;
  switch (bits) {
    case 1: case 4: case 8:
      if (comp > 2) return FMT_ERR_UNSUPPORTED;
      break;
    case 16: case 32:
      if (comp != 0 && comp != 3) return FMT_ERR_UNSUPPORTED;
      break;
    case 24:
      if (comp != 0) return FMT_ERR_UNSUPPORTED;
      break;
    default:
      return FMT_ERR_DECODE;
  }

  // The colour table, capped at its 264 entries; the rest of a longer one is skipped.
  if (h.colorsUsed > 0) {
    const int entryBytes = h.core ? 3 : 4;
    const int64_t take = std::min<int64_t>(h.colorsUsed, kColourTableEntries);
    uint8_t e[4] = {};
    for (int64_t i = 0; i < take; ++i) {
      if (in->Read(e, 1, entryBytes) != static_cast<size_t>(entryBytes)) return FMT_ERR_DECODE;
      colours_[i][0] = e[0], colours_[i][1] = e[1], colours_[i][2] = e[2], colours_[i][3] = 255;
    }
    if (h.colorsUsed > take && !in->Seek((h.colorsUsed - take) * entryBytes, 1)) return FMT_ERR_DECODE;
  }

  uint32_t masks[4];
  if (bits == 16) {
    if (comp == 3) {
      uint8_t m[12];
      if (in->Read(m, 1, 12) != 12) return FMT_ERR_DECODE;
      masks[0] = U32(m), masks[1] = U32(m + 4), masks[2] = U32(m + 8), masks[3] = 0;
    } else {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0x8000;
    }
  } else if (bits == 32) {
    if (comp == 3) {
      uint8_t m[16];
      if (in->Read(m, 1, 16) != 16) return FMT_ERR_DECODE;
      masks[0] = U32(m), masks[1] = U32(m + 4), masks[2] = U32(m + 8), masks[3] = U32(m + 12);
    } else {
      masks[0] = 0x00FF0000, masks[1] = 0x0000FF00, masks[2] = 0x000000FF, masks[3] = 0xFF000000;
    }
  }
  if (dataOffset != 0 && !in->Seek(start + dataOffset, 0)) return FMT_ERR_DECODE;
  const int64_t dataStart = in->Tell();
  const int64_t available = std::max<int64_t>(end - dataStart, 0);
  const bool rle = bits <= 8 && (comp == 1 || comp == 2);
  const int64_t rowBytes = RowBytes(width, bits);
  // Uncompressed pixels must all be in the file, and run-length codes must be able to cover the
  // picture: a short file allocates nothing.
  if (!rle && rowBytes * height > available) return FMT_ERR_DECODE;
  if (rle && !PlausibleBytes(width * height, available, kRlePixelsPerByte)) return FMT_ERR_DECODE;

  std::vector<uint8_t> data;
  if (rle) {
    // A run-length stream never needs much more than two bytes a pixel; anything beyond is not read.
    const int64_t cap = 2 * (width + 2) * height + 65536;
    data.resize(static_cast<size_t>(std::min(available, cap)));
    data.resize(in->Read(data.data(), 1, data.size()));
  }

  CSurfaceData* s;
  try {
    s = new CSurfaceData(static_cast<int>(width), static_cast<int>(height), 4, CMemManager::ModeAuto);
  } catch (...) {
    return FMT_ERR_NOMEM;
  }
  s->SetDpi(DpiOf(h.xPelsPerMeter), DpiOf(h.yPelsPerMeter));
  progress_->Begin();
  s->MapPixels();
  int result = FMT_OK;
  if (rle) {
    DecodeRle(data.data(), static_cast<int64_t>(data.size()), *s, comp != 1);
  } else {
    std::vector<uint8_t> row(BufferBytes(rowBytes));
    const int w = static_cast<int>(width), hh = static_cast<int>(height);
    for (int y = 0; y < hh; ++y) {
      progress_->SetProgress(y, hh);
      if (in->Read(row.data(), 1, static_cast<size_t>(rowBytes)) != static_cast<size_t>(rowBytes)) {
        result = FMT_ERR_DECODE;
        break;
      }
      uint8_t* d = s->GetRowPtr(y);
      if (bits <= 8) ExpandIndexedRow(row.data(), d, w, bits);
      else if (bits == 24) ExpandRgbRow(row.data(), d, w);
      else ExpandBitFieldsRow(row.data(), d, w, bits, masks);
    }
  }
  s->UnmapPixels();
  if (result != FMT_OK) {
    progress_->End();
    delete s;
    return result;
  }
  // Rows stored bottom-up: the first file row becomes the bottom row. A bitmap is always opaque.
  if (!topDown) s->Flip();
  s->SetAlpha(255);
  progress_->End();
  out = s;
  return FMT_OK;
}

void CFormat_BMP::ExpandIndexedRow(const uint8_t* src, uint8_t* dst, int width, int bits) const {
  for (int x = 0; x < width; ++x) {
    int index;
    if (bits == 1) index = (src[x >> 3] >> (7 - (x & 7))) & 1;
    else if (bits == 4) index = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
    else index = src[x];
    std::memcpy(dst + 4 * x, colours_[index], 4);
  }
}

void CFormat_BMP::ExpandRgbRow(const uint8_t* src, uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, src += 3, dst += 4) {
    dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
  }
}

void CFormat_BMP::ExpandBitFieldsRow(const uint8_t* src, uint8_t* dst, int width, int bits, const uint32_t masks[4]) {
  if (bits == 16) {
    int shift[3], up[3];
    for (int c = 0; c < 3; ++c) {
      int n = 0, s = -1;
      for (int b = 0; b < 16; ++b)
        if (masks[c] >> b & 1) {
          ++n;
          if (s < 0) s = b;
        }
      shift[c] = s < 0 ? 0 : s;
      up[c] = std::max(0, 8 - n);
    }
    for (int x = 0; x < width; ++x, dst += 4) {
      const uint32_t px = U16(src + 2 * x);
      // masks are red, green, blue; the pixel is B, G, R, A
      for (int c = 0; c < 3; ++c) dst[2 - c] = static_cast<uint8_t>(((px & masks[c]) >> shift[c]) << up[c]);
      dst[3] = 255;
    }
    return;
  }
  int index[4];
  for (int c = 0; c < 4; ++c) {
    index[c] = 0;
    for (int k = 8; k <= 24; k += 8)
      if (masks[c] >> k) ++index[c];
  }
  for (int x = 0; x < width; ++x, src += 4, dst += 4) {
    dst[0] = src[index[2]], dst[1] = src[index[1]], dst[2] = src[index[0]], dst[3] = src[index[3]];
  }
}

// Run-length codes write into row y of the file's order; pixels outside the image are dropped.
// RLE8 runs repeat one index; RLE4 runs alternate the two nibbles of their byte, and absolute runs
// hold one index a byte or a nibble, padded to a 16-bit boundary.
void CFormat_BMP::DecodeRle(const uint8_t* data, int64_t length, CSurfaceData& s, bool fourBit) {
  const int64_t w = s.GetWidth(), h = s.GetHeight();
  int64_t x = 0, y = 0, i = 0;
  auto put = [&](int index) {
    if (x < w && y < h) std::memcpy(s.GetPixelPtr(static_cast<int>(x), static_cast<int>(y)), colours_[index], 4);
    if (x < w) ++x;
  };
  auto indexOf = [&](int byte, int k) { return !fourBit ? byte : (k & 1) ? (byte & 0x0F) : (byte >> 4); };
  while (i + 1 < length && y < h) {
    progress_->SetProgress(static_cast<int>(i * 100 / length), 100);
    const int count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count && x < w; ++k) put(indexOf(value, k));
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= length) break;
      x = std::min(x + data[i], w);
      y += data[i + 1];
      i += 2;
    } else {
      const int bytes = fourBit ? (value + 1) / 2 : value;
      for (int k = 0; k < value; ++k) {
        const int64_t at = i + (fourBit ? k / 2 : k);
        if (at >= length) break;
        put(indexOf(data[at], k));
      }
      i += bytes + (bytes & 1);
    }
  }
}

int CFormat_BMP::Save(CSurfaceData*& surface, const char* path) {
  if (!surface) return FMT_ERR_WRITE;
  try {
    CSaveFile file(path);
    if (!file.IsOpen()) return FMT_ERR_OPEN;
    const int result = WriteRun(&file.Stream(), surface);
    if (!file.Commit(result == FMT_OK)) return result == FMT_OK ? FMT_ERR_WRITE : result;
    return result;
  } catch (...) {
    return FMT_ERR_WRITE;
  }
}

int CFormat_BMP::WriteRun(CIOManager* out, CSurfaceData* surface) {
  const int width = surface->GetWidth(), height = surface->GetHeight();
  const int64_t rowBytes = RowBytes(width, 24);
  const int64_t imageBytes = rowBytes * height;
  auto pelsPerMeter = [](float dpi) -> uint32_t {
    const double v = std::floor(dpi * 10000.0 / 254.0 + 0.5);
    if (!(v >= 0)) return 0;
    return v > 2147483647.0 ? 2147483647u : static_cast<uint32_t>(v);
  };
  uint8_t header[54] = {};
  header[0] = 'B', header[1] = 'M';
  Put32(header + 2, static_cast<uint32_t>(54 + imageBytes));
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(width));
  Put32(header + 22, static_cast<uint32_t>(height));
  Put16(header + 26, 1);
  Put16(header + 28, 24);
  Put32(header + 34, static_cast<uint32_t>(imageBytes));
  Put32(header + 38, pelsPerMeter(surface->GetDpi().first));
  Put32(header + 42, pelsPerMeter(surface->GetDpi().second));
  if (out->Write(header, 1, 54) != 54) return FMT_ERR_WRITE;

  std::vector<uint8_t> row(BufferBytes(rowBytes), 0);
  const bool grey = surface->GetBytesPerPixel() == 1;
  int result = FMT_OK;
  progress_->Begin();
  surface->MapPixels();
  for (int y = height - 1; y >= 0; --y) {
    progress_->SetProgress(height - y, height);
    const uint8_t* s = surface->GetRowPtr(y);
    for (int x = 0; x < width; ++x) {
      uint8_t* d = row.data() + 3 * x;
      if (grey) d[0] = d[1] = d[2] = s[x];
      else d[0] = s[4 * x], d[1] = s[4 * x + 1], d[2] = s[4 * x + 2];
    }
    if (out->Write(row.data(), 1, static_cast<size_t>(rowBytes)) != static_cast<size_t>(rowBytes)) {
      result = FMT_ERR_WRITE;
      break;
    }
  }
  surface->UnmapPixels();
  progress_->End();
  return result;
}
