/*
 * Supplies the do-nothing defaults of a brush and two converters that turn a 1-byte tip into a new
 * 4-byte picture. Both converters replace the picture held by the caller's pointer, which must
 * therefore be null or own an object made with new.
 */
#include "surface/surface_brush_template.h"

#include "platform/os/workers.h"
#include "surface/surface_bands.h"
#include "surface/surface_data.h"

// A pointer to a virtual member still resolves the override at call time, so setting it once here
// serves derived brushes too.
CSurfaceBrushTemplateClass::CSurfaceBrushTemplateClass() : stampCallback_(&CSurfaceBrushTemplateClass::Stamp) {}

void CSurfaceBrushTemplateClass::SetTip(int32_t, int32_t, int32_t, int32_t) {}
void CSurfaceBrushTemplateClass::MakeTipImage(CSurfaceData*&) {}
void CSurfaceBrushTemplateClass::MakeTipOutline(CSurfaceData*&) {}
void CSurfaceBrushTemplateClass::Stamp(int32_t, int32_t) {}
void CSurfaceBrushTemplateClass::Stroke(const s_BrushPressure&, const s_BrushPressure&) {}

void CSurfaceBrushTemplateClass::TipToImage(const CSurfaceData& tip, CSurfaceData*& out) {
  // Clearing the pointer after the delete keeps it from dangling if the allocation below throws.
  // The tip must not be the surface being deleted.
  delete out;
  out = nullptr;
  const int w = tip.GetWidth(), h = tip.GetHeight();
  out = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  out->MapPixels();
  for (int y = 0; y < h; ++y) {
    const uint8_t* t = tip.GetRowPtr(y);
    uint8_t* p = out->GetRowPtr(y);
    // The fourth byte is not written, so alpha keeps whatever the new surface started with.
    for (int x = 0; x < w; ++x, p += 4) p[0] = p[1] = p[2] = t[x];
  }
}

void CSurfaceBrushTemplateClass::TipToOutline(const CSurfaceData& tip, CSurfaceData*& out, int minValue,
                                              int neighbourBelow) {
  delete out;
  out = nullptr;
  const int w = tip.GetWidth(), h = tip.GetHeight();
  out = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  out->MapPixels();
  // Each output row reads its tip row and the two beside it, so bands of rows go to the workers.
  tvx::os::ParallelRows(0, h, SurfaceWorkerCount(), [&](int first, int last) {
    // Bands share only the tip, which is read, and write separate output rows, so they need no
    // locking.
    for (int y = first; y < last; ++y) {
      const uint8_t* t = tip.GetRowPtr(y);
      const uint8_t* above = y > 0 ? tip.GetRowPtr(y - 1) : nullptr;
      const uint8_t* below = y < h - 1 ? tip.GetRowPtr(y + 1) : nullptr;
      uint8_t* p = out->GetRowPtr(y);
      for (int x = 0; x < w; ++x) {
        bool edge = false;
        if (t[x] >= minValue) {
          // The order of the tests matters: the border checks come first and stop the neighbour
          // reads from leaving the tip. With both limits at 8, a 20 beside a 5 is outline, but the
          // 5 is not.
          edge = !above || !below || x == 0 || x == w - 1 || t[x - 1] < neighbourBelow ||
                 t[x + 1] < neighbourBelow || above[x] < neighbourBelow || below[x] < neighbourBelow;
        }
        const uint8_t v = edge ? 0 : 255;
        p[4 * x] = p[4 * x + 1] = p[4 * x + 2] = p[4 * x + 3] = v;
      }
    }
  });
}
