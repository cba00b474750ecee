// The surface behind every layer: one pixel history and the helpers that act on its current pixel
// buffer (file loading and saving, filters, resize, rotation, histogram, drawing, brush strokes).
// Every change of the pixels makes a new buffer and pushes it as a new state, so undo and redo
// step the history; loading starts a new history.
#pragma once

#include <cstdint>

#include "filters/filter_values.h"
#include "surface/surface_brush_layer.h"

class CFileFormat;
class CFiltri;
class CSurfaceBrush;
class CSurfaceData;
class CSurfaceDraw;
class CSurfaceHistogram;
class CSurfaceResize;
class CSurfaceRotate;
class CSurfaceUndoRedo;
struct s_RAWOption;

// The text object of a layer: a buffer pointer, two 4-byte records and a 16 x 16 pixel buffer. It
// has no operations of its own.
class CSurfaceText {
 public:
  CSurfaceText();
  ~CSurfaceText();
  CSurfaceText(const CSurfaceText&) = delete;
  CSurfaceText& operator=(const CSurfaceText&) = delete;

  uint8_t* buffer = nullptr;
  uint8_t record1[4] = {};
  uint8_t record2[4] = {};
  CSurfaceData* bitmap = nullptr;  // 16 x 16, 4 bytes per pixel
};

class CSurface : public CSurfaceBrushLayer {
 public:
  // State type of the first state of a new history.
  static constexpr uint16_t kNewHistoryType = 6;

  explicit CSurface(uint8_t bytesPerPixel);
  ~CSurface() override;
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  uint8_t GetBytesPerPixel() const { return bytesPerPixel; }
  int GetWidth() const;   // 0 when the current state holds no buffer
  int GetHeight() const;
  CSurfaceData* GetData() const;
  // The current state's slot; never null (it holds null while the state has no buffer).
  CSurfaceData** GetDataRef() override;
  CSurfaceBrushLayer* GetMaskLayer() const override { return mask; }
  // Null clears the binding and answers 0. Otherwise answers the given surface's depth and binds it
  // only when it is 1 byte deep.
  int SetMask(CSurface* surface);
  CSurface* GetMask() const { return mask; }

  // Drops every state and starts again with one empty state; returns its slot.
  CSurfaceData** NewHistory();
  // Loads an image file as the only state of a new history, converted to the layer's depth; the
  // format result code.
  int LoadFile(const char* path, const int32_t* rawSize, const s_RAWOption* rawOptions);
  // A new history holding a 4-byte copy of `height` rows of `width` x 4 bytes (whatever the layer's
  // depth). 1; 0x20000 when the buffer refuses the size or cannot be made (the old history stays).
  int LoadPixels(const uint8_t* pixels, int width, int height);
  // A new history holding a copy of the buffer when its depth is the layer's: 1; else 0 and nothing
  // changes. The caller keeps its buffer.
  int32_t LoadData(CSurfaceData** source);
  // The buffer LoadData would rewrite for a source of this size (the current one, when no other state
  // holds it); null when it would make a new one. Filling it with the source's pixels and then calling
  // LoadWritten gives what LoadData gives, without the copy.
  CSurfaceData* LoadTarget(int width, int height) const;
  // LoadData for a source whose pixels are already in LoadTarget's buffer (copies them when that
  // buffer can no longer be rewritten).
  int32_t LoadWritten(CSurfaceData** source);
  int SaveFile(const char* path);

  void ApplyFilter(FilterId id, s_FiltriValues* values, int showProgress, int keepAlpha);
  // The same filtering into a new buffer for the caller (also when cancelled: the caller tests the
  // flag and deletes it); the history is not touched. A buffer already in *out is taken over: it is
  // written when it has the current buffer's size and depth, else freed for a new one.
  void ApplyFilterTo(FilterId id, s_FiltriValues* values, CSurfaceData** out, int showProgress, int keepAlpha);
  void Flip();
  void Mirror();
  void Resize(uint8_t type, int width, int height);
  // The canvas-resized copy (colour 0xRRGGBB, opaque) becomes the new state; its slot, or null when
  // nothing was pushed.
  CSurfaceData** Cut(int x, int y, int width, int height, uint32_t colour, uint8_t anchor);
  void Rotate(uint8_t engine, float angle);

  CFileFormat* GetFileFormat() const;
  CFiltri* GetFilters() const { return filters; }
  CSurfaceUndoRedo* GetHistory() const { return history; }
  CSurfaceHistogram* GetHistogram() const { return histogram; }
  CSurfaceDraw* GetDraw() const { return draw; }
  CSurfaceBrush* GetBrush() const { return brush; }
  CSurfaceText* GetText() const { return text; }

 private:
  // Runs the filter from the current buffer into a new one of its size and depth (or into `into`,
  // owned from here on, when it has them), with the old alpha put back and the mask blend applied;
  // null when the buffer cannot be made.
  CSurfaceData* FilteredCopy(FilterId id, s_FiltriValues* values, int showProgress, int keepAlpha,
                             bool skipWhenCancelled, CSurfaceData* into = nullptr);
  // The current state's slot when its buffer (not the source) is of this size and the layer's depth
  // and no other state holds it, so a load may rewrite it in place; else null.
  CSurfaceData** RewritableSlot(int width, int height, const CSurfaceData* source) const;
  // Pushes a transformed copy of the current buffer.
  template <class Turn>
  void PushTurnedCopy(Turn turn);
  template <class Make>
  void PushFinished(Make make);

  uint8_t bytesPerPixel;
  CSurface* mask = nullptr;
  mutable CFileFormat* fileFormat = nullptr;
  CFiltri* filters;
  CSurfaceResize* resize;
  CSurfaceRotate* rotate;
  CSurfaceUndoRedo* history;
  CSurfaceHistogram* histogram;
  CSurfaceDraw* draw;
  CSurfaceBrush* brush;
  CSurfaceText* text;
};

// A pixel record (B, G, R, A) as a colour value 0x00BBGGRR: byte 0 << 16 | byte 1 << 8 | byte 2.
int32_t PixelToColor(const uint8_t* pixel);
// A colour value into a pixel record: bits 16-23, 8-15, 0-7 and 255. A negative value names the
// system colour of its low 24 bits. Returns `pixel`.
uint8_t* ColorToPixel(uint8_t* pixel, int32_t colour);
