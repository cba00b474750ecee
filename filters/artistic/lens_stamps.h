// What the lens stamps (rain drops, bubbles) share to paint on several workers: each stamp is a round
// lens copied from the source, then an in-place box mean around it that reads what earlier stamps and
// its own earlier pixels left. The stamps' places are drawn first, in order, on one thread; the
// stamps are then grouped so that those painted at the same time touch disjoint pixels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <vector>

#include "filters/filter_progress.h"
#include "surface/surface_data.h"

// The pixels a stamp writes, [left, right) x [top, bottom) clipped to the image, and how far past
// them it reads the destination.
struct s_StampBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0, reach = 0;
};

// Stamps in order grouped into levels: a stamp lies one level past every earlier stamp whose reads
// or writes meet its own, so the stamps of one level touch disjoint pixels, and painting level after
// level (a level's stamps in any order, on any worker) gives the bytes of one pass in order.
std::vector<std::vector<int>> StampLevels(const std::vector<s_StampBox>& boxes, int W, int H);

// paint(i) for every stamp, level by level, a level's stamps shared among `workers` workers. Stops
// between stamps once the run is stopped.
void PaintStampLevels(const std::vector<std::vector<int>>& levels, int workers, const CFilterProgress& progress,
                      const std::function<void(int)>& paint);

// The first pixel of every row of `s`, looked up once.
std::vector<uint8_t*> RowPointers(const CSurfaceData& s);

// The whole source copied with alpha 0, in bands of rows on `workers` workers.
void CopyWithClearAlphaRows(const CSurfaceData& src, CSurfaceData& dst, int workers);

// One lens's offsets, by size s (the square [-s / 2, s - s / 2) both ways around the centre): per
// offset whether it is in the lens, the source offset it copies and its rim shade; per row the
// lens's half-width a: its columns are [-a, min(a, s - s / 2 - 1)]. Rows and the table are built
// apart: the rows are cheap and tell where a stamp lands, the table is worked out once per size, on
// the workers.
struct s_LensShape {
  struct Cell {
    int32_t ox = 0, oy = 0;
    int8_t shade = 0;
    bool in = false;
  };
  int64_t s = 0, half = 0;
  std::vector<int64_t> reach;  // per row dy + half; -1 when the row has no lens pixel
  std::vector<Cell> cells;     // (dy + half) x s + dx + half; empty until built
};

// Lens shapes by size. in(dx, dy, half) says whether an offset lies in the lens (it must shrink
// with |dx| and |dy|); cell(dx, dy, half) works out a lens offset's source offset (at most half
// each way) and shade. Sizes above kMaxTabled (hand-made values) are worked out pixel by pixel.
class CLensShapes {
 public:
  static constexpr int64_t kMaxTabled = 200;
  using InFn = std::function<bool(int64_t dx, int64_t dy, int64_t half)>;
  using CellFn = std::function<s_LensShape::Cell(int64_t dx, int64_t dy, int64_t half)>;
  CLensShapes(InFn in, CellFn cell) : in_(std::move(in)), cell_(std::move(cell)) {}

  // The shape of size s (at most kMaxTabled) with its rows (made on first use; not thread-safe).
  s_LensShape& Rows(int64_t s);
  // The shape of size s (at most kMaxTabled) with its table too (made here when missing; not
  // thread-safe).
  const s_LensShape& Table(int64_t s);
  // Builds the tables of every shape asked for so far, on `workers` workers; Table then only reads.
  void BuildTables(int workers);
  // The cell at offset (dx, dy) of the lens of size s; a cell not in the lens has in = false.
  s_LensShape::Cell At(int64_t s, int64_t dx, int64_t dy) {
    const int64_t half = s / 2;
    if (s > kMaxTabled) return in_(dx, dy, half) ? Computed(dx, dy, half) : s_LensShape::Cell{};
    return Table(s).cells[static_cast<size_t>((dy + half) * s + dx + half)];
  }

 private:
  s_LensShape::Cell Computed(int64_t dx, int64_t dy, int64_t half) const {
    s_LensShape::Cell c = cell_(dx, dy, half);
    c.in = true;
    return c;
  }
  void Build(s_LensShape& shape) const;
  InFn in_;
  CellFn cell_;
  std::vector<s_LensShape> shapes_;  // by size
};

// Values worked out once per process for every offset (dx, dy) of a tabled lens, |dx|, |dy| at most
// kMaxTabled / 2: what depends on the offset alone (distance, angle and its cosine and sine).
template <class T>
class COffsetTable {
 public:
  static constexpr int64_t kReach = CLensShapes::kMaxTabled / 2;
  template <class Fn>
  explicit COffsetTable(Fn&& fn) : values_(static_cast<size_t>((2 * kReach + 1) * (2 * kReach + 1))) {
    for (int64_t dy = -kReach; dy <= kReach; ++dy)
      for (int64_t dx = -kReach; dx <= kReach; ++dx) values_[Index(dx, dy)] = fn(dx, dy);
  }
  static bool Holds(int64_t dx, int64_t dy) { return std::max(std::abs(dx), std::abs(dy)) <= kReach; }
  const T& At(int64_t dx, int64_t dy) const { return values_[Index(dx, dy)]; }

 private:
  static size_t Index(int64_t dx, int64_t dy) { return static_cast<size_t>((dy + kReach) * (2 * kReach + 1) + dx + kReach); }
  std::vector<T> values_;
};

// Marks in `taken` (W wide) the pixels a lens of size s centred on (x, y) writes: lens offsets whose
// pixel and source pixel are both on the image. Exact looks every source up (building the size's
// table here); otherwise every lens pixel on the image is marked, which is the same whenever
// LensSourcesInside holds for the lens.
void MarkLens(CLensShapes& shapes, int64_t s, std::vector<uint8_t>& taken, int W, int H, int64_t x, int64_t y,
              bool exact);
// True when every lens pixel of the lens of size s centred on (x, y) that is on the image takes its
// source from the image. Sources lie between the centre and the pixel, so this holds for the lenses
// here; checked all the same, since a stamp's place depends on it.
bool LensSourcesInside(CLensShapes& shapes, int64_t s, int W, int H, int64_t x, int64_t y);

// Draws from a stream, kept so that the same draws can be taken again: after Replay the kept draws
// come first, then the stream goes on where it stopped.
template <class Next>
class CDrawLog {
 public:
  explicit CDrawLog(Next next) : next_(next) {}
  int operator()() {
    if (replaying_ && at_ < kept_.size()) return kept_[at_++];
    const int v = next_();
    if (!replaying_) kept_.push_back(v);
    return v;
  }
  void Replay() { replaying_ = true, at_ = 0; }

 private:
  Next next_;
  std::vector<int> kept_;
  size_t at_ = 0;
  bool replaying_ = false;
};

// The in-place box mean over the rows [top, bottom) and columns [left, right) (on the image) of
// `dst`: the pixels picked by pick(x, y) (in each row one run of columns, as in a disc), in rows top
// to bottom and left to right, each get
// write(pixel, x, y, sums, count) from the sums of channels 0..2 over the box of radius e around it
// cut to the image, as the pixels are at that moment (earlier pixels of the pass already written).
// Column sums kept up to date as pixels change make each pixel cost the same whatever e. `columns`
// is scratch.
template <class Pick, class Write>
void InPlaceBoxMean(CSurfaceData& dst, int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t e,
                    Pick&& pick, Write&& write, std::vector<int64_t>& columns) {
  const int64_t W = dst.GetWidth(), H = dst.GetHeight();
  if (left >= right || top >= bottom) return;
  const int64_t c0 = std::max<int64_t>(left - e, 0), c1 = std::min<int64_t>(right - 1 + e, W - 1);
  const int64_t n = c1 - c0 + 1;
  columns.assign(3 * static_cast<size_t>(n), 0);
  int64_t* col = columns.data();
  auto addRow = [&](int64_t y, int64_t sign) {
    const uint8_t* p = dst.GetPixelPtr(static_cast<int>(c0), static_cast<int>(y));
    for (int64_t i = 0; i < n; ++i, p += 4)
      col[3 * i] += sign * p[0], col[3 * i + 1] += sign * p[1], col[3 * i + 2] += sign * p[2];
  };
  for (int64_t y = std::max<int64_t>(top - e, 0); y <= std::min<int64_t>(top + e, H - 1); ++y) addRow(y, 1);
  for (int64_t y = top; y < bottom; ++y) {
    if (y > top) {
      if (y - 1 - e >= 0) addRow(y - 1 - e, -1);
      if (y + e <= H - 1) addRow(y + e, 1);
    }
    const int64_t rows = std::min<int64_t>(y + e, H - 1) - std::max<int64_t>(y - e, 0) + 1;
    uint8_t* row = dst.GetPixelPtr(0, static_cast<int>(y));
    // The picked pixels of the row: one run of columns.
    int64_t from = left, to = right;
    while (from < to && !pick(from, y)) ++from;
    while (to > from && !pick(to - 1, y)) --to;
    // The box sums of the pixel at x, slid along the row from the first pixel picked.
    int64_t sum[3] = {0, 0, 0};
    int64_t at = -1;  // the column the sums are for; -1 before the first
    for (int64_t x = from; x < to; ++x) {
      if (at < 0 || x - at > 2 * e) {
        sum[0] = sum[1] = sum[2] = 0;
        for (int64_t u = std::max<int64_t>(x - e, 0); u <= std::min<int64_t>(x + e, W - 1); ++u)
          for (int ch = 0; ch < 3; ++ch) sum[ch] += col[3 * (u - c0) + ch];
      } else {
        for (int64_t v = at + 1; v <= x; ++v) {
          if (v - 1 - e >= 0)
            for (int ch = 0; ch < 3; ++ch) sum[ch] -= col[3 * (v - 1 - e - c0) + ch];
          if (v + e <= W - 1)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += col[3 * (v + e - c0) + ch];
        }
      }
      at = x;
      const int64_t count = rows * (std::min<int64_t>(x + e, W - 1) - std::max<int64_t>(x - e, 0) + 1);
      uint8_t* p = row + 4 * x;
      const uint8_t old[3] = {p[0], p[1], p[2]};
      write(p, x, y, sum, count);
      for (int ch = 0; ch < 3; ++ch) {
        const int64_t delta = int64_t(p[ch]) - old[ch];
        col[3 * (x - c0) + ch] += delta;
        sum[ch] += delta;
      }
    }
  }
}
