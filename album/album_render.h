// The album's page renderers. The preview renderer draws one spread (its background object, then its
// visible objects from the bottom up) into a 4-byte surface at a scale and offset: every container's
// picture is mapped onto its quad with nearest sampling and blended by the container's opacity and
// the picture's alpha; the mask pulls the page back toward what it was before the object; the frame
// quad bounds photo and mask and its picture goes on top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/album_project.h"
#include "surface/surface_transform2d.h"

class CSurfaceData;
class CTavrixOzm;
class CTavrix_PhotoAlbumLibrary;
class CTavrix_PhotoAlbumRenderEngineHD;

// The album quads use the quad renderer's rows and corners: 64-bit spans, so far corners cannot
// overflow the 16.16 stepping.
using s_RenderSpan = s_QuadSpan;
using s_RenderVertex = s_QuadVertex;

// Steps along one span: pixel(x, U, V, dU, dV) for its n + 1 target columns, U and V the 16.16
// source position and dU, dV the step per column; the span is emptied afterwards.
template <class Pixel>
void StepAlongSpan(s_RenderSpan& span, Pixel pixel) {
  if (span.IsEmpty()) return;
  const int64_t n = span.rightX - span.leftX;
  if (n > 0) {
    const int64_t dU = ((span.rightU - span.leftU) * 65536) / n;
    const int64_t dV = ((span.rightV - span.leftV) * 65536) / n;
    int64_t U = span.leftU * 65536, V = span.leftV * 65536;
    for (int64_t i = 0; i <= n; ++i, U += dU, V += dV) pixel(span.leftX + i, U, V, dU, dV);
  }
  span.MakeEmpty();
}

class CTavrix_PhotoAlbumRenderEngine {
 public:
  static constexpr int32_t kSpareSpans = 16;

  CTavrix_PhotoAlbumRenderEngine(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project);
  CTavrix_PhotoAlbumRenderEngine(const CTavrix_PhotoAlbumRenderEngine&) = delete;
  CTavrix_PhotoAlbumRenderEngine& operator=(const CTavrix_PhotoAlbumRenderEngine&) = delete;

  // Draws the page over what the target holds; 1.
  int32_t RenderPage(CSurfaceData*& target, s_TavrixPhotoAlbumPage* page, int32_t offsetX, int32_t offsetY,
                     float scale);
  // Photo, then mask, then frame picture of one object.
  void DrawObject(CSurfaceData*& target, s_TavrixPhotoAlbumObject* object, int32_t offsetX, int32_t offsetY,
                  double scale);
  // Fills the span table, the row range and the coverage table of one container.
  void BuildSpans(CSurfaceData*& target, CSurfaceData*& source, const s_TavrixPhotoAlbumContainer& container,
                  s_RenderSpan* spans, int32_t offsetX, int32_t offsetY, double scale, int32_t* table);
  void WalkEdge(CSurfaceData*& target, const s_RenderVertex& from, const s_RenderVertex& to, s_RenderSpan* spans);
  void ClipSpans(CSurfaceData*& target, s_RenderSpan* spans, int32_t sourceWidth, int32_t sourceHeight);
  // Confines the spans of the row range to the frame's spans of the same rows.
  void ClipSpansToFrame(s_RenderSpan* spans, const s_RenderSpan* frameSpans);
  void DrawPhotoRow(CSurfaceData*& target, int32_t row, s_RenderSpan& span, CSurfaceData*& source,
                    const int32_t* table);
  // Moves the row toward the page copy by the mask's weight (a 4-byte mask is read by its grey).
  void DrawMaskRow(CSurfaceData*& target, CSurfaceData*& pageCopy, int32_t row, s_RenderSpan& span,
                   CSurfaceData*& mask, const int32_t* table);

  void ResetRowRange() {
    maxRow = CSurfaceTransform2D::kNoMaxRow;
    minRow = CSurfaceTransform2D::kNoMinRow;
  }

  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
  s_RenderSpan* frameSpans = nullptr;
  s_RenderSpan* maskSpans = nullptr;
  s_RenderSpan* imageSpans = nullptr;
  int32_t maxRow = CSurfaceTransform2D::kNoMaxRow;
  int32_t minRow = CSurfaceTransform2D::kNoMinRow;
  int32_t frameTable[256] = {};
  int32_t maskTable[256] = {};
  int32_t imageTable[256] = {};

 private:
  // Row pointers of the source being sampled, gathered once per container.
  const std::vector<const uint8_t*>& RowsOf(const CSurfaceData& source);

  CSurfaceTransform2D quad_;
  std::vector<const uint8_t*> rows_;
  const CSurfaceData* rowsOf_ = nullptr;
};

// Holder of the page renderers; one per album document.
class CTavrix_PhotoAlbumRender {
 public:
  CTavrix_PhotoAlbumRender(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project, CTavrix_PhotoAlbumLibrary* library);
  ~CTavrix_PhotoAlbumRender();
  CTavrix_PhotoAlbumRender(const CTavrix_PhotoAlbumRender&) = delete;
  CTavrix_PhotoAlbumRender& operator=(const CTavrix_PhotoAlbumRender&) = delete;

  // Rebuilds the page's preview surface and bitmap; the first page's left half and the last page's
  // right half are washed toward white.
  void RenderPagePreview(s_TavrixPhotoAlbumPage* page, int32_t first, int32_t last);

  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
  CTavrix_PhotoAlbumLibrary* library;
  CTavrix_PhotoAlbumRenderEngine* previewEngine = nullptr;
  CTavrix_PhotoAlbumRenderEngineHD* hdEngine = nullptr;
};
