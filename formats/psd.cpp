/*
 * Decodes the merged image of a PSD file into a 4-byte surface. Decode validates the fixed header
 * and passes it to DecodePlanes, which skips the variable sections, reads the compression and
 * creates the surface. The channels are stored as whole planes one after another, so DecodePlane
 * runs once per channel on the same reader, each call starting where the last one stopped. Only
 * the first plane is used for greyscale and at most four for the other modes.
 */
#include "formats/psd.h"

#include "formats/format_io.h"

namespace {
// Colour channels: destination byte and the value a missing channel gets.
struct ChannelSlot {
  int target;
  uint8_t fill;
};
// Indexed by the plane's place in the file: the first goes to byte 2 and the third to byte 0,
// giving B, G, R, A order.
constexpr ChannelSlot kColourChannels[4] = {{2, 0}, {1, 0}, {0, 0}, {3, 255}};
}  // namespace

CFormat_PSD::CFormat_PSD() : progress_(new CProgressBarLoading()) {}

CFormat_PSD::~CFormat_PSD() { delete progress_; }

int CFormat_PSD::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

void CFormat_PSD::DecodePlane(CByteReader& in, CSurfaceData* s, int target, bool rle, int sampleBytes) {
  const int width = s->GetWidth();
  const int64_t total = int64_t(width) * s->GetHeight();
  int64_t i = 0;
  auto put = [&](uint8_t v) {
    // i counts pixels over the whole plane: at width 100, pixel 250 is row 2, column 50.
    s->GetRowPtr(static_cast<int>(i / width))[(i % width) * 4 + target] = v;
    ++i;
  };
  auto sample = [&]() -> uint8_t {
    const uint8_t hi = in.U8();
    // Samples are big-endian, so the first byte is the high one and the second is dropped: 0xABCD
    // becomes 0xAB.
    if (sampleBytes == 2) in.U8();
    return hi;
  };
  if (!rle) {
    while (i < total && !in.Short()) put(sample());
    return;
  }
  // One continuous run-length stream per plane: packets may cross rows, and are cut at the end.
  while (i < total && !in.Short()) {
    const int n = in.U8();
    // A count below 128 is followed by n + 1 literal samples, one above it by a sample to repeat
    // 257 - n times: 2 copies three samples, 254 repeats one three times. 128 itself does nothing.
    if (n < 128) {
      for (int k = 0; k <= n && i < total; ++k) put(sample());
    } else if (n > 128) {
      const uint8_t v = sample();
      for (int k = 257 - n; k > 0 && i < total; --k) put(v);
    }
  }
}

int CFormat_PSD::DecodePlanes(CByteReader& in, CSurfaceData*& out, const Header& h, bool colour) {
  for (int section = 0; section < 3; ++section) {
    const uint32_t length = in.U32be();
    if (length != 0) in.Skip(length);
  }
  const int compression = in.U16be();
  if (compression == 2 || compression == 3) return FMT_ERR_UNSUPPORTED;  // ZIP
  if (compression > 3 || in.Short()) return FMT_ERR_DECODE;
  const bool rle = compression == 1;
  // The table of packed row lengths, two bytes for each row of each channel, is not needed because
  // a plane is decoded as one stream. Three channels of 100 rows make 600 bytes.
  if (rle) in.Skip(h.height * h.channels * 2);
  const int sampleBytes = h.depth == 16 ? 2 : 1;
  // A run-length packet gives at most 128 samples for two bytes.
  const int decoded = colour ? (h.channels < 4 ? h.channels : 4) : 1;
  if (!PlausibleSize(in, h.width * h.height * decoded * sampleBytes, rle ? 64 : 1)) return FMT_ERR_DECODE;
  CSurfaceData* s = nullptr;
  const int made = CreateSurface(s, h.width, h.height);
  if (made != FMT_OK) return made;
  out = s;
  CPixelsMapped mapped(s);
  progress_->Begin();
  if (!colour) {
    progress_->SetProgress(0, 1);
    DecodePlane(in, s, 0, rle, sampleBytes);
    for (int y = 0; y < s->GetHeight(); ++y) {
      uint8_t* d = s->GetRowPtr(y);
      for (int x = 0; x < s->GetWidth(); ++x, d += 4) {
        d[1] = d[2] = d[0];
        d[3] = 255;
      }
    }
  } else {
    for (int c = 0; c < 4; ++c) {
      progress_->SetProgress(c, 4);
      if (c < h.channels) {
        DecodePlane(in, s, kColourChannels[c].target, rle, sampleBytes);
        continue;
      }
      // A plane the file lacks is filled: a three-channel image gets 255 in byte 3.
      for (int y = 0; y < s->GetHeight(); ++y) {
        uint8_t* d = s->GetRowPtr(y);
        for (int x = 0; x < s->GetWidth(); ++x) d[x * 4 + kColourChannels[c].target] = kColourChannels[c].fill;
      }
    }
  }
  progress_->End();
  return FMT_OK;
}

int CFormat_PSD::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    CByteReader in(stream);
    const uint32_t signature = in.U32be();
    const int version = in.U16be();
    if (signature != 0x38425053u || version != 1) return FMT_ERR_UNSUPPORTED;
    in.Skip(6);
    Header h;
    h.channels = in.U16be();
    if (h.channels > 16) return FMT_ERR_UNSUPPORTED;
    h.height = in.U32be();
    h.width = in.U32be();
    h.depth = in.U16be();
    h.mode = in.U16be();
    // Checked before the dimensions are used, since a truncated header leaves them meaningless.
    if (in.Short()) return FMT_ERR_DECODE;
    if ((h.depth != 8 && h.depth != 16) || (h.mode != 1 && h.mode != 3 && h.mode != 4))
      return FMT_ERR_UNSUPPORTED;
    if (h.width == 0 || h.height == 0 || h.channels == 0) return FMT_ERR_DECODE;
    if (!CSurfaceData::SizeAllowed(h.width, h.height)) return FMT_ERR_NOMEM;
    return DecodePlanes(in, out, h, h.mode != 1);
  } catch (...) {
    progress_->End();
    return FMT_ERR_DECODE;
  }
}
