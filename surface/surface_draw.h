// Reads the pixels of a layer's current pixel state and builds selections from them: the
// 4-connected region around a seed (magic wand) and every pixel near a colour. A selection is a
// 1-byte buffer of 0 (out) and 255 (in); the wand routines add it to, subtract it from or put it in
// place of a mask. The image itself is never written.
#pragma once

#include <cstdint>

class CSurface;
class CSurfaceData;
class CSurfaceUndoRedo;

struct s_Point {
  int32_t x = 0;
  int32_t y = 0;
};

class CSurfaceDraw {
 public:
  enum : uint8_t { kCombineAdd = 1, kCombineSubtract = 2, kCombineReplace = 0 };

  CSurfaceDraw(CSurfaceUndoRedo* undo, CSurface** maskSlot) : undo_(undo), maskSlot_(maskSlot) {}
  ~CSurfaceDraw() = default;

  // Binds the buffer of the current pixel state (callers pass 0). The binding does not follow later
  // changes of the current state: bind anew for every operation.
  void Begin(int mode);
  void End();
  bool IsInside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  // Colours are 0xAARRGGBB; only R, G and B are compared, each within +-tolerance (clamped to 0..255).
  void FloodFill(int x, int y, int tolerance, CSurfaceData* selection);
  void SelectColor(uint32_t colour, int tolerance, CSurfaceData* selection);
  // combine: 1 add, 2 subtract, anything else replace.
  void MagicWand(int x, int y, int tolerance, CSurfaceData* mask, uint8_t combine);
  void MagicWandColor(uint32_t colour, int tolerance, CSurfaceData* mask, uint8_t combine);

  CSurfaceData* GetTarget() const { return target_; }

 private:
  struct Window {
    uint8_t low[3], high[3];  // B, G, R
    bool Holds(uint32_t pixel) const;
  };
  static Window MakeWindow(uint32_t colour, int tolerance);
  uint32_t GetPixel(int x, int y) const;
  uint32_t GetPixel8(int x, int y) const;
  CSurfaceData* NewSelection() const;
  void CopyInto(const CSurfaceData& scratch, CSurfaceData* selection) const;
  void Combine(const CSurfaceData& selection, CSurfaceData* mask, uint8_t combine) const;

  CSurfaceUndoRedo* undo_;
  CSurface** maskSlot_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  CSurfaceData* target_ = nullptr;
  CSurfaceData* source_ = nullptr;
  uint32_t (CSurfaceDraw::*reader_)(int x, int y) const = &CSurfaceDraw::GetPixel;
};
