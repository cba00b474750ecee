#include <cmath>
#include <algorithm>
#include <cstring>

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
  const int32_t c = Weight(opacity);
  image->MapPixels();
  out->MapPixels();
  tex.MapPixels();
  // Rows are independent; the texture repeats from the image's top-left corner.
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const uint8_t* s = image->GetRowPtr(y);
      const uint8_t* t = tex.GetRowPtr(y % th);
      uint8_t* d = out->GetRowPtr(y);
      for (int x0 = 0; x0 < w; x0 += tw) {
        // One run of the texture row at a time keeps the inner loop free of the modulo.
        const int n = std::min(tw, w - x0);
        const uint8_t* sp = s + 4 * size_t(x0);
        uint8_t* dp = d + 4 * size_t(x0);
        for (int i = 0; i < 4 * n; i += 4) {
          dp[i] = Blend(sp[i], t[i], c);
          dp[i + 1] = Blend(sp[i + 1], t[i + 1], c);
          dp[i + 2] = Blend(sp[i + 2], t[i + 2], c);
          dp[i + 3] = sp[i + 3];
        }
      }
    }
  });
  tex.UnmapPixels();
  out->UnmapPixels();
  image->UnmapPixels();
  layer->imageSurface->GetHistory()->PushSurface(out);
  return 1;
}
