#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/paper.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

int32_t CTavrix_Paper::Load(const char* path) {
  if (!path) {
    loaded = 0;
    return 1;
  }
  CSurfaceData* image = nullptr;
  const int32_t result = CFileFormat().Load(image, path);
  delete texture;
  texture = nullptr;
  if (result == FMT_OK && image) {
    texture = FourBytesDeep(image);
  } else {
    delete image;
  }
  loaded = texture ? 1 : 0;
  // A picture read but not widened to 4 bytes is a lack of memory.
  return result == FMT_OK && !texture ? FMT_ERR_NOMEM : result;
}

void CTavrix_Paper::SetRatio(float value) {
  if (!std::isfinite(value) || value <= 0) return;
  ratio[0] = ratio[1] = value;
}

void CTavrix_Paper::SetOpacity(int32_t value) { opacity = value < 0 ? 0 : value > 100 ? 100 : value; }

CSurfaceData* CTavrix_Paper::FourBytesDeep(CSurfaceData* image) {
  if (image->GetBytesPerPixel() == 4) return image;
  CSurfaceData* wide = nullptr;
  try {
    wide = new CSurfaceData(image->GetWidth(), image->GetHeight(), 4, CMemManager::ModeAuto);
    wide->CopyFrom(*image);
  } catch (...) {
    wide = nullptr;
  }
  delete image;
  return wide;
}

namespace {

// The paper blend of n bytes, each with its own weight: s - ((s - (s x t >> 8)) x w) / 255, which
// is the blend's s + (d x c) / 255 with d <= 0 truncated toward zero.
void BlendBytes(uint8_t* __restrict d, const uint8_t* __restrict s, const uint8_t* __restrict t,
                const uint8_t* __restrict w, int n) {
  for (int i = 0; i < n; ++i) {
    const uint16_t sv = s[i];
    const uint16_t m = static_cast<uint16_t>(sv * t[i]) >> 8;
    d[i] = static_cast<uint8_t>(sv - static_cast<uint16_t>((sv - m) * w[i]) / 255);
  }
}

}  // namespace

int32_t CTavrix_Paper::Raster() {
  if (!HasTexture() || !engine) return 0;
  s_TavrixLayer* layer = engine->GetProject().imageLayer;
  CSurfaceData* image = layer && layer->imageSurface ? layer->imageSurface->GetData() : nullptr;
  if (!image || image->GetBytesPerPixel() != 4) return 0;
  const int w = image->GetWidth(), h = image->GetHeight();
  CSurfaceData* out = nullptr;
  try {
    out = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  } catch (...) {
    return 0;
  }
  const auto [dpiX, dpiY] = image->GetDpi();
  out->SetDpi(dpiX, dpiY);

  const CSurfaceData& tex = *texture;
  const int tw = tex.GetWidth(), th = tex.GetHeight();
  // One weight per byte of a texture row: the opacity for B, G and R, 0 for alpha (which keeps the
  // image's), so every byte takes the same blend and the loop vectorises.
  std::vector<uint8_t> weights(4 * size_t(tw), static_cast<uint8_t>(Weight(opacity)));
  for (size_t i = 3; i < weights.size(); i += 4) weights[i] = 0;
  image->MapPixels();
  out->MapPixels();
  tex.MapPixels();
  // Rows are independent; the texture repeats from the image's top-left corner.
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    const uint8_t* wt = weights.data();
    for (int y = first; y < last; ++y) {
      const uint8_t* s = image->GetRowPtr(y);
      const uint8_t* t = tex.GetRowPtr(y % th);
      uint8_t* d = out->GetRowPtr(y);
      // One run of the texture row at a time keeps the inner loop free of the modulo.
      for (int x0 = 0; x0 < w; x0 += tw) {
        const int n = 4 * std::min(tw, w - x0);
        BlendBytes(d + 4 * size_t(x0), s + 4 * size_t(x0), t, wt, n);
      }
    }
  });
  tex.UnmapPixels();
  out->UnmapPixels();
  image->UnmapPixels();
  layer->imageSurface->GetHistory()->PushSurface(out);
  return 1;
}
