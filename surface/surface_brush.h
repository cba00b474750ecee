// Paints one brush stroke onto one layer surface. Three exchangeable strategies make a stroke: a
// brush class turns each pointer segment into coverage (a 1-byte surface of the image size with row
// spans of what the stroke touched), an optional pre-render class reshapes the coverage (edge-aware
// painting), and a render class transfers it onto the surface of the current pixel state.
//
// Preview mode (from copy) pushes a copy of the surface at the start and re-renders the whole
// stroke onto a fresh copy of the pre-stroke pixels after every segment; deferred mode (render at
// end) only gathers coverage and, at the end, records a rectangle undo patch and renders once.
//
// The render classes write only inside the coverage's row spans, which grow with the stroke. So
// while nothing else has touched the two buffers since the last segment, the fresh copy needs only
// the pre-stroke pixels under the spans: the rest still holds them. Any doubt (another buffer, a
// change of the history, a new write stamp from the owner) takes a whole copy again.
#pragma once

#include <cstdint>

#include "surface/clist.h"
#include "surface/surface_brush_template.h"

class CSurfaceData;
class CSurfaceUndoRedo;
class CSurfaceBrushLayer;
class CSurfaceBrushTemplatePreRenderClass;
class CSurfaceBrushTemplateRenderClass;

class CSurfaceBrush {
 public:
  // `undo` is the owning layer's pixel history and `owner` the layer itself (asked for its mask
  // layer at every BeginStroke); neither is owned. `owner` may be null: no mask.
  CSurfaceBrush(CSurfaceUndoRedo* undo, CSurfaceBrushLayer* owner);
  ~CSurfaceBrush();
  CSurfaceBrush(const CSurfaceBrush&) = delete;
  CSurfaceBrush& operator=(const CSurfaceBrush&) = delete;

  // Take effect at the next BeginStroke; the strategy objects stay their owner's.
  void SetBrushClass(CSurfaceBrushTemplateClass* brush) { brush_ = brush; }
  void SetPreRenderClass(CSurfaceBrushTemplatePreRenderClass* preRender) { preRender_ = preRender; }
  void SetRenderClass(CSurfaceBrushTemplateRenderClass* render) { render_ = render; }

  // The engine passes (0, 0, 0, 1) for the view copy and (1, 0, 1, 0) for the image. Always 0.
  int32_t BeginStroke(int32_t tag, int32_t reserved, int32_t renderAtEnd, int32_t fromCopy);
  void DrawSegment(s_BrushPressure from, s_BrushPressure to);
  // The owner's count of writes to this layer's pixels made other than by this brush. A preview
  // segment seeing another value than the last one did starts from a whole copy.
  void SetWriteStamp(uint64_t stamp) { writeStamp_ = stamp; }
  // The next preview segment starts from a whole copy of the pre-stroke pixels.
  void InvalidateCopy() { copy_.valid = false; }
  void EndStroke();
  // Pushes the pre-stroke pixels under the stroke's bounding box as a rectangle patch state.
  void SaveUndoPatch();
  // Zeroes the coverage inside every covered row span.
  void ClearCoverage();
  // Strokes every recorded (from, to) pair again; 1 when there was something to replay.
  int32_t ReplayStroke(int32_t clear);
  void ClearSegments();

  // The recorded point records, taken in pairs (from, to); the list owns its records.
  cList<s_BrushPressure*>& Segments() { return *segments_; }
  const CSurfaceData* GetCoverage() const { return coverage_; }
  int32_t IsActive() const { return active_; }
  int32_t GetTag() const { return tag_; }

 private:
  void PreRenderAndRender(CSurfaceData** target);
  // Puts the pre-stroke pixels back into the current buffer before a preview segment renders.
  void RestorePreStroke(const CSurfaceData& before, CSurfaceData& current);
  // Copies `before` into `current` under the coverage's row spans only.
  void RestoreUnderSpans(const CSurfaceData& before, CSurfaceData& current) const;
  void NoteCopy(const CSurfaceData& before, const CSurfaceData& current);

  // What held when `current` last matched `before` outside the coverage's spans.
  struct s_CopyState {
    bool valid = false;
    const CSurfaceData* before = nullptr;
    const CSurfaceData* current = nullptr;
    uint64_t history = 0;
    uint64_t stamp = 0;
  };

  CSurfaceUndoRedo* undo_;
  CSurfaceBrushLayer* owner_;
  CSurfaceBrushTemplateClass* brush_ = nullptr;
  CSurfaceBrushTemplatePreRenderClass* preRender_ = nullptr;
  CSurfaceBrushTemplateRenderClass* render_ = nullptr;
  CSurfaceData* coverage_ = nullptr;
  cList<s_BrushPressure*>* segments_;
  s_BrushPressure firstPoint_;
  int32_t firstPointSet_ = 0;
  int32_t tag_ = 0;
  int32_t renderAtEnd_ = 0;
  int32_t fromCopy_ = 0;
  int32_t active_ = 0;
  int32_t painted_ = 0;
  uint64_t writeStamp_ = 0;
  s_CopyState copy_;
};
