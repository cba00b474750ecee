/*
 * Turns IFF pictures into a surface of four bytes a pixel, blue first. Decode walks the chunks of
 * the FORM, notes the header, the colour map and where the body starts, then goes back to the body
 * and hands it to the bit-plane or the byte-per-pixel decoder. Both pull one row at a time through
 * ReadRow and stop once the reader runs short, which leaves the remaining rows unwritten without
 * turning the result into an error.
 */
#include "formats/iff.h"

#include <cstring>

#include "formats/format_io.h"

namespace {
// The first letter lands in the top byte, so "FORM" gives 0x464F524D and compares directly with an
// id read by U32be. The string needs at least four characters.
uint32_t Id(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint8_t(s[3]);
}
}  // namespace

CFormat_IFF::CFormat_IFF() : progress_(new CProgressBarLoading()) {}

CFormat_IFF::~CFormat_IFF() { delete progress_; }

int CFormat_IFF::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

void CFormat_IFF::ReadRow(CByteReader& in, uint8_t* row, int64_t n, bool compressed) {
  if (!compressed) {
    in.Read(row, static_cast<size_t>(n));
    return;
  }
  int64_t x = 0;
  while (x < n) {
    // A control byte of 0 to 127 is followed by that many plus one literal bytes; 129 to 255
    // repeats the next byte 257 - c times, so 254 gives three copies; 128 does nothing.
    const int c = in.GetC();
    if (c < 0) return;
    if (c < 128) {
      for (int k = 0; k <= c; ++k) {
        const uint8_t v = in.U8();
        // Literals past the end of the row are still read, only not stored, so the next row starts
        // at a control byte.
        if (x < n) row[x++] = v;
      }
    } else if (c > 128) {
      const uint8_t v = in.U8();
      for (int k = 257 - c; k > 0 && x < n; --k) row[x++] = v;
    }
    if (in.Short()) return;
  }
}

void CFormat_IFF::DecodeIlbmBody(CByteReader& in, CSurfaceData* s, const Bmhd& h, const uint8_t* map) {
  const int width = h.width, height = h.height, p = h.planes;
  const bool deep = p == 24;
  // Each plane's row is padded to whole 16-bit words: a width of 17 takes 4 bytes, not 3.
  const int64_t b = ((width + 15) / 16) * 2;
  // A mask plane, when the file has one, follows the colour planes of each row and is passed over.
  const int stored = p + (h.masking == 1 ? 1 : 0);
  std::vector<uint8_t> row(static_cast<size_t>(b * stored));
  std::vector<uint8_t> px(static_cast<size_t>(width) * 3);
  for (int r = 0; r < height && !in.Short(); ++r) {
    progress_->SetProgress(r, height);
    std::memset(row.data(), 0, row.size());
    // The planes of a row are unpacked in one call, so a packet may run from one plane into the
    // next.
    ReadRow(in, row.data(), b * stored, h.compression != 0);
    std::memset(px.data(), 0, px.size());
    const int bytesPerPixel = deep ? 3 : 1;
    for (int j = 0; j < p; ++j) {
      const uint8_t* plane = row.data() + j * b;
      // Plane j supplies bit j % 8 of colour byte j / 8. In a 24-plane picture plane 10 is bit 2
      // of the green byte; with 8 planes or fewer the bits build the map index.
      const uint8_t bit = static_cast<uint8_t>(1 << (j % 8));
      for (int x = 0; x < width; ++x)
        if ((plane[x / 8] >> (7 - x % 8)) & 1) px[x * bytesPerPixel + j / 8] |= bit;
    }
    uint8_t* d = s->GetRowPtr(r);
    for (int x = 0; x < width; ++x, d += 4) {
      if (deep) {
        d[0] = px[x * 3 + 2];
        d[1] = px[x * 3 + 1];
        d[2] = px[x * 3];
      } else {
        // The map already holds blue, green, red, and at most 8 planes keep the index within its
        // 256 entries.
        std::memcpy(d, map + px[x] * 3, 3);
      }
      d[3] = 0;
    }
  }
}

void CFormat_IFF::DecodePbmBody(CByteReader& in, CSurfaceData* s, const Bmhd& h, const uint8_t* map) {
  const int width = h.width, height = h.height;
  // Any plane count other than 24 is read as one byte a pixel; the 256 map entries cover every
  // value such a byte can have.
  const int depth = h.planes == 24 ? 24 : 8;
  // Rows are padded to an even length: 5 pixels of 8 bits take 6 bytes, 6 pixels also take 6.
  const int64_t rowBytes = ((int64_t(width) * depth + 7) / 8 + 1) & ~int64_t(1);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int r = 0; r < height && !in.Short(); ++r) {
    progress_->SetProgress(r, height);
    std::memset(row.data(), 0, row.size());
    ReadRow(in, row.data(), rowBytes, h.compression != 0);
    uint8_t* d = s->GetRowPtr(r);
    for (int x = 0; x < width; ++x, d += 4) {
      if (depth == 24) {
        d[0] = row[x * 3 + 2];
        d[1] = row[x * 3 + 1];
        d[2] = row[x * 3];
      } else {
        std::memcpy(d, map + row[x] * 3, 3);
      }
      d[3] = 0;
    }
  }
}

int CFormat_IFF::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    if (in.U32be() != Id("FORM")) return FMT_ERR_UNSUPPORTED;
    const int64_t formSize = in.U32be();
    const uint32_t type = in.U32be();
    if (type != Id("ILBM") && type != Id("PBM ")) return FMT_ERR_UNSUPPORTED;

    // The chunks may come in any order: the header, the map and the body are found first and the
    // body is decoded once all three are known.
    Bmhd bmhd;
    bool haveBmhd = false, haveMap = false;
    int64_t body = -1;
    uint8_t map[256 * 3] = {};
    // The FORM size counts the four bytes of the type, which are already read.
    int64_t left = formSize - 4;
    while (left > 0) {
      const uint32_t id = in.U32be();
      const int64_t size = in.U32be();
      if (in.Short()) break;
      const int64_t start = in.Tell();
      if (id == Id("BMHD")) {
        uint8_t b[20];
        in.Read(b, sizeof b);
        bmhd.width = b[0] << 8 | b[1];
        bmhd.height = b[2] << 8 | b[3];
        bmhd.planes = b[8];
        bmhd.masking = b[9];
        bmhd.compression = b[10];
        if (bmhd.planes > 8 && bmhd.planes != 24) return FMT_ERR_READ;
        haveBmhd = true;
      } else if (id == Id("CMAP")) {
        // Entries beyond 256 are ignored; a shorter map leaves the rest black.
        const int64_t n = size / 3;
        for (int64_t i = 0; i < n && i < 256; ++i) {
          uint8_t rgb[3];
          in.Read(rgb, 3);
          map[i * 3] = rgb[2];
          map[i * 3 + 1] = rgb[1];
          map[i * 3 + 2] = rgb[0];
        }
        haveMap = true;
      } else if (id == Id("BODY")) {
        // The first body wins. It is recorded before the size check below, so a body cut off by
        // the end of the file can still be decoded.
        if (body < 0) body = start;
      }
      if (size > in.Size() - start) break;  // a chunk that runs past the file ends the walk
      // Chunks start at even distances, so an odd size is followed by a pad byte that the size
      // leaves out: a 5-byte chunk uses 14 bytes with its 8-byte header.
      in.SeekTo(start + size + (size & 1));
      left -= size + 8 + (size & 1);
    }
    if (!haveBmhd || body < 0) return FMT_ERR_DECODE;
    // Zero planes must be refused here, as the grey ramp below would divide by zero.
    if (bmhd.width == 0 || bmhd.height == 0 || bmhd.planes == 0) return FMT_ERR_DECODE;
    // Without a colour map the indexes are levels of grey.
    if (!haveMap && bmhd.planes <= 8) {
      // The ramp spans black to white: with 4 planes there are 16 entries, and index 5 becomes 5 *
      // 255 / 15 = 85.
      const int entries = 1 << bmhd.planes;
      for (int i = 0; i < entries; ++i)
        map[i * 3] = map[i * 3 + 1] = map[i * 3 + 2] = static_cast<uint8_t>(i * 255 / (entries - 1));
    }
    in.SeekTo(body);
    // ByteRun1 gives at most 128 bytes for two, and a plane byte holds 8 pixels.
    const int64_t planes = bmhd.planes + (bmhd.masking == 1 ? 1 : 0);
    const int64_t bodyBytes = type == Id("ILBM") ? ((bmhd.width + 15) / 16) * 2 * planes * bmhd.height
                                                 : int64_t(bmhd.width) * bmhd.height;
    // Checked before the surface is made, so a tiny file that claims a huge picture is refused
    // without the allocation.
    if (!PlausibleSize(in, bodyBytes, bmhd.compression ? 64 : 1)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, bmhd.width, bmhd.height);
    if (made != FMT_OK) return made;
    // The caller gets the surface before decoding starts, so it holds a partly filled one even
    // when an exception leads to FMT_ERR_READ.
    out = s;
    CPixelsMapped mapped(s);
    progress_->Begin();
    if (type == Id("ILBM")) DecodeIlbmBody(in, s, bmhd, map);
    else DecodePbmBody(in, s, bmhd, map);
    progress_->End();
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_ERR_READ;
  }
}
