#include "filters/artistic/felt_pen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "filters/artistic/felt_pen_colour.h"
#include "filters/artistic/paint_support.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_Pennarello32::CFilter_Pennarello32() {
  SetIdentity(116, "03.00.00");
  option.AddSlider(0, 5, 100, 30, "__COLORE__");
  option.AddSlider(1, 5, 100, 10, "__LUNGHEZZATRATTO__", kSliderLength);
  option.AddSlider(2, 2, 96, 5, "__DIMENSIONETRATTO__", kSliderLength);
  option.AddSlider(3, 1, 32, 8, "__DEFINIZIONEIMMAGINE__");
}

// Workers paint anywhere in the image, each guided by its own visited mask, so their strokes may
// cross: every store is one whole pixel, atomic, and either stroke may show where two meet. Each
// worker draws from its own random stream.
void CFilter_Pennarello32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  if (region->IsEmpty()) return progress->Finish();
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t base = Work.Value[0];
  const int64_t spread = 2 * int64_t(std::max(Work.Value[1], 1));
  const int width = Work.Value[2];
  const int64_t limit = 8 * int64_t(Work.Value[3]);
  std::vector<uint64_t> visited((static_cast<size_t>(W) * H + 63) / 64, 0);
  float cosines[256], sines[256];
  for (int k = 0; k < 256; ++k) {
    const float a = static_cast<float>((Rand(threadIndex) % 180) * M_PI / 180.0);
    cosines[k] = static_cast<float>(std::cos(double(a)));
    sines[k] = static_cast<float>(std::sin(double(a)));
  }
  const int64_t strokes = int64_t(region->Width()) * region->Height() / 5;
  for (int64_t n = 0; n < strokes; ++n) {
    if ((n & 255) == 0 && progress->Stopped()) break;
    const int x = static_cast<int>(int64_t(W) * (Rand(threadIndex) % 1000) / 1000);
    const int y = static_cast<int>(int64_t(H) * (Rand(threadIndex) % 1000) / 1000);
    const int64_t m = base + Rand(threadIndex) % spread;
    const s_Pixel32 p = s_Pixel32::From(src.GetPixelPtr(x, y));
    const int t = GreyOf(p);
    const double c = cosines[t / 64], s = sines[t / 64];
    uint32_t colour;
    HsvToRgb(FeltPenHsv(p)).To(reinterpret_cast<uint8_t*>(&colour));
    bool ended = false;
    for (int64_t u = 0; u <= m && !ended; ++u)
      for (int i = 0; i < width; ++i) {
        const int X = StrokeCoordinate(x + u * c + i * (1.0 - c));
        const int Y = StrokeCoordinate(y + u * s + i * (1.0 - s));
        if (X < 0 || X >= W - 1 || Y < 0 || Y >= H - 1) continue;
        const size_t bit = static_cast<size_t>(Y) * W + X;
        uint64_t& word = visited[bit >> 6];
        if (word & (uint64_t(1) << (bit & 63))) continue;
        word |= uint64_t(1) << (bit & 63);
        std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(dst.GetPixelPtr(X, Y)))
            .store(colour, std::memory_order_relaxed);
        const int here = GreyOf(s_Pixel32::From(src.GetPixelPtr(X, Y)));
        if (std::abs(t - here) > limit) {
          ended = true;
          break;
        }
      }
    progress->Set(static_cast<float>(100.0 * double(n + 1) / double(strokes)));
  }
  progress->Finish();
}

CFilter_Posterize32::CFilter_Posterize32() {
  SetIdentity(106, "03.00.00");
  option.AddSlider(0, 2, 10, 5, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Posterize32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The level of every byte value, once per run.
  const float f = static_cast<float>(Work.Value[0] - 1.1);
  uint8_t level[256];
  for (int v = 0; v < 256; ++v) {
    const double q = v * double(f) / 255.0;
    const int64_t n = static_cast<int64_t>(q + 0.5);  // a hand-made detail near 2^31 passes int
    const float out = (255.0f / f) * static_cast<float>(n);
    level[v] = out >= 255.0f ? 255 : out <= 0.0f ? 0 : static_cast<uint8_t>(static_cast<int>(out));
  }
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    d[0] = level[s[0]], d[1] = level[s[1]], d[2] = level[s[2]], d[3] = 0;
  });
}

TVX_DEFINE_FILTER(CFilter_Pennarello32)
TVX_DEFINE_FILTER(CFilter_Posterize32)
