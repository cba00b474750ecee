/*
 * Decodes Sun raster files into 4-byte surfaces. Decode reads the header of eight big-endian
 * words, checks the claimed size against the stream, builds a 256-entry colour table in B, G, R
 * order and then converts one padded row at a time by depth. ReadBytes supplies each row, raw or
 * run-length decoded. The RunState declared in Decode lives across those calls, because a run may
 * continue into the next row.
 */
#include "formats/ras.h"

#include <cstring>
#include <vector>

#include "formats/format_io.h"

CFormat_RAS::CFormat_RAS() : progress_(new CProgressBarLoading()) {}

CFormat_RAS::~CFormat_RAS() { delete progress_; }

int CFormat_RAS::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

void CFormat_RAS::ReadBytes(CByteReader& in, uint8_t* d, int64_t count, bool encoded, RunState& run) {
  if (!encoded) {
    in.Read(d, static_cast<size_t>(count));
    return;
  }
  for (int64_t i = 0; i < count; ++i) {
    // A pending run is served before any new byte is read, so one cut off by the end of a row goes
    // on in the next.
    if (run.repeat > 0) {
      --run.repeat;
      d[i] = run.value;
      continue;
    }
    const int v = in.GetC();
    if (v < 0) {
      // When the data ends, the rest of the row becomes zero rather than keeping bytes of the
      // previous row.
      std::memset(d + i, 0, static_cast<size_t>(count - i));
      return;
    }
    if (v != 0x80) {
      d[i] = static_cast<uint8_t>(v);
      continue;
    }
    // 0x80 is the escape byte. Followed by 0 it stands for a literal 0x80; followed by n and a
    // value it gives n + 1 bytes, so 0x80 3 7 means four sevens.
    const int n = in.U8();
    if (n == 0) {
      d[i] = 0x80;
      continue;
    }
    run.value = in.U8();
    // Only n copies stay pending because the first is stored at once.
    run.repeat = n;
    d[i] = run.value;
  }
}

int CFormat_RAS::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    uint32_t h[8];
    for (uint32_t& v : h) v = in.U32be();
    if (in.Short() || h[0] != 0x59A66A95u) return FMT_ERR_DECODE;
    const int64_t width = h[1], height = h[2];
    const uint32_t depth = h[3], type = h[5], mapType = h[6], mapLength = h[7];
    if (type > 5) return FMT_ERR_DECODE;
    const bool encoded = type == 2, rgbOrder = type == 3;
    if (width == 0 || height == 0) return FMT_ERR_DECODE;
    if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;
    if ((mapType == 1 || mapType == 2) && mapLength > in.Left()) return FMT_ERR_DECODE;

    // Row bytes, with a pad byte after a row of odd length.
    const int64_t rowBytes = depth == 1 ? (width + 7) / 8
                           : depth == 24 ? width * 3
                           : depth == 32 ? width * 4 : width;
    // A 24-bit row 5 pixels wide has 15 bytes and is padded to 16.
    const int64_t paddedBytes = rowBytes + (rowBytes & 1);
    // A byte-encoded run of 256 bytes takes three bytes of the file.
    if (!PlausibleSize(in, paddedBytes * height, encoded ? 86 : 1)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    out = s;

    // A full 256-entry table: indexes the map does not cover are black.
    uint8_t table[256 * 3] = {};
    if (mapType == 1) {
      int64_t n = mapLength / 3;
      if (depth < 24 && n > (int64_t(1) << depth)) n = int64_t(1) << depth;
      std::vector<uint8_t> planes(static_cast<size_t>(n) * 3);
      in.Read(planes.data(), planes.size());
      in.Skip(int64_t(mapLength) - n * 3);
      for (int64_t i = 0; i < n && i < 256; ++i) {
        // The map is planar, red first: with n = 2 the order is R0 R1 G0 G1 B0 B1.
        table[i * 3 + 2] = planes[i];
        table[i * 3 + 1] = planes[n + i];
        table[i * 3 + 0] = planes[2 * n + i];
      }
    } else if (mapType == 2) {
      in.Skip(mapLength);
    } else if (mapType == 0 && depth < 24 && depth > 0) {
      // depth is at least 1 here, so entries is at least 2 and the division below never meets
      // zero.
      const int entries = depth >= 8 ? 256 : 1 << depth;
      for (int i = 0; i < entries; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 255 / (entries - 1));
        table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = v;
      }
    }

    const int w = static_cast<int>(width), hgt = static_cast<int>(height);
    std::vector<uint8_t> row(static_cast<size_t>(paddedBytes));
    RunState run;
    CPixelsMapped mapped(s);
    progress_->Begin();
    for (int r = 0; r < hgt && !in.Short(); ++r) {
      progress_->SetProgress(r, hgt);
      // The pad byte is read with the row, through the run decoder too, so the next row starts at
      // the right place.
      ReadBytes(in, row.data(), paddedBytes, encoded, run);
      uint8_t* d = s->GetRowPtr(r);
      const uint8_t* p = row.data();
      switch (depth) {
        case 1:
          for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit: x = 10 uses byte 1 shifted right by 5.
            const uint8_t* e = table + ((p[x >> 3] >> (7 - (x & 7))) & 1) * 3;
            std::memcpy(d + x * 4, e, 3);
          }
          break;
        case 8:
          for (int x = 0; x < w; ++x) std::memcpy(d + x * 4, table + p[x] * 3, 3);
          break;
        case 24:
          for (int x = 0; x < w; ++x, p += 3, d += 4) {
            // Type 3 stores red first, the other types blue first.
            d[0] = rgbOrder ? p[2] : p[0];
            d[1] = p[1];
            d[2] = rgbOrder ? p[0] : p[2];
          }
          break;
        case 32:
          for (int x = 0; x < w; ++x, p += 4, d += 4) {
            // The leading byte of each 32-bit pixel goes to byte 3, and the colours follow it.
            d[3] = p[0];
            d[0] = rgbOrder ? p[3] : p[1];
            d[1] = p[2];
            d[2] = rgbOrder ? p[1] : p[3];
          }
          break;
        default:
          break;
      }
    }
    progress_->End();
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_ERR_READ;
  }
}
