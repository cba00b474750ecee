/*
 * Creates, copies, converts and edits one block of pixels whose rows sit in a CMemManager. Init
 * builds that storage and three helper objects, Free deletes them, and the constructors turn a
 * failed Init into an exception. The pixel methods bracket their work with MapPixels and
 * UnmapPixels, because a row address holds only while the storage is mapped. Where a method reads
 * pixels from other buffers, it covers the top-left area they share.
 */
#include "surface/surface_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/bezier_curva.h"
#include "surface/copy_rect.h"
#include "surface/surface_math.h"
#include "surface/view_surface_data.h"

CSurfaceData::CSurfaceData(int width, int height, int bytesPerPixel, uint8_t memoryMode) {
  if (Init(width, height, bytesPerPixel, memoryMode) != kSurfaceOk) {
    // The destructor does not run for an object whose constructor throws, so whatever Init had
    // already made is deleted here.
    Free();
    throw 1;
  }
}

CSurfaceData::CSurfaceData(CSurfaceData*& source) {
  if (!source || Init(source->width_, source->height_, source->bytesPerPixel_, source->GetMemoryMode()) != kSurfaceOk) {
    Free();
    throw 1;
  }
}

CSurfaceData::~CSurfaceData() { Free(); }

bool CSurfaceData::SizeAllowed(int64_t width, int64_t height) {
  // Both sides are bounded before they are multiplied, so the product cannot overflow. A side of 0
  // passes; 16384 x 16384 is exactly 2^28 and passes, 16385 x 16384 does not.
  return width >= 0 && height >= 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
         width * height <= kMaxSurfacePixels;
}

int CSurfaceData::Init(int width, int height, int bytesPerPixel, uint8_t memoryMode) {
  Free();
  if (width < 0 || height < 0 || (bytesPerPixel != 1 && bytesPerPixel != 4)) return 0;
  if (!SizeAllowed(width, height)) return kSurfaceNoMemory;

  width_ = width;
  height_ = height;
  // A width of 5 gives ((5 + 3) & ~3) + 8 = 16 pixels, so a 4-byte row takes 64 bytes.
  stride_ = ComputeStride(width);
  bytesPerPixel_ = static_cast<uint8_t>(bytesPerPixel);
  formatCode_ = 0;
  cancelled_ = 0;
  memoryMode_ = memoryMode;

  const uint32_t rowBytes = static_cast<uint32_t>(stride_) * bytesPerPixel_;
  memory_ = new (std::nothrow) CMemManager(memoryMode, rowBytes, static_cast<uint32_t>(height));
  if (!memory_ || !memory_->HasStorage()) return kSurfaceNoMemory;

  copyRect_ = new (std::nothrow) CCopyRect(this);
  curve_ = new (std::nothrow) cBezierCurva(width, height, bytesPerPixel_);
  spans_ = new (std::nothrow) CViewSurfaceData(width, height);
  // A failure here leaves some helpers made and others null; Free copes with both, since deleting
  // null does nothing.
  if (!copyRect_ || !curve_ || !spans_ || !spans_->IsValid()) return kSurfaceNoMemory;

  SetDpi(0, 0);
  memoryMode_ = memory_->IsReady();
  return kSurfaceOk;
}

void CSurfaceData::Free() {
  delete memory_;
  delete copyRect_;
  delete curve_;
  delete spans_;
  // Null pointers let Free run twice without a double delete: Init calls it first and the
  // destructor last.
  memory_ = nullptr;
  copyRect_ = nullptr;
  curve_ = nullptr;
  spans_ = nullptr;
}

void CSurfaceData::SetDpi(float x, float y) {
  if (x > 0 && y > 0) {
    dpiX_ = x;
    dpiY_ = y;
  } else {
    dpiX_ = dpiY_ = 96.0f;
  }
}

void CSurfaceData::CopyFrom(const CSurfaceData& source) {
  // Only the same-depth branch carries the dpi over; a converting copy leaves this buffer's dpi
  // alone.
  if (source.bytesPerPixel_ == bytesPerPixel_) CopyPixels(source);
  else ConvertFrom(source);
}

void CSurfaceData::CopyPixels(const CSurfaceData& source, int workers) {
  if (&source == this) return;
  AssignDpi(source.dpiX_, source.dpiY_);
  // Callers pass a buffer of the same geometry; anything else copies only what both rows hold.
  const int rows = std::min(height_, source.height_);
  const size_t bytes = std::min(GetRowBytes(), source.GetRowBytes());
  MapPixels();
  source.MapPixels();
  // Below a megabyte the copy is over before the workers could start.
  if (size_t(rows) * bytes < (size_t(1) << 20)) workers = 1;
  tvx::os::ParallelRows(0, rows, std::max(workers, 1), [&](int first, int last) {
    for (int y = first; y < last; ++y) std::memcpy(GetRowPtr(y), source.GetRowPtr(y), bytes);
  });
  UnmapPixels();
  source.UnmapPixels();
}

void CSurfaceData::ConvertFrom(const CSurfaceData& source) {
  if (&source == this) return;
  const int w = std::min(width_, source.width_);
  const int h = std::min(height_, source.height_);
  MapPixels();
  source.MapPixels();
  for (int y = 0; y < h; ++y) {
    uint8_t* d = GetRowPtr(y);
    const uint8_t* s = source.GetRowPtr(y);
    if (bytesPerPixel_ == source.bytesPerPixel_) {
      std::memcpy(d, s, static_cast<size_t>(w) * bytesPerPixel_);
    } else if (bytesPerPixel_ == 4) {
      // A grey of 200 becomes 200 in all four bytes, so alpha carries the grey too and is not set
      // to opaque.
      for (int x = 0; x < w; ++x) std::memset(d + 4 * x, s[x], 4);
    } else {
      // The weights of GreyOf add up to 256, so white stays 255; pure red gives 77 * 255 >> 8 =
      // 76. The source's alpha is ignored.
      for (int x = 0; x < w; ++x) d[x] = GreyOf(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
    }
  }
  UnmapPixels();
  source.UnmapPixels();
}

void CSurfaceData::ConvertDepthWith(int target, bool fromAlpha) {
  if (target == bytesPerPixel_ || target != 1 || bytesPerPixel_ != 4) return;
  CMemManager* old = memory_;
  // The new storage is made before the old one is given up, so a failed allocation leaves the
  // buffer as it was. Rows of stride_ bytes keep the stride in pixels unchanged at one byte each.
  CMemManager* fresh = new (std::nothrow) CMemManager(CMemManager::ModeAuto, static_cast<uint32_t>(stride_),
                                                      static_cast<uint32_t>(height_));
  if (!fresh || !fresh->HasStorage()) {
    delete fresh;
    ShowOutOfMemory();
    return;
  }
  old->MapIfFile();
  fresh->MapIfFile();
  for (int y = 0; y < height_; ++y) {
    const uint8_t* s = old->GetRowPtr(y);
    uint8_t* d = fresh->GetRowPtr8(y);
    for (int x = 0; x < width_; ++x)
      d[x] = fromAlpha ? s[4 * x + 3] : GreyOf(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
  }
  fresh->UnmapIfFile();
  // Row addresses taken earlier die with the old storage and must be asked for again.
  memory_ = fresh;
  bytesPerPixel_ = 1;
  delete old;
}

void CSurfaceData::ConvertDepth(int target) { ConvertDepthWith(target, false); }
void CSurfaceData::ConvertDepthFromAlpha(int target) { ConvertDepthWith(target, true); }

void CSurfaceData::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { FillArea(r, g, b, a, 0, 0, width_, height_); }

void CSurfaceData::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a, s_ViewRect& rect) {
  // This works on the caller's own rectangle, not a copy. The clipping below treats x1 and y1 as
  // exclusive; a rectangle wholly outside comes out empty and FillArea returns.
  rect.Normalise();
  FillArea(r, g, b, a, std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, width_),
           std::min(rect.y1, height_));
}

// Does no clipping: the callers pass coordinates inside the buffer. A 1-byte buffer takes r as its
// value and ignores g, b and a, so even alpha 0 writes there.
void CSurfaceData::FillArea(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  if (bytesPerPixel_ == 4 && a == 0) return;
  MapPixels();
  const int n = x1 - x0;
  if (bytesPerPixel_ == 1) {
    for (int y = y0; y < y1; ++y) std::memset(GetRowPtr(y) + x0, r, n);
  } else if (a == 255) {
    const uint32_t px = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    // One row is filled pixel by pixel; the others are copies of it, which run at block speed.
    uint8_t* first = GetRowPtr(y0) + 4 * x0;
    for (int i = 0; i < n; ++i) std::memcpy(first + 4 * i, &px, 4);
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(GetRowPtr(y) + 4 * x0, first, size_t(n) * 4);
  } else {
    // byte += (target - byte) * A / 255, truncated toward zero: one table per channel.
    const int target[3] = {b, g, r};
    uint8_t table[3][256];
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v) table[c][v] = static_cast<uint8_t>(v + (target[c] - v) * a / 255);
    for (int y = y0; y < y1; ++y) {
      uint8_t* p = GetRowPtr(y) + 4 * x0;
      for (int i = 0; i < n; ++i, p += 4) {
        p[0] = table[0][p[0]];
        p[1] = table[1][p[1]];
        p[2] = table[2][p[2]];
      }
    }
  }
  UnmapPixels();
}

void CSurfaceData::Flip() {
  const size_t bytes = GetRowBytes();
  // calloc may return null for 0 bytes, which would look like memory running out, so at least one
  // byte is requested.
  uint8_t* temp = static_cast<uint8_t*>(std::calloc(1, bytes ? bytes : 1));
  if (!temp) {
    ShowOutOfMemory();
    return;
  }
  MapPixels();
  for (int i = 0; i < (height_ + 1) / 2; ++i) {
    uint8_t* top = GetRowPtr(i);
    uint8_t* bottom = GetRowPtr(height_ - 1 - i);
    // With an odd height the loop reaches the middle row paired with itself (height 5, i = 2), and
    // memcpy between overlapping blocks is undefined.
    if (top == bottom) continue;
    std::memcpy(temp, top, bytes);
    std::memcpy(top, bottom, bytes);
    std::memcpy(bottom, temp, bytes);
  }
  UnmapPixels();
  std::free(temp);
}

void CSurfaceData::Mirror() {
  MapPixels();
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = GetRowPtr(y);
    if (bytesPerPixel_ == 4) {
      // Reversing whole 4-byte words keeps the channel order inside each pixel. Only width_ pixels
      // turn, so the spare columns stay on the right.
      uint32_t* p = reinterpret_cast<uint32_t*>(row);
      std::reverse(p, p + width_);
    } else {
      std::reverse(row, row + width_);
    }
  }
  UnmapPixels();
}

void CSurfaceData::ResizeCanvas(CSurfaceData*& out, int x, int y, int newWidth, int newHeight, uint32_t colour,
                                uint8_t anchor) const {
  // `out` must not hold this buffer, since it is deleted before the pixels are read. After a
  // failed allocation it is null, which is the caller's only sign.
  delete out;
  out = nullptr;
  try {
    out = new CSurfaceData(newWidth, newHeight, bytesPerPixel_, CMemManager::ModeAuto);
  } catch (...) {
    out = nullptr;
    return;
  }
  out->Fill(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour), 255);

  // Both differences are negative when the canvas grows. From width 100 to 140, anchor 1 gives dW
  // = -40 and x = -20, so the picture starts at column 20. Anchors 2, 4, 8 and 16 tie the left,
  // top, right and bottom edge; the corners are sums of two, such as 6 for top left.
  const int dW = width_ - newWidth;
  const int dH = height_ - newHeight;
  switch (static_cast<int8_t>(anchor)) {
    case 1: x = dW / 2; y = dH / 2; break;
    case 2: x = 0; y = dH / 2; break;
    case 4: x = dW / 2; y = 0; break;
    case 6: x = 0; y = 0; break;
    case 8: x = dW; y = dH / 2; break;
    case 12: x = dW; y = 0; break;
    case 16: x = dW / 2; y = dH; break;
    case 18: x = 0; y = dH; break;
    case 24: x = dW; y = dH; break;
    default: break;  // the caller's own offsets
  }
  // (x, y) is the new canvas's origin in this buffer; the copier clips to both buffers.
  MapPixels();
  out->MapPixels();
  // The 16-bit casts lose nothing: the buffer was made, so neither side exceeds 65,535.
  out->GetCopyRect()->Copy(0, 0, *this, x, y, static_cast<uint16_t>(newWidth), static_cast<uint16_t>(newHeight));
  UnmapPixels();
  out->UnmapPixels();
}

namespace {

// (v + 1 + (v >> 8)) >> 8 equals v / 255 for every v up to 255 * 255, and vectorises.
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Two channels at a time in 16-bit lanes (B and R, then G): no lane exceeds 255 * 255, so neither
// the sums nor the division carry into the next lane. Alpha stays.
void BlendRow4(uint32_t* __restrict d, const uint32_t* __restrict r, const uint8_t* __restrict m, int width) {
  for (int x = 0; x < width; ++x) {
    // Mask 255 keeps the destination and 0 takes the reference. A 200 over a 100 with mask 128
    // sums to 38300, which divides to 150.
    const uint32_t p = d[x], q = r[x], mv = m[x], rv = 255 - mv;
    uint32_t br = (p & 0x00FF00FFu) * mv + (q & 0x00FF00FFu) * rv;
    // Div255 on both lanes at once. The largest lane, 65025 + 1 + 254 = 65280, still fits 16 bits,
    // and the last mask drops the bits R shifts down towards B.
    br = ((br + 0x00010001u + ((br >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t g = Div255(((p >> 8) & 0xFF) * mv + ((q >> 8) & 0xFF) * rv);
    d[x] = br | (g << 8) | (p & 0xFF000000u);
  }
}

void BlendRow1(uint8_t* __restrict d, const uint8_t* __restrict r, const uint8_t* __restrict m, int width) {
  for (int x = 0; x < width; ++x) d[x] = static_cast<uint8_t>(Div255(m[x] * d[x] + (255u - m[x]) * r[x]));
}

}  // namespace

// Mismatched depths return without a sign. The __restrict row loops need `reference` and `mask` to
// be buffers other than this one.
void CSurfaceData::MaskBlend(const CSurfaceData& reference, const CSurfaceData& mask) {
  if (mask.bytesPerPixel_ != 1 || reference.bytesPerPixel_ != bytesPerPixel_) return;
  const int w = Min3Int(width_, reference.width_, mask.width_);
  const int h = Min3Int(height_, reference.height_, mask.height_);
  const bool four = bytesPerPixel_ == 4;
  MapPixels();
  reference.MapPixels();
  mask.MapPixels();
  // Rows are independent: bands of rows go to the workers.
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    const int width = w;  // a local bound lets the compiler vectorise the pixel loops
    for (int y = first; y < last; ++y) {
      uint8_t* d = GetRowPtr(y);
      const uint8_t* r = reference.GetRowPtr(y);
      const uint8_t* m = mask.GetRowPtr(y);
      if (four) BlendRow4(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(r), m, width);
      else BlendRow1(d, r, m, width);
    }
  });
  UnmapPixels();
  reference.UnmapPixels();
  mask.UnmapPixels();
}

void CSurfaceData::SetAlpha(uint8_t alpha) {
  if (bytesPerPixel_ != 4) return;
  MapPixels();
  for (int y = 0; y < height_; ++y) {
    uint8_t* p = GetRowPtr(y);
    for (int x = 0; x < width_; ++x) p[4 * x + 3] = alpha;
  }
  UnmapPixels();
}

void CSurfaceData::CopyAlphaFrom(const CSurfaceData& source) {
  if (bytesPerPixel_ != 4) return;
  const int w = std::min(width_, source.width_);
  const int h = std::min(height_, source.height_);
  // A 4-byte source gives its alpha; a 1-byte source gives its single value as the alpha.
  const bool four = source.bytesPerPixel_ == 4;
  MapPixels();
  source.MapPixels();
  for (int y = 0; y < h; ++y) {
    uint8_t* d = GetRowPtr(y);
    const uint8_t* s = source.GetRowPtr(y);
    if (four) {
      uint32_t* d32 = reinterpret_cast<uint32_t*>(d);
      const uint32_t* s32 = reinterpret_cast<const uint32_t*>(s);
      for (int x = 0; x < w; ++x) d32[x] = (d32[x] & 0x00FFFFFFu) | (s32[x] & 0xFF000000u);
    } else {
      for (int x = 0; x < w; ++x) d[4 * x + 3] = s[x];
    }
  }
  UnmapPixels();
  source.UnmapPixels();
}

std::unique_ptr<CSurfaceData> WidenToFourBytes(const CSurfaceData& source) {
  auto widened = std::make_unique<CSurfaceData>(source.GetWidth(), source.GetHeight(), 4, CMemManager::ModeAuto);
  widened->ConvertFrom(source);
  // ConvertFrom does not carry the dpi, so it is set separately.
  widened->SetDpi(source.GetDpi().first, source.GetDpi().second);
  return widened;
}
