#include "filters/artistic/brush_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/artistic/paint_support.h"
#include "filters/colour_models.h"
#include "filters/edge_operators.h"
#include "filters/pixel_loop.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// Cosine and sine of every whole degree of 0..179, as the strokes hold them (floats).
struct DegreeTable {
  float cos[180], sin[180];
  DegreeTable() {
    for (int a = 0; a < 180; ++a) {
      const double rad = a * M_PI * (1.0 / 180.0);
      cos[a] = static_cast<float>(std::cos(rad));
      sin[a] = static_cast<float>(std::sin(rad));
    }
  }
};
const DegreeTable kDegrees;

struct StrokeStyle {
  int inset;         // strokes stay this far inside the grown bounds
  float saturation;  // factors of the start colour's S and V
  float value;
};

// Brush strokes over one region. The grown bounds by 2 decide where a stroke may paint and where it
// takes its colour; a worker paints only inside its own region, so neighbours never race on a seam.
template <class Random>
void PaintStrokes(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region,
                  const StrokeStyle& style, Random&& rand) {
  if (region.IsEmpty()) return progress.Finish();
  const CSurfaceData& src = **f.Source;
  CSurfaceData& dst = **f.Destination;
  const s_FilterRegion g = GrowBounds(region, 2, src.GetWidth(), src.GetHeight());
  PaperFill(dst, region);
  const int64_t length = std::max(f.Work.Value[0], 1);
  const int width = f.Work.Value[1];
  const int xMin = std::max(g.Left + style.inset, region.Left), xEnd = std::min(g.Right - style.inset, region.Right);
  const int yMin = std::max(g.Top + style.inset, region.Top), yEnd = std::min(g.Bottom - style.inset, region.Bottom);
  const int64_t w = region.Width(), h = region.Height();
  const int64_t strokes = w * h / 5;
  // The destination rows a stroke may paint, looked up once.
  std::vector<uint8_t*> rows(static_cast<size_t>(std::max(yEnd - yMin, 0)));
  for (int y = yMin; y < yEnd; ++y) rows[y - yMin] = dst.GetPixelPtr(0, y);
  std::vector<double> acrossX(static_cast<size_t>(std::max(width, 0))), acrossY(acrossX.size());
  for (int64_t n = 0; n < strokes; ++n) {
    if ((n & 255) == 0 && progress.Stopped()) break;
    const int x = static_cast<int>((rand() % 1000) * w / 1000 + region.Left);
    const int y = static_cast<int>((rand() % 1000) * h / 1000 + region.Top);
    const int64_t len = rand() % (2 * length) + length;
    const int angle = rand() % 180;
    const double c = kDegrees.cos[angle], s = kDegrees.sin[angle];
    const bool inside = x >= g.Left + 1 && x < g.Right - 1 && y >= g.Top + 1 && y < g.Bottom - 1;
    s_Hsv8 hsv = RgbToHsv(s_Pixel32::From(inside ? src.GetPixelPtr(x, y) : src.GetPixelPtr(g.Left, g.Top)));
    hsv.S = TruncClampByte(hsv.S * double(style.saturation));
    hsv.V = TruncClampByte(hsv.V * double(style.value));
    const s_Pixel32 colour = HsvToRgb(hsv);
    // The offsets across the stroke, the same products for every step.
    for (int j = 0; j < width; ++j) acrossX[j] = j * (1.0 - c), acrossY[j] = j * (1.0 - s);
    // One unsigned test per side; a side with nothing to paint has span 0.
    const auto spanX = static_cast<unsigned>(std::max(xEnd - xMin, 0));
    const auto spanY = static_cast<unsigned>(std::max(yEnd - yMin, 0));
    for (int64_t i = 0; i <= len; ++i) {
      const int j0 = i > len / 2 ? 1 : 0;
      const int band = width - j0;
      const double bx = x + i * c, by = y + i * s;
      for (int j = j0; j < band; ++j) {
        const int px = StrokeCoordinate(bx + acrossX[j]);
        const int py = StrokeCoordinate(by + acrossY[j]);
        if (static_cast<unsigned>(px - xMin) < spanX && static_cast<unsigned>(py - yMin) < spanY)
          colour.To(rows[py - yMin] + 4 * px);
      }
    }
    progress.Set(static_cast<float>(100.0 * double(n + 1) / double(strokes)));
  }
  progress.Finish();
}

}  // namespace

CFilter_Pennellate32::CFilter_Pennellate32() {
  SetIdentity(123, "03.00.00");
  option.AddSlider(0, 3, 64, 8, "__LUNGHEZZATRATTO__", kSliderLength);
  option.AddSlider(1, 2, 16, 4, "__DIMENSIONETRATTO__", kSliderLength);
}

void CFilter_Pennellate32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  PaintStrokes(*this, *progress, *region, {1, 1.25f, 1.0f}, [&] { return Rand(threadIndex); });
}

CFilter_PennellateOlio32::CFilter_PennellateOlio32() {
  SetIdentity(124, "03.00.00");
  option.AddSlider(0, 3, 64, 8, "__LUNGHEZZATRATTO__", kSliderLength);
  option.AddSlider(1, 2, 16, 4, "__DIMENSIONETRATTO__", kSliderLength);
}

void CFilter_PennellateOlio32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  PaintStrokes(*this, *progress, *region, {0, 1.15f, 1.15f}, [&] { return Rand(threadIndex); });
}

CFilter_GoccieColore32::CFilter_GoccieColore32() {
  SetIdentity(125, "03.00.00");
  option.AddSlider(0, 1, 10, 1, "__DENSITA__");
  option.AddSlider(1, 4, 50, 8, "__DIMENSIONE__", kSliderLength);
  // The drops cover the whole image in one sequence, each blended over the ones before it.
  Multithread = 0;
}

void CFilter_GoccieColore32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  if (region->IsEmpty()) return progress->Finish();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t n = 2 * int64_t(Work.Value[0]) + 1;
  const int r = std::max(Work.Value[1], 1);
  const int64_t drops = int64_t(W) * H / 200 * n;
  PaperFill(dst, *region);
  // A drop lands only where its whole square fits inside the image.
  if (2 * int64_t(r) >= W || 2 * int64_t(r) >= H) return progress->Finish();
  // The fixed sequence: the same drops on every run.
  tvx::os::RandomStream random(1);
  std::vector<int> weight(2 * static_cast<size_t>(r) + 1);
  for (int j = 0; j <= 2 * r; ++j) weight[j] = 8 - (8 * j) / (2 * r);
  // Distances from the centre over the drop's square, for the sizes that fit a small table.
  const bool tabled = r <= 512;
  std::vector<uint16_t> distance(tabled ? 4 * static_cast<size_t>(r) * r : 0);
  for (size_t i = 0; i < distance.size(); ++i) {
    const int dx = static_cast<int>(i % (2 * r)) - r, dy = static_cast<int>(i / (2 * r)) - r;
    distance[i] = static_cast<uint16_t>(std::sqrt(double(dx * dx + dy * dy)));
  }
  auto distanceOf = [&](int dx, int dy) {
    if (tabled) return int(distance[size_t(dy + r) * (2 * r) + (dx + r)]);
    return static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy));
  };
  const uint64_t count = 4 * uint64_t(r) * r + 1;
  const int uMin = region->Left, uEnd = region->Right, vMin = region->Top, vEnd = region->Bottom;
  // The centres of the drops that land, in the order of the sequence.
  struct s_Drop {
    int x, y;
  };
  std::vector<s_Drop> landed;
  for (int64_t k = 0; k < drops; ++k) {
    if ((k & 255) == 0 && progress->Stopped()) return progress->Finish();
    const int x = static_cast<int>(int64_t(W) * (random.Next() % 1000) / 1000);
    const int y = static_cast<int>(int64_t(H) * (random.Next() % 1000) / 1000);
    if (r < x && x < W - r && r < y && y < H - r) landed.push_back({x, y});
  }
  // A drop changes each pixel by itself, from the source's mean and the pixel's value: a band of rows that
  // lays every drop reaching it, in the sequence's order, gives its pixels the bytes of the whole sequence.
  // The bands run on the workers; the progress is the first band's.
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  tvx::os::ParallelRows(vMin, vEnd, workers, [&](int top, int bottom) {
    const bool first = top == vMin;
    for (size_t k = 0; k < landed.size(); ++k) {
      if ((k & 255) == 0 && progress->Stopped()) break;
      if (first) progress->Set(static_cast<float>(100.0 * double(k + 1) / double(landed.size())));
      const int x = landed[k].x, y = landed[k].y;
      const int v0 = std::max(y - r, top), v1 = std::min(y + r, bottom);
      const int u0 = std::max(x - r, uMin), u1 = std::min(x + r, uEnd);
      if (v0 >= v1 || u0 >= u1) continue;
      uint64_t sum[3] = {0, 0, 0};
      for (int v = y - r; v < y + r; ++v) {
        const uint8_t* p = src.GetPixelPtr(x - r, v);
        for (int u = 0; u < 2 * r; ++u, p += 4) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
      }
      const int mean[3] = {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
      for (int v = v0; v < v1; ++v) {
        for (int u = u0; u < u1; ++u) {
          uint8_t* d = dst.GetPixelPtr(u, v);
          const int dist = distanceOf(u - x, v - y);
          if (dist < r)
            for (int c = 0; c < 3; ++c) d[c] = ClampByte((weight[dist] + d[c] + mean[c]) / 2);
          d[3] = 0;
        }
      }
    }
  });
  progress->Finish();
}

CFilter_TemperaColata32::CFilter_TemperaColata32() {
  SetIdentity(112, "03.00.00");
  PartitionMode = kPartitionColumns;
  option.AddSlider(0, 2, 200, 20, "__DETTAGLIO__", kSliderLength);
}

void CFilter_TemperaColata32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  if (region->IsEmpty()) return progress->Finish();
  const int64_t k = 4 * int64_t(std::max(Work.Value[0], 1));
  const s_FilterRegion g = GrowBounds(*region, 2, src.GetWidth(), src.GetHeight());
  // The row at which each column's next run starts; the columns two beyond either side of the
  // region are followed too, so a run that starts there is cut the same way as its neighbours'.
  std::vector<int> next(static_cast<size_t>(std::max(g.Right - g.Left, 0)), 0);
  const s_FilterRegion rows{g.Left, g.Top, g.Right, g.Bottom - 2, 0, 0};
  ForEachRow(*progress, rows, [&](int y) {
    const uint8_t* p = src.GetPixelPtr(g.Left, y);
    for (int u = g.Left; u < g.Right; ++u, p += 4) {
      int& start = next[u - g.Left];
      if (y < start) continue;
      int len = static_cast<int>(GreyOf(p[2], p[1], p[0]) * 16 / k + 4);
      if (y + len >= g.Bottom) len = g.Bottom - y - 1;
      start = y + len;
      if (u < region->Left || u >= region->Right) continue;
      for (int t = std::max(0, region->Top - y); t < len && y + t < region->Bottom; ++t) {
        const uint8_t* s = src.GetPixelPtr(u, y + t);
        uint8_t* d = dst.GetPixelPtr(u, y + t);
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((s[c] >> 1) + (p[c] >> 1));
      }
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Pennellate32)
TVX_DEFINE_FILTER(CFilter_PennellateOlio32)
TVX_DEFINE_FILTER(CFilter_GoccieColore32)
TVX_DEFINE_FILTER(CFilter_TemperaColata32)
