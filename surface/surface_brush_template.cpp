#include "surface/surface_brush_template.h"

#include "surface/surface_data.h"

CSurfaceBrushTemplateClass::CSurfaceBrushTemplateClass() : stampCallback_(&CSurfaceBrushTemplateClass::Stamp) {}

void CSurfaceBrushTemplateClass::SetTip(int32_t, int32_t, int32_t, int32_t) {}
void CSurfaceBrushTemplateClass::MakeTipImage(CSurfaceData*&) {}
void CSurfaceBrushTemplateClass::MakeTipOutline(CSurfaceData*&) {}
void CSurfaceBrushTemplateClass::Stamp(int32_t, int32_t) {}
void CSurfaceBrushTemplateClass::Stroke(const s_BrushPressure&, const s_BrushPressure&) {}

void CSurfaceBrushTemplateClass::TipToImage(const CSurfaceData& tip, CSurfaceData*& out) {
  delete out;
  out = nullptr;
  const int w = tip.GetWidth(), h = tip.GetHeight();
  out = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  out->MapPixels();
  for (int y = 0; y < h; ++y) {
    const uint8_t* t = tip.GetRowPtr(y);
    uint8_t* p = out->GetRowPtr(y);
    for (int x = 0; x < w; ++x, p += 4) p[0] = p[1] = p[2] = t[x];
  }
}

void CSurfaceBrushTemplateClass::TipToOutline(const CSurfaceData& tip, CSurfaceData*& out, int minValue,
                                              int neighbourBelow) {
  delete out;
  out = nullptr;
  const int w = tip.GetWidth(), h = tip.GetHeight();
  out = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  out->Fill(255, 255, 255, 255);
  auto at = [&](int x, int y) { return tip.GetRowPtr(y)[x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (at(x, y) < minValue) continue;
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (border || at(x - 1, y) < neighbourBelow || at(x + 1, y) < neighbourBelow ||
          at(x, y - 1) < neighbourBelow || at(x, y + 1) < neighbourBelow) {
        uint8_t* p = out->GetPixelPtr(x, y);
        p[0] = p[1] = p[2] = p[3] = 0;
      }
    }
}
