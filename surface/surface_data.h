// The pixel buffer. Rows live in a CMemManager (RAM or a mapped row file); each stored row holds
// `stride` pixels: the width rounded up to a multiple of 4 plus 8 spare columns that neighbourhood
// code may read past the right edge. 4-byte pixels are B, G, R, A; 1-byte pixels are grey or mask
// values. Every byte is 0 at creation. Ask for every row's address: never step from one row into the next.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "surface/mem_manager.h"
#include "surface/view_rect.h"

class CCopyRect;
class CViewSurfaceData;
class cBezierCurva;

// Result codes shared with the format layer.
constexpr int kSurfaceOk = 1;
constexpr int kSurfaceNoMemory = 0x20000;

// Buffer limits: a side of at most 65,535 pixels and at most 2^28 pixels in all.
constexpr int64_t kMaxSurfaceSide = 65535;
constexpr int64_t kMaxSurfacePixels = int64_t(1) << 28;

class CSurfaceData {
 public:
  // Throws the integer 1 when the storage cannot be made (see Init).
  CSurfaceData(int width, int height, int bytesPerPixel, uint8_t memoryMode = CMemManager::ModeAuto);
  // Same size and depth as `source`, all pixels 0, dpi 96, in RAM.
  explicit CSurfaceData(CSurfaceData*& source);
  ~CSurfaceData();
  CSurfaceData(const CSurfaceData&) = delete;
  CSurfaceData& operator=(const CSurfaceData&) = delete;

  // 1 on success; 0 for a negative size or a depth other than 1 or 4; 0x20000 when the size is beyond
  // the buffer limits or no storage can be had.
  int Init(int width, int height, int bytesPerPixel, uint8_t memoryMode);
  void Free();

  // True when a buffer of this size fits the limits (sizes from files are checked with it).
  static bool SizeAllowed(int64_t width, int64_t height);
  static int ComputeStride(int width) { return ((width + 3) & ~3) + 8; }

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetStride() const { return stride_; }
  int64_t GetPixelCount() const { return static_cast<int64_t>(width_) * height_; }
  uint8_t GetBytesPerPixel() const { return bytesPerPixel_; }
  uint8_t GetMemoryMode() const { return memory_ ? memory_->IsReady() : 0; }
  uint8_t GetStorageMode() const { return memory_ ? memory_->GetMode() : 0; }  // 1 RAM, 2 file, 4 forced
  void SetFormatCode(uint8_t code) { formatCode_ = code; }
  uint8_t GetFormatCode() const { return formatCode_; }
  int IsInside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_ ? 1 : 0; }
  uint8_t IsCancelled() const { return cancelled_; }
  void SetCancelled() { cancelled_ = 1; }

  void SetDpi(float x, float y);
  void AssignDpi(float x, float y) { SetDpi(x, y); }
  std::pair<float, float> GetDpi() const { return {dpiX_, dpiY_}; }

  // Pixel addresses through the storage's accessor. Valid until the storage moves, is unmapped or
  // the buffer is destroyed.
  uint8_t* GetRowPtr(int y) const { return memory_->GetRowPtr(y); }
  uint8_t* GetPixelPtr(int x, int y) const { return memory_->GetPixelPtr(x, y); }
  uint8_t* GetPixelPtr8(int x, int y) const { return memory_->GetPixelPtr8(x, y); }
  uint32_t GetRowBytes() const { return memory_->GetRowBytes(); }
  void MapPixels() const { memory_->MapIfFile(); }
  void UnmapPixels() const { memory_->UnmapIfFile(); }
  int MoveToRam() { return memory_->MoveToRam(); }
  int MoveToFile() { return memory_->MoveToFile(); }
  CMemManager* GetMemManager() const { return memory_; }

  CCopyRect* GetCopyRect() const { return copyRect_; }
  CViewSurfaceData* GetViewSurfaceData() const { return spans_; }
  cBezierCurva* GetBezierCurva() const { return curve_; }

  void CopyFrom(const CSurfaceData& source);
  // With workers above 1 the rows are copied in bands on that many workers: the same bytes.
  void CopyPixels(const CSurfaceData& source, int workers = 1);
  void ConvertFrom(const CSurfaceData& source);
  void ConvertDepth(int targetBytesPerPixel);
  void ConvertDepthFromAlpha(int targetBytesPerPixel);
  void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a, s_ViewRect& rect);
  void Flip();
  void Mirror();
  // Makes a new buffer of the new size in `out` (deleting what `out` held), filled with `colour`
  // (0xRRGGBB, opaque), and copies this buffer into it at the place the anchor chooses.
  void ResizeCanvas(CSurfaceData*& out, int x, int y, int newWidth, int newHeight, uint32_t colour,
                    uint8_t anchor) const;
  void MaskBlend(const CSurfaceData& reference, const CSurfaceData& mask);
  void SetAlpha(uint8_t alpha);
  void CopyAlphaFrom(const CSurfaceData& source);

 private:
  void FillArea(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int x0, int y0, int x1, int y1);
  void ConvertDepthWith(int targetBytesPerPixel, bool fromAlpha);

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  float dpiX_ = 0;
  float dpiY_ = 0;
  uint8_t memoryMode_ = 0;
  CMemManager* memory_ = nullptr;
  uint8_t formatCode_ = 0;
  uint8_t bytesPerPixel_ = 0;
  uint8_t cancelled_ = 0;
  cBezierCurva* curve_ = nullptr;
  CViewSurfaceData* spans_ = nullptr;
  CCopyRect* copyRect_ = nullptr;
};

// A 4-byte copy of a 1-byte buffer (each value on B, G, R and A) with its dpi, for code that reads
// 4-byte pixels only. Throws like the constructor.
std::unique_ptr<CSurfaceData> WidenToFourBytes(const CSurfaceData& source);
