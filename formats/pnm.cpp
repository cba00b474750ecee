/*
 * Decodes the six PNM variants into 4-byte surfaces. Decode reads the header through ReadNumber,
 * checks the claimed size against the limits and the stream before creating the surface, then
 * fills it row by row from bits, digits or scaled samples. Text and binary kinds share one
 * CByteReader, so reads must happen in file order. A stream that ends during the pixels stops the
 * loops and still gives FMT_OK with what was read so far.
 */
#include "formats/pnm.h"

#include "formats/format_io.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;
// The cap keeps the arithmetic within 64 bits: 2^40 times 10 plus a digit, and 2^40 times 255,
// both fit.
constexpr int64_t kNumberCap = int64_t(1) << 40;  // larger numbers are kept at this value

void PutPixel(uint8_t* d, uint32_t v) {
  d[0] = static_cast<uint8_t>(v);
  d[1] = static_cast<uint8_t>(v >> 8);
  d[2] = static_cast<uint8_t>(v >> 16);
  d[3] = static_cast<uint8_t>(v >> 24);
}

// Finds the next digit, skipping comments; returns it or -1 at the end.
int NextDigitChar(CByteReader& in) {
  for (;;) {
    int c = in.GetC();
    if (c < 0) return -1;
    if (c == '#') {
      while (c >= 0 && c != '\n') c = in.GetC();
      if (c < 0) return -1;
      continue;
    }
    // Other characters, a minus sign included, are passed over.
    if (c >= '0' && c <= '9') return c;
  }
}
}  // namespace

CFormat_PNM::CFormat_PNM() : progress_(new CProgressBarLoading()) {}

CFormat_PNM::~CFormat_PNM() { delete progress_; }

int CFormat_PNM::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

int CFormat_PNM::Save(CSurfaceData*&, const char*) { return FMT_ERR_DISABLED; }

int64_t CFormat_PNM::ReadNumber(CByteReader& in) {
  int c = NextDigitChar(in);
  if (c < 0) return -1;
  int64_t v = 0;
  while (c >= '0' && c <= '9') {
    v = v * 10 + (c - '0');
    if (v > kNumberCap) v = kNumberCap;
    // The last turn consumes the one character after the number. After the final header number of
    // a binary file that is the separator, so the next byte read is pixel data.
    c = in.GetC();
  }
  return v;
}

int CFormat_PNM::ReadDigit(CByteReader& in) {
  const int c = NextDigitChar(in);
  return c < 0 ? -1 : c - '0';
}

int CFormat_PNM::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    const int p = in.GetC();
    // At the end of the stream GetC is negative, so kind falls below 1 and is refused.
    const int kind = in.GetC() - '0';
    if (p != 'P' || kind < 1 || kind > 6) return FMT_ERR_UNSUPPORTED;
    const int64_t width = ReadNumber(in), height = ReadNumber(in);
    if (width <= 0 || height <= 0) return FMT_ERR_DECODE;
    if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;
    int64_t maxval = 1;
    if (kind != 1 && kind != 4) {
      maxval = ReadNumber(in);
      if (maxval <= 0) return FMT_ERR_DECODE;
    }
    // Binary samples above 255 take two bytes, most significant first.
    const int sampleBytes = maxval > 255 ? 2 : 1;
    // The check below uses the least a file must hold: one byte for 8 pixels in P4, three samples
    // a pixel in P3 and P6, otherwise one byte a pixel.
    const int64_t pixels = width * height;
    const bool plausible = kind == 4 ? PlausibleSize(in, pixels, 8)
                         : kind == 3 || kind == 6 ? PlausibleSize(in, pixels * 3, 1)
                         : PlausibleSize(in, pixels, 1);
    if (!plausible) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    out = s;
    CPixelsMapped mapped(s);
    const int w = static_cast<int>(width), h = static_cast<int>(height);

    auto sample = [&]() -> uint8_t {
      int64_t v;
      if (kind <= 3) {
        v = ReadNumber(in);
        if (v < 0) v = 0;
      } else {
        v = in.U8();
        if (sampleBytes == 2) v = v << 8 | in.U8();
      }
      // Scales 0..maxval to 0..255, rounding down: 7 of 15 gives 119.
      return static_cast<uint8_t>(v * 255 / maxval);
    };

    progress_->Begin();
    for (int r = 0; r < h && !in.Short(); ++r) {
      progress_->SetProgress(r, h);
      uint8_t* d = s->GetRowPtr(r);
      if (kind == 4) {
        // Each row starts on a new byte: at width 10 it takes two, and the low six bits of the
        // second are ignored.
        for (int x = 0; x < w; x += 8) {
          const int byte = in.U8();
          for (int b = 0; b < 8 && x + b < w; ++b)
            PutPixel(d + (x + b) * 4, (byte >> (7 - b)) & 1 ? kBlack : kWhite);
        }
        continue;
      }
      for (int x = 0; x < w && !in.Short(); ++x, d += 4) {
        if (kind == 1) {
          // P1 digits may stand without spaces, so 0110 is four pixels; ReadNumber would take it
          // as one number.
          const int digit = ReadDigit(in);
          if (digit < 0) break;
          PutPixel(d, digit == 0 ? kWhite : kBlack);
        } else if (kind == 2 || kind == 5) {
          d[0] = d[1] = d[2] = sample();
          d[3] = 0;
        } else {
          // The file order is red, green, blue, so these calls cannot be reordered to match the
          // bytes.
          d[2] = sample();
          d[1] = sample();
          d[0] = sample();
          d[3] = 0;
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
