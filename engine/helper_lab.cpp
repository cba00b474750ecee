/*
 * Keeps an ordered list of round spots, each with its own filter, and blends their results into
 * one picture, either on the view copy or on the full image. For each spot the filter reads
 * `source` and writes `filtered`, and a weighted blend then carries it into `result`, which
 * accumulates the spots in list order. Init must have made these three surfaces before Preview can
 * draw. Apply swaps them for full-size ones, hands its result to the pixel history and ends by
 * calling Init again. The setters act on the current item.
 */
#include "engine/helper_lab.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "language/language.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

constexpr int32_t kMaxRadius = 65535;
constexpr int32_t kMaskRadius = CTavrix_HelperLabItem::kMaskSide / 2;
// Spot sizes and centres on the view are kept well inside int32 whatever the zoom.
constexpr double kViewLimit = 1 << 30;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// dst = ((255 - w) x dst + w x src) / 255 for B, G and R; the alpha byte stays.
inline void BlendPixel(uint8_t* dst, const uint8_t* src, uint32_t w) {
  // The two weights add up to 255, so 0 keeps dst and 255 gives src exactly. With w 127, dst 200
  // and src 100: (128 x 200 + 127 x 100) / 255 = 150.
  const uint32_t k = 255 - w;
  dst[0] = static_cast<uint8_t>((k * dst[0] + w * src[0]) / 255);
  dst[1] = static_cast<uint8_t>((k * dst[1] + w * src[1]) / 255);
  dst[2] = static_cast<uint8_t>((k * dst[2] + w * src[2]) / 255);
}

// The truncated distance of a pixel from the centre.
inline int64_t Distance(int64_t dx, int64_t dy) { return static_cast<int64_t>(std::sqrt(double(dx * dx + dy * dy))); }

// The clamp must come before the cast, because converting a double outside int32 is undefined.
int32_t ToView(double v) { return static_cast<int32_t>(std::clamp(v, -kViewLimit, kViewLimit)); }

// The surface's current 4-byte buffer, or null.
const CSurfaceData* FourBytes(const CSurface* surface) {
  const CSurfaceData* data = surface ? surface->GetData() : nullptr;
  return data && data->GetBytesPerPixel() == 4 ? data : nullptr;
}

CSurfaceData* CopyOf(const CSurfaceData& from) {
  auto* s = new CSurfaceData(from.GetWidth(), from.GetHeight(), from.GetBytesPerPixel(), CMemManager::ModeAuto);
  s->CopyPixels(from);
  return s;
}

}  // namespace

CTavrix_HelperLabItem::CTavrix_HelperLabItem()
    : mask(new CSurfaceData(kMaskSide, kMaskSide, 1, CMemManager::ModeRam)) {}

CTavrix_HelperLabItem::~CTavrix_HelperLabItem() { delete mask; }

CTavrix_HelperLab::CTavrix_HelperLab(CTavrixOzm* owner) : items(new ItemList()), engine(owner), filtri(new CFiltri()) {}

CTavrix_HelperLab::~CTavrix_HelperLab() {
  Clear();
  delete items;
  delete filtri;
  FreeWorkSurfaces();
}

// Blend weights by depth inside the rim, three entries per pixel: index 0 is the rim, 3r the
// centre. The first n entries rise linearly from 0, the rest hold the full opacity; a greater
// hardness shortens the rise. For r 10, hardness 100 and opacity 100, n is 156 x 30 / 256 = 18, so
// entry 9 is 127 and entries 18 to 30 are 255.
std::vector<uint8_t> CTavrix_HelperLab::WeightTable(int32_t r, int32_t hardness, int32_t opacity) {
  r = Clamp(r, 0, kMaxRadius);
  hardness = Clamp(hardness, 1, 100);
  const int64_t c = int64_t(Clamp(opacity, 0, 100)) * 255 / 100;
  const int64_t last = 3 * int64_t(r);
  const int64_t n = (256 - hardness) * last / 256;
  std::vector<uint8_t> table(static_cast<size_t>(last + 1), static_cast<uint8_t>(c));
  for (int64_t j = 0; j < n; ++j) {
    const double t = 256.0 * double(j) / double(n);
    const int64_t v = static_cast<int64_t>(t * double(c));
    table[static_cast<size_t>(j)] = static_cast<uint8_t>(v / 256);
  }
  return table;
}

// Must run again after a change of hardness or opacity, as both are baked into the weights. The
// radius is not: Preview stretches the mask to whatever diameter the spot has on the view.
void CTavrix_HelperLab::BuildMask(CTavrix_HelperLabItem& item) {
  const std::vector<uint8_t> table = WeightTable(kMaskRadius, item.hardness, item.opacity);
  CSurfaceData& mask = *item.mask;
  for (int j = 0; j < mask.GetHeight(); ++j) {
    uint8_t* row = mask.GetRowPtr(j);
    for (int k = 0; k < mask.GetWidth(); ++k) {
      const int64_t d = Distance(kMaskRadius - k, kMaskRadius - j);
      row[k] = d < kMaskRadius ? table[static_cast<size_t>(3 * (kMaskRadius - d))] : 0;
    }
  }
}

// Cuts the d x d square around the centre to the surface. The offsets tell how many columns and
// rows of the spot were lost at the left and top: centre 3 with d 10 starts at -2, so start is 0,
// offset 2 and size 8.
CTavrix_HelperLab::s_SpotClip CTavrix_HelperLab::ClipSpot(int32_t cx, int32_t cy, int32_t d, int32_t width,
                                                          int32_t height) {
  s_SpotClip clip;
  auto axis = [d](int64_t centre, int64_t limit, int32_t& start, int32_t& offset, int32_t& size) {
    int64_t first = centre - d / 2, skip = 0;
    if (first < 0) {
      skip = -first;
      first = 0;
    }
    const int64_t n = std::min<int64_t>(int64_t(d) - skip, limit - first);
    if (n <= 0) return;
    start = static_cast<int32_t>(first);
    offset = static_cast<int32_t>(skip);
    size = static_cast<int32_t>(n);
  };
  axis(cx, width, clip.left, clip.offsetX, clip.width);
  axis(cy, height, clip.top, clip.offsetY, clip.height);
  // A spot that misses on one axis is empty on both, so callers need to test the width alone.
  if (clip.width <= 0 || clip.height <= 0) clip.width = clip.height = 0;
  return clip;
}

// The full-size blend: weights come straight from the table at each pixel's distance, not from the
// item's stretched mask. Source and destination are read at the same coordinates, and pixels
// outside the circle keep the destination's value.
void CTavrix_HelperLab::BlendSpot(const CTavrix_HelperLabItem& item, const CSurfaceData& src, CSurfaceData& dst,
                                  int32_t cx, int32_t cy, int32_t d) {
  const int64_t r = d / 2;
  const s_SpotClip clip = ClipSpot(cx, cy, d, std::min(src.GetWidth(), dst.GetWidth()),
                                   std::min(src.GetHeight(), dst.GetHeight()));
  if (clip.width <= 0 || r <= 0) return;
  const std::vector<uint8_t> table = WeightTable(static_cast<int32_t>(r), item.hardness, item.opacity);
  src.MapPixels();
  dst.MapPixels();
  for (int32_t py = clip.top; py < clip.top + clip.height; ++py) {
    const uint8_t* s = src.GetRowPtr(py);
    uint8_t* t = dst.GetRowPtr(py);
    const int64_t dy = int64_t(cy) - py;
    for (int32_t px = clip.left; px < clip.left + clip.width; ++px) {
      const int64_t dx = int64_t(cx) - px, q = dx * dx + dy * dy;
      if (q >= r * r) continue;  // the truncated distance reaches r exactly when q >= r^2
      const int64_t dist = static_cast<int64_t>(std::sqrt(double(q)));
      const uint32_t w = table[static_cast<size_t>(3 * (r - dist))];
      if (w) BlendPixel(t + 4 * size_t(px), s + 4 * size_t(px), w);
    }
  }
  dst.UnmapPixels();
  src.UnmapPixels();
}

// The view's blend: each spot pixel takes the nearest lower mask cell. With d half the mask's side
// the factor is 2, and spot column 5 reads mask column 10. Clipped columns still count through the
// offsets, so a spot cut by the edge keeps its shape.
void CTavrix_HelperLab::BlendSpotMasked(const CSurfaceData& src, CSurfaceData& dst, const CSurfaceData& mask,
                                        int32_t cx, int32_t cy, int32_t d) {
  const s_SpotClip clip = ClipSpot(cx, cy, d, std::min(src.GetWidth(), dst.GetWidth()),
                                   std::min(src.GetHeight(), dst.GetHeight()));
  if (clip.width <= 0) return;
  // A clip that is not empty implies d above 0, so these divisions are defined.
  const double fx = double(mask.GetWidth()) / d, fy = double(mask.GetHeight()) / d;
  const int lastCol = mask.GetWidth() - 1, lastRow = mask.GetHeight() - 1;
  src.MapPixels();
  dst.MapPixels();
  for (int32_t j = 0; j < clip.height; ++j) {
    const int row = std::min(static_cast<int>(double(clip.offsetY + j) * fy), lastRow);
    const uint8_t* m = mask.GetRowPtr(row);
    const uint8_t* s = src.GetRowPtr(clip.top + j) + 4 * size_t(clip.left);
    uint8_t* t = dst.GetRowPtr(clip.top + j) + 4 * size_t(clip.left);
    for (int32_t i = 0; i < clip.width; ++i) {
      const uint32_t w = m[std::min(static_cast<int>(double(clip.offsetX + i) * fx), lastCol)];
      if (w) BlendPixel(t + 4 * size_t(i), s + 4 * size_t(i), w);
    }
  }
  dst.UnmapPixels();
  src.UnmapPixels();
}

// A borrowed source is the image's own buffer and must not be deleted here. Nulling the pointers
// and resetting the flag lets this run again at any time.
void CTavrix_HelperLab::FreeWorkSurfaces() {
  if (!sourceBorrowed) delete source;
  delete result;
  delete filtered;
  source = result = filtered = nullptr;
  sourceBorrowed = false;
}

// Leaves either all three surfaces or none: when an allocation throws, those already made are
// freed, and Preview and Apply find null pointers.
void CTavrix_HelperLab::MakeWorkSurfaces(const CSurfaceData& from, bool full) {
  FreeWorkSurfaces();
  const int w = from.GetWidth(), h = from.GetHeight(), bytes = from.GetBytesPerPixel();
  try {
    if (full) {
      // The image's buffer stays as it is until Apply pushes the new state: the filters read it
      // directly, and the first filter run fills `filtered`.
      source = const_cast<CSurfaceData*>(&from);
      sourceBorrowed = true;
      result = CopyOf(from);
      filtered = new CSurfaceData(w, h, bytes, CMemManager::ModeAuto);
    } else {
      source = CopyOf(from);
      // No pixels are copied in, since Preview starts by copying `source` over it. Apply has no
      // such step, which is why the full-size result above starts as a copy.
      result = new CSurfaceData(w, h, bytes, CMemManager::ModeAuto);
      filtered = CopyOf(from);
    }
  } catch (...) {
    FreeWorkSurfaces();
  }
}

s_TavrixLayer* CTavrix_HelperLab::ImageLayer() const { return engine ? engine->GetProject().imageLayer : nullptr; }

// Replaces the layer's preview buffer with a new one for Preview to fill, then copies the view.
// Without a 4-byte view the old preview buffer is left alone. If the new one cannot be made,
// Preview still runs but has nowhere to show its result.
void CTavrix_HelperLab::Init() {
  s_TavrixLayer* layer = ImageLayer();
  const CSurfaceData* view = FourBytes(layer ? layer->viewSurface : nullptr);
  if (!view) {
    FreeWorkSurfaces();
    return;
  }
  delete layer->viewSource;
  layer->viewSource = nullptr;
  try {
    layer->viewSource = new CSurfaceData(view->GetWidth(), view->GetHeight(), 4, CMemManager::ModeAuto);
  } catch (...) {
    layer->viewSource = nullptr;
  }
  MakeWorkSurfaces(*view, false);
}

void CTavrix_HelperLab::InitFull() {
  s_TavrixLayer* layer = ImageLayer();
  const CSurfaceData* image = FourBytes(layer ? layer->imageSurface : nullptr);
  if (image) MakeWorkSurfaces(*image, true);
  else FreeWorkSurfaces();
}

// The new item goes into the list and becomes current, so the setters that follow act on it.
void CTavrix_HelperLab::Add(int32_t x, int32_t y, FilterId filterId, int32_t captionId, const char* name) {
  auto* item = new CTavrix_HelperLabItem();
  item->x = x;
  item->y = y;
  item->filterId = filterId;
  item->captionId = captionId;
  item->name = name ? name : "";
  BuildMask(*item);
  items->Add(item);
  current = item;
  // Nothing writes this registry's parameters, so they are the filter's defaults.
  if (const s_FiltriOption* option = filtri->SelectFilter32(filterId)) item->values = option->Values;
}

void CTavrix_HelperLab::SetPosition(int32_t x, int32_t y) {
  if (!current) return;
  current->x = x;
  current->y = y;
}

// Radius 0 is accepted and switches the spot off: Preview and Apply both pass over it.
void CTavrix_HelperLab::SetRange(int32_t radius) {
  if (current) current->radius = Clamp(radius, 0, kMaxRadius);
}

void CTavrix_HelperLab::SetHardness(int32_t value) {
  if (!current) return;
  current->hardness = Clamp(value, 1, 100);
  BuildMask(*current);
}

void CTavrix_HelperLab::SetOpacity(int32_t value) {
  if (!current) return;
  current->opacity = Clamp(value, 0, 100);
  BuildMask(*current);
}

// No mask is rebuilt: inversion is done at blend time by exchanging the roles of the two surfaces.
void CTavrix_HelperLab::Invert() {
  if (current) current->inverted = current->inverted ? 0 : 1;
}

// Points into the current item, so writes through it change that item, and it dies with the item.
s_FiltriValues* CTavrix_HelperLab::GetReg() { return current ? &current->values : nullptr; }

void CTavrix_HelperLab::SetReg(const s_FiltriValues* values) {
  if (current && values) current->values = *values;
}

// List positions count from 1, and 0 means absent. The pointer is looked up, not followed, so
// SetName and SetItem can turn away an item that is not in the list.
bool CTavrix_HelperLab::Contains(const CTavrix_HelperLabItem* item) const {
  return item && items->IndexOf(const_cast<CTavrix_HelperLabItem*>(item)) > 0;
}

void CTavrix_HelperLab::SetName(CTavrix_HelperLabItem* item, const char* name) {
  if (Contains(item)) item->name = name ? name : "";
}

void CTavrix_HelperLab::SetItem(CTavrix_HelperLabItem* item) {
  if (Contains(item)) current = item;
}

const char* CTavrix_HelperLab::GetCaption(const CTavrix_HelperLabItem& item) const {
  const CLanguage* language = engine ? engine->GetLanguage() : nullptr;
  return language ? language->GetText(item.captionId) : "";
}

void CTavrix_HelperLab::Delete() {
  if (!current) return;
  // The list does not free its items, so unlinking and deleting are separate steps.
  items->RemoveItem(current);
  delete current;
  current = items->GetHead() ? items->GetHead()->item : nullptr;
}

void CTavrix_HelperLab::Clear() {
  for (auto* e = items->GetHead(); e; e = e->next) delete e->item;
  items->Clear();
  current = nullptr;
}

// Puts the item at the position the target had. In A B C D, moving A to C gives B C A D, and
// moving D to B gives A D B C. The order matters because later spots are blended over earlier
// ones.
void CTavrix_HelperLab::MoveItem(CTavrix_HelperLabItem* item, CTavrix_HelperLabItem* target) {
  if (!item || !target || item == target) return;
  const int from = items->IndexOf(item), to = items->IndexOf(target);
  if (!from || !to) return;
  ItemList::cListElement *moved = nullptr, *anchor = nullptr;
  for (auto* e = items->GetHead(); e; e = e->next) {
    if (e->item == item) moved = e;
    if (e->item == target) anchor = e;
  }
  // Both positions were taken before this unlink, which would shift those behind it.
  items->Unlink(moved);
  if (from < to) items->LinkAfter(anchor, moved);
  else items->LinkBefore(anchor, moved);
}

// Runs over the unfiltered source, so overlapping spots do not filter each other's output. False
// means cancelled or thrown; `filtered` is then a fresh copy of the source, or all work surfaces
// are gone if that copy failed too.
bool CTavrix_HelperLab::RunFilter(CTavrix_HelperLabItem& item) {
  bool cut = false;
  try {
    filtri->Apply(item.filterId, &source, &filtered, &item.values, 0);
    cut = filtered->IsCancelled() != 0;
  } catch (...) {
    cut = true;
  }
  if (!cut) return true;
  // The cancel mark stays on a surface: the next run gets a clean one.
  delete filtered;
  filtered = nullptr;
  try {
    filtered = CopyOf(*source);
  } catch (...) {
    FreeWorkSurfaces();
  }
  return false;
}

void CTavrix_HelperLab::TakeFiltered() {
  // Filters may leave any alpha; the picture keeps its own.
  filtered->CopyAlphaFrom(*result);
  // The former result becomes the scratch surface the next filter writes into.
  std::swap(result, filtered);
}

void CTavrix_HelperLab::Preview(const int32_t* origin, const double* zoom) {
  if (!origin || !zoom || !std::isfinite(*zoom) || *zoom <= 0 || !source || !result || !filtered) return;
  const double z = *zoom;
  // Starting over from the source keeps repeated previews from piling up.
  result->CopyPixels(*source);
  for (auto* e = items->GetHead(); e; e = e->next) {
    CTavrix_HelperLabItem& item = *e->item;
    const int32_t d = ToView(2.0 * item.radius * z);
    if (d <= 0) continue;
    // The origin is in image pixels and comes off before scaling: x 500, origin 100 and zoom 0.5
    // give 200, and a radius of 40 gives a diameter of 40.
    const int32_t cx = ToView((double(item.x) - origin[0]) * z);
    const int32_t cy = ToView((double(item.y) - origin[1]) * z);
    if (!RunFilter(item)) return;  // cut short: the old preview stays
    // For an inverted spot the picture so far is laid back over the filtered one inside the
    // circle, leaving the filter's effect outside. The filtered surface then becomes the result.
    if (item.inverted) {
      BlendSpotMasked(*result, *filtered, *item.mask, cx, cy, d);
      TakeFiltered();
    } else {
      BlendSpotMasked(*filtered, *result, *item.mask, cx, cy, d);
    }
  }
  s_TavrixLayer* layer = ImageLayer();
  CSurfaceData* shown = layer ? layer->viewSource : nullptr;
  if (shown && shown->GetWidth() == result->GetWidth() && shown->GetHeight() == result->GetHeight() &&
      shown->GetBytesPerPixel() == result->GetBytesPerPixel())
    shown->CopyPixels(*result);
}

// Work goes on in a copy, so a cancelled or failed run returns false with the image's pixels as
// they were. The view's work surfaces are rebuilt in either case.
bool CTavrix_HelperLab::Apply() {
  s_TavrixLayer* layer = ImageLayer();
  InitFull();
  // A null source means there was no 4-byte image or no memory. The layer itself may then be null,
  // and `done` keeps it from being used below.
  bool done = source != nullptr;
  for (auto* e = done ? items->GetHead() : nullptr; e; e = e->next) {
    CTavrix_HelperLabItem& item = *e->item;
    if (item.radius < 1) continue;
    if (!RunFilter(item)) {
      done = false;
      break;
    }
    if (item.inverted) {
      BlendSpot(item, *result, *filtered, item.x, item.y, 2 * item.radius);
      TakeFiltered();
    } else {
      BlendSpot(item, *filtered, *result, item.x, item.y, 2 * item.radius);
    }
  }
  if (done) {
    // The accumulated picture itself becomes the new pixel state; the history owns it.
    layer->imageSurface->GetHistory()->PushSurface(result);
    // Ownership has passed on, so Init's cleanup must not find the surface here.
    result = nullptr;
  }
  Init();
  return done;
}
