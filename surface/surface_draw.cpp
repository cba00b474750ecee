/*
 * Selects pixels of the bound buffer by colour. Begin must run first: it fixes the buffer, its
 * size and the reader that turns either depth into one 32-bit colour. FloodFill and SelectColor
 * test those colours against a per-channel window and mark matches in a zeroed scratch buffer,
 * which CopyInto hands to the caller's selection. The wand methods put a selection of their own in
 * between and let Combine merge it into the mask.
 */
#include "surface/surface_draw.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

void CSurfaceDraw::Begin(int /*mode*/) {
  CSurfaceData** slot = undo_ ? undo_->GetCurrent() : nullptr;
  // Without a current state the size becomes 0 x 0, so no point is inside and the reader is never
  // called on a null target.
  target_ = source_ = slot ? *slot : nullptr;
  width_ = target_ ? target_->GetWidth() : 0;
  height_ = target_ ? target_->GetHeight() : 0;
  reader_ = target_ && target_->GetBytesPerPixel() == 4 ? &CSurfaceDraw::GetPixel : &CSurfaceDraw::GetPixel8;
}

void CSurfaceDraw::End() {}

uint32_t CSurfaceDraw::GetPixel(int x, int y) const {
  uint32_t v;
  std::memcpy(&v, target_->GetPixelPtr(x, y), 4);
  return v;
}

// Repeats the grey in all four bytes (0x80 gives 0x80808080), so one window test serves both
// depths.
uint32_t CSurfaceDraw::GetPixel8(int x, int y) const { return 0x01010101u * *target_->GetPixelPtr8(x, y); }

CSurfaceDraw::Window CSurfaceDraw::MakeWindow(uint32_t colour, int tolerance) {
  Window w;
  for (int c = 0; c < 3; ++c) {
    // 64-bit arithmetic keeps an extreme tolerance from overflowing. A value of 250 with tolerance
    // 10 gives 240 to 255; a negative tolerance gives a window that holds nothing.
    const int64_t v = (colour >> (8 * c)) & 0xFF;
    w.low[c] = static_cast<uint8_t>(std::clamp<int64_t>(v - tolerance, 0, 255));
    w.high[c] = static_cast<uint8_t>(std::clamp<int64_t>(v + tolerance, 0, 255));
  }
  return w;
}

bool CSurfaceDraw::Window::Holds(uint32_t pixel) const {
  for (int c = 0; c < 3; ++c) {
    const uint8_t v = static_cast<uint8_t>(pixel >> (8 * c));
    if (v < low[c] || v > high[c]) return false;
  }
  return true;
}

CSurfaceData* CSurfaceDraw::NewSelection() const { return new CSurfaceData(width_, height_, 1); }

// Rows of the bound size; a smaller selection or mask takes only what it can hold.
void CSurfaceDraw::CopyInto(const CSurfaceData& scratch, CSurfaceData* selection) const {
  if (!selection) return;
  const int rows = std::min(height_, selection->GetHeight());
  const size_t bytes = static_cast<size_t>(std::min(width_, selection->GetWidth()));
  for (int y = 0; y < rows; ++y) std::memcpy(selection->GetRowPtr(y), scratch.GetRowPtr(y), bytes);
}

void CSurfaceDraw::FloodFill(int x, int y, int tolerance, CSurfaceData* selection) {
  if (!IsInside(x, y)) return;
  // The window comes from the seed and stays fixed, so a gradual change of colour cannot carry the
  // fill beyond the tolerance.
  const Window window = MakeWindow((this->*reader_)(x, y), tolerance);
  std::unique_ptr<CSurfaceData> scratch(NewSelection());
  std::deque<s_Point> queue;
  // The seed is queued unmarked, so a matching neighbour may queue it once more, which adds
  // nothing new. Its mark after the loop covers a seed without matching neighbours.
  queue.push_back({x, y});
  while (!queue.empty()) {
    const s_Point p = queue.front();
    queue.pop_front();
    const s_Point next[4] = {{p.x - 1, p.y}, {p.x, p.y - 1}, {p.x + 1, p.y}, {p.x, p.y + 1}};
    for (const s_Point& n : next) {
      if (!IsInside(n.x, n.y)) continue;
      uint8_t* mark = scratch->GetPixelPtr8(n.x, n.y);
      if (*mark != 0 || !window.Holds((this->*reader_)(n.x, n.y))) continue;
      queue.push_back(n);
      *mark = 255;
    }
  }
  *scratch->GetPixelPtr8(x, y) = 255;
  CopyInto(*scratch, selection);
}

void CSurfaceDraw::SelectColor(uint32_t colour, int tolerance, CSurfaceData* selection) {
  const Window window = MakeWindow(colour, tolerance);
  std::unique_ptr<CSurfaceData> scratch(NewSelection());
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = scratch->GetRowPtr(y);
    for (int x = 0; x < width_; ++x)
      if (window.Holds((this->*reader_)(x, y))) row[x] = 255;
  }
  CopyInto(*scratch, selection);
}

void CSurfaceDraw::Combine(const CSurfaceData& selection, CSurfaceData* mask, uint8_t combine) const {
  if (!mask) return;
  const int rows = std::min(height_, mask->GetHeight());
  const int bytes = std::min(width_, mask->GetWidth());
  for (int y = 0; y < rows; ++y) {
    uint8_t* m = mask->GetRowPtr(y);
    const uint8_t* s = selection.GetRowPtr(y);
    if (combine == kCombineAdd) {
      for (int x = 0; x < bytes; ++x) m[x] |= s[x];
    } else if (combine == kCombineSubtract) {
      // Stops at 0 instead of wrapping: 200 less 255 gives 0, while a selection value of 0 leaves
      // the mask as it is.
      for (int x = 0; x < bytes; ++x) m[x] = static_cast<uint8_t>(m[x] > s[x] ? m[x] - s[x] : 0);
    } else {
      std::memcpy(m, s, static_cast<size_t>(bytes));
    }
  }
}

void CSurfaceDraw::MagicWand(int x, int y, int tolerance, CSurfaceData* mask, uint8_t combine) {
  std::unique_ptr<CSurfaceData> selection(NewSelection());
  // A seed outside the image leaves the selection all 0: adding or subtracting then changes
  // nothing, but replacing clears the mask.
  FloodFill(x, y, tolerance, selection.get());
  Combine(*selection, mask, combine);
}

void CSurfaceDraw::MagicWandColor(uint32_t colour, int tolerance, CSurfaceData* mask, uint8_t combine) {
  std::unique_ptr<CSurfaceData> selection(NewSelection());
  SelectColor(colour, tolerance, selection.get());
  Combine(*selection, mask, combine);
}
