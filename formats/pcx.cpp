/*
 * Converts between run-length PCX data and surfaces of four bytes per pixel, held in blue, green,
 * red order with the fourth byte zero on reading. Load opens a file and hands it to Decode, which
 * checks the 128-byte header, creates the surface and sends it to the plane reader or the palette
 * reader; both expand their rows through DecodeRow. Save goes the other way, splitting each row
 * into planes for EncodePlane. Reading and writing share one progress object, which is ended on
 * the exception paths too.
 */
#include "formats/pcx.h"

#include <cstring>

#include "formats/format_io.h"
#include "formats/save_file.h"

// The progress object is owned through a raw pointer and deleted in the destructor, which is why
// the class cannot be copied.
CFormat_PCX::CFormat_PCX() : progress_(new CProgressBarLoading()) {}

CFormat_PCX::~CFormat_PCX() { delete progress_; }

int CFormat_PCX::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

// A byte below 192 is a pixel; a higher one holds a count above 192 and the next byte is the
// value, so 195, 7 gives three sevens. A count of zero uses up its value byte and writes nothing.
// When the data ends, the rest of the row stays as the caller left it.
void CFormat_PCX::DecodeRow(CByteReader& in, uint8_t* row, int n) {
  int x = 0;
  while (x < n) {
    const int b = in.GetC();
    if (b < 0) return;
    if (b < 192) {
      row[x++] = static_cast<uint8_t>(b);
      continue;
    }
    const int v = in.GetC();
    if (v < 0) return;
    for (int k = b - 192; k > 0 && x < n; --k) row[x++] = static_cast<uint8_t>(v);
  }
}

void CFormat_PCX::DecodeRgbPlanes(CByteReader& in, CSurfaceData* s) {
  const int width = s->GetWidth(), height = s->GetHeight();
  std::vector<uint8_t> planes(static_cast<size_t>(width) * 3);
  progress_->Begin();
  for (int r = 0; r < height && !in.Short(); ++r) {
    progress_->SetProgress(3 * r, 3 * height);
    // DecodeRow may stop early, and without clearing, the missing pixels would repeat the previous
    // row.
    std::memset(planes.data(), 0, planes.size());
    // The three planes are read as one row of width * 3 bytes, so a run may cross from one plane
    // into the next.
    DecodeRow(in, planes.data(), width * 3);
    const uint8_t* red = planes.data();
    const uint8_t* green = red + width;
    const uint8_t* blue = green + width;
    uint8_t* d = s->GetRowPtr(r);
    for (int x = 0; x < width; ++x, d += 4) {
      d[0] = blue[x];
      d[1] = green[x];
      d[2] = red[x];
      d[3] = 0;
    }
  }
  progress_->End();
}

void CFormat_PCX::DecodePaletteRows(CByteReader& in, CSurfaceData* s) {
  const int width = s->GetWidth(), height = s->GetHeight();
  // The palette is the last 768 bytes of the file; a file too short for it has a black one.
  uint8_t palette[768] = {};
  // The pixel rows follow the header, so the position is restored after the jump to the palette.
  const int64_t here = in.Tell();
  if (in.Size() >= 128 + 768) {
    in.SeekTo(in.Size() - 768);
    in.Read(palette, sizeof palette);
  }
  in.SeekTo(here);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  progress_->Begin();
  for (int r = 0; r < height && !in.Short(); ++r) {
    progress_->SetProgress(r, height);
    std::memset(row.data(), 0, row.size());
    DecodeRow(in, row.data(), width);
    uint8_t* d = s->GetRowPtr(r);
    for (int x = 0; x < width; ++x, d += 4) {
      // The highest index, 255, reaches bytes 765 to 767, the last of the palette.
      const uint8_t* e = palette + row[x] * 3;
      d[0] = e[2];
      d[1] = e[1];
      d[2] = e[0];
      d[3] = 0;
    }
  }
  progress_->End();
}

int CFormat_PCX::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    uint8_t h[128];
    in.Read(h, sizeof h);
    if (h[1] != 5) return FMT_ERR_OPEN;
    if (in.Short()) return FMT_ERR_DECODE;
    // Bounds are 16-bit, low byte first, and inclusive: 0 to 639 is 640 pixels.
    const int xMin = h[4] | h[5] << 8, yMin = h[6] | h[7] << 8;
    const int xMax = h[8] | h[9] << 8, yMax = h[10] | h[11] << 8;
    const int64_t width = int64_t(xMax) - xMin + 1, height = int64_t(yMax) - yMin + 1;
    if (width <= 0 || height <= 0) return FMT_ERR_DECODE;
    const bool rgb = h[3] * h[65] == 24;
    // A run of 63 bytes takes two bytes of the file.
    if (!PlausibleSize(in, width * height * (rgb ? 3 : 1), 32)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    // Set before the rows are decoded, so the caller receives the surface even when a later
    // exception returns FMT_ERR_READ.
    out = s;
    CPixelsMapped mapped(s);
    if (rgb) DecodeRgbPlanes(in, s);
    else DecodePaletteRows(in, s);
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_ERR_READ;
  }
}

void CFormat_PCX::EncodePlane(const uint8_t* plane, int n, std::vector<uint8_t>& out) {
  int i = 0;
  while (i < n) {
    const uint8_t v = plane[i];
    int run = 1;
    while (i + run < n && plane[i + run] == v && run < 63) ++run;
    // A lone value of 192 or more still needs a count byte, or DecodeRow would take it for a
    // count: 200 is written as 193, 200.
    if (run == 1 && v < 192) {
      out.push_back(v);
    } else {
      out.push_back(static_cast<uint8_t>(192 + run));
      out.push_back(v);
    }
    i += run;
  }
}

int CFormat_PCX::Save(CSurfaceData*& surface, const char* path) {
  if (!surface || surface->GetBytesPerPixel() != 4) return FMT_ERR_WRITE;
  const int width = surface->GetWidth(), height = surface->GetHeight();
  if (width < 1 || height < 1 || width > 65535 || height > 65535) return FMT_ERR_WRITE;
  uint8_t h[128] = {};
  auto put16 = [&h](int at, int v) {
    h[at] = static_cast<uint8_t>(v & 0xFF);
    h[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = 8;
  // The minimum bounds stay zero, so the inclusive maximum is one less than the size.
  put16(8, width - 1);
  put16(10, height - 1);
  put16(12, 75);
  put16(14, 75);
  h[65] = 3;
  put16(66, (width + 1) & ~1);
  put16(68, 1);
  put16(70, width);
  put16(72, height);

  CSaveFile file(path);
  if (!file.IsOpen()) return FMT_ERR_OPEN;
  bool ok = true;
  try {
    CByteWriter w(&file.Stream());
    w.Put(h, sizeof h);
    std::vector<uint8_t> planes(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> encoded;
    // In the worst case each of the width * 3 bytes takes two.
    encoded.reserve(static_cast<size_t>(width) * 6);
    CPixelsMapped mapped(surface);
    progress_->Begin();
    for (int r = 0; r < height; ++r) {
      progress_->SetProgress(r, height);
      const uint8_t* p = surface->GetRowPtr(r);
      for (int x = 0; x < width; ++x, p += 4) {
        planes[x] = p[2];
        planes[width + x] = p[1];
        planes[2 * width + x] = p[0];
      }
      encoded.clear();
      // Planes are encoded one at a time in red, green, blue order, so no run crosses a plane.
      for (int c = 0; c < 3; ++c) EncodePlane(planes.data() + c * width, width, encoded);
      w.Put(encoded.data(), encoded.size());
    }
    progress_->End();
    ok = w.Flush();
  } catch (...) {
    progress_->End();
    ok = false;
  }
  return file.Commit(ok) ? FMT_OK : FMT_ERR_WRITE;
}
