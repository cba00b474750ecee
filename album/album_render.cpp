/*
 * Draws album pages row by row. RenderPage passes each object to DrawObject, where BuildSpans
 * turns a container's quad into one span per target row and a table of blend weights, and
 * DrawPhotoRow or DrawMaskRow then consumes the spans. These steps share minRow and maxRow: the
 * range is reset before each build and set back to the frame's before ClipSpansToFrame.
 * RenderPagePreview runs the whole path into a page's preview surface and copies the result to its
 * bitmap.
 */
#include "album/album_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "album/album_render_hd.h"
#include "surface/surface_data.h"
#include "surface/view_rect.h"

namespace {

// A source position wrapped into 0 .. size - 1 (the pictures tile).
inline int64_t Wrap(int64_t value, int64_t size) {
  // The unsigned comparison also sends negative values to the slow path. With size 100, 250
  // becomes 50, and -1 leaves a remainder of -1, which becomes 99.
  if (static_cast<uint64_t>(value) < static_cast<uint64_t>(size)) return value;
  value %= size;
  return value < 0 ? value + size : value;
}

// Moves target byte d toward c by weight w (0..255), truncating toward zero.
inline uint8_t Mix(int d, int c, int w) { return static_cast<uint8_t>(d + ((c - d) * w) / 255); }

// The weights add up to 256, so white gives exactly 255 and the result is always a valid index
// into a 256-entry table.
inline int Grey(const uint8_t* bgra) { return (77 * bgra[2] + 150 * bgra[1] + 29 * bgra[0]) >> 8; }

bool IsUsable(const CSurfaceData* s) { return s && s->GetWidth() > 0 && s->GetHeight() > 0; }

// Steps along one span and hands each target pixel its wrapped source position.
template <class Pixel>
void WalkRow(s_RenderSpan& span, int64_t width, int64_t height, Pixel pixel) {
  StepAlongSpan(span, [&](int64_t x, int64_t U, int64_t V, int64_t, int64_t) {
    pixel(x, Wrap(U >> 16, width), Wrap(V >> 16, height));
  });
}

}  // namespace

CTavrix_PhotoAlbumRenderEngine::CTavrix_PhotoAlbumRenderEngine(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p)
    : engine(e), project(p) {}

const std::vector<const uint8_t*>& CTavrix_PhotoAlbumRenderEngine::RowsOf(const CSurfaceData& source) {
  // The gathered rows are reused while the surface, its height and its first row's address all
  // match. The address test notices pixels that moved within the same surface object.
  if (rowsOf_ != &source || rows_.size() != static_cast<size_t>(source.GetHeight()) ||
      (!rows_.empty() && rows_[0] != source.GetRowPtr(0))) {
    source.MapPixels();
    rows_.resize(static_cast<size_t>(source.GetHeight()));
    for (int y = 0; y < source.GetHeight(); ++y) rows_[y] = source.GetRowPtr(y);
    rowsOf_ = &source;
  }
  return rows_;
}

int32_t CTavrix_PhotoAlbumRenderEngine::RenderPage(CSurfaceData*& target, s_TavrixPhotoAlbumPage* page,
                                                   int32_t offsetX, int32_t offsetY, float scale) {
  // The answer is 1 even when nothing can be drawn, so it does not tell a caller that the page was
  // rendered.
  if (!page || !IsUsable(target) || target->GetBytesPerPixel() != 4) return 1;
  // The background goes first, under everything else, and is not tested for visible or deleted as
  // the objects are.
  if (page->background) DrawObject(target, page->background, offsetX, offsetY, scale);
  for (auto* e = page->objects ? page->objects->GetHead() : nullptr; e; e = e->next) {
    s_TavrixPhotoAlbumObject* o = e->item;
    if (o && o->visible == 1 && o->deleted == 0) DrawObject(target, o, offsetX, offsetY, scale);
  }
  return 1;
}

void CTavrix_PhotoAlbumRenderEngine::DrawObject(CSurfaceData*& target, s_TavrixPhotoAlbumObject* object,
                                                int32_t offsetX, int32_t offsetY, double scale) {
  if (!object || !object->frame || !IsUsable(target) || target->GetBytesPerPixel() != 4) return;
  ResetRowRange();
  target->MapPixels();
  const int32_t W = target->GetWidth(), H = target->GetHeight();
  s_TavrixPhotoAlbumContainer* image = object->image;
  s_TavrixPhotoAlbumContainer* mask = object->mask;
  s_TavrixPhotoAlbumContainer* frame = object->frame;
  const bool drawImage = image && IsUsable(image->previewSurface) && image->previewSurface->GetBytesPerPixel() == 4;
  const bool drawMask = mask && IsUsable(mask->previewSurface);

  // The page as it was before this object, for the mask to pull back toward.
  std::unique_ptr<CSurfaceData> pageCopy;
  if (drawMask) {
    // Taken before the photo is drawn, since afterwards the old page pixels under it are gone. The
    // full-size copy is made only for objects with a usable mask.
    pageCopy = std::make_unique<CSurfaceData>(W, H, 4);
    pageCopy->CopyPixels(*target);
  }
  const size_t count = static_cast<size_t>(H) + kSpareSpans;
  std::vector<s_RenderSpan> frameRows(count), maskRows(count), imageRows(count);
  // The members only borrow the local vectors' storage for the length of this call.
  frameSpans = frameRows.data();
  maskSpans = maskRows.data();
  imageSpans = imageRows.data();

  BuildSpans(target, frame->previewSurface, *frame, frameSpans, offsetX, offsetY, scale, frameTable);
  // Kept aside because the builds for photo and mask put their own rows into the same two members.
  const int32_t frameMin = minRow, frameMax = maxRow;
  ResetRowRange();

  if (drawImage) {
    BuildSpans(target, image->previewSurface, *image, imageSpans, offsetX, offsetY, scale, imageTable);
    // The loops below cover the frame's rows, not the photo's own, so photo rows above or below
    // the frame are neither clipped nor drawn.
    minRow = frameMin;
    maxRow = frameMax;
    ClipSpansToFrame(imageSpans, frameSpans);
    for (int32_t r = minRow; r <= maxRow; ++r) DrawPhotoRow(target, r, imageSpans[r], image->previewSurface, imageTable);
    ResetRowRange();
  }
  if (drawMask) {
    BuildSpans(target, mask->previewSurface, *mask, maskSpans, offsetX, offsetY, scale, maskTable);
    minRow = frameMin;
    maxRow = frameMax;
    ClipSpansToFrame(maskSpans, frameSpans);
    CSurfaceData* copy = pageCopy.get();
    for (int32_t r = minRow; r <= maxRow; ++r)
      DrawMaskRow(target, copy, r, maskSpans[r], mask->previewSurface, maskTable);
    ResetRowRange();
  }
  if (IsUsable(frame->previewSurface) && frame->previewSurface->GetBytesPerPixel() == 4) {
    // A fresh build: the table above was only used to bound photo and mask.
    std::fill(frameRows.begin(), frameRows.end(), s_RenderSpan{});
    BuildSpans(target, frame->previewSurface, *frame, frameSpans, offsetX, offsetY, scale, frameTable);
    for (int32_t r = minRow; r <= maxRow; ++r) DrawPhotoRow(target, r, frameSpans[r], frame->previewSurface, frameTable);
    ResetRowRange();
  }
  // The vectors are about to be freed. The row cache is forgotten too, because a later surface
  // could be allocated at the same address as the one it describes.
  frameSpans = maskSpans = imageSpans = nullptr;
  rowsOf_ = nullptr;
}

void CTavrix_PhotoAlbumRenderEngine::BuildSpans(CSurfaceData*& target, CSurfaceData*& source,
                                                const s_TavrixPhotoAlbumContainer& container, s_RenderSpan* spans,
                                                int32_t offsetX, int32_t offsetY, double scale, int32_t* table) {
  // Without a picture the quad only bounds; any texture size serves.
  const bool hasSource = IsUsable(source);
  const double sw = hasSource ? source->GetWidth() : 64.0, sh = hasSource ? source->GetHeight() : 64.0;
  // The scaled offset is cut to whole pixels, so it shifts all corners equally and leaves their
  // fractions alone: offset 3 at scale 0.5 moves the quad by 1, not 1.5.
  const double ox = std::trunc(offsetX * scale), oy = std::trunc(offsetY * scale);
  s_RenderVertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k].x = scale * container.points[k].x + ox;
    v[k].y = scale * container.points[k].y + oy;
    // Scaling by the size less one puts a coordinate of 1 on the last column: for a picture 100
    // wide that is 99, where 100 would wrap round to column 0.
    v[k].u = static_cast<float>((sw - 1) * container.uvs[k].u);
    v[k].v = static_cast<float>((sh - 1) * container.uvs[k].v);
  }
  // The triangles (0, 1, 2) and (0, 2, 3); a concave quad fills from its leftmost to its rightmost
  // crossing of each row.
  static const int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 2}, {2, 3}, {3, 0}};
  // All six edges go into the same span table, so the shared diagonal is walked once for each
  // triangle.
  for (const auto& e : kEdges) WalkEdge(target, v[e[0]], v[e[1]], spans);
  const int32_t H = target->GetHeight();
  // The range indexes target rows from here on. std::clamp needs H to be at least 1, which the
  // size checks in both DrawObject methods ensure before they build spans.
  minRow = std::clamp(minRow, 0, H - 1);
  maxRow = std::clamp(maxRow, 0, H - 1);
  ClipSpans(target, spans, static_cast<int32_t>(sw), static_cast<int32_t>(sh));
  // Percentages beyond 0..100 would give weights outside a byte.
  const int32_t opacity = std::clamp(container.opacity, 0, 100);
  // Folds the container's opacity into the pixel's alpha once, so drawing needs one lookup: at
  // opacity 50 an alpha of 200 gives weight 100. Entries stay within 0..255, the range Mix needs.
  for (int i = 0; i < 256; ++i) table[i] = i * opacity / 100;
}

void CTavrix_PhotoAlbumRenderEngine::WalkEdge(CSurfaceData*& target, const s_RenderVertex& from,
                                              const s_RenderVertex& to, s_RenderSpan* spans) {
  // quad_ keeps a row range of its own. Copying it in and back carries the range from edge to edge
  // and lets callers, the HD engine among them, reset or restore it through the public members.
  quad_.SetRowRange(minRow, maxRow);
  quad_.WalkEdge(*target, from, to, spans);
  minRow = quad_.GetMinRow();
  maxRow = quad_.GetMaxRow();
}

void CTavrix_PhotoAlbumRenderEngine::ClipSpans(CSurfaceData*& target, s_RenderSpan* spans, int32_t sourceWidth,
                                               int32_t sourceHeight) {
  // The range is handed over but not read back, so minRow and maxRow stay as BuildSpans clamped
  // them.
  quad_.SetRowRange(minRow, maxRow);
  quad_.PrepareSpans(*target, spans, std::max(sourceWidth, 1), std::max(sourceHeight, 1));
}

// Cuts each span at the frame's ends and moves the source position along with the cut, so the
// picture is cropped rather than squeezed. For columns 0..100 showing U 0..200 the step is 2 per
// column; a frame from 10 to 90 leaves U 20..180.
void CTavrix_PhotoAlbumRenderEngine::ClipSpansToFrame(s_RenderSpan* spans, const s_RenderSpan* frame) {
  for (int32_t r = minRow; r <= maxRow; ++r) {
    s_RenderSpan& p = spans[r];
    const s_RenderSpan& q = frame[r];
    const int64_t n = p.rightX - p.leftX;
    // Skips rows without width, which would otherwise divide by zero below.
    if (n <= 0) continue;
    // Both steps come from the uncut span, before either end moves, so the left and right cuts use
    // the same slope.
    const int64_t dU = ((p.rightU - p.leftU) * 65536) / n;
    const int64_t dV = ((p.rightV - p.leftV) * 65536) / n;
    if (q.leftX > p.leftX) {
      p.leftU = (p.leftU * 65536 + (q.leftX - p.leftX) * dU) >> 16;
      p.leftV = (p.leftV * 65536 + (q.leftX - p.leftX) * dV) >> 16;
      p.leftX = q.leftX;
    }
    if (q.rightX < p.rightX) {
      // An empty frame row moves the right end far left, so the row is not drawn.
      p.rightU = std::max<int64_t>((p.rightU * 65536 + (q.rightX - p.rightX) * dU) >> 16, 0);
      p.rightV = std::max<int64_t>((p.rightV * 65536 + (q.rightX - p.rightX) * dV) >> 16, 0);
      p.rightX = q.rightX;
    }
  }
}

void CTavrix_PhotoAlbumRenderEngine::DrawPhotoRow(CSurfaceData*& target, int32_t row, s_RenderSpan& span,
                                                  CSurfaceData*& source, const int32_t* table) {
  // Emptying the span leaves it as a finished walk would, so nothing stale remains in the row.
  if (!IsUsable(source) || source->GetBytesPerPixel() != 4) {
    span.MakeEmpty();
    return;
  }
  const auto& rows = RowsOf(*source);
  uint8_t* d = target->GetRowPtr(row);
  WalkRow(span, source->GetWidth(), source->GetHeight(), [&](int64_t x, int64_t u, int64_t v) {
    const uint8_t* s = rows[v] + 4 * u;
    uint8_t* t = d + 4 * x;
    // The source alpha, already scaled by opacity, decides the blend: with weight 128, a target
    // byte of 200 and a source byte of 100 give 150. The target's own alpha byte is not written.
    const int a = table[s[3]];
    for (int c = 0; c < 3; ++c) t[c] = Mix(t[c], s[c], a);
  });
}

void CTavrix_PhotoAlbumRenderEngine::DrawMaskRow(CSurfaceData*& target, CSurfaceData*& pageCopy, int32_t row,
                                                 s_RenderSpan& span, CSurfaceData*& mask, const int32_t* table) {
  if (!IsUsable(mask) || !pageCopy) {
    span.MakeEmpty();
    return;
  }
  const auto& rows = RowsOf(*mask);
  const int bpp = mask->GetBytesPerPixel();
  uint8_t* d = target->GetRowPtr(row);
  const uint8_t* c = pageCopy->GetRowPtr(row);
  WalkRow(span, mask->GetWidth(), mask->GetHeight(), [&](int64_t x, int64_t u, int64_t v) {
    const uint8_t* m = rows[v] + bpp * u;
    // A white mask pixel at full opacity has weight 255 and restores the old page completely; a
    // black one has weight 0 and keeps what was drawn. The mask's own alpha byte is not consulted.
    const int a = table[bpp == 1 ? m[0] : Grey(m)];
    uint8_t* t = d + 4 * x;
    const uint8_t* k = c + 4 * x;
    for (int ch = 0; ch < 3; ++ch) t[ch] = Mix(t[ch], k[ch], a);
  });
}

CTavrix_PhotoAlbumRender::CTavrix_PhotoAlbumRender(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p,
                                                   CTavrix_PhotoAlbumLibrary* l)
    : engine(e), project(p), library(l), previewEngine(new CTavrix_PhotoAlbumRenderEngine(e, p)),
      hdEngine(new CTavrix_PhotoAlbumRenderEngineHD(e, p, l)) {}

// Only the two renderers are owned here; engine, project and library are not freed.
CTavrix_PhotoAlbumRender::~CTavrix_PhotoAlbumRender() {
  delete previewEngine;
  delete hdEngine;
}

void CTavrix_PhotoAlbumRender::RenderPagePreview(s_TavrixPhotoAlbumPage* page, int32_t first, int32_t last) {
  if (!page || !IsUsable(page->previewSurface) || page->previewSurface->GetBytesPerPixel() != 4) return;
  CSurfaceData* preview = page->previewSurface;
  // The drawing blends over what is there and leaves the alpha byte alone, so the surface has to
  // start out as opaque white.
  preview->Fill(255, 255, 255, 255);
  previewEngine->RenderPage(page->previewSurface, page, 0, 0, page->previewScale);
  const int32_t W = preview->GetWidth(), H = preview->GetHeight();
  if (first) {
    s_ViewRect half = s_ViewRect::FromSize(0, 0, W / 2, H);
    preview->Fill(255, 255, 255, 128, half);
  }
  if (last) {
    // The right half takes the odd column: at width 101 the left covers 50 columns and the right
    // 51, with no gap. A page that is both first and last gets both washes.
    s_ViewRect half = s_ViewRect::FromSize(W / 2, 0, W - W / 2, H);
    preview->Fill(255, 255, 255, 128, half);
  }
  CSurfaceData*& bitmap = page->previewBitmap;
  // The old bitmap is kept when size and depth still match. As bitmap is a reference to the page's
  // field, a replacement is stored in the page directly.
  if (!bitmap || bitmap->GetWidth() != W || bitmap->GetHeight() != H || bitmap->GetBytesPerPixel() != 4) {
    delete bitmap;
    bitmap = new CSurfaceData(W, H, 4);
  }
  // Copied row by row, so the two surfaces need not share a row stride.
  for (int32_t y = 0; y < H; ++y) std::memcpy(bitmap->GetRowPtr(y), preview->GetRowPtr(y), size_t(W) * 4);
}
