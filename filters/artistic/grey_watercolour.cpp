#include "filters/artistic/grey_watercolour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/artistic/paint_support.h"
#include "filters/edge_operators.h"
#include "surface/surface_data.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kBaseTones[6] = {255, 180, 150, 120, 100, 50};

// The direction of a drag, a x 180 / pi radians, as the float sine and cosine the walk uses.
struct s_DragDirection {
  float S, C;
};
s_DragDirection DirectionOf(int a) {
  const double theta = double(a) * 180.0 / kPi;
  return {static_cast<float>(std::sin(theta)), static_cast<float>(std::cos(theta))};
}

// The drags draw their directions from 0..179: those are worked out once.
const s_DragDirection& TabledDirection(int a) {
  static const auto kTable = [] {
    std::array<s_DragDirection, 180> t{};
    for (int i = 0; i < 180; ++i) t[i] = DirectionOf(i);
    return t;
  }();
  return kTable[static_cast<size_t>(a)];
}

}  // namespace

void CFilter_AcquarelloGrigio32_2008::CFilter_AcquarelloGrigio32_2008_Punto::MakeBrush(
    uint8_t side, const std::function<int()>& rand) {
  side_ = side;
  const int d = side;
  mask_.reset(new uint32_t[static_cast<size_t>(d + 4) * (d + 4)]());
  const int b = (d + 1) >> 1;
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      if (static_cast<int>(std::sqrt(double((j - b) * (j - b) + (i - b) * (i - b)))) < b && (rand() & 1))
        mask_[i * d + j] = 0xFFFFFFFFu;
  cells_.clear();
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      if (mask_[i * d + j]) cells_.push_back({j, i});
  patch_.assign(cells_.size(), 0);
}

void CFilter_AcquarelloGrigio32_2008::CFilter_AcquarelloGrigio32_2008_Punto::Drag(CSketchCanvas& destination, int x,
                                                                                  int y, int a, uint8_t length) const {
  if (!mask_) return;
  const int d = side_;
  const s_DragDirection direction = a >= 0 && a < 180 ? TabledDirection(a) : DirectionOf(a);
  const float s = direction.S, c = direction.C;
  const int w = destination.ImageWidth(), h = destination.ImageHeight();
  const s_FilterRegion& b = destination.Bounds();
  // Only the mask's set cells are copied: the patch holds their pixels, in the order of cells_.
  const size_t n = cells_.size();
  uint32_t* patch = patch_.data();
  for (int i = 0; i < length; i += 2) {
    const int col = static_cast<int>(double(i) * s + x);
    const int row = static_cast<int>(double(i) * c + y);
    if (col + d > w || col - d < 0 || row + d > h || row - d < 0) return;
    // Mostly the whole brush lies on the canvas, and no pixel needs its own test.
    if (col >= b.Left && col + d <= b.Right && row >= b.Top && row + d <= b.Bottom) {
      if (i == 0)
        for (size_t k = 0; k < n; ++k) std::memcpy(&patch[k], destination.At(col + cells_[k].X, row + cells_[k].Y), 4);
      for (size_t k = 0; k < n; ++k) std::memcpy(destination.At(col + cells_[k].X, row + cells_[k].Y), &patch[k], 4);
      continue;
    }
    for (size_t k = 0; k < n; ++k) {
      const int px = col + cells_[k].X, py = row + cells_[k].Y;
      const bool held = destination.Holds(px, py);
      if (i == 0) {
        patch[k] = 0;
        if (held) std::memcpy(&patch[k], destination.At(px, py), 4);
      }
      if (held) std::memcpy(destination.At(px, py), &patch[k], 4);
    }
  }
}

CFilter_AcquarelloGrigio32_2008::CFilter_AcquarelloGrigio32_2008() {
  SetIdentity(140, "03.00.00");
  option.AddSlider(0, 8, 50, 35, "__DETTAGLIO__");
  option.AddSlider(1, 2, 30, 5, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(2, 5, 20, 5, "__LUNGHEZZATRATTO__", kSliderLength);
}

void CFilter_AcquarelloGrigio32_2008::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  if (region->IsEmpty()) return progress->Finish();
  BrushSide = static_cast<uint8_t>(Work.Value[1]);
  const s_ThresholdLadder ladder(10, Work.Value[0]);
  const auto length = static_cast<uint8_t>(Work.Value[2]);
  auto rand = [&] { return Rand(threadIndex); };

  // The wash reaches two pixels past the region, and a drag starting there copies its brush from up
  // to D pixels further: the canvas keeps its own copy of that margin.
  CSketchCanvas canvas(dst, *region, 2 + BrushSide, ThreadBuffer[threadIndex]);
  const s_FilterRegion& bounds = canvas.Bounds();
  const int x0 = std::max(region->Left - 2, 0), x1 = std::min(region->Right + 2, w - 1);
  const int y0 = std::max(region->Top - 2, 0), y1 = std::min(region->Bottom + 2, h - 1);
  auto inRange = [&](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
  uint8_t base[256];
  for (int g = 0; g < 256; ++g) base[g] = kBaseTones[ladder.ToneOf(g)];
  auto washedBy = [&](const uint8_t* s, uint8_t* d, int r) {
    const auto v = static_cast<uint8_t>(std::clamp(base[GreyOf(s[2], s[1], s[0])] + 20 - r % 40, 0, 255));
    s_Pixel32{v, v, v, 0}.To(d);
  };
  auto tone = [&](int x, int y) { washedBy(src.GetPixelPtr(x, y), canvas.At(x, y), rand()); };
  const float third = 100.0f / 3.0f;

  // A row's draws are dealt at once, in the order the pixels take them.
  std::vector<uint16_t> draws(static_cast<size_t>(std::max(x1 - x0, 0)));
  if (!SketchPass(*progress, y0, y1, third / static_cast<float>(std::max(y1 - y0, 1)), [&](int y) {
        if (x0 >= x1) return;
        uint16_t* row = draws.data();
        RandRows(threadIndex, &row, 1, draws.size());
        const uint8_t* s = src.GetPixelPtr(x0, y);
        uint8_t* d = canvas.At(x0, y);
        for (int x = x0; x < x1; ++x, s += 4, d += 4) washedBy(s, d, row[x - x0]);
      }))
    return progress->Finish();
  // The margin past the work range: the worker's own pixels there keep the destination's content (the
  // last row and column of the image), a neighbour's get a wash tone of this worker's own.
  if (canvas.IsPrivate())
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
      for (int x = bounds.Left; x < bounds.Right; ++x) {
        if (inRange(x, y)) continue;
        if (x >= region->Left && x < region->Right && y >= region->Top && y < region->Bottom)
          std::memcpy(canvas.At(x, y), dst.GetPixelPtr(x, y), 4);
        else
          tone(x, y);
      }

  CFilter_AcquarelloGrigio32_2008_Punto brush;
  brush.MakeBrush(BrushSide, rand);
  const int64_t drags = int64_t(region->WholeWidth) * region->WholeHeight / 10;
  constexpr int64_t kDragBlock = 4096;
  const CDivisor column(static_cast<uint32_t>(w)), row(static_cast<uint32_t>(h));
  const float dragStep = drags > 0 ? third / static_cast<float>((drags + kDragBlock - 1) / kDragBlock) : third;
  // Every drag draws its column and row, one on the canvas its direction too. The draws come dealt in
  // blocks, never more than the drags still to come will take, so the stream ends where it would.
  std::vector<uint16_t> dragDraws(2 * kDragBlock);
  size_t next = 0, dealt = 0;
  auto deal = [&](int64_t atLeastTaken) {
    const size_t left = dealt - next;
    std::memmove(dragDraws.data(), dragDraws.data() + next, left * sizeof(uint16_t));
    const int64_t room = int64_t(dragDraws.size() - left);
    const auto more = static_cast<size_t>(std::min<int64_t>(room, atLeastTaken - int64_t(left)));
    uint16_t* row = dragDraws.data() + left;
    RandRows(threadIndex, &row, 1, more);
    next = 0, dealt = left + more;
  };
  for (int64_t n = 0; n < drags; ++n) {
    if (n % kDragBlock == 0 && !SketchPass(*progress, 0, 1, dragStep, [](int) {})) return progress->Finish();
    if (dealt - next < 2) deal(2 * (drags - n));
    const int x = column.Remainder(dragDraws[next]);
    const int y = row.Remainder(dragDraws[next + 1]);
    next += 2;
    if (!inRange(x, y)) continue;
    if (dealt == next) deal(2 * (drags - n - 1) + 1);
    brush.Drag(canvas, x, y, dragDraws[next++] % 180, length);
  }

  const s_FilterRegion scan = ExtendedScanRange(*region, w, h);
  SketchPass(*progress, scan.Top, scan.Bottom, third / static_cast<float>(std::max(scan.Height(), 1)), [&](int y) {
    const s_SourceRows rows(src, y);
    for (int x = scan.Left; x < scan.Right; ++x) {
      const int m = EdgeFreiChen(rows.Red(x));
      int dark = 0;
      if (m > ladder.T[4])
        dark = rand() % 10 + 5;
      else if (m > ladder.T[3])
        dark = 35 - rand() % 30;
      else if (m > ladder.T[2])
        dark = 70 - rand() % 40;
      if (dark == 0) continue;
      uint8_t* p = canvas.At(x, y);
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>((p[ch] >> 1) + (dark >> 1));
      p[3] = static_cast<uint8_t>(p[3] >> 1);
    }
  });
  canvas.Commit();
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_AcquarelloGrigio32_2008)
