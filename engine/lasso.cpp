#include "engine/lasso.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/line_canvas.h"
#include "surface/surface_data.h"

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
  std::vector<s_Point> corners;
  for (auto* e = points->GetHead(); e; e = e->next) corners.push_back(*e->item);
  const size_t n = corners.size();
  std::vector<int64_t> crossings;
  crossings.reserve(n + 8);
  const int64_t w = t.GetWidth();
  for (int y = 0; y < t.GetHeight(); ++y) {
    crossings.clear();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const s_Point& a = corners[i];
      const s_Point& b = corners[j];
      if ((a.y < y && b.y >= y) || (b.y < y && a.y >= y)) {
        // In double precision from 64-bit differences: far-out corners cannot overflow.
        const double x = a.x + (double(y) - a.y) / (double(b.y) - a.y) * (double(b.x) - a.x);
        crossings.push_back(static_cast<int64_t>(std::clamp(std::trunc(x), -1e15, 1e15)));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    uint8_t* row = t.GetRowPtr(y);
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      int64_t start = crossings[k], end = crossings[k + 1];
      if (start >= w) break;
      if (end <= 0) continue;
      start = std::max<int64_t>(start, 0);
      end = std::min(end, w);
      for (int64_t x = start; x < end; ++x) {
        uint8_t& px = row[x];
        if (mode == kModeSet) px = value;
        else if (mode == kModeAdd) px = uint8_t(px | value);
        else if (mode == kModeSubtract) px = px > value ? uint8_t(px - value) : 0;
      }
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
