#include "filters/old_photo_looks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_runner.h"
#include "filters/nessuno.h"
#include "filters/pixel_loop.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// Pictures up to this size (a 2-megapixel preview, 8 MB) take their first pass on one worker.
constexpr int64_t kOneWorkerPixels = int64_t(1) << 21;

// Marks are drawn in batches of at most this many: their draws and start points stay a few MB.
constexpr int64_t kMarkBatch = int64_t(1) << 17;

// The memories of 700, one pair per band: new colours (2^16 entries of 8 bytes) and HSV (2^14 entries).
constexpr int kScratchDoneBits = 16;
constexpr size_t kScratchDoneSize = size_t(1) << kScratchDoneBits;
constexpr int kScratchHsvBits = 14;
constexpr size_t kScratchHsvSize = size_t(1) << kScratchHsvBits;

int MarkWorkers() { return std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers); }

// Progress: the first pass fills the first half, the marks the second.
constexpr float kFirstPassShare = 50.0f;

// Adds the marks' share of progress as marks are drawn; tells when the run was stopped.
class MarkProgress {
 public:
  MarkProgress(CFilterProgress& progress, int64_t count) : progress_(progress), count_(count > 0 ? count : 1) {}
  bool Stopped() const { return progress_.Stopped(); }
  void Done(int64_t done) {
    progress_.Set(kFirstPassShare + (100.0f - kFirstPassShare) * static_cast<float>(double(done) / double(count_)));
  }

 private:
  CFilterProgress& progress_;
  int64_t count_;
};

bool Inside(const s_FilterRegion& r, int64_t x, int64_t y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The scratch of the two sepia looks: from (x0, y0) along the angle (cosine c, sine s) for
// t = 0..length. `draw` gets each pixel inside the image's scratch area with the running jitter index
// (0..31), which steps only on such pixels; pixels outside the region are stepped over but not drawn.
template <class DrawFn>
void DrawScratch(const s_FilterRegion& region, int width, int height, int64_t x0, int64_t y0, int64_t length,
                 double c, double s, DrawFn&& draw) {
  int i = 0;
  for (int64_t t = 0; t <= length; ++t) {
    const int64_t x = x0 + static_cast<int64_t>(t * c);
    const int64_t y = y0 + static_cast<int64_t>(t * s);
    if (x < 1 || x >= width - 2 || y < 1 || y >= height - 1) continue;
    if (Inside(region, x, y)) draw(static_cast<int>(x), static_cast<int>(y), i);
    i = (i + 1) % 32;
  }
}

// One scratch as its four draws give it. Angles are whole degrees in 0..179, so the sine is never
// negative and the scratch's rows run from y0 down to yLast.
struct Scratch {
  int32_t x0, y0, yLast, length;  // length -1: no pixel
  int32_t angle;
};

// The row addresses of a band of rows, looked up once per band.
class BandRows {
 public:
  BandRows(CSurfaceData& surface, int first, int last) : first_(first), rows_(static_cast<size_t>(last - first)) {
    for (int y = first; y < last; ++y) rows_[static_cast<size_t>(y - first)] = surface.GetRowPtr(y);
  }
  uint8_t* Pixel(int64_t x, int64_t y) const { return rows_[static_cast<size_t>(y - first_)] + 4 * x; }

 private:
  int first_;
  std::vector<uint8_t*> rows_;
};

// A modulus from a slider: a hand-made 0 (or less) is held at 1.
int Modulus(int64_t m) { return m >= 1 ? static_cast<int>(std::min<int64_t>(m, 1 << 30)) : 1; }

}  // namespace

void CFilter_SepiaTintStage::SetColour(int colour) {
  const float c = static_cast<float>(0.995 - colour * 0.005);
  const float d = static_cast<float>(double(c) * 0.9);
  for (int i = 0; i < 256; ++i) {
    Green[i] = TruncClampByte(i * double(c));
    Blue[i] = TruncClampByte(i * double(d));
  }
}

void CFilter_SepiaTintStage::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  Tint(**Source, **Destination, *progress, *region);
}

void CFilter_SepiaTintStage::Tint(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                                  const s_FilterRegion& region) const {
  ForEachPixel(src, dst, progress, region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const uint8_t grey = GreyOf(s[2], s[1], s[0]);
    const uint8_t a = s[3];
    d[0] = Blue[grey];
    d[1] = Green[grey];
    d[2] = grey;
    d[3] = a;
  });
}

bool COldPhotoLook::RunFirstPass(CFilterTemplate32& stage, CFilterProgress* progress, s_FilterRegion* region,
                                 int workers) {
  CFilterProgress stageProgress(progress->StopFlag());
  // Where the marks run on this thread after the pass, up to a preview's size the pass is done here
  // too, so that its pixels are in this core's cache when the marks read them, not in the caches of
  // the workers that wrote them. The copy and the tint give the same bytes on any number of workers.
  const s_FilterRegion r = ClipRegionToSurface(*region, **Destination);
  const bool preview = int64_t(r.Width()) * r.Height() <= kOneWorkerPixels;
  if (workers == 0) workers = preview ? 1 : MarkWorkers();
  RunFilterThreaded(this, workers, &stage, *Source, *Destination, region, &Work, &stageProgress);
  if (progress->Stopped()) {
    progress->Finish();
    return false;
  }
  progress->Set(kFirstPassShare);
  return true;
}

// ---- 700 and 721: sepia with scratches ----

CSepiaScratchLook::CSepiaScratchLook(FilterId id) {
  SetIdentity(id, "03.00.00");
  option.AddSlider(0, 5, 40, 10, "__STATOUSURA__");
  option.AddSlider(1, 0, 40, 10, "__COLORE__");
  option.AddSlider(2, 1, 20, 10, "__DENSITA__");
  Multithread = 0;
}

template <class StartFn, class MakeDrawFn>
void CSepiaScratchLook::TintAndScratch(CFilterProgress* progress, s_FilterRegion* region, int threadIndex,
                                       StartFn&& start, MakeDrawFn&& makeDraw) {
  ColorHelperFor(threadIndex);
  tint_.SetColour(Work.Value[1]);
  const int workers = MarkWorkers();
  const s_FilterRegion r = ClipRegionToSurface(*region, **Destination);
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = dst.GetWidth(), H = dst.GetHeight();
  const int64_t count = std::max<int64_t>(1, int64_t(r.Right - r.Left) * (r.Bottom - r.Top) * Work.Value[2] / 100);
  const int usura = Work.Value[0];
  double cosine[180], sine[180];
  for (int a = 0; a < 180; ++a) {
    const double angle = a * std::numbers::pi / 180;
    cosine[a] = std::cos(angle);
    sine[a] = std::sin(angle);
  }
  MarkProgress marks(*progress, count);
  // Each scratch takes four draws of the stream in turn (start x, start y, length, angle), so a batch's
  // draws are dealt at once. Every pixel is changed by the scratches that cross it in their order, and
  // by nothing else: bands of rows draw the batch on the workers, each only its own rows.
  const size_t batch = static_cast<size_t>(std::min(count, kMarkBatch));
  std::vector<uint16_t> draws(4 * batch);
  std::unique_ptr<Scratch[]> scratches(new Scratch[batch]);  // filled below on the workers
  for (int64_t k0 = 0; k0 < count && !marks.Stopped(); k0 += kMarkBatch) {
    const int n = static_cast<int>(std::min(count - k0, kMarkBatch));
    uint16_t* rows[4] = {draws.data(), draws.data() + n, draws.data() + 2 * n, draws.data() + 3 * n};
    RandRows(threadIndex, rows, 4, static_cast<size_t>(n));
    tvx::os::ParallelRows(0, n, workers, [&](int first, int last) {
      for (int k = first; k < last; ++k) {
        const auto [x0, y0] = start(W, H, r, rows[0][k], rows[1][k]);
        // |cos| + |sin| >= 1: past width + height steps a scratch has left the picture for good.
        const int64_t length =
            std::min<int64_t>(rows[2][k] % Modulus(2 * int64_t(usura)) + int64_t(usura), int64_t(W) + H + 2);
        const int a = rows[3][k] % 180;
        // Start points lie in the picture and lengths are held to width + height + 2: int32 holds them.
        const int64_t yLast = length >= 0 ? y0 + static_cast<int64_t>(length * sine[a]) : y0 - 1;
        scratches[static_cast<size_t>(k)] = {static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                                             static_cast<int32_t>(yLast), static_cast<int32_t>(std::max<int64_t>(length, -1)), a};
      }
    });
    tvx::os::ParallelRows(r.Top, r.Bottom, workers, [&](int first, int last) {
      const s_FilterRegion band{r.Left, first, r.Right, last, r.WholeWidth, r.WholeHeight};
      // The band's rows are tinted here, not in a pass of their own before: then they are in this
      // core's cache when the scratches read them, not in the caches of other cores.
      if (k0 == 0) {
        CFilterProgress tinting(progress->StopFlag());
        tint_.Tint(src, dst, tinting, band);
      }
      const BandRows pixels(dst, first, last);
      auto draw = makeDraw();
      for (int k = 0; k < n; ++k) {
        if ((k & 1023) == 0) {
          if (marks.Stopped()) return;
          if (first == r.Top) marks.Done(k0 + k);
        }
        const Scratch& s = scratches[static_cast<size_t>(k)];
        if (s.yLast < first || s.y0 >= last) continue;
        DrawScratch(band, W, H, s.x0, s.y0, s.length, cosine[s.angle], sine[s.angle],
                    [&](int x, int y, int i) { draw(pixels.Pixel(x, y), i); });
      }
    });
  }
  progress->Finish();
}

// 700: the scratches start inside the region and scale the HSV value by a ramp of 0.9 to 1.1.
CFilter_FotografiaAntica32::CFilter_FotografiaAntica32() : CSepiaScratchLook(700) {}

void CFilter_FotografiaAntica32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  float T[32];
  for (int i = 0; i < 32; ++i) T[i] = static_cast<float>(std::sin(i * std::numbers::pi / 32) * 0.2 + 0.9);
  // Remembered by each band: the new colour of a colour and ramp index, and the HSV of a colour.
  // Scratches cross few colours (the tint leaves 256, and each scratch makes at most 32 of each), so
  // most pixels find theirs in the first and most of the rest in the second. Each band keeps its own
  // (a shared one sends its cache lines from core to core on every store).
  TintAndScratch(
      progress, region, threadIndex,
      [&](int, int, const s_FilterRegion& r, int drawX, int drawY) {
        const int64_t x0 = (drawX % 1000) * int64_t(r.Right - r.Left) / 1000 + r.Left;
        const int64_t y0 = (drawY % 1000) * int64_t(r.Bottom - r.Top) / 1000 + r.Top;
        return std::pair{x0, y0};
      },
      [&] {
        return [&T, done = std::vector<uint64_t>(kScratchDoneSize), hsvOf = std::vector<uint64_t>(kScratchHsvSize)](
                   uint8_t* p, int i) mutable {
          uint32_t bgra;
          std::memcpy(&bgra, p, 4);
          const uint32_t colour = bgra & 0xFFFFFFu;
          const uint32_t key = colour | uint32_t(i) << 24 | 1u << 29;
          uint64_t& outSlot = done[(key * 0x9E3779B1u) >> (32 - kScratchDoneBits)];
          uint64_t out = outSlot;
          if (uint32_t(out) != key) {
            const uint32_t hsvKey = colour | 1u << 24;
            uint64_t& hsvSlot = hsvOf[(hsvKey * 0x9E3779B1u) >> (32 - kScratchHsvBits)];
            uint64_t slot = hsvSlot;
            if (uint32_t(slot) != hsvKey) {
              const s_Hsv8 hsv = RgbToHsv(s_Pixel32::From(p));
              slot = hsvKey | uint64_t(hsv.H | hsv.S << 8 | hsv.V << 16) << 32;
              hsvSlot = slot;
            }
            s_Hsv8 hsv;
            hsv.H = static_cast<uint8_t>(slot >> 32);
            hsv.S = static_cast<uint8_t>(slot >> 40);
            const double v = uint8_t(slot >> 48) * double(T[i]);
            hsv.V = v >= 255.0 ? 255 : static_cast<uint8_t>(v);
            const s_Pixel32 rgb = HsvToRgb(hsv);
            out = key | uint64_t(rgb.B | rgb.G << 8 | rgb.R << 16) << 32;
            outSlot = out;
          }
          const uint32_t value = static_cast<uint32_t>(out >> 32) | (bgra & 0xFF000000u);
          std::memcpy(p, &value, 4);
        };
      });
}

// 721: the scratches start anywhere in the picture and lighten each channel through jitter tables.
CFilter_FotografiaAntica32Fast::CFilter_FotografiaAntica32Fast() : CSepiaScratchLook(721) {}

void CFilter_FotografiaAntica32Fast::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  uint8_t L[256];
  for (int j = 0; j < 256; ++j) L[j] = static_cast<uint8_t>(std::min(255, j * 105 / 100));
  // The jitter table is drawn first, from the same stream as the scratches.
  uint8_t J[32][256];
  for (auto& row : J)
    for (int v = 0; v < 256; ++v) row[v] = ClampByte(v + Rand(threadIndex) % 10 - 5);
  // A scratch pixel's channel goes through both tables: one look-up of the two at once.
  for (auto& row : J)
    for (uint8_t& v : row) v = L[v];
  TintAndScratch(
      progress, region, threadIndex,
      [&](int W, int H, const s_FilterRegion&, int drawX, int drawY) {
        const int64_t x0 = int64_t(W) * (drawX % 10000) / 10000;
        const int64_t y0 = int64_t(H) * (drawY % 10000) / 10000;
        return std::pair{x0, y0};
      },
      [&] {
        return [&](uint8_t* p, int i) {
          for (int c = 0; c < 3; ++c) p[c] = J[i][p[c]];
        };
      });
}

// ---- 701: light cracks by random walks ----

CFilter_FotografiaRovinata32::CFilter_FotografiaRovinata32() {
  SetIdentity(701, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 3, 30, 3, "__STATOUSURA__");
  Multithread = 0;
}

void CFilter_FotografiaRovinata32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  CFilter_Nessuno32 copy;
  if (!RunFirstPass(copy, progress, region)) return;
  const s_FilterRegion r = ClipRegionToSurface(*region, **Destination);
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = dst.GetWidth(), H = dst.GetHeight();
  const int64_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  const int64_t count = w * h / 1000;
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int usura = Work.Value[0];
  MarkProgress marks(*progress, count);
  for (int64_t k = 0; k < count; ++k) {
    if (marks.Stopped()) break;
    int64_t x = (int64_t(W) + 100) * (Rand(threadIndex) % 1000) / 1000 + r.Left - 100;
    if (x < r.Left) x = r.Left;
    int64_t y = (Rand(threadIndex) % 1000) * h / 1000 + r.Top;
    const int64_t steps = Rand(threadIndex) % Modulus(30 * int64_t(usura)) + 4 * int64_t(usura);
    float light = 0.666f, change = 0.05f;
    for (int64_t s = 0; s < steps; ++s) {
      if ((s & 4095) == 4095 && marks.Stopped()) break;  // hand-made lengths can be long
      const int dir = Rand(threadIndex) % 8;
      const int run = Rand(threadIndex) % 4 + 2;
      x += kDx[dir];
      y += kDy[dir];
      for (int j = 0; j < run; ++j) {
        ++x;
        if (x < 1 || x >= W - 1 || y < 1 || y >= H - 1 || !Inside(r, x, y)) continue;
        const uint8_t* sp = src.GetPixelPtr(static_cast<int>(x), static_cast<int>(y));
        uint8_t* dp = dst.GetPixelPtr(static_cast<int>(x), static_cast<int>(y));
        for (int c = 0; c < 3; ++c) dp[c] = TruncClampByte((sp[c] + 255 * double(light)) * 0.5);
      }
      if (light > 1 || light < 0.666) change = -change;
      light += change;
    }
    if ((k & 255) == 0) marks.Done(k);
  }
  progress->Finish();
}

// ---- 702: dark round burns ----

CFilter_FotografiaBruciata32::CFilter_FotografiaBruciata32() {
  SetIdentity(702, "03.00.00");
  option.AddSlider(0, 1, 20, 4, "__DENSITA__", kSliderLength);
  option.AddSlider(1, 4, 50, 12, "__DIMENSIONE__", kSliderLength);
  Multithread = 0;
}

void CFilter_FotografiaBruciata32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  CFilter_Nessuno32 copy;
  const int workers = MarkWorkers();
  if (!RunFirstPass(copy, progress, region, workers)) return;
  const s_FilterRegion r = ClipRegionToSurface(*region, **Destination);
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int Ws = src.GetWidth(), Hs = src.GetHeight();
  const int64_t count = int64_t(Work.Value[0]) * (int64_t(r.Bottom - r.Top) * (r.Right - r.Left) / 1250);
  const int radius = Work.Value[1];
  // No distance inside the image reaches past its diagonal: the table stops there.
  const int64_t diagonal = static_cast<int64_t>(std::sqrt(double(Ws) * Ws + double(Hs) * Hs)) + 1;
  std::vector<float> T(static_cast<size_t>(std::clamp<int64_t>(radius, 0, diagonal)) + 1);
  const double a = std::numbers::pi / 4 / radius;
  for (size_t j = 0; j < T.size(); ++j) T[j] = static_cast<float>(std::sin(double(j) * a + std::numbers::pi / 4));
  const double kR = double(1.0025f), kG = double(0.925f), kB = double(0.9125f);
  MarkProgress marks(*progress, count);
  // Each burn takes two draws (centre x, y) in turn, so a batch's draws are dealt at once. A burn
  // scales each pixel on its own, so bands of rows draw every burn of the batch in order on the
  // workers, each only on its own rows.
  const size_t batch = static_cast<size_t>(std::clamp<int64_t>(count, 0, kMarkBatch));
  std::vector<uint16_t> draws(2 * batch);
  for (int64_t k0 = 0; k0 < count && !marks.Stopped(); k0 += kMarkBatch) {
    const int n = static_cast<int>(std::min(count - k0, kMarkBatch));
    uint16_t* rows[2] = {draws.data(), draws.data() + n};
    RandRows(threadIndex, rows, 2, static_cast<size_t>(n));
    if (radius < 1) continue;
    tvx::os::ParallelRows(r.Top, r.Bottom, workers, [&](int first, int last) {
      const BandRows pixels(dst, first, last);
      for (int k = 0; k < n; ++k) {
        if ((k & 255) == 0) {
          if (marks.Stopped()) return;
          if (first == r.Top) marks.Done(k0 + k);
        }
        const int64_t x = int64_t(Ws) * (rows[0][k] % 10000) / 10000;
        const int64_t y = int64_t(Hs) * (rows[1][k] % 10000) / 10000;
        if (!(x > 0 && x < Ws && y > 0 && y < Hs)) continue;
        // The square of the spot, cut at the image, at the run's region and at the band.
        const int64_t x1 = std::max<int64_t>({x - radius, 0, r.Left}), x2 = std::min<int64_t>({x + radius, int64_t(dst.GetWidth()), r.Right});
        const int64_t y1 = std::max<int64_t>({y - radius, 0, first}), y2 = std::min<int64_t>({y + radius, int64_t(dst.GetHeight()), last});
        for (int64_t j = y1; j < y2; ++j) {
          uint8_t* p = pixels.Pixel(x1, j);
          for (int64_t i = x1; i < x2; ++i, p += 4) {
            const int64_t d = static_cast<int64_t>(std::sqrt(double((i - x) * (i - x) + (j - y) * (j - y))));
            if (d >= radius) continue;
            const double t = T[static_cast<size_t>(d)];
            p[2] = TruncClampByte(t * kR * p[2]);
            p[1] = TruncClampByte(t * kG * p[1]);
            p[0] = TruncClampByte(t * kB * p[0]);
          }
        }
      }
    });
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_FotografiaAntica32)
TVX_DEFINE_FILTER(CFilter_FotografiaAntica32Fast)
TVX_DEFINE_FILTER(CFilter_FotografiaRovinata32)
TVX_DEFINE_FILTER(CFilter_FotografiaBruciata32)
