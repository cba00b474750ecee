/*
 * Decodes black-and-white WBMP into a surface of 4 bytes per pixel; saving is refused. Decode
 * walks the stream strictly in order: a type that must be 0, a header byte with its chained
 * extensions, width, height, then packed bits. A bad header fails before a surface exists, while
 * missing pixel bytes end the rows early and still give FMT_OK.
 */
#include "formats/wbmp.h"

#include "formats/format_io.h"

CFormat_WBMP::CFormat_WBMP() : progress_(new CProgressBarLoading()) {}

CFormat_WBMP::~CFormat_WBMP() { delete progress_; }

int CFormat_WBMP::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

int CFormat_WBMP::Save(CSurfaceData*&, const char*) { return FMT_ERR_DISABLED; }

// Seven bits per byte, highest first, with 0x80 meaning more follow: 0x81 0x00 gives 1 << 7 | 0 =
// 128. Five bytes at most keep v within 35 bits; a longer number or the end of the stream gives
// -1.
int64_t CFormat_WBMP::ReadMultiByteInt(CByteReader& in) {
  int64_t v = 0;
  for (int i = 0; i < 5; ++i) {
    const int c = in.GetC();
    if (c < 0) return -1;
    v = v << 7 | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  return -1;
}

bool CFormat_WBMP::SkipExtension(CByteReader& in, int byte) {
  switch (byte & 0x60) {
    case 0x00:
      return ReadMultiByteInt(in) >= 0;
    case 0x60:
      return in.Skip(((byte >> 4) & 7) + (byte & 15)) && !in.Short();
    default:
      return true;
  }
}

int CFormat_WBMP::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    if (ReadMultiByteInt(in) != 0) return FMT_ERR_DECODE;
    int byte = in.GetC();
    if (byte < 0) return FMT_ERR_DECODE;
    while (byte & 0x80) {
      byte = in.GetC();
      if (byte < 0 || !SkipExtension(in, byte)) return FMT_ERR_DECODE;
    }
    const int64_t w = ReadMultiByteInt(in), h = ReadMultiByteInt(in);
    if (w < 0 || h < 0) return FMT_ERR_DECODE;
    const int width = static_cast<int>(w & 0xFFFF), height = static_cast<int>(h & 0xFFFF);
    if (width == 0 || height == 0) return FMT_ERR_DECODE;
    if (!PlausibleSize(in, int64_t(width) * height, 8)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    out = s;
    CPixelsMapped mapped(s);
    progress_->Begin();
    for (int r = 0; r < height && !in.Short(); ++r) {
      progress_->SetProgress(r, height);
      uint8_t* d = s->GetRowPtr(r);
      // Each row starts on a fresh byte: width 10 takes two, and the last six bits of the second
      // are dropped.
      for (int x = 0; x < width; x += 8) {
        const int bits = in.U8();
        for (int b = 0; b < 8 && x + b < width; ++b) {
          const uint8_t v = (bits >> (7 - b)) & 1 ? 255 : 0;
          uint8_t* p = d + (x + b) * 4;
          p[0] = p[1] = p[2] = p[3] = v;
        }
      }
    }
    progress_->End();
    return FMT_OK;
  } catch (...) {
    progress_->End();
    return FMT_ERR_READ;
  }
}
