// Small read operations for the windows, and length conversion between measure units.
#include <cmath>

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"

int32_t CTavrixOzm::HasImage() const {
  return project.imageLayer && project.imageLayer->imageSurface->GetData() ? 1 : 0;
}

// Open once the album facade exists and its page list holds a page.
int32_t CTavrixOzm::IsAlbumOpen() const { return album && albumProject.pages->GetHead() ? 1 : 0; }

int32_t CTavrixOzm::GetViewHeight() const {
  return project.imageLayer ? project.imageLayer->viewSurface->GetHeight() : 0;
}

int32_t CTavrixOzm::GetAlbumViewWidth() const {
  return viewFlags & kViewFlagAlbumCover ? albumProject.cover.width : albumProject.width;
}

int32_t CTavrixOzm::GetAlbumViewHeight() const {
  return viewFlags & kViewFlagAlbumCover ? albumProject.cover.height : albumProject.height;
}

uint8_t* CTavrixOzm::GetViewPixel(uint8_t* out, int32_t x, int32_t y) const {
  const CSurfaceData* view = project.imageLayer ? project.imageLayer->viewSurface->GetData() : nullptr;
  if (!view || !view->IsInside(x, y)) {
    out[0] = out[1] = out[2] = 0xFF;
    out[3] = 0;
    return out;
  }
  const uint8_t* p = view->GetBytesPerPixel() == 4 ? view->GetPixelPtr(x, y) : nullptr;
  if (p) {
    for (int i = 0; i < 4; ++i) out[i] = p[i];
  } else {
    const uint8_t v = *view->GetPixelPtr8(x, y);
    out[0] = out[1] = out[2] = out[3] = v;
  }
  return out;
}

// In extended precision, rounded to whole pixels on the way; the centimetre and millimetre factors
// back from pixels are the single-precision 2.54 and 25.4.
double CTavrixOzm::ConvertLength(double value, uint8_t from, uint8_t to, int32_t dpi) {
  const long double v = value, d = dpi;
  long double pixels = v;
  switch (from) {
    case kUnitInch: pixels = v * d; break;
    case kUnitCm: pixels = v * 0.39370078740157477 * d; break;
    case kUnitMm: pixels = v * 0.03937007874015748 * d; break;
    default: break;
  }
  const long double p = std::floor(pixels + 0.5L);
  switch (to) {
    case kUnitInch: return static_cast<double>(p / d);
    case kUnitCm: return static_cast<double>(p / d * static_cast<long double>(2.54f));
    case kUnitMm: return static_cast<double>(p / d * static_cast<long double>(25.4f));
    default: return static_cast<double>(p);
  }
}
