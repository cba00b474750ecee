/*
 * Turns TGA bytes into a surface of B, G, R, A pixels and writes such surfaces back. Decode takes
 * the header and colour map in stream order, creates the surface, then fills it by rows through
 * DecodeRleRow or ReadRawPixels, which both rest on DecodePixel. When the pixel data runs out, the
 * remaining pixels stay as they were created and the result is still FMT_OK. Save sends its rows
 * through a CSaveFile, whose Commit settles the result.
 */
#include "formats/tga.h"

#include <cstring>

#include "formats/format_io.h"
#include "formats/save_file.h"

CFormat_TGA::CFormat_TGA() : progress_(new CProgressBarLoading()) {}

CFormat_TGA::~CFormat_TGA() { delete progress_; }

int CFormat_TGA::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

void CFormat_TGA::DecodePixel(CByteReader& in, const Layout& layout, uint8_t* pixel) {
  // Decoded aside: a pixel the file ends inside is not written.
  uint8_t p[4];
  std::memcpy(p, pixel, 4);
  switch (layout.depth) {
    case 8: {
      const int v = in.U8();
      // Stored values count from mapFirst: with mapFirst 16, a value of 18 picks entry 2, at map +
      // 6.
      const int index = v - layout.mapFirst;
      if (layout.mapped) {
        // Indexes outside the map are black.
        if (index >= 0 && index < 256) std::memcpy(p, layout.map + index * 3, 3);
        else p[0] = p[1] = p[2] = 0;
      } else {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
      }
      p[3] = 255;
      break;
    }
    case 15:
    case 16: {
      const uint16_t v = in.U16le();
      // Five bits per channel, blue lowest, moved to the top of a byte: 31 becomes 248, not 255.
      // The highest bit of v is ignored.
      p[0] = static_cast<uint8_t>((v & 31) << 3);
      p[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
      p[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
      p[3] = 255;
      break;
    }
    case 24:
      in.Read(p, 3);
      p[3] = 255;
      break;
    case 32:
      in.Read(p, 4);
      break;
    default:
      break;  // unknown depths decode nothing
  }
  if (!in.Short()) std::memcpy(pixel, p, 4);
}

void CFormat_TGA::ReadRawPixels(CByteReader& in, const Layout& layout, uint8_t* row, int n) {
  for (int x = 0; x < n && !in.Short(); ++x) DecodePixel(in, layout, row + x * 4);
}

void CFormat_TGA::DecodeRleRow(CByteReader& in, const Layout& layout, uint8_t* row, int width, Packet& carry) {
  int x = 0;
  while (x < width) {
    if (carry.left == 0) {
      const int header = in.GetC();
      if (header < 0) return;  // the file ends: the rest stays as it was
      carry.run = (header & 0x80) != 0;
      // The low seven bits hold the count less one: 0x83 is a run of 4, 0x03 announces 4 raw
      // pixels.
      carry.left = (header & 127) + 1;
      if (carry.run) {
        uint8_t value[4]{};
        DecodePixel(in, layout, value);
        // Leaves carry.left set beside an older value, which no row uses, since the loop in Decode
        // ends on Short().
        if (in.Short()) return;
        std::memcpy(carry.value, value, 4);
      }
    }
    // A packet may run on into the next row: it continues there with the same value (a run) or
    // with the next pixels of the stream (raw).
    const int n = carry.left < width - x ? carry.left : width - x;
    if (carry.run) {
      for (int i = 0; i < n; ++i) std::memcpy(row + (x + i) * 4, carry.value, 4);
    } else {
      ReadRawPixels(in, layout, row + x * 4, n);
      if (in.Short()) return;
    }
    x += n;
    // With 4 columns free and a packet of 10, n is 4 and the remaining 6 open the next row.
    carry.left -= n;
  }
}

int CFormat_TGA::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    uint8_t h[18];
    in.Read(h, sizeof h);
    if (in.Short()) return FMT_ERR_DECODE;
    const int idLength = h[0], mapType = h[1], type = h[2];
    const int mapFirst = h[3] | h[4] << 8, mapLength = h[5] | h[6] << 8, mapEntryBits = h[7];
    const int width = h[12] | h[13] << 8, height = h[14] | h[15] << 8;
    const int depth = h[16], descriptor = h[17];
    const bool rle = type == 9 || type == 10 || type == 11;
    if (!(rle || type == 1 || type == 2 || type == 3)) return FMT_FAILED;
    in.Skip(idLength);

    // The colour map: entries of their own size, at most 256 kept, the rest skipped.
    uint8_t map[256 * 3] = {};
    // Read even when the image type does not use it, because the pixels start after it; only types
    // 1 and 9 look colours up in it.
    if (mapType != 0) {
      // Rounds up to whole bytes, so 15-bit entries take 2. One-byte entries are read past but
      // stay black.
      const int entryBytes = (mapEntryBits + 7) / 8;
      for (int i = 0; i < mapLength; ++i) {
        uint8_t e[4] = {};
        in.Read(e, entryBytes > 4 ? 4 : entryBytes);
        if (entryBytes > 4) in.Skip(entryBytes - 4);
        if (i >= 256) continue;
        uint8_t* m = map + i * 3;
        if (entryBytes == 2) {
          const int v = e[0] | e[1] << 8;
          m[0] = static_cast<uint8_t>((v & 31) << 3);
          m[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
          m[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
        } else if (entryBytes >= 3) {
          std::memcpy(m, e, 3);
        }
      }
    }
    if (width == 0 || height == 0) return FMT_ERR_DECODE;
    // A run packet of 128 pixels takes two bytes at the least.
    if (!PlausibleSize(in, int64_t(width) * height, rle ? 64 : 1)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    out = s;
    const Layout layout{depth, (type == 1 || type == 9) && mapType != 0, map, mapFirst};

    CPixelsMapped mapped(s);
    progress_->Begin();
    Packet carry;
    const bool topDown = (descriptor & 0x20) != 0;
    for (int i = 0; i < height && !in.Short(); ++i) {
      progress_->SetProgress(i, height);
      // Without bit 0x20 the first stored row is the bottom one: at height 10, i = 0 fills row 9.
      uint8_t* row = s->GetRowPtr(topDown ? i : height - 1 - i);
      if (rle) DecodeRleRow(in, layout, row, width, carry);
      else ReadRawPixels(in, layout, row, width);
    }
    progress_->End();
    // Bit 0x10 marks rows stored right to left; they are decoded in file order and turned round
    // only here.
    if (descriptor & 0x10) s->Mirror();
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_ERR_READ;
  }
}

int CFormat_TGA::Save(CSurfaceData*& surface, const char* path) {
  if (!surface || surface->GetBytesPerPixel() != 4) return FMT_ERR_WRITE;
  const int width = surface->GetWidth(), height = surface->GetHeight();
  // The header holds 16-bit sides.
  if (width > 65535 || height > 65535) return FMT_ERR_WRITE;
  CSaveFile file(path);
  if (!file.IsOpen()) return FMT_ERR_OPEN;
  bool ok = true;
  try {
    CByteWriter w(&file.Stream());
    // Type 2, 32 bits, sides low byte first: a width of 640 is stored as 128, 2. The final 0
    // leaves bit 0x20 clear, so the loop below must write the bottom row first.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
                                32, 0};
    w.Put(header, sizeof header);
    CPixelsMapped mapped(surface);
    progress_->Begin();
    for (int i = 0; i < height; ++i) {
      w.Put(surface->GetRowPtr(height - 1 - i), static_cast<size_t>(width) * 4);
      progress_->SetProgress(i + 1, height);
    }
    progress_->End();
    // The one outcome taken from the writer; false makes Commit drop the temporary file and keep
    // the old target.
    ok = w.Flush();
  } catch (...) {
    progress_->End();
    ok = false;
  }
  return file.Commit(ok) ? FMT_OK : FMT_ERR_WRITE;
}
