#include "filters/artistic/rain_drops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "filters/artistic/lens_stamps.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

struct s_RimBand {
  double from, to;       // ratio band: rhoMax x from <= r < rhoMax x to
  double lo[2], hi[2];   // angle intervals lo < theta <= hi (an empty one has lo = hi)
  int shade;
};

constexpr double kOpen = std::numeric_limits<double>::infinity();

// Bands in the order they are tried; the first whose band and angle match gives the shade.
constexpr s_RimBand kRim[] = {
    {0.9, kOpen, {-2.25, 0}, {0, 0}, -80},
    {0.9, kOpen, {-2.5, 0}, {-2.25, 0.25}, -40},
    {0.8, 0.9, {-1.5, 0}, {-0.75, 0}, -40},
    {0.8, 0.9, {-0.75, -2.35}, {0.1, -1.5}, -30},
    {0.7, 0.8, {-2, 0}, {-0.1, 0}, -20},
    {0.7, 0.8, {1.9, 0}, {2.5, 0}, 60},
    {0.6, 0.7, {-1.75, 0}, {-0.5, 0}, -20},
    {0.6, 0.7, {-0.25, -2.25}, {0, -2}, 20},
    {0.5, 0.6, {-0.5, -2}, {-0.25, -1.75}, 30},
    {0.4, 0.5, {-1.75, 0}, {-0.5, 0}, 40},
    {0.3, 0.4, {-2.25, 0}, {0, 0}, 30},
    {0.2, 0.3, {-1.75, 0}, {-0.5, 0}, 20},
};

inline uint8_t AddShade(uint8_t v, int shade) { return static_cast<uint8_t>(std::clamp(v + shade, 0, 255)); }

}  // namespace

int RainDropRimShade(double r, int rhoMax, double theta) {
  for (const s_RimBand& band : kRim) {
    if (!(rhoMax * band.from <= r && r < rhoMax * band.to)) continue;
    for (int i = 0; i < 2; ++i)
      if (band.lo[i] < theta && theta <= band.hi[i]) return band.shade;
  }
  return 0;
}

bool SquareTaken(const std::vector<uint8_t>& taken, int W, int H, int64_t x, int64_t y, int64_t r) {
  const int64_t ya = std::max<int64_t>(y - r, 0), yb = std::min<int64_t>(y + r, H - 1);
  const int64_t xa = std::max<int64_t>(x - r, 0), xb = std::min<int64_t>(x + r, W - 1);
  // The map holds only 0 and 1: a search for 1 finds any set cell, many cells at a time.
  for (int64_t v = ya; v <= yb && xa <= xb; ++v)
    if (std::memchr(&taken[static_cast<size_t>(v) * W + static_cast<size_t>(xa)], 1, static_cast<size_t>(xb - xa + 1)))
      return true;
  return false;
}

CFilter_RainDrop32::CFilter_RainDrop32() {
  SetIdentity(210, "03.00.00");
  Multithread = 0;  // one set of drops per run, drawn over the whole image
  option.AddSlider(0, 1, 250, 100, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(1, 1, 250, 100, "__RAGGIO__", kSliderLength);
  option.AddSlider(2, 1, 250, 50, "__DETTAGLIO__");
}

void CFilter_RainDrop32::Apply(CFilterProgress* progress, s_FilterRegion*, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t D = Work.Value[0];
  const int64_t N = std::max(Work.Value[1], 1);              // a hand-made count of 0 would divide by zero
  const double k = std::max(Work.Value[2], 1) * 0.01;         // and a lens of strength 0 has no scale
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  CopyWithClearAlphaRows(src, dst, workers);
  auto distance = [](int64_t dx, int64_t dy) { return std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)); };
  // The lens of a drop of radius rhoMax maps distance r to rho = (e^(r / c) - 1) / k, c = rhoMax / ln(rhoMax k + 1).
  struct Angle {
    double r, theta, cos, sin;
  };
  auto angle = [&](int64_t dx, int64_t dy) {
    const double theta = dx == 0 ? 0.0 : std::atan2(double(dy), double(dx));
    return Angle{distance(dx, dy), theta, std::cos(theta), std::sin(theta)};
  };
  static const COffsetTable<Angle> angles(angle);
  std::vector<double> scale(COffsetTable<Angle>::kReach + 1);
  auto scaleOf = [&](int64_t rhoMax) { return double(rhoMax) / std::log(double(rhoMax) * k + 1.0); };
  for (size_t rhoMax = 1; rhoMax < scale.size(); ++rhoMax) scale[rhoMax] = scaleOf(int64_t(rhoMax));
  CLensShapes shapes([&](int64_t dx, int64_t dy, int64_t rhoMax) { return !(distance(dx, dy) > double(rhoMax)); },
                     [&](int64_t dx, int64_t dy, int64_t rhoMax) {
                       const bool tabled = COffsetTable<Angle>::Holds(dx, dy) && size_t(rhoMax) < scale.size();
                       const Angle a = tabled ? angles.At(dx, dy) : angle(dx, dy);
                       const double c = tabled ? scale[size_t(rhoMax)] : scaleOf(rhoMax);
                       const double rho = (std::exp(a.r / c) - 1.0) / k;
                       // rho never exceeds rhoMax, so the offsets fit.
                       s_LensShape::Cell cell;
                       cell.ox = static_cast<int32_t>(static_cast<int64_t>(rho * a.cos));
                       cell.oy = static_cast<int32_t>(static_cast<int64_t>(rho * a.sin));
                       cell.shade = static_cast<int8_t>(RainDropRimShade(a.r, static_cast<int>(rhoMax), a.theta));
                       return cell;
                     });
  // The drops' sizes and places, in order: where each lands depends only on where the lenses before
  // it wrote, which the shapes tell without painting. The places are first found with every lens
  // pixel on the image taken as written, and found again, from the same draws, looking every source
  // up, should a lens take a source from off the image.
  struct Drop {
    int64_t x0, y0, s;
  };
  std::vector<Drop> drops;
  std::vector<s_StampBox> boxes;
  std::vector<uint8_t>& taken = ThreadBuffer[threadIndex];  // kept between runs: no fresh pages
  CDrawLog draw([&] { return Rand(threadIndex); });
  auto place = [&](bool exact) {
    drops.clear(), boxes.clear();
    taken.assign(static_cast<size_t>(W) * H, 0);
    const float step = 100.0f / static_cast<float>(N);
    for (int64_t drop = 0; drop <= N; ++drop) {
      if (progress->Stopped()) break;
      progress->Set(std::min(100.0f, step * static_cast<float>(drop + 1)));
      const int64_t s = static_cast<int64_t>(draw() * double(D - 5) / 32767.0 + 5.0);
      const int64_t rhoMax = s / 2;
      if (rhoMax < 1) continue;  // no lens: the drop draws nothing
      int64_t x0 = 0, y0 = 0;
      bool placed = false;
      for (int attempt = 0; attempt < 10000 && !placed; ++attempt) {
        x0 = static_cast<int64_t>((draw() % 10000) * double(W - 1) * 0.0001);
        y0 = static_cast<int64_t>((draw() % 10000) * double(H - 1) * 0.0001);
        placed = !SquareTaken(taken, W, H, x0, y0, rhoMax);
      }
      if (!placed) break;
      MarkLens(shapes, s, taken, W, H, x0, y0, exact);
      // The lens, then the blur of box (2e + 1)^2 around it.
      const int64_t e = s / 25 + 1;
      boxes.push_back({std::max<int64_t>(x0 - rhoMax - e, 0), std::max<int64_t>(y0 - rhoMax - e, 0),
                       std::min<int64_t>(x0 + s - rhoMax + e, W), std::min<int64_t>(y0 + s - rhoMax + e, H), e});
      drops.push_back({x0, y0, s});
    }
  };
  place(false);
  shapes.BuildTables(workers);
  if (!std::all_of(drops.begin(), drops.end(),
                   [&](const Drop& d) { return LensSourcesInside(shapes, d.s, W, H, d.x0, d.y0); })) {
    draw.Replay();
    place(true);
    shapes.BuildTables(workers);
  }
  const std::vector<uint8_t*> srcRows = RowPointers(src), dstRows = RowPointers(dst);
  PaintStampLevels(StampLevels(boxes, W, H), workers, *progress, [&](int i) {
    const int64_t x0 = drops[i].x0, y0 = drops[i].y0, s = drops[i].s, rhoMax = s / 2;
    const s_LensShape* shape = s <= CLensShapes::kMaxTabled ? &shapes.Table(s) : nullptr;
    // Lens; rows and columns off the image are left out, as they write nothing.
    for (int64_t dy = std::max(-rhoMax, -y0); dy < std::min(s - rhoMax, H - y0); ++dy)
      for (int64_t dx = std::max(-rhoMax, -x0); dx < std::min(s - rhoMax, W - x0); ++dx) {
        const s_LensShape::Cell cell =
            shape ? shape->cells[static_cast<size_t>((dy + rhoMax) * s + dx + rhoMax)] : shapes.At(s, dx, dy);
        const int64_t sx = x0 + cell.ox, sy = y0 + cell.oy;
        if (!cell.in || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
        uint8_t* d = dstRows[static_cast<size_t>(y0 + dy)] + 4 * (x0 + dx);
        std::memcpy(d, srcRows[static_cast<size_t>(sy)] + 4 * sx, 4);
        for (int ch = 0; ch < 3; ++ch) d[ch] = AddShade(d[ch], cell.shade);
      }
    // Blur in place, box of (2e + 1)^2 cut to the image, over the pixels within 1.1 rhoMax.
    const s_StampBox& b = boxes[i];
    std::vector<int64_t> columns;
    InPlaceBoxMean(
        dst, b.left, b.top, b.right, b.bottom, b.reach,
        [&](int64_t X, int64_t Y) { return !(distance(X - x0, Y - y0) > 1.1 * double(rhoMax)); },
        [](uint8_t* d, int64_t, int64_t, const int64_t* sum, int64_t count) {
          for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(double(sum[ch]) / double(count));
        },
        columns);
  });
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_RainDrop32)
