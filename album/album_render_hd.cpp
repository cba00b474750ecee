#include "album/album_render_hd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "album/album_library.h"
#include "album/album_pictures_ahead.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "platform/os/ui_hooks.h"
#include "platform/os/workers.h"
#include "surface/surface_data.h"

namespace {

// A whole non-negative coordinate wrapped onto a side.
inline int64_t Wrap(int64_t p, int64_t size) { return p < size ? p : p % size; }

// A 16.16 position folded onto a side: mirrored left of or above the picture, wrapped past it.
inline int64_t Fold(int64_t v, int64_t size) { return Wrap((v < 0 ? -v : v) >> 16, size); }

// One pixel of the picture at a folded 16.16 position; inlined into every sampler's taps.
[[gnu::always_inline]] inline s_AlbumPixel NearestAt(const s_AlbumPicture& picture, int64_t x, int64_t y) {
  const uint8_t* p = picture.rows[size_t(Fold(y, picture.height))] + 4 * Fold(x, picture.width);
  return {p[0], p[1], p[2], p[3]};
}

// The four pixels around a 16.16 position weighted by its fractions, in double precision.
[[gnu::always_inline]] inline s_AlbumPixel BilinearAt(const s_AlbumPicture& picture, int64_t x, int64_t y) {
  const int64_t w = picture.width, h = picture.height;
  // |x| / 65536 is exact in double: its whole part and its fraction come straight from the bits.
  const int64_t ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  const int64_t ix = ax >> 16, iy = ay >> 16;
  const int64_t c0 = Wrap(ix, w), c1 = Wrap(ix + 1, w), r0 = Wrap(iy, h), r1 = Wrap(iy + 1, h);
  const double fx = double(ax & 0xFFFF) / 65536.0, fy = double(ay & 0xFFFF) / 65536.0;
  const uint8_t* p00 = picture.rows[size_t(r0)] + 4 * c0;
  const uint8_t* p10 = picture.rows[size_t(r0)] + 4 * c1;
  const uint8_t* p11 = picture.rows[size_t(r1)] + 4 * c1;
  const uint8_t* p01 = picture.rows[size_t(r1)] + 4 * c0;
  uint8_t out[4];
  for (int c = 0; c < 4; ++c)
    out[c] = static_cast<uint8_t>((1 - fx) * (1 - fy) * p00[c] + fx * (1 - fy) * p10[c] + fx * fy * p11[c] +
                                  (1 - fx) * fy * p01[c]);
  return {out[0], out[1], out[2], out[3]};
}

// The five-tap mean of a one-byte mask.
[[gnu::always_inline]] inline uint8_t Mask5At(const s_AlbumPicture& mask, int64_t x, int64_t y, int64_t dx, int64_t dy) {
  const int64_t w = mask.width, h = mask.height;
  const int64_t taps[5][2] = {{x, y}, {x + dx, y + dy}, {x - dx, y - dy}, {x + dx, y - dy}, {x - dx, y + dy}};
  int sum = 0;
  for (const auto& t : taps) sum += mask.rows[size_t(Fold(t[1], h))][Fold(t[0], w)];
  return static_cast<uint8_t>(sum / 5);
}

template <int Taps, class Fetch>
s_AlbumPixel Average(const s_AlbumPicture& picture, int64_t x, int64_t y, int64_t dx, int64_t dy, Fetch fetch) {
  // The centre, the four diagonal taps, then the four straight ones.
  const int64_t offsets[9][2] = {{0, 0}, {dx, dy}, {-dx, -dy}, {dx, -dy}, {-dx, dy},
                                 {0, dy}, {0, -dy}, {-dx, 0},   {dx, 0}};
  int sum[4] = {};
  for (int t = 0; t < Taps; ++t) {
    const s_AlbumPixel p = fetch(picture, x + offsets[t][0], y + offsets[t][1]);
    sum[0] += p.b;
    sum[1] += p.g;
    sum[2] += p.r;
    sum[3] += p.a;
  }
  return {uint8_t(sum[0] / Taps), uint8_t(sum[1] / Taps), uint8_t(sum[2] / Taps), uint8_t(sum[3] / Taps)};
}

// The three samplers, inlined where the row drawer calls them.
[[gnu::always_inline]] inline s_AlbumPixel Nearest5(const s_AlbumPicture& p, int64_t x, int64_t y, int64_t dx,
                                                    int64_t dy) {
  return Average<5>(p, x, y, dx, dy, [](const s_AlbumPicture& q, int64_t a, int64_t b) { return NearestAt(q, a, b); });
}
[[gnu::always_inline]] inline s_AlbumPixel Nearest9(const s_AlbumPicture& p, int64_t x, int64_t y, int64_t dx,
                                                    int64_t dy) {
  return Average<9>(p, x, y, dx, dy, [](const s_AlbumPicture& q, int64_t a, int64_t b) { return NearestAt(q, a, b); });
}
[[gnu::always_inline]] inline s_AlbumPixel Bilinear9(const s_AlbumPicture& p, int64_t x, int64_t y, int64_t dx,
                                                     int64_t dy) {
  return Average<9>(p, x, y, dx, dy,
                    [](const s_AlbumPicture& q, int64_t a, int64_t b) { return BilinearAt(q, a, b); });
}

inline uint8_t Mix(int d, int c, int w) { return static_cast<uint8_t>(d + ((c - d) * w) / 255); }

// Steps along one span like the page renderer, handing each pixel its 16.16 position and half step.
template <class Pixel>
void WalkSpan(s_RenderSpan& span, Pixel pixel) {
  StepAlongSpan(span, [&](int64_t x, int64_t U, int64_t V, int64_t dU, int64_t dV) { pixel(x, U, V, dU / 2, dV / 2); });
}

constexpr double kMaxPosition = 1073741824.0;  // 2^30, as the span walk pins corners

// A picture a reader answered with `result`: kept when it was read and has pixels, 4 bytes a pixel.
std::unique_ptr<CSurfaceData> Checked(int result, CSurfaceData* read) {
  std::unique_ptr<CSurfaceData> picture(read);
  if (result != FMT_OK || !picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return nullptr;
  if (picture->GetBytesPerPixel() != 4) picture->ConvertDepth(4);
  return picture;
}

// True, and the colour, when every pixel of the picture holds the same four bytes.
bool OneColour(const s_AlbumPicture& picture, s_AlbumPixel& colour) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  const uint8_t* first = picture.rows[0];
  for (const uint8_t* row : picture.rows)
    for (int64_t x = 0; x < picture.width; ++x)
      if (std::memcmp(row + 4 * x, first, 4) != 0) return false;
  colour = {first[0], first[1], first[2], first[3]};
  return true;
}

}  // namespace

s_AlbumPicture::s_AlbumPicture(const CSurfaceData& picture)
    : width(picture.GetWidth()), height(picture.GetHeight()), rows(static_cast<size_t>(height > 0 ? height : 0)) {
  for (int64_t y = 0; y < height; ++y) rows[size_t(y)] = picture.GetRowPtr(int(y));
}

s_AlbumPixel CTavrix_PhotoAlbumRenderEngineHD::FetchNearest(const s_AlbumPicture& picture, int64_t x, int64_t y) {
  return NearestAt(picture, x, y);
}

s_AlbumPixel CTavrix_PhotoAlbumRenderEngineHD::FetchBilinear(const s_AlbumPicture& picture, int64_t x, int64_t y) {
  return BilinearAt(picture, x, y);
}

s_AlbumPixel CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto5(const s_AlbumPicture& p, int64_t x, int64_t y, int64_t dx,
                                                            int64_t dy) {
  return Nearest5(p, x, y, dx, dy);
}

s_AlbumPixel CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto9(const s_AlbumPicture& p, int64_t x, int64_t y, int64_t dx,
                                                            int64_t dy) {
  return Nearest9(p, x, y, dx, dy);
}

s_AlbumPixel CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto9Bilinear(const s_AlbumPicture& p, int64_t x, int64_t y,
                                                                    int64_t dx, int64_t dy) {
  return Bilinear9(p, x, y, dx, dy);
}

uint8_t CTavrix_PhotoAlbumRenderEngineHD::SampleMask5(const s_AlbumPicture& mask, int64_t x, int64_t y, int64_t dx,
                                                      int64_t dy) {
  return Mask5At(mask, x, y, dx, dy);
}

void CTavrix_PhotoAlbumRenderEngineHDDrawPhoto::SetMode(int8_t quality) {
  switch (quality) {
    case 0:
    case 3: sampler = &CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto9; break;
    case 1:
    case 4: sampler = &CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto9Bilinear; break;
    default: sampler = &CTavrix_PhotoAlbumRenderEngineHD::SamplePhoto5; break;
  }
}

void CTavrix_PhotoAlbumRenderEngineHDDrawPhoto::DrawRow(int32_t row, s_RenderSpan& span) const {
  uint8_t* d = target->GetRowPtr(row);
  auto blend = [&](int64_t x, const s_AlbumPixel& s) {
    const int a = table[s.a];
    uint8_t* t = d + 4 * x;
    t[0] = Mix(t[0], s.b, a);
    t[1] = Mix(t[1], s.g, a);
    t[2] = Mix(t[2], s.r, a);
  };
  if (uniform) {
    WalkSpan(span, [&](int64_t x, int64_t, int64_t, int64_t, int64_t) { blend(x, *uniform); });
    return;
  }
  // The known samplers are inlined into the walk; any other is called through its pointer.
  auto walk = [&](auto sample) {
    WalkSpan(span, [&](int64_t x, int64_t u, int64_t v, int64_t du, int64_t dv) {
      blend(x, sample(*picture, u, v, du, dv));
    });
  };
  using HD = CTavrix_PhotoAlbumRenderEngineHD;
  const Sampler nine = &HD::SamplePhoto9, bilinear = &HD::SamplePhoto9Bilinear, five = &HD::SamplePhoto5;
  if (sampler == nine)
    walk([](const auto&... a) { return Nearest9(a...); });
  else if (sampler == bilinear)
    walk([](const auto&... a) { return Bilinear9(a...); });
  else if (sampler == five)
    walk([](const auto&... a) { return Nearest5(a...); });
  else
    walk(sampler);
}

void CTavrix_PhotoAlbumRenderEngineHDDrawMask::DrawRow(int32_t row, s_RenderSpan& span) const {
  uint8_t* d = target->GetRowPtr(row);
  const uint8_t* c = pageCopy->GetRowPtr(row);
  WalkSpan(span, [&](int64_t x, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const int a = table[Mask5At(*picture, u, v, du, dv)];
    uint8_t* t = d + 4 * x;
    const uint8_t* k = c + 4 * x;
    for (int ch = 0; ch < 3; ++ch) t[ch] = Mix(t[ch], k[ch], a);
  });
}

CTavrix_PhotoAlbumRenderEngineHD::CTavrix_PhotoAlbumRenderEngineHD(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p,
                                                                   CTavrix_PhotoAlbumLibrary* l)
    : engine(e), project(p), library(l), spans_(e, p), fileFormat_(std::make_unique<CFileFormat>()),
      filtri_(std::make_unique<CFiltri>()) {
  for (auto& d : photoDrawers) d.SetMode(0);
}

CTavrix_PhotoAlbumRenderEngineHD::~CTavrix_PhotoAlbumRenderEngineHD() { FreeSources(); }

void CTavrix_PhotoAlbumRenderEngineHD::FreeSources() {
  for (CSurfaceData** s : {&frameSource, &maskSource, &imageSource}) {
    delete *s;
    *s = nullptr;
  }
}

int CTavrix_PhotoAlbumRenderEngineHD::Workers() const {
  const int n = engine ? engine->GetOptions()->effectiveWorkers : 1;
  return std::clamp(n, 1, kDrawers);
}

template <class Draw>
void CTavrix_PhotoAlbumRenderEngineHD::DrawBands(Draw draw) {
  const int32_t first = spans_.minRow, last = spans_.maxRow;
  if (first > last) return;
  const int rows = last - first + 1;
  const int bands = std::min(Workers(), rows);
  auto body = [&](int band) {
    const int32_t from = first + static_cast<int32_t>(int64_t(rows) * band / bands);
    const int32_t to = first + static_cast<int32_t>(int64_t(rows) * (band + 1) / bands);
    for (int32_t r = from; r < to; ++r) draw(band, r);
  };
  if (bands == 1) {
    body(0);
    return;
  }
  tvx::os::WorkBatch batch(bands, body);
  // The window stays alive while the bands are drawn.
  while (!batch.WaitFor(std::chrono::milliseconds(20))) tvx::os::Ui().PumpMessages();
  batch.RethrowIfFailed();
}

void CTavrix_PhotoAlbumRenderEngineHD::DrawPhotoRows(CSurfaceData*& target, s_RenderSpan* spans, CSurfaceData*& source,
                                                     const int32_t* table) {
  if (!target || !source || source->GetBytesPerPixel() != 4) return;
  target->MapPixels();
  source->MapPixels();
  const s_AlbumPicture rows(*source);
  // The averages of the nearest samplers give back a colour that every tap reads; the bilinear
  // weights in double precision may not, so that sampler always reads the picture.
  s_AlbumPixel colour;
  const bool uniform = OneColour(rows, colour);
  for (auto& d : photoDrawers) {
    d.SetTarget(target);
    d.SetSource(source, &rows);
    d.SetTable(table);
    const CTavrix_PhotoAlbumRenderEngineHDDrawPhoto::Sampler bilinear = &SamplePhoto9Bilinear;
    d.SetUniform(uniform && d.sampler != bilinear ? &colour : nullptr);
  }
  DrawBands([&](int band, int32_t row) { photoDrawers[band].DrawRow(row, spans[row]); });
}

void CTavrix_PhotoAlbumRenderEngineHD::DrawMaskRows(CSurfaceData*& target, s_RenderSpan* spans, CSurfaceData*& mask,
                                                    CSurfaceData*& pageCopy, const int32_t* table) {
  if (!target || !mask || !pageCopy || mask->GetBytesPerPixel() != 1) return;
  target->MapPixels();
  mask->MapPixels();
  pageCopy->MapPixels();
  const s_AlbumPicture rows(*mask);
  for (auto& d : maskDrawers) {
    d.SetTarget(target);
    d.SetSource(mask, &rows);
    d.SetPageCopy(pageCopy);
    d.SetTable(table);
  }
  DrawBands([&](int band, int32_t row) { maskDrawers[band].DrawRow(row, spans[row]); });
}

void CTavrix_PhotoAlbumRenderEngineHD::SmoothQuadEdges(CSurfaceData*& target, const s_RenderVertex* v) {
  for (int k = 0; k < 4; ++k) SmoothEdge(target, v[k], v[(k + 1) % 4]);
}

void CTavrix_PhotoAlbumRenderEngineHD::SmoothEdge(CSurfaceData*& target, const s_RenderVertex& from,
                                                  const s_RenderVertex& to) {
  if (!target || target->GetBytesPerPixel() != 4) return;
  auto pin = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kMaxPosition, kMaxPosition); };
  double ax = pin(from.x), ay = pin(from.y), bx = pin(to.x), by = pin(to.y);
  if (std::trunc(ay) == std::trunc(by)) return;
  const int64_t n = std::max(std::llabs(int64_t(ax - bx)), std::llabs(int64_t(ay - by)));
  if (by < ay) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const double sx = (bx - ax) / double(n), sy = (by - ay) / double(n);
  const int W = target->GetWidth(), H = target->GetHeight();
  // Only the steps that can land inside the margin are walked: the y steps grow, x moves one way.
  double lo = (1.0 - ay) / sy, hi = (H - 2.0 - ay) / sy;
  if (sx > 0) {
    lo = std::max(lo, (1.0 - ax) / sx);
    hi = std::min(hi, (W - 2.0 - ax) / sx);
  } else if (sx < 0) {
    lo = std::max(lo, (W - 2.0 - ax) / sx);
    hi = std::min(hi, (1.0 - ax) / sx);
  } else if (ax < 1.0 || ax >= W - 2.0) {
    return;
  }
  if (!(lo <= hi + 2)) return;
  const int64_t i0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(lo)) - 1);
  const int64_t i1 = std::min<int64_t>(n, static_cast<int64_t>(std::ceil(hi)) + 1);
  target->MapPixels();
  for (int64_t i = i0; i <= i1; ++i) {
    const float x = static_cast<float>(ax + double(i) * sx), y = static_cast<float>(ay + double(i) * sy);
    if (!(x >= 1 && x < W - 2 && y >= 1 && y < H - 2)) continue;
    const int X = static_cast<int>(x), Y = static_cast<int>(y);
    uint8_t* rows[3] = {target->GetRowPtr(Y - 1), target->GetRowPtr(Y), target->GetRowPtr(Y + 1)};
    static constexpr int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int c = 0; c < 3; ++c) {
      int sum = 0;
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) sum += kWeight[j][k] * rows[j][4 * (X - 1 + k) + c];
      rows[1][4 * X + c] = static_cast<uint8_t>(sum >> 4);
    }
  }
}

int32_t CTavrix_PhotoAlbumRenderEngineHD::LoadSource(CSurfaceData*& slot, const s_TavrixPhotoAlbumContainer& c,
                                                     int depth) {
  delete slot;
  slot = nullptr;
  if (!c.link.empty() && c.linked != 0) {
    std::unique_ptr<CSurfaceData> read;
    if (!ahead_ || !ahead_->Take(c, read)) read = ReadLink(c);
    slot = read.release();
  }
  if (slot && c.filter != 0) {
    auto filtered = std::make_unique<CSurfaceData>(slot->GetWidth(), slot->GetHeight(), 4);
    CSurfaceData* out = filtered.get();
    s_FiltriValues values = c.filterValues;
    filtri_->Apply(c.filter, &slot, &out, &values, 0);
    slot->CopyPixels(*out);
  }
  const int32_t loaded = slot ? 1 : 0;
  // A mask picture is read as the container read it when it was placed.
  if (slot && depth == 1) ReduceToMask(*slot, c.link.c_str());
  if (!slot) {
    slot = new CSurfaceData(32, 32, 4);
    if (depth == 1) {
      // A mask without a picture masks by its colour as the album's colour placeholder holds it (the
      // colour laid over black by its alpha), as the page renderer reads it: the default transparent
      // colour masks nothing, so an album read back from its file prints its objects.
      slot->Fill(c.color.R, c.color.G, c.color.B, c.color.A);
    } else {
      // No picture: a tile of the container's colour, alpha included.
      const uint8_t px[4] = {c.color.B, c.color.G, c.color.R, c.color.A};
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) std::memcpy(slot->GetPixelPtr(x, y), px, 4);
    }
  }
  if (depth == 1) slot->ConvertDepth(1);  // the colour tile; a picture is one byte already
  return loaded;
}

std::unique_ptr<CSurfaceData> CTavrix_PhotoAlbumRenderEngineHD::ReadLink(const s_TavrixPhotoAlbumContainer& c) {
  if (!(CTavrix_PhotoAlbumLibrary::IsLibLink(c.link) && library)) return ReadFile(*fileFormat_, c.link);
  CSurfaceData* read = nullptr;
  const int result = library->LoadItemImage(c.link, &read);
  return Checked(result, read);
}

std::unique_ptr<CSurfaceData> CTavrix_PhotoAlbumRenderEngineHD::ReadFile(CFileFormat& format, const std::string& path) {
  CSurfaceData* read = nullptr;
  const int result = format.Load(read, path.c_str());
  return Checked(result, read);
}

void CTavrix_PhotoAlbumRenderEngineHD::ReadPicturesAhead(s_TavrixPhotoAlbumPage* page) {
  ahead_.reset();
  FreeSources();  // the last page's pictures go before this page's are read
  aheadPage_ = page;
  const int workers = Workers();
  if (!page || workers < 2) return;  // one worker: every picture is read when its object is drawn
  // The containers DrawObject reads from files, in its order: the background, then the objects
  // drawn, each its photo, mask and frame. Library items are read by the drawing itself.
  std::vector<CTavrix_PhotoAlbumPicturesAhead::Entry> order;
  auto add = [&](const s_TavrixPhotoAlbumContainer* c) {
    if (c && c->previewSurface && !c->link.empty() && c->linked != 0 &&
        !(CTavrix_PhotoAlbumLibrary::IsLibLink(c->link) && library))
      order.emplace_back(c, c->link);
  };
  auto addObject = [&](const s_TavrixPhotoAlbumObject* o) {
    if (!o || !o->frame) return;
    add(o->image);
    add(o->mask);
    add(o->frame);
  };
  addObject(page->background);
  for (auto* e = page->objects ? page->objects->GetHead() : nullptr; e; e = e->next)
    if (e->item && e->item->visible == 1 && e->item->deleted == 0) addObject(e->item);
  if (order.empty()) return;
  // A few readers: each decode is mostly one thread's work, and the window bounds the pictures held.
  const int readers = std::min(workers, 4);
  ahead_ = std::make_unique<CTavrix_PhotoAlbumPicturesAhead>(std::move(order), readers, readers, &ReadFile);
}

void CTavrix_PhotoAlbumRenderEngineHD::BuildSpans(CSurfaceData*& target, CSurfaceData*& source,
                                                  const s_TavrixPhotoAlbumContainer& container, s_RenderSpan* spans,
                                                  int32_t offsetX, int32_t offsetY, double scale, int32_t* table,
                                                  s_RenderVertex* vertices) {
  spans_.BuildSpans(target, source, container, spans, offsetX, offsetY, scale, table);
  if (!vertices) return;
  const double ox = std::trunc(offsetX * scale), oy = std::trunc(offsetY * scale);
  for (int k = 0; k < 4; ++k) {
    vertices[k].x = scale * container.points[k].x + ox;
    vertices[k].y = scale * container.points[k].y + oy;
  }
}

int32_t CTavrix_PhotoAlbumRenderEngineHD::DrawObject(CSurfaceData*& target, s_TavrixPhotoAlbumObject* object,
                                                     int32_t offsetX, int32_t offsetY, double scale) {
  if (!object || !object->frame || !target || target->GetBytesPerPixel() != 4) return 1;
  const int32_t W = target->GetWidth(), H = target->GetHeight();
  if (W <= 0 || H <= 0) return 1;
  s_TavrixPhotoAlbumContainer* frame = object->frame;
  s_TavrixPhotoAlbumContainer* image = object->image;
  s_TavrixPhotoAlbumContainer* mask = object->mask;
  target->MapPixels();
  const size_t count = static_cast<size_t>(H) + CTavrix_PhotoAlbumRenderEngine::kSpareSpans;
  std::vector<s_RenderSpan> frameSpans(count), maskSpans(count), imageSpans(count);
  s_RenderVertex vertices[4];

  spans_.ResetRowRange();
  BuildSpans(target, frame->previewSurface, *frame, frameSpans.data(), offsetX, offsetY, scale, frameTable, nullptr);
  const int32_t frameMin = spans_.minRow, frameMax = spans_.maxRow;
  // The page as it was before the object, for the mask to pull back toward. The mask's rows are
  // confined to the frame's, so only those rows are copied, in bands on the workers.
  std::unique_ptr<CSurfaceData> pageCopy;
  if (mask && mask->previewSurface) {
    pageCopy = std::make_unique<CSurfaceData>(W, H, 4);
    pageCopy->MapPixels();
    const size_t rowBytes = static_cast<size_t>(W) * 4;
    tvx::os::ParallelRows(std::max(frameMin, 0), std::min(frameMax, H - 1) + 1, Workers(), [&](int from, int to) {
      for (int y = from; y < to; ++y) std::memcpy(pageCopy->GetRowPtr(y), target->GetRowPtr(y), rowBytes);
    });
  }
  auto confine = [&](s_RenderSpan* spans) {
    spans_.minRow = frameMin;
    spans_.maxRow = frameMax;
    spans_.ClipSpansToFrame(spans, frameSpans.data());
  };
  // A photo or frame without a picture whose colour is transparent draws nothing, so it has no edge to
  // smooth either (an album read back from its file gives such containers a colour placeholder).
  auto drawn = [](int32_t loaded, const s_TavrixPhotoAlbumContainer& c) { return loaded || c.color.A != 0; };
  if (image && image->previewSurface && drawn(LoadSource(imageSource, *image, 4), *image)) {
    spans_.ResetRowRange();
    BuildSpans(target, imageSource, *image, imageSpans.data(), offsetX, offsetY, scale, imageTable, vertices);
    confine(imageSpans.data());
    DrawPhotoRows(target, imageSpans.data(), imageSource, imageTable);
    SmoothQuadEdges(target, vertices);
  }
  if (mask && mask->previewSurface) {
    LoadSource(maskSource, *mask, 1);
    spans_.ResetRowRange();
    BuildSpans(target, maskSource, *mask, maskSpans.data(), offsetX, offsetY, scale, maskTable, nullptr);
    confine(maskSpans.data());
    CSurfaceData* copy = pageCopy.get();
    DrawMaskRows(target, maskSpans.data(), maskSource, copy, maskTable);
  }
  if (frame->previewSurface && drawn(LoadSource(frameSource, *frame, 4), *frame)) {
    std::vector<s_RenderSpan> fresh(count);
    spans_.ResetRowRange();
    BuildSpans(target, frameSource, *frame, fresh.data(), offsetX, offsetY, scale, frameTable, vertices);
    DrawPhotoRows(target, fresh.data(), frameSource, frameTable);
    SmoothQuadEdges(target, vertices);
  }
  spans_.ResetRowRange();
  return 1;
}

int32_t CTavrix_PhotoAlbumRenderEngineHD::RenderPage(CSurfaceData*& target, s_TavrixPhotoAlbumPage* page,
                                                     int32_t offsetX, int32_t offsetY, float scale, int8_t quality) {
  for (auto& d : photoDrawers) d.SetMode(quality);
  FreeSources();
  if (!page) return 1;
  // DrawObject reads nothing into a target it cannot draw on.
  if (aheadPage_ != page && target && target->GetBytesPerPixel() == 4 && target->GetWidth() > 0 &&
      target->GetHeight() > 0)
    ReadPicturesAhead(page);
  // The readers stop, and what they read and nobody took is freed, however the drawing ends.
  struct EndReading {
    std::unique_ptr<CTavrix_PhotoAlbumPicturesAhead>& ahead;
    const s_TavrixPhotoAlbumPage*& page;
    ~EndReading() {
      ahead.reset();
      page = nullptr;
    }
  } endReading{ahead_, aheadPage_};
  if (page->background && DrawObject(target, page->background, offsetX, offsetY, scale) == 0) return 0;
  for (auto* e = page->objects ? page->objects->GetHead() : nullptr; e; e = e->next) {
    s_TavrixPhotoAlbumObject* o = e->item;
    if (o && o->visible == 1 && o->deleted == 0 && DrawObject(target, o, offsetX, offsetY, scale) == 0) return 0;
  }
  return 1;
}
