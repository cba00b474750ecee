#include "engine/lasso.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/line_canvas.h"
#include "surface/surface_data.h"

namespace {

// One covered run of a row: set, add (bitwise or) or subtract (stopping at 0). Each mode has its own
// loop over the whole run so that it compiles to wide byte operations.
void FillSpan(uint8_t* px, size_t count, uint8_t value, uint8_t mode) {
  if (mode == CTavrix_Lazo::kModeSet) {
    std::memset(px, value, count);
  } else if (mode == CTavrix_Lazo::kModeAdd) {
#pragma GCC unroll 4
    for (size_t x = 0; x < count; ++x) px[x] = uint8_t(px[x] | value);
  } else if (mode == CTavrix_Lazo::kModeSubtract) {
#pragma GCC unroll 4
    for (size_t x = 0; x < count; ++x) px[x] = px[x] > value ? uint8_t(px[x] - value) : uint8_t(0);
  }
}

}  // namespace

CTavrix_Lazo::CTavrix_Lazo(CTavrixOzm* e) : engine(e), points(new cList<s_Point*>()) {}

CTavrix_Lazo::~CTavrix_Lazo() {
  Clear();
  delete points;
}

void CTavrix_Lazo::Clear() {
  for (auto* e = points->GetHead(); e; e = e->next) delete e->item;
  points->Clear();
}

void CTavrix_Lazo::AddPoint(const s_Point& p) {
  const auto* last = points->GetTail();
  if (last && last->item->x == p.x && last->item->y == p.y) return;
  AppendPoint(p);
}

void CTavrix_Lazo::AppendPoint(const s_Point& p) { points->Add(new s_Point(p)); }

void CTavrix_Lazo::Rasterize(CSurfaceData** target, uint8_t value, uint8_t mode) const {
  if (!target || !*target || !points->GetHead()) return;
  CSurfaceData& t = **target;
  const int h = t.GetHeight();
  // Every edge crosses the rows y with top < y <= bottom. Edges are taken up in the order of their top
  // row and dropped after their bottom one, so each row only looks at the edges that cross it.
  struct Edge {
    s_Point a, b;
    int32_t top, bottom;
  };
  std::vector<Edge> edges;
  const auto* first = points->GetHead();
  for (auto* e = first; e; e = e->next) {
    const s_Point& a = e->next ? *e->next->item : *first->item;
    const s_Point& b = *e->item;
    const int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (top < bottom && bottom >= 0 && top < h - 1) edges.push_back(Edge{a, b, top, bottom});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
  std::vector<Edge> active;
  size_t taken = 0;
  std::vector<int64_t> crossings;
  crossings.reserve(edges.size() + 8);
  const int64_t w = t.GetWidth();
  for (int y = 0; y < h; ++y) {
    while (taken < edges.size() && edges[taken].top < y) active.push_back(edges[taken++]);
    std::erase_if(active, [y](const Edge& e) { return e.bottom < y; });
    crossings.clear();
    for (const Edge& e : active) {
      const s_Point& a = e.a;
      const s_Point& b = e.b;
      // In double precision from 64-bit differences: far-out corners cannot overflow.
      const double x = a.x + (double(y) - a.y) / (double(b.y) - a.y) * (double(b.x) - a.x);
      crossings.push_back(static_cast<int64_t>(std::clamp(std::trunc(x), -1e15, 1e15)));
    }
    std::sort(crossings.begin(), crossings.end());
    uint8_t* row = t.GetRowPtr(y);
    // Add and subtract read every byte they write: the next row's covered stretch (close to this one's)
    // is asked for now, so its loads do not wait on memory one by one.
    if (mode != kModeSet && y + 1 < h && crossings.size() >= 2) {
      const uint8_t* next = t.GetRowPtr(y + 1);
      const int64_t from = std::clamp<int64_t>(crossings.front(), 0, w);
      const int64_t to = std::clamp<int64_t>(crossings.back(), 0, w);
      for (int64_t x = from; x < to; x += 64) __builtin_prefetch(next + x);
    }
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      int64_t start = crossings[k], end = crossings[k + 1];
      if (start >= w) break;
      if (end <= 0) continue;
      start = std::max<int64_t>(start, 0);
      end = std::min(end, w);
      FillSpan(row + start, size_t(end - start), value, mode);
    }
  }
}

void CTavrix_Lazo::Draw(CLineCanvas& canvas, double zoom, const s_Point& offset, PenStyle style,
                        const s_Point* current) const {
  if (!points->GetHead()) return;
  auto screen = [&](const s_Point& p, int32_t& sx, int32_t& sy) {
    sx = static_cast<int32_t>(std::trunc(zoom * p.x - offset.x));
    sy = static_cast<int32_t>(std::trunc(zoom * p.y - offset.y));
  };
  canvas.SetPenStyle(style);
  canvas.SetPenMode(PenMode::Xor);
  canvas.SetPenWidth(1);
  int32_t px = 0, py = 0;
  screen(*points->GetHead()->item, px, py);
  for (auto* e = points->GetHead(); e; e = e->next) {
    int32_t x = 0, y = 0;
    screen(*e->item, x, y);
    canvas.MoveTo(x, y);
    canvas.LineTo(px, py);
    px = x;
    py = y;
  }
  if (current) {
    int32_t x = 0, y = 0;
    screen(*current, x, y);
    canvas.MoveTo(x, y);
    canvas.LineTo(px, py);
  }
  canvas.SetPenMode(PenMode::Copy);
}
