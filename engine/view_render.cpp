// Composing what the canvas shows: the visible part of the project scaled to the view (nearest
// neighbour through the step tables), the overlays of the tools over it, the brush cursor, and the
// view centred on the background in the bitmap the canvas presents. Every per-pixel loop walks rows
// through row pointers with integer steps worked out before it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/album_hooks.h"
#include "engine/cutout.h"
#include "engine/mask_manager.h"
#include "engine/paint_target.h"
#include "engine/paper.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/transform.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_transform2d.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The view's rows in several bands a worker: on a busy machine the workers that start late leave
// their bands to those already running, the calling thread included, instead of holding up the view.
void ViewRows(int begin, int end, int workers, const std::function<void(int first, int last)>& body) {
  constexpr int kBandsPerWorker = 4;
  tvx::os::ParallelRows(begin, end, workers <= 1 ? 1 : workers * kBandsPerWorker, body);
}

// Where the visible part lands in a w x h view: the drawn columns [c0, c1) and rows [r0, r1), the
// source column of the first drawn column and the rows skipped above the first drawn row.
struct s_ViewSpan {
  float sx = 0, sy = 0;
  int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  int32_t firstColumn = 0;
  int32_t skippedRows = 0;
  int32_t skippedColumns = 0;

  int32_t SourceRow(int32_t i) const {
    return TruncToInt32(sy * (static_cast<float>(i - r0) + static_cast<float>(skippedRows)));
  }
};

s_ViewSpan SpanOf(const s_ViewRect& visible, int32_t w, int32_t h, int32_t srcW, int32_t srcH) {
  s_ViewSpan s;
  s.sx = static_cast<float>(visible.w) / static_cast<float>(w);
  s.sy = static_cast<float>(visible.h) / static_cast<float>(h);
  // Every float is brought back into int32 range: the records come from the window unchecked.
  const int32_t k0 = TruncToInt32(-static_cast<float>(visible.x0) / s.sx);
  const int32_t l0 = TruncToInt32(-static_cast<float>(visible.y0) / s.sy);
  s.c0 = std::max(0, k0);
  s.c1 = std::min(w, std::max(0, TruncToInt32(static_cast<float>(srcW) / s.sx + static_cast<float>(k0))));
  s.r0 = std::max(0, l0);
  s.r1 = std::min(h, std::max(0, TruncToInt32(static_cast<float>(srcH) / s.sy + static_cast<float>(l0))));
  s.skippedColumns = k0 < 0 ? -std::max(k0, -INT32_MAX) : 0;
  s.skippedRows = l0 < 0 ? -std::max(l0, -INT32_MAX) : 0;
  s.firstColumn = TruncToInt32(s.sx * static_cast<float>(s.skippedColumns));
  return s;
}

// The source column of every drawn column, walked through a step table from the first drawn column.
std::vector<int32_t> SourceColumns(const s_ViewSpan& span, const std::vector<int32_t>& steps) {
  std::vector<int32_t> columns(static_cast<size_t>(std::max(0, span.c1 - span.c0)));
  int32_t column = span.firstColumn;
  for (size_t k = 0; k < columns.size(); ++k) {
    columns[k] = column;
    column += steps[k];
  }
  return columns;
}

bool SurfaceFits(const CSurfaceData* surface, int32_t w, int32_t h, int bytesPerPixel) {
  return surface && surface->GetWidth() == w && surface->GetHeight() == h && surface->GetBytesPerPixel() == bytesPerPixel;
}

// A surface of w x h and the depth, made again when its size or depth differs; false when it cannot be had.
bool EnsureSurface(CSurfaceData*& surface, int32_t w, int32_t h, int bytesPerPixel) {
  if (SurfaceFits(surface, w, h, bytesPerPixel)) return true;
  delete surface;
  surface = nullptr;
  try {
    surface = new CSurfaceData(w, h, bytesPerPixel, CMemManager::ModeRam);
  } catch (...) {
    surface = nullptr;
  }
  return surface != nullptr;
}

bool HasPixels(const CSurfaceData* s) { return s && s->GetWidth() > 0 && s->GetHeight() > 0; }

// The pixels a scaled drawing writes into the target: the drawn columns whose source column lies
// inside the source, and the drawn rows down to the first whose source row lies below it.
s_DrawnArea DrawnArea(const CSurfaceData& source, const CSurfaceData& target, const s_ViewSpan& span,
                      const std::vector<int32_t>& columns) {
  s_DrawnArea area;
  area.c0 = area.c1 = span.c0;
  area.r0 = area.r1 = span.r0;
  const int32_t columnEnd = std::min(span.c1, target.GetWidth());
  while (area.c1 < columnEnd && columns[area.c1 - span.c0] < source.GetWidth()) ++area.c1;
  const int32_t rowEnd = std::min(span.r1, target.GetHeight());
  while (area.r1 < rowEnd && span.SourceRow(area.r1) < source.GetHeight()) ++area.r1;
  return area;
}

// Everything the scaled image of the view reads, for its reuse.
s_ScaledViewKey ScaledViewKey(const CSurfaceData& source, const CSurfaceData& target, const s_ViewSpan& span,
                              const std::vector<int32_t>& columns, bool overWhite, uint64_t stamp) {
  s_ScaledViewKey key;
  key.source = &source;
  key.stamp = stamp;
  key.overWhite = overWhite;
  key.targetWidth = target.GetWidth();
  key.targetHeight = target.GetHeight();
  key.area = DrawnArea(source, target, span, columns);
  if (key.area.c1 > key.area.c0 && key.area.r1 > key.area.r0) {
    key.columns.assign(columns.begin(), columns.begin() + (key.area.c1 - key.area.c0));
    for (int32_t i = key.area.r0; i < key.area.r1; ++i) key.rows.push_back(span.SourceRow(i));
  }
  return key;
}

// Scales the source through the columns and the span's rows into the target, 4 bytes a pixel; only
// pixels inside both are written. A copy of the target's size gets the same pixels, each group of rows
// copied while it is still in the cache.
void CopyScaled(const CSurfaceData& source, CSurfaceData& target, const s_ViewSpan& span,
                const std::vector<int32_t>& columns, int workers, CSurfaceData* copy = nullptr) {
  const s_DrawnArea area = DrawnArea(source, target, span, columns);
  if (area.c1 <= area.c0) return;
  const int32_t* column = columns.data();
  const int32_t c0 = area.c0, end = area.c1;
  // Eight rows at a time: the eight source rows stream from memory side by side, which keeps more
  // reads in flight than one row after another.
  constexpr int kRowsTogether = 8;
  ViewRows(area.r0, area.r1, workers, [&](int first, int last) {
    for (int32_t i = first; i < last;) {
      const uint32_t* src[kRowsTogether];
      uint32_t* dst[kRowsTogether];
      int n = 0;
      for (; n < kRowsTogether && i < last; ++n, ++i) {
        src[n] = reinterpret_cast<const uint32_t*>(source.GetRowPtr(span.SourceRow(i)));
        dst[n] = reinterpret_cast<uint32_t*>(target.GetRowPtr(i));
      }
      if (n == kRowsTogether) {
        for (int32_t j = c0; j < end; ++j) {
          const int32_t c = column[j - c0];
          for (int k = 0; k < kRowsTogether; ++k) dst[k][j] = src[k][c];
        }
      } else {
        for (int k = 0; k < n; ++k)
          for (int32_t j = c0; j < end; ++j) dst[k][j] = src[k][column[j - c0]];
      }
      if (copy)
        for (int k = 0; k < n; ++k)
          std::memcpy(copy->GetPixelPtr(c0, i - n + k), dst[k] + c0, size_t(end - c0) * 4);
    }
  });
}

// The pixels of the target outside the area into the copy (both of one size, 4 bytes a pixel): all
// of them when the area is empty, then in bands of rows on the workers.
void CopyOutside(const CSurfaceData& target, CSurfaceData& copy, const s_DrawnArea& area, int workers) {
  const int32_t w = target.GetWidth(), h = target.GetHeight();
  const auto part = [&](int32_t y, int32_t x0, int32_t x1) {
    if (x1 > x0) std::memcpy(copy.GetPixelPtr(x0, y), target.GetPixelPtr(x0, y), size_t(x1 - x0) * 4);
  };
  const bool empty = area.c1 <= area.c0 || area.r1 <= area.r0;
  if (empty) {
    ViewRows(0, h, workers, [&](int first, int last) {
      for (int32_t y = first; y < last; ++y) part(y, 0, w);
    });
    return;
  }
  for (int32_t y = 0; y < h; ++y) {
    if (y < area.r0 || y >= area.r1) {
      part(y, 0, w);
    } else {
      part(y, 0, area.c0);
      part(y, area.c1, w);
    }
  }
}

// Makes the copy of a scaled drawing whole when it is left (on every return): the pixels outside
// the area written into both.
class CopyCompletion {
 public:
  // A copy kept in a file is mapped once, before the workers write its rows.
  CopyCompletion(CSurfaceData*& target, CSurfaceData* copy, int workers)
      : target_(target), copy_(copy), workers_(workers) {
    if (copy_) copy_->MapPixels();
  }
  CopyCompletion(const CopyCompletion&) = delete;
  CopyCompletion& operator=(const CopyCompletion&) = delete;
  ~CopyCompletion() {
    if (Usable()) CopyOutside(*target_, *copy_, written_, workers_);
    if (copy_) copy_->UnmapPixels();
  }
  // The copy to write beside the target, or null.
  CSurfaceData* Usable() const {
    return copy_ && target_ && copy_ != target_ && SurfaceFits(copy_, target_->GetWidth(), target_->GetHeight(), 4) &&
                   target_->GetBytesPerPixel() == 4
               ? copy_
               : nullptr;
  }
  void Written(const s_DrawnArea& area) { written_ = area; }

 private:
  CSurfaceData*& target_;
  CSurfaceData* copy_;
  int workers_;
  s_DrawnArea written_;
};

bool OverlayQuadShown(const CSurfaceTransform2D* renderer, CTavrix_Transform* overlay) {
  return renderer && overlay && overlay->IsShown();
}

// The quad of an overlay at view scale, moved by the negative visible origin; false when none is drawn.
bool DrawOverlayQuad(CSurfaceTransform2D* renderer, CTavrix_Transform* overlay, CSurfaceData*& target,
                     const s_ViewRect& visible, float sx, int workers) {
  if (!OverlayQuadShown(renderer, overlay)) return false;
  renderer->SetWorkers(workers);
  const s_TavrixPoint* p = overlay->GetPoints();
  s_Point corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = s_Point{p[i].x, p[i].y};
  CSurfaceData* image = overlay->GetImage();
  renderer->RenderQuad(&image, corners, &overlay->GetUVs()[0][0], -visible.x0, -visible.y0,
                       static_cast<int8_t>(overlay->GetCompositeMode()), 100, &target, 1.0 / sx);
  return true;
}

// The pixels of a surface of another size that exist in both, row by row.
void CopyOverlap(const CSurfaceData& source, CSurfaceData& target) {
  const int32_t w = std::min(source.GetWidth(), target.GetWidth());
  const int32_t h = std::min(source.GetHeight(), target.GetHeight());
  if (w <= 0 || source.GetBytesPerPixel() != target.GetBytesPerPixel()) return;
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(target.GetRowPtr(y), source.GetRowPtr(y), size_t(w) * target.GetBytesPerPixel());
}

}  // namespace

void CTavrixOzm::ZoomProject(int32_t cacheMode, double zoom) {
  if (zoom != project.zoom) {
    project.zoom = zoom;
    RefreshViewBrush();  // the view brush and its tip image follow the zoom
  }
  sourceCacheMode = cacheMode;
  viewRebuild = 1;
}

void CTavrixOzm::BuildStepTables(int32_t w, int32_t h, float sx, float sy, int32_t srcW, int32_t srcH) {
  s_FusionAccumulator& t = stepTables;
  if (w != t.viewWidth || h != t.viewHeight) {
    t.columnSteps.assign(static_cast<size_t>(std::max(0, w)) + 8, 0);
    t.rowSteps.assign(static_cast<size_t>(std::max(0, h)) + 8, 0);
  } else if (sx == t.columnStep && sy == t.rowStep) {
    return;
  }
  t.viewWidth = w;
  t.viewHeight = h;
  t.columnStep = sx;
  t.rowStep = sy;
  auto fill = [](std::vector<int32_t>& table, int32_t n, float step, int32_t sourceSize) {
    float m = 0.0f;
    int32_t previous = 0;
    for (int32_t k = 0; k <= n + 3; ++k) {
      m += step;
      if (!(m < static_cast<float>(sourceSize))) m = static_cast<float>(n - 1);
      const int32_t now = TruncToInt32(m);
      table[k] = now - previous;
      previous = now;
    }
  };
  fill(t.columnSteps, w, sx, srcW);
  fill(t.rowSteps, h, sy, srcH);
}

void CTavrixOzm::RenderScaledImage(s_TavrixLayer* layer, int32_t cacheMode, uint16_t flags, CSurfaceData*& target,
                                   int32_t w, int32_t h, const s_ViewRect& visible, int32_t preview,
                                   CSurfaceData* copy) {
  CopyCompletion completion(target, copy, options.effectiveWorkers);
  if (visible.w == 0 || visible.h == 0 || w <= 0 || h <= 0 || !layer) return;
  const float sx = static_cast<float>(visible.w) / static_cast<float>(w);
  const float sy = static_cast<float>(visible.h) / static_cast<float>(h);
  if (!EnsureSurface(target, w, h, 4)) return;
  BuildStepTables(w, h, sx, sy, visible.w, visible.h);

  s_TavrixLayer* eraser = project.eraserLayer;
  if (cacheMode) {
    EnsureSurface(layer->viewSource, w, h, 4);
    if (eraser && eraser->fullSource) EnsureSurface(eraser->viewSource, w, h, 4);
  }
  CSurfaceData* source = layer->imageSurface ? layer->imageSurface->GetData() : nullptr;
  if (preview == 1 && layer->fullSource) source = layer->fullSource;
  if (!HasPixels(source)) return;

  const s_ViewSpan span = SpanOf(visible, w, h, source->GetWidth(), source->GetHeight());
  const std::vector<int32_t> columns = SourceColumns(span, stepTables.columnSteps);
  const bool overWhite = (flags & 0x10) != 0;
  // Only the view keeps its scaled image; other drawings (the project thumbnail) sample every time.
  const bool reusable = &target == &composedView;
  s_ScaledViewKey key;
  if (reusable) key = ScaledViewKey(*source, *target, span, columns, overWhite, imageWriteStamp);
  // With a quad to draw over the sampled pixels the whole target goes into the copy afterwards, so the
  // sampling writes the target alone (one pass over the view less on every handle drag).
  const bool quads = OverlayQuadShown(quadRenderer, transform) || OverlayQuadShown(quadRenderer, frame);
  CSurfaceData* also = quads ? nullptr : completion.Usable();
  const s_DrawnArea area = DrawnArea(*source, *target, span, columns);
  if (!reusable || !scaledViewCache.Restore(key, *target, options.effectiveWorkers, also)) {
    if (overWhite) {
      ViewRows(area.r0, area.r1, options.effectiveWorkers, [&](int first, int last) {
        for (int32_t i = first; i < last; ++i) {
          const uint8_t* src = source->GetRowPtr(span.SourceRow(i));
          uint8_t* dst = target->GetRowPtr(i);
          for (int32_t j = area.c0; j < area.c1; ++j) {
            const uint8_t* s = src + 4 * columns[j - span.c0];
            uint8_t* d = dst + 4 * j;
            const int a = s[3];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(255 + (s[c] - 255) * a / 255);
          }
          if (also && area.c1 > area.c0)
            std::memcpy(also->GetPixelPtr(area.c0, i), dst + 4 * area.c0, size_t(area.c1 - area.c0) * 4);
        }
      });
    } else {
      CopyScaled(*source, *target, span, columns, options.effectiveWorkers, also);
    }
    if (reusable) scaledViewCache.Keep(std::move(key), *target);
  }
  if (also) completion.Written(area);

  // A quad drawn over the sampled pixels: the whole target goes into the copy afterwards.
  const bool quad = DrawOverlayQuad(quadRenderer, transform, target, visible, sx, options.effectiveWorkers);
  if (DrawOverlayQuad(quadRenderer, frame, target, visible, sx, options.effectiveWorkers) || quad)
    completion.Written(s_DrawnArea());

  if (cacheMode) {
    if (layer->fullSource && layer->viewSource) CopyScaled(*layer->fullSource, *layer->viewSource, span, columns, options.effectiveWorkers);
    if (eraser && eraser->fullSource && eraser->viewSource)
      CopyScaled(*eraser->fullSource, *eraser->viewSource, span, columns, options.effectiveWorkers);
  }
}

namespace {

// The formula of the composition over background k (B, G, R) on n pixels in place.
void ComposeOverColourPixels(uint8_t* p, int32_t n, const int k[3]) {
  for (int32_t x = 0; x < n; ++x, p += 4) {
    const int a = p[3];
    if (a == 255) continue;
    if (a == 0) {
      p[0] = static_cast<uint8_t>(k[0]);
      p[1] = static_cast<uint8_t>(k[1]);
      p[2] = static_cast<uint8_t>(k[2]);
      continue;
    }
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(k[c] + a * (p[c] - k[c]) / 255);
  }
}

}  // namespace

void CTavrixOzm::ComposeOverColour(CSurfaceData& surface, uint32_t colour, int workers, const CSurfaceData* from) {
  const int k[3] = {int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)};  // B, G, R
  const int32_t w = surface.GetWidth();
  if (from && !SurfaceFits(from, w, surface.GetHeight(), 4)) from = nullptr;
  // An opaque pixel keeps its colour and a clear one takes the background's, as the formula gives;
  // only the pixels between need it.
  ViewRows(0, surface.GetHeight(), workers, [&](int first, int last) {
    for (int32_t y = first; y < last; ++y) {
      uint8_t* p = surface.GetRowPtr(y);
      const uint8_t* q = from ? from->GetRowPtr(y) : p;
      int32_t x = 0;
#if defined(__SSE2__)
      // Four pixels a step while all four are opaque or clear: the opaque ones are taken as they
      // are, the clear ones take the background's colour and keep their alpha 0. A block with a
      // pixel between goes through ComposeOverColourPixels.
      const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const __m128i background = _mm_set1_epi32(k[0] | k[1] << 8 | k[2] << 16);
      const __m128i none = _mm_setzero_si128();
      for (; x + 4 <= w; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4 * x));
        const __m128i a = _mm_and_si128(v, alphaBits);
        const __m128i opaque = _mm_cmpeq_epi32(a, alphaBits), clear = _mm_cmpeq_epi32(a, none);
        if (_mm_movemask_epi8(_mm_or_si128(opaque, clear)) != 0xFFFF) {
          if (from) std::memcpy(p + 4 * x, q + 4 * x, 16);
          ComposeOverColourPixels(p + 4 * x, 4, k);
          continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * x),
                         _mm_or_si128(_mm_and_si128(opaque, v), _mm_and_si128(clear, background)));
      }
#endif
      if (from) std::memcpy(p + 4 * x, q + 4 * x, size_t(w - x) * 4);
      ComposeOverColourPixels(p + 4 * x, w - x, k);
    }
  });
}

void CTavrixOzm::DrawPaper(const CSurfaceData& texture, int32_t w, int32_t h, CSurfaceData& target, int32_t opacity,
                           float ratio) const {
  const int32_t tw = texture.GetWidth(), th = texture.GetHeight();
  if (tw <= 0 || th <= 0 || texture.GetBytesPerPixel() != 4) return;
  w = std::min(w, target.GetWidth());
  h = std::min(h, target.GetHeight());
  const int g = opacity * 255 / 100;
  auto wrap = [](int64_t v, int32_t n) { return static_cast<int32_t>(((v % n) + n) % n); };
  // Texture column of every view column from the running sum of the column steps.
  std::vector<int32_t> texColumns(static_cast<size_t>(std::max(0, w)));
  int64_t sum = 0;
  for (int32_t j = 0; j < w; ++j) {
    texColumns[j] = wrap(TruncToInt32(ratio * static_cast<float>(sum)), tw);
    sum += j < static_cast<int32_t>(stepTables.columnSteps.size()) ? stepTables.columnSteps[j] : 0;
  }
  std::vector<int32_t> texRows(static_cast<size_t>(std::max(0, h)));
  int64_t rowSum = 0;
  for (int32_t i = 0; i < h; ++i) {
    texRows[i] = wrap(TruncToInt32(ratio * static_cast<float>(rowSum)), th);
    rowSum += i < static_cast<int32_t>(stepTables.rowSteps.size()) ? stepTables.rowSteps[i] : 0;
  }
  // The blend of a view value c with a paper value p.
  auto blend = [g](int c, int p) { return static_cast<uint8_t>(c + g * (c * p / 256 - c) / 255); };
  ViewRows(0, h, options.effectiveWorkers, [&](int first, int last) {
    for (int32_t i = first; i < last; ++i) {
      const uint8_t* tex = texture.GetRowPtr(texRows[i]);
      uint8_t* d = target.GetRowPtr(i);
      int32_t j = 0;
#if defined(__SSE2__)
      // Four pixels a step in 16-bit lanes, the blend's own integer steps: c * p fits 16 bits and
      // its quotient by 256 is a shift; u = g * (c - c * p / 256) is at most 255 * 255, and u / 255
      // is (u * 0x8081) >> 23 for every u below 2^16 (so g must lie in 0..255). The view's alpha stays.
      const __m128i zero = _mm_setzero_si128(), gain = _mm_set1_epi16(static_cast<int16_t>(g));
      const __m128i by255 = _mm_set1_epi16(static_cast<int16_t>(0x8081));
      const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const int32_t lanesEnd = g >= 0 && g <= 255 ? w - 3 : 0;
      auto blendHalf = [&](__m128i c, __m128i p) {
        const __m128i u = _mm_mullo_epi16(_mm_sub_epi16(c, _mm_srli_epi16(_mm_mullo_epi16(c, p), 8)), gain);
        return _mm_sub_epi16(c, _mm_srli_epi16(_mm_mulhi_epu16(u, by255), 7));
      };
      for (; j < lanesEnd; j += 4, d += 16) {
        uint32_t words[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&words[k], tex + 4 * texColumns[j + k], 4);
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i mixed = _mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(p, zero)),
                                               blendHalf(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_or_si128(_mm_and_si128(c, alpha), _mm_andnot_si128(alpha, mixed)));
      }
#endif
      for (; j < w; ++j, d += 4) {
        const uint8_t* p = tex + 4 * texColumns[j];
        for (int k = 0; k < 3; ++k) d[k] = blend(d[k], p[k]);
      }
    }
  });
}

namespace {

// Draws a 1-byte layer over the composed view: each view pixel reads its value from the layer's
// full-size image through the overlay's own column table (rebuilt) or from its view copy, keeps it in
// the layer's view-size source and recolours the pixel. Values are read only where the layer has them.
template <class Recolour>
void DrawLayerOverlay(s_TavrixLayer* layer, CSurfaceData& view, const s_ViewRect& visible, bool rebuilt,
                      bool keepSource, int32_t imageW, int32_t imageH, int workers, Recolour recolour) {
  const int32_t w = view.GetWidth(), h = view.GetHeight();
  if (!layer || w <= 0 || h <= 0 || visible.w == 0 || visible.h == 0) return;
  if (rebuilt || keepSource) EnsureSurface(layer->viewSource, w, h, 1);
  CSurfaceData* keep = layer->viewSource;
  if (keep && (keep->GetWidth() != w || keep->GetHeight() != h || keep->GetBytesPerPixel() != 1)) keep = nullptr;

  const s_ViewSpan span = SpanOf(visible, w, h, imageW, imageH);
  if (rebuilt) {
    const CSurfaceData* source = layer->imageSurface ? layer->imageSurface->GetData() : nullptr;
    if (!HasPixels(source) || source->GetBytesPerPixel() != 1) return;
    // Entry 0 is 0: the first two drawn columns read the same source column.
    std::vector<int32_t> steps(static_cast<size_t>(w) + 5, 0);
    int32_t previous = 0;
    for (int32_t u = 1; u < w + 5; ++u) {
      int32_t now = TruncToInt32(static_cast<float>(u) * span.sx);
      if (now >= visible.w) now = w - 1;
      steps[u] = now - previous;
      previous = now;
    }
    const std::vector<int32_t> columns = SourceColumns(span, steps);
    ViewRows(span.r0, span.r1, workers, [&](int first, int last) {
      for (int32_t i = first; i < last; ++i) {
        const int32_t row = span.SourceRow(i);
        if (row >= source->GetHeight()) break;
        const uint8_t* src = source->GetRowPtr(row);
        uint8_t* d = view.GetRowPtr(i);
        uint8_t* k = keep ? keep->GetRowPtr(i) : nullptr;
        for (int32_t j = span.c0; j < span.c1; ++j) {
          const int32_t column = columns[j - span.c0];
          if (column < 0 || column >= source->GetWidth()) continue;
          const uint8_t v = src[column];
          if (k) k[j] = v;
          recolour(d + 4 * j, v);
        }
      }
    });
    return;
  }
  const CSurfaceData* source = layer->viewSurface ? layer->viewSurface->GetData() : nullptr;
  if (!HasPixels(source) || source->GetBytesPerPixel() != 1) return;
  const int32_t rowEnd = std::min(span.r1, source->GetHeight());
  const int32_t columnEnd = std::min(span.c1, source->GetWidth());
  for (int32_t i = span.r0; i < rowEnd; ++i) {
    const uint8_t* src = source->GetRowPtr(i);
    uint8_t* d = view.GetRowPtr(i);
    uint8_t* k = keep ? keep->GetRowPtr(i) : nullptr;
    for (int32_t j = span.c0; j < columnEnd; ++j) {
      if (k) k[j] = src[j];
      recolour(d + 4 * j, src[j]);
    }
  }
}

}  // namespace

void CTavrixOzm::DrawMaskOverlay(const s_ViewRect& visible, bool rebuilt) {
  if (!composedView) return;
  const int a = project.helperAlpha;
  // For each channel, the new value of every view value under every mask value, worked out once.
  std::vector<uint8_t> tables(3 * 256 * 256);
  for (int v = 0; v < 256; ++v) {
    const int weight = std::clamp((255 - a) + v * a / 255, 0, 255);
    for (int ch = 0; ch < 3; ++ch) {
      const int k = project.helperColour[ch];
      uint8_t* t = &tables[(ch * 256 + v) * 256];
      for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(k + weight * (c - k) / 255);
    }
  }
  const uint8_t* t = tables.data();
  DrawLayerOverlay(project.maskLayer, *composedView, visible, rebuilt, sourceCacheMode != 0, project.width,
                   project.height, options.effectiveWorkers, [t](uint8_t* p, uint8_t v) {
                     const size_t row = size_t(v) * 256;
                     p[0] = t[row + p[0]];
                     p[1] = t[65536 + row + p[1]];
                     p[2] = t[131072 + row + p[2]];
                   });
}

void CTavrixOzm::DrawCutoutOverlay(const s_ViewRect& visible, bool rebuilt) {
  if (!composedView) return;
  DrawLayerOverlay(project.cutoutLayer, *composedView, visible, rebuilt, sourceCacheMode != 0, project.width,
                   project.height, options.effectiveWorkers, [](uint8_t* p, uint8_t v) {
                     // Multipliers B, G, R: background red, undecided blue, foreground green; the
                     // channel of the class becomes c - c / 4 + 64 (at most 255), the others 0.
                     const int ch = v < 8 ? 2 : v < 190 ? 0 : 1;
                     const int c = p[ch];
                     p[0] = p[1] = p[2] = 0;
                     p[ch] = static_cast<uint8_t>(std::min(c - c / 4 + 64, 255));
                   });
}

namespace {

// One row of the brush cursor over the view: n pixels of the cursor image (kBpp bytes a pixel, its
// value in the red byte) from src over the view's pixels from p. A pixel of value q takes
// c + (255 - q) * (k - c) / 255 in each channel and alpha 255 - q; at q 255 (clear, most of an
// outline) that leaves the colour and sets alpha 0, so a group of clear pixels only clears alpha.
// The groups are tested and cleared a fixed number of pixels at a time, which the compiler turns
// into vector instructions.
// kBpp 0 takes the depth from bpp (its value in the first byte).
template <int kBpp>
void CursorRow(const uint8_t* src, uint8_t* p, int32_t n, const int k[3], int bpp = kBpp) {
  constexpr int kRed = kBpp == 4 ? 2 : 0;
  constexpr int32_t kGroup = 16;
  const auto ink = [k](uint8_t* d, int q) {
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] + (255 - q) * (k[c] - d[c]) / 255);
    d[3] = static_cast<uint8_t>(255 - q);
  };
  int32_t x = 0;
  if constexpr (kBpp == 0) {
    for (; x < n; ++x, src += bpp, p += 4) ink(p, src[0]);
    return;
  }
  static_assert(std::endian::native == std::endian::little, "alpha is cleared as the top byte of a word");
  for (; x + kGroup <= n; x += kGroup, src += kGroup * kBpp, p += 4 * kGroup) {
    unsigned inked = 0;
    for (int i = 0; i < kGroup; ++i) inked |= src[i * kBpp + kRed] ^ 255u;
    if (inked == 0) {
      for (int i = 0; i < kGroup; ++i) {
        uint32_t v;
        std::memcpy(&v, p + 4 * i, 4);
        v &= 0x00FFFFFFu;  // alpha is the fourth byte
        std::memcpy(p + 4 * i, &v, 4);
      }
    } else {
      for (int i = 0; i < kGroup; ++i) ink(p + 4 * i, src[i * kBpp + kRed]);
    }
  }
  for (; x < n; ++x, src += kBpp, p += 4) ink(p, src[kRed]);
}

}  // namespace

void CTavrixOzm::ClipCursorRects(s_ViewRect& target, const CSurfaceData& cursor, s_ViewRect& source, int32_t w,
                                 int32_t h) {
  if (target.x0 < 0) {
    source.x0 = static_cast<int32_t>(std::min<int64_t>(int64_t(source.x0) - target.x0, INT32_MAX));
    target.x0 = 0;
  }
  if (target.y0 < 0) {
    source.y0 = static_cast<int32_t>(std::min<int64_t>(int64_t(source.y0) - target.y0, INT32_MAX));
    target.y0 = 0;
  }
  source.x1 = std::min(source.x1, cursor.GetWidth());
  source.y1 = std::min(source.y1, cursor.GetHeight());
  source.x0 = std::min(source.x0, source.x1);
  source.y0 = std::min(source.y0, source.y1);
  source.Normalise();
  const int32_t cw = std::max(0, std::min(source.w, w - target.x0));
  const int32_t ch = std::max(0, std::min(source.h, h - target.y0));
  source.x1 = source.x0 + cw;
  source.y1 = source.y0 + ch;
  source.Normalise();
  target.x1 = target.x0 + cw;
  target.y1 = target.y0 + ch;
  target.Normalise();
}

void CTavrixOzm::DrawCursor(CSurfaceData& view, const CSurfaceData* cursor, uint32_t colour, const s_ViewRect& source,
                            const s_ViewRect& target, const s_ViewRect& visible) {
  if (visible.w == 0 || visible.h == 0 || !cursor) return;
  const int k[3] = {int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)};
  const int bpp = cursor->GetBytesPerPixel();
  // The steps x (and y) that land inside both the view and the cursor image, worked out before the loops.
  const auto range = [](int32_t count, int32_t targetStart, int32_t targetSize, int32_t sourceStart,
                        int32_t sourceSize) {
    const int64_t first = std::max<int64_t>({0, -int64_t(targetStart), -int64_t(sourceStart)});
    const int64_t last = std::min<int64_t>(
        {count, int64_t(targetSize) - targetStart, int64_t(sourceSize) - sourceStart});
    return std::pair<int32_t, int32_t>(static_cast<int32_t>(first), static_cast<int32_t>(std::max(first, last)));
  };
  // Plain variables, not structured bindings: the row lambda below captures them (clang 14 cannot).
  const std::pair<int32_t, int32_t> xs = range(source.w, target.x0, view.GetWidth(), source.x0, cursor->GetWidth());
  const std::pair<int32_t, int32_t> ys = range(source.h, target.y0, view.GetHeight(), source.y0, cursor->GetHeight());
  const int32_t x0 = xs.first, x1 = xs.second, y0 = ys.first, y1 = ys.second;
  if (x1 <= x0) return;
  // The view's rows under a large cursor are seldom in the cache: several workers wait for them at
  // once. Each row is drawn on its own, so the bytes are the same.
  constexpr int64_t kPixelsForWorkers = 1 << 16;
  const int workers = int64_t(x1 - x0) * (y1 - y0) < kPixelsForWorkers ? 1 : GlobalParam.WorkerThreadCount;
  view.MapPixels();  // a surface kept in a file is mapped once, before the workers read its rows
  cursor->MapPixels();
  tvx::os::ParallelRows(y0, y1, workers, [&](int first, int last) {
    for (int32_t y = first; y < last; ++y) {
      const uint8_t* src = cursor->GetRowPtr(source.y0 + y) + bpp * (source.x0 + x0);
      uint8_t* p = view.GetRowPtr(target.y0 + y) + 4 * (target.x0 + x0);
      if (bpp == 4) CursorRow<4>(src, p, x1 - x0, k);
      else if (bpp == 1) CursorRow<1>(src, p, x1 - x0, k);
      else CursorRow<0>(src, p, x1 - x0, k, bpp);
    }
  });
  view.UnmapPixels();
  cursor->UnmapPixels();
}

int32_t CTavrixOzm::RenderProjectView(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& visible,
                                      const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly) {
  s_TavrixLayer* layer = project.imageLayer;
  if (!layer || !layer->imageSurface) return 0;
  const int32_t w = view.w, h = view.h;
  project.viewOriginX = visible.x0;
  project.viewOriginY = visible.y0;

  // The cursor image centred on the pointer.
  const CSurfaceData* cursor = nullptr;
  if (brushCursorShown) cursor = project.brushTip;
  else if (cloneCursorShown) cursor = project.cloneTip;
  if (!HasPixels(cursor)) cursor = nullptr;
  s_ViewRect cursorTarget, cursorSource;
  if (cursor) {
    const int32_t cw = cursor->GetWidth(), ch = cursor->GetHeight();
    // Far off the view is as good as anywhere off it; the limit keeps the rectangle's sums in range.
    constexpr int32_t kFar = 1 << 30;
    const int32_t left = std::clamp(TruncToInt32(cursorX - visible.x0 * project.zoom - cw / 2), -kFar, kFar);
    const int32_t top = std::clamp(TruncToInt32(cursorY - visible.y0 * project.zoom - ch / 2), -kFar, kFar);
    cursorTarget = s_ViewRect::FromSize(left, top, cw, ch);
    cursorSource = s_ViewRect::FromSize(0, 0, cw, ch);
    cursorTarget.Normalise();
    cursorSource.Normalise();
  }

  const CSurfaceData* viewCopy = layer->viewSurface->GetData();
  if (!viewRebuild && (!viewCopy || viewCopy->GetWidth() != w || viewCopy->GetHeight() != h)) viewRebuild = 1;
  if (sourceCacheMode) {
    const CSurfaceData* image = layer->imageSurface->GetData();
    if (image && !SurfaceFits(layer->fullSource, image->GetWidth(), image->GetHeight(), 4)) {
      EnsureSurface(layer->fullSource, image->GetWidth(), image->GetHeight(), 4);
      MarkImageWritten();  // a new full-size source, which a preview view shows
    }
  }

  const bool rebuilt = viewRebuild == 1;
  const bool overWhite = (viewFlags & 0x10) != 0;
  const CSurfaceData* composeFrom = nullptr;
  if (rebuilt) {
    // The view copy keeps the layer's own pixels (with their alpha) for the brushes; the white
    // background of the transparency view is laid under the composed view only.
    // The view copy's own buffer, when it can be rewritten, is written by the sampling pass itself.
    CSurfaceData* viewCopyBuffer = layer->viewSurface->LoadTarget(w, h);
    RenderScaledImage(layer, sourceCacheMode, static_cast<uint16_t>(viewFlags & ~0x10), composedView, w, h, visible,
                      preview, viewCopyBuffer);
    if (composedView && viewCopyBuffer && SurfaceFits(composedView, w, h, 4))
      layer->viewSurface->LoadWritten(&composedView);
    else if (composedView)
      layer->viewSurface->LoadData(&composedView);
    if (visible.w != 0 && w != 0) project.viewCopyScale = 1.0 / (static_cast<float>(visible.w) / static_cast<float>(w));
    viewRebuild = 0;
  } else if (w > 0 && h > 0 && EnsureSurface(composedView, w, h, 4)) {
    const CSurfaceData* from = preview == 1 ? layer->viewSource : layer->viewSurface->GetData();
    // Over white, a source of the view's size is copied row by row in the composition's own pass.
    if (overWhite && SurfaceFits(from, w, h, 4)) composeFrom = from;
    else if (from && from->GetBytesPerPixel() == 4) CopyOverlap(*from, *composedView);
  }
  if (!composedView) return 0;
  if (overWhite) ComposeOverColour(*composedView, kWhite, options.effectiveWorkers, composeFrom);
  // The tables may have served another drawing (the project thumbnail) since the last rebuild.
  if (visible.w != 0 && visible.h != 0 && w > 0 && h > 0)
    BuildStepTables(w, h, static_cast<float>(visible.w) / static_cast<float>(w),
                    static_cast<float>(visible.h) / static_cast<float>(h), visible.w, visible.h);

  if (paper && paper->IsLoaded() && HasPixels(paper->GetTexture()) && !(viewFlags & 0x40))
    DrawPaper(*paper->GetTexture(), w, h, *composedView, paper->GetOpacity(), paper->GetRatio());
  if (project.maskLayer && maskManager && maskManager->IsEnabled() && maskManager->GetOverlay() &&
      !(viewFlags & 0x40)) {
    DrawMaskOverlay(visible, rebuilt);
    if (rebuilt && project.maskLayer->viewSource) project.maskLayer->viewSurface->LoadData(&project.maskLayer->viewSource);
  }
  if ((viewFlags & 0x40) && project.cutoutLayer) {
    DrawCutoutOverlay(visible, rebuilt);
    if (rebuilt && project.cutoutLayer->viewSource)
      project.cutoutLayer->viewSurface->LoadData(&project.cutoutLayer->viewSource);
  }
  if (cursor) {
    ClipCursorRects(cursorTarget, *cursor, cursorSource, w, h);
    DrawCursor(*composedView, cursor, 0, cursorSource, cursorTarget, visible);
  }
  if (composeOnly == 1) return 1;
  return PlaceViewInBitmap(bitmap, view, canvasSize);
}

int32_t CTavrixOzm::RenderAlbumView(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& visible,
                                    const s_ViewRect& canvasSize, int32_t, int32_t composeOnly) {
  ComposeAlbumPage(view.w, view.h, visible);
  if (composeOnly == 1) return composedView ? 1 : 0;
  return PlaceViewInBitmap(bitmap, view, canvasSize);
}

int32_t CTavrixOzm::PlaceViewInBitmap(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& canvasSize) {
  if (!composedView) return 0;
  const int32_t cw = canvasSize.w, ch = canvasSize.h;
  if (cw <= 0 || ch <= 0 || !EnsureSurface(bitmap, cw, ch, 4)) return 0;
  const uint32_t background = project.viewBackground;
  const auto fill = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (right <= left || bottom <= top) return;
    s_ViewRect area = s_ViewRect::FromSize(left, top, right - left, bottom - top);
    bitmap->Fill(uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background), 255, area);
  };
  const int32_t ox = (cw - view.w) / 2, oy = (ch - view.h) / 2;
  const int32_t w = std::min(view.w, composedView->GetWidth());
  const int32_t h = std::min(view.h, composedView->GetHeight());
  const int32_t x0 = std::max(0, -ox), x1 = std::min(w, cw - ox);
  const int32_t top = std::clamp(oy, 0, ch);
  const auto bottom = static_cast<int32_t>(std::clamp<int64_t>(int64_t(oy) + std::max(h, 0), top, ch));
  if (x1 <= x0 || bottom <= top) {
    fill(0, 0, cw, ch);
    return 1;
  }
  // The background goes only where the view does not: the bands above, below and beside it.
  fill(0, 0, cw, top);
  fill(0, bottom, cw, ch);
  fill(0, top, ox + x0, bottom);
  fill(ox + x1, top, cw, bottom);
  for (int32_t ty = top; ty < bottom; ++ty)
    std::memcpy(bitmap->GetPixelPtr(ox + x0, ty), composedView->GetPixelPtr(x0, ty - oy), size_t(x1 - x0) * 4);
  return 1;
}

void CTavrixOzm::ComposeAlbumPage(int32_t w, int32_t h, const s_ViewRect& visible) {
  if (w <= 0 || h <= 0 || !EnsureSurface(composedView, w, h, 4)) return;
  if (visible.w != 0 && visible.h != 0)
    BuildStepTables(w, h, static_cast<float>(visible.w) / static_cast<float>(w),
                    static_cast<float>(visible.h) / static_cast<float>(h), visible.w, visible.h);
  composedView->Fill(255, 255, 255, 255);
  if (!IsAlbumOpen() || !albumProject.currentPage) return;
  const s_AlbumHooks* hooks = GetAlbumHooks();
  if (hooks && hooks->drawCurrentPage && album && visible.w != 0)
    hooks->drawCurrentPage(album, composedView, -visible.x0, -visible.y0,
                           static_cast<float>(w) / static_cast<float>(visible.w));
  // First and last page of the album; the cover does not count.
  auto* head = albumProject.pages->GetHead();
  if (head && head->item == albumProject.cover.page) head = head->next;
  auto* tail = albumProject.pages->GetTail();
  if (tail && tail->item == albumProject.cover.page) tail = tail->previous;
  // The washed halves are the spread's, placed in the view as the spread is: scrolled or zoomed in,
  // the view's own halves would wash the wrong part. With the whole spread in view they are the same.
  auto viewColumn = [&](int64_t spreadX) {
    if (visible.w == 0) return int64_t(0);
    return std::clamp<int64_t>((spreadX - visible.x0) * w / visible.w, 0, w);
  };
  const int64_t middle = viewColumn(albumProject.width / 2);
  auto wash = [&](int64_t from, int64_t to) {
    if (to <= from) return;
    s_ViewRect part = s_ViewRect::FromSize(int32_t(from), 0, int32_t(to - from), h);
    composedView->Fill(255, 255, 255, 128, part);
  };
  if (head && head->item == albumProject.currentPage) wash(viewColumn(0), middle);
  if (tail && tail->item == albumProject.currentPage) wash(middle, viewColumn(albumProject.width));
}

namespace {

void Present(IPaintTarget* canvas, const CSurfaceData* bitmap) {
  if (!canvas || !HasPixels(bitmap)) return;
  // The bitmap lives in RAM as one block of rows, so its rows follow each other at a fixed stride.
  const int32_t stride = bitmap->GetHeight() > 1
                             ? static_cast<int32_t>(bitmap->GetRowPtr(1) - bitmap->GetRowPtr(0))
                             : bitmap->GetWidth() * 4;
  canvas->Present(bitmap->GetRowPtr(0), bitmap->GetWidth(), bitmap->GetHeight(), stride);
}

}  // namespace

template <class Render>
int32_t CTavrixOzm::ShowView(IPaintTarget* canvas, const s_ViewRect& canvasSize, Render render) {
  if (canvas) canvas->SetCanvasSize(canvasSize.w, canvasSize.h);
  if (canvasSize.w > 0 && canvasSize.h > 0) EnsureSurface(project.viewBitmap, canvasSize.w, canvasSize.h, 4);
  if (options.viewOnProcessor == 1) render();
  Present(canvas, project.viewBitmap);
  return 1;
}

int32_t CTavrixOzm::ViewProject(IPaintTarget* canvas, const s_ViewRect& view, const s_ViewRect& visible,
                                const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly) {
  if (!HasImage()) return 0;
  return ShowView(canvas, canvasSize, [&] {
    RenderProjectView(project.viewBitmap, view, visible, canvasSize, preview, composeOnly);
  });
}

int32_t CTavrixOzm::ViewPhotoAlbum(IPaintTarget* canvas, const s_ViewRect& view, const s_ViewRect& visible,
                                   const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly) {
  if (!IsAlbumOpen()) return 0;
  return ShowView(canvas, canvasSize, [&] {
    RenderAlbumView(project.viewBitmap, view, visible, canvasSize, preview, composeOnly);
  });
}

int32_t CTavrixOzm::RefreshProject(IPaintTarget* canvas) {
  Present(canvas, project.viewBitmap);
  return 1;
}
