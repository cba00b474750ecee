/*
 * Orders overlapping round stamps for painting on several workers, and supplies the lens geometry
 * that decides which pixels a stamp covers. Boxes become levels of stamp indices, and the levels
 * are painted one after another, so a stamp sees what earlier overlapping stamps left. Lens shapes
 * are kept by size and filled in two steps, row widths first and per-pixel cells later. Asking for
 * a size can grow that shared store, so sizes are requested on one thread and the missing tables
 * then built in parallel.
 */
#include "filters/artistic/lens_stamps.h"

#include <atomic>
#include <cstring>

#include "platform/os/workers.h"

// With W = 100 and a reach of 2, boxes spanning columns [0, 10) and [20, 30) of the same rows
// touch grid columns 0 and 1 and share level 0. A third spanning [10, 20) reads columns 8 to 21,
// meets both cells and gets level 1.
std::vector<std::vector<int>> StampLevels(const std::vector<s_StampBox>& boxes, int W, int H) {
  // A coarse grid remembers the highest level that read or wrote in each cell; a stamp goes one past
  // the highest level in the cells its reads cover. Cells are coarser than pixels, so a level can
  // come out higher than needed, never lower.
  constexpr int64_t kCell = 16;
  const int64_t gw = (int64_t(W) + kCell - 1) / kCell, gh = (int64_t(H) + kCell - 1) / kCell;
  // -1 means untouched, so a stamp that meets no earlier one gets level -1 + 1 = 0.
  std::vector<int> cell(static_cast<size_t>(std::max<int64_t>(gw * gh, 1)), -1);
  std::vector<std::vector<int>> levels;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const s_StampBox& b = boxes[i];
    if (b.left >= b.right || b.top >= b.bottom) continue;  // writes nothing: no need to paint
    const int64_t x0 = std::max<int64_t>(b.left - b.reach, 0) / kCell;
    const int64_t x1 = std::min<int64_t>(b.right + b.reach, W) - 1;
    const int64_t y0 = std::max<int64_t>(b.top - b.reach, 0) / kCell;
    const int64_t y1 = std::min<int64_t>(b.bottom + b.reach, H) - 1;
    int level = 0;
    for (int64_t gy = y0; gy <= y1 / kCell; ++gy)
      for (int64_t gx = x0; gx <= x1 / kCell; ++gx) level = std::max(level, cell[gy * gw + gx] + 1);
    // The whole read area is marked, not just the written box, so a later stamp that writes where
    // this one reads also waits. The new level exceeds every value it replaces, so a cell never
    // goes down.
    for (int64_t gy = y0; gy <= y1 / kCell; ++gy)
      for (int64_t gx = x0; gx <= x1 / kCell; ++gx) cell[gy * gw + gx] = level;
    // A level is at most one past the highest so far, so this adds one entry at a time and no
    // level is left empty.
    if (static_cast<size_t>(level) >= levels.size()) levels.resize(level + 1);
    levels[level].push_back(static_cast<int>(i));
  }
  return levels;
}

void PaintStampLevels(const std::vector<std::vector<int>>& levels, int workers, const CFilterProgress& progress,
                      const std::function<void(int)>& paint) {
  for (const std::vector<int>& level : levels) {
    if (progress.Stopped()) return;
    const int parts = std::min<int>(workers, static_cast<int>(level.size()));
    if (parts <= 1) {
      for (int i : level) paint(i);
      continue;
    }
    // Workers take positions from a shared counter, so uneven stamps balance out. Relaxed order is
    // enough for each position to be handed out once.
    std::atomic<size_t> next{0};
    tvx::os::RunOnWorkers(parts, [&](int) {
      for (size_t at; (at = next.fetch_add(1, std::memory_order_relaxed)) < level.size();)
        if (!progress.Stopped()) paint(level[at]);
    });
  }
}

std::vector<uint8_t*> RowPointers(const CSurfaceData& s) {
  std::vector<uint8_t*> rows(static_cast<size_t>(s.GetHeight()));
  for (int y = 0; y < s.GetHeight(); ++y) rows[static_cast<size_t>(y)] = s.GetPixelPtr(0, y);
  return rows;
}

void CopyWithClearAlphaRows(const CSurfaceData& src, CSurfaceData& dst, int workers) {
  const int W = src.GetWidth();
  tvx::os::ParallelRows(0, src.GetHeight(), workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      uint8_t* d = dst.GetPixelPtr(0, y);
      std::memcpy(d, src.GetPixelPtr(0, y), 4 * static_cast<size_t>(W));
      for (int x = 0; x < W; ++x) d[4 * x + 3] = 0;
    }
  });
}

// The returned reference lasts only until a call for a larger size, which may move the whole
// vector.
s_LensShape& CLensShapes::Rows(int64_t s) {
  s = std::clamp<int64_t>(s, 0, kMaxTabled);
  if (static_cast<size_t>(s) >= shapes_.size()) shapes_.resize(static_cast<size_t>(s) + 1);
  s_LensShape& shape = shapes_[static_cast<size_t>(s)];
  if (shape.s == 0) {
    shape.s = s, shape.half = s / 2;
    shape.reach.resize(static_cast<size_t>(s));
    // Even sizes have one row fewer below the centre: s = 4 covers -2 to 1, s = 5 covers -2 to 2.
    const int64_t last = s - shape.half - 1;
    int64_t a = shape.half;
    // The lens's half-width shrinks away from the middle row, so each row starts from the last.
    for (int64_t dy = 0; dy <= last; ++dy) {
      while (a >= 0 && !in_(a, dy, shape.half)) --a;
      shape.reach[static_cast<size_t>(dy + shape.half)] = a;
    }
    // The upper half starts again from the full width, because the half-width has already shrunk
    // on the way down.
    a = shape.half;
    for (int64_t dy = 0; dy >= -shape.half; --dy) {
      while (a >= 0 && !in_(a, dy, shape.half)) --a;
      shape.reach[static_cast<size_t>(dy + shape.half)] = a;
    }
  }
  return shape;
}

// Changes only the shape passed in, so different shapes can be built at once, provided in_ and
// cell_ can be called concurrently. Offsets outside the lens keep the default cell, in = false.
void CLensShapes::Build(s_LensShape& shape) const {
  const int64_t s = shape.s, half = shape.half;
  shape.cells.resize(static_cast<size_t>(s * s));
  for (int64_t dy = -half; dy < s - half; ++dy)
    for (int64_t dx = -half; dx < s - half; ++dx)
      if (in_(dx, dy, half)) shape.cells[static_cast<size_t>((dy + half) * s + dx + half)] = Computed(dx, dy, half);
}

const s_LensShape& CLensShapes::Table(int64_t s) {
  s_LensShape& shape = Rows(s);
  if (shape.cells.empty()) Build(shape);
  return shape;
}

void CLensShapes::BuildTables(int workers) {
  std::vector<s_LensShape*> missing;
  // Entries with s == 0 are gaps left by the resize in Rows. The pointers stay good because
  // nothing resizes shapes_ during the build.
  for (s_LensShape& shape : shapes_)
    if (shape.s > 0 && shape.cells.empty()) missing.push_back(&shape);
  if (missing.empty()) return;
  // Largest first: the big tables take longest.
  std::sort(missing.begin(), missing.end(), [](const s_LensShape* a, const s_LensShape* b) { return a->s > b->s; });
  std::atomic<size_t> next{0};
  auto build = [&](int) {
    for (size_t at; (at = next.fetch_add(1, std::memory_order_relaxed)) < missing.size();) Build(*missing[at]);
  };
  const int parts = std::min<int>(workers, static_cast<int>(missing.size()));
  if (parts <= 1) build(0);
  else tvx::os::RunOnWorkers(parts, build);
}

void MarkLens(CLensShapes& shapes, int64_t s, std::vector<uint8_t>& taken, int W, int H, int64_t x, int64_t y,
              bool exact) {
  const int64_t half = s / 2;
  const int64_t ya = std::max<int64_t>(-half, -y), yb = std::min<int64_t>(s - half, H - y);
  if (!exact && s <= CLensShapes::kMaxTabled) {
    const s_LensShape& rows = shapes.Rows(s);
    for (int64_t dy = ya; dy < yb; ++dy) {
      const int64_t a = rows.reach[static_cast<size_t>(dy + half)];
      // The right end is capped because an even lens stops one column short: s = 4 with a = 2
      // marks dx -2 to 1. A row with a = -1 gives u0 > u1 and is skipped.
      const int64_t u0 = std::max<int64_t>(x - a, 0), u1 = std::min<int64_t>(x + std::min(a, s - half - 1), W - 1);
      if (u0 <= u1)
        std::memset(&taken[static_cast<size_t>(y + dy) * W + static_cast<size_t>(u0)], 1, static_cast<size_t>(u1 - u0 + 1));
    }
    return;
  }
  auto inside = [&](int64_t u, int64_t v) { return u >= 0 && v >= 0 && u < W && v < H; };
  for (int64_t dy = ya; dy < yb; ++dy)
    for (int64_t dx = std::max<int64_t>(-half, -x); dx < std::min<int64_t>(s - half, W - x); ++dx) {
      const s_LensShape::Cell c = shapes.At(s, dx, dy);
      if (c.in && inside(x + c.ox, y + c.oy)) taken[static_cast<size_t>(y + dy) * W + static_cast<size_t>(x + dx)] = 1;
    }
}

bool LensSourcesInside(CLensShapes& shapes, int64_t s, int W, int H, int64_t x, int64_t y) {
  const int64_t half = s / 2;
  // A lens that the image holds whole takes its sources within its half-width: nothing to check.
  if (x - half >= 0 && x + half < W && y - half >= 0 && y + half < H) return true;
  auto inside = [&](int64_t u, int64_t v) { return u >= 0 && v >= 0 && u < W && v < H; };
  // Only offsets landing on the image are checked, as the others are never written.
  for (int64_t dy = std::max<int64_t>(-half, -y); dy < std::min<int64_t>(s - half, H - y); ++dy)
    for (int64_t dx = std::max<int64_t>(-half, -x); dx < std::min<int64_t>(s - half, W - x); ++dx) {
      const s_LensShape::Cell c = shapes.At(s, dx, dy);
      if (c.in && !inside(x + c.ox, y + c.oy)) return false;
    }
  return true;
}
