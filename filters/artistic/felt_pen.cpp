#include "filters/artistic/felt_pen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "filters/artistic/felt_pen_colour.h"
#include "filters/artistic/paint_support.h"
#include "filters/pixel_loop.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

CFilter_Pennarello32::CFilter_Pennarello32() {
  SetIdentity(116, "03.00.00");
  option.AddSlider(0, 5, 100, 30, "__COLORE__");
  option.AddSlider(1, 5, 100, 10, "__LUNGHEZZATRATTO__", kSliderLength);
  option.AddSlider(2, 2, 96, 5, "__DIMENSIONETRATTO__", kSliderLength);
  option.AddSlider(3, 1, 32, 8, "__DEFINIZIONEIMMAGINE__");
}

namespace {

// A worker's visited pixels, one bit each, in tiles of 64 columns by 8 rows (one cache line), so that
// a stroke running down the rows touches a few lines instead of one per row.
class CVisitedBits {
 public:
  CVisitedBits(int w, int h) : tilesAcross_((static_cast<size_t>(w) + 63) / 64), bits_(tilesAcross_ * ((h + 7) / 8) * 8, 0) {}
  uint64_t& Word(int x, int y) { return bits_[(static_cast<size_t>(y >> 3) * tilesAcross_ + (x >> 6)) * 8 + (y & 7)]; }
  static uint64_t Bit(int x) { return uint64_t(1) << (x & 63); }

 private:
  size_t tilesAcross_;
  std::vector<uint64_t> bits_;
};

// A stroke as drawn from the random stream (start and length) and, once its start pixel is read
// ahead of painting, its grey and direction.
struct PenStroke {
  int x, y;
  int64_t m;
  float c, s;
};

}  // namespace

void CFilter_Pennarello32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  greys_.clear();
  const CSurfaceData* src = source ? *source : nullptr;
  if (!src || src->GetBytesPerPixel() != 4) return;
  src->MapPixels();
  const int W = src->GetWidth(), H = src->GetHeight();
  greyTilesAcross_ = (static_cast<size_t>(W) + 7) / 8;
  greys_.assign(greyTilesAcross_ * ((static_cast<size_t>(H) + 7) / 8) * 64, 0);
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  tvx::os::ParallelRows(0, H, workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const uint8_t* p = src->GetPixelPtr(0, y);
      for (int x = 0; x < W; ++x, p += 4) greys_[GreyAt(x, y)] = static_cast<uint8_t>(GreyOf(s_Pixel32::From(p)));
    }
  });
}

void CFilter_Pennarello32::Cleanup() {
  std::vector<uint8_t>().swap(greys_);
  CFilterTemplate32::Cleanup();
}

// Workers paint anywhere in the image, each guided by its own visited mask, so their strokes may
// cross: every store is one whole pixel, atomic, and either stroke may show where two meet. Each
// worker draws from its own random stream. The strokes are drawn from the stream some strokes ahead
// (the stream gives the same numbers in the same order), so that the memory under each is fetched
// while earlier ones are painted: a stroke starts anywhere, and most of its time was waiting for it.
void CFilter_Pennarello32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  if (region->IsEmpty() || greys_.size() < greyTilesAcross_ * ((size_t(H) + 7) / 8) * 64 || greys_.empty())
    return progress->Finish();
  const int64_t base = Work.Value[0];
  const int64_t spread = 2 * int64_t(std::max(Work.Value[1], 1));
  const int width = Work.Value[2];
  const int64_t limit = 8 * int64_t(Work.Value[3]);
  CVisitedBits visited(W, H);
  std::vector<const uint8_t*> srcRows(static_cast<size_t>(H));
  std::vector<uint8_t*> dstRows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) srcRows[y] = src.GetPixelPtr(0, y), dstRows[y] = dst.GetPixelPtr(0, y);
  float cosines[256], sines[256];
  for (int k = 0; k < 256; ++k) {
    const float a = static_cast<float>((Rand(threadIndex) % 180) * M_PI / 180.0);
    cosines[k] = static_cast<float>(std::cos(double(a)));
    sines[k] = static_cast<float>(std::sin(double(a)));
  }
  const int64_t strokes = int64_t(region->Width()) * region->Height() / 5;
  // Strokes n .. n + kAhead - 1 are drawn, their start pixels fetched when drawn. Stroke n + kBits
  // reads its start and fetches the visited bits along its path; stroke n + kPixels, whose bits are
  // then at hand, fetches the destination pixels it is likely to paint, those not visited yet (late in
  // a run most are, and fetching them all would only queue behind the needed ones). The middle of the
  // path is followed in floats here: it only guides the fetching.
  constexpr int kAhead = 16, kBits = 10, kPixels = 4;
  PenStroke ahead[kAhead];
  int64_t drawn = 0;
  auto draw = [&] {
    if (drawn == strokes) return;
    PenStroke& k = ahead[drawn++ % kAhead];
    k.x = static_cast<int>(int64_t(W) * (Rand(threadIndex) % 1000) / 1000);
    k.y = static_cast<int>(int64_t(H) * (Rand(threadIndex) % 1000) / 1000);
    k.m = base + Rand(threadIndex) % spread;
    __builtin_prefetch(srcRows[k.y] + 4 * size_t(k.x));
  };
  // fn(X, Y) along the middle of the path in floats, while it stays on the image.
  const float middle = 0.5f * static_cast<float>(std::max(width - 1, 0));
  auto along = [&](const PenStroke& k, auto&& fn) {
    const float x0 = float(k.x) + middle * (1.0f - k.c), y0 = float(k.y) + middle * (1.0f - k.s);
    for (int64_t u = 0; u <= k.m; ++u) {
      const int X = static_cast<int>(x0 + float(u) * k.c), Y = static_cast<int>(y0 + float(u) * k.s);
      if (X < 0 || X >= W || Y < 0 || Y >= H) return;
      fn(X, Y);
    }
  };
  auto fetchBits = [&](PenStroke& k) {
    const int t = GreyOf(s_Pixel32::From(srcRows[k.y] + 4 * size_t(k.x)));
    k.c = cosines[t / 64], k.s = sines[t / 64];
    along(k, [&](int X, int Y) {
      __builtin_prefetch(&visited.Word(X, Y), 1);
      __builtin_prefetch(&greys_[GreyAt(X, Y)]);
    });
  };
  auto fetchPixels = [&](const PenStroke& k) {
    along(k, [&](int X, int Y) {
      if (!(visited.Word(X, Y) & CVisitedBits::Bit(X))) __builtin_prefetch(dstRows[Y] + 4 * size_t(X), 1);
    });
  };
  for (int k = 0; k < kAhead; ++k) draw();
  for (int64_t n = 0; n < strokes; ++n) {
    if ((n & 255) == 0 && progress->Stopped()) break;
    if (n == 0)
      for (int64_t j = 0; j < std::min<int64_t>(kBits, drawn); ++j) fetchBits(ahead[j % kAhead]);
    if (n + kBits < drawn) fetchBits(ahead[(n + kBits) % kAhead]);
    if (n + kPixels < drawn) fetchPixels(ahead[(n + kPixels) % kAhead]);
    const PenStroke k = ahead[n % kAhead];
    draw();
    const int x = k.x, y = k.y;
    const int64_t m = k.m;
    const s_Pixel32 p = s_Pixel32::From(srcRows[y] + 4 * size_t(x));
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
        uint64_t& word = visited.Word(X, Y);
        if (word & CVisitedBits::Bit(X)) continue;
        word |= CVisitedBits::Bit(X);
        std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(dstRows[Y] + 4 * size_t(X)))
            .store(colour, std::memory_order_relaxed);
        const int here = greys_[GreyAt(X, Y)];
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
