#include "filters/artistic/ink_sketches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "surface/surface_data.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int SumBgr(const uint8_t* p) { return p[0] + p[1] + p[2]; }

// n pixels of a charcoal stamp's row: where the cell's mask is set (0x00FFFFFF, the colour bytes) each
// colour byte becomes (byte + tone) / 2, rounded down; alpha and the unmasked pixels keep theirs.
void StampRow(uint8_t* p, const uint32_t* mask, int n, uint8_t tone) {
  int k = 0;
#ifdef __SSE2__
  // The rounded-up byte mean less the odd bit of the sum is the rounded-down one.
  const __m128i t = _mm_set1_epi8(static_cast<char>(tone)), one = _mm_set1_epi8(1);
  auto blend = [&](__m128i v, __m128i m) {
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(v, t), _mm_and_si128(_mm_xor_si128(v, t), one));
    return _mm_or_si128(_mm_and_si128(m, mean), _mm_andnot_si128(m, v));
  };
  for (; k + 4 <= n; k += 4) {
    __m128i* q = reinterpret_cast<__m128i*>(p + 4 * k);
    _mm_storeu_si128(q, blend(_mm_loadu_si128(q), _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + k))));
  }
  if (k + 2 <= n) {
    __m128i* q = reinterpret_cast<__m128i*>(p + 4 * k);
    _mm_storel_epi64(q, blend(_mm_loadl_epi64(q), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + k))));
    k += 2;
  }
#endif
  for (; k < n; ++k) {
    if (!mask[k]) continue;
    for (int ch = 0; ch < 3; ++ch) p[4 * k + ch] = static_cast<uint8_t>((p[4 * k + ch] + tone) / 2);
  }
}

}  // namespace

CFilter_China32_2008::CFilter_China32_2008() {
  SetIdentity(133, "03.00.00");
  option.AddSlider(0, 1, 50, 10, "__LIVELLO__");
  option.AddSlider(1, 1, 16, 1, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(2, 0, 15, 2, "__OMBRA__");
}

void CFilter_China32_2008::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSketchCanvas canvas(**Destination, *region);
  if (!canvas.StartOnPaper(*progress)) return;
  const int64_t edge = int64_t(Work.Value[0]) * 3;
  const int radius = Work.Value[1];
  const int shadow = Work.Value[2];
  constexpr s_Pixel32 kInk{17, 17, 17, 255};
  const float step = 50.0f / static_cast<float>(region->Height());
  const CFilter_China32_2008_Punto pen;
  // 2 pi as a float has a tiny positive sine and a cosine of 1: the line runs along row y.
  const float along = static_cast<float>(2 * kPi);
  if (SketchPass(*progress, region->Top, region->Bottom, step,
                 [&](int y) { pen.DrawLine(canvas, src, region->Left, y, region, along, 1, kInk, shadow); })) {
    const s_FilterRegion scan = ExtendedScanRange(*region, src.GetWidth(), src.GetHeight());
    SketchPass(*progress, scan.Top, scan.Bottom, step, [&](int y) {
      const s_SourceRows rows(src, y);
      for (int x = scan.Left; x < scan.Right; ++x)
        if (InkEdge(rows.Red(x)) > edge) pen.DrawDot(canvas, x, y, radius, kInk, 0.8f);
    });
  }
  progress->Finish();
}

CFilter_GessoGraffiato32_2008::CFilter_GessoGraffiato32_2008() {
  SetIdentity(131, "03.00.00");
  option.AddSlider(0, 1, 50, 10, "__LIVELLO__");
  option.AddSlider(1, 1, 16, 4, "__DIMENSIONE__", kSliderLength);
}

void CFilter_GessoGraffiato32_2008::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSketchCanvas canvas(**Destination, *region);
  if (!canvas.StartOnPaper(*progress)) return;
  // 0 would divide, and above 256 the angle step would read past the 257 directions.
  const int levelStep = std::clamp<int>(Work.Value[0], 1, 256);
  const int width = Work.Value[1];
  const int divisor = 3 * levelStep;
  const int directions = 256 / levelStep + 1;
  float angle[257];
  for (int k = 0; k < directions; ++k) angle[k] = static_cast<float>(kPi / directions * k);
  const float delta = angle[1] - angle[0];

  // The mean colour of every level over this region. 64-bit sums: a large region of one level
  // would overflow 32 bits.
  struct Sum {
    uint64_t b = 0, g = 0, r = 0, n = 0;
  };
  std::vector<Sum> sums(256);
  const float step = 50.0f / static_cast<float>(region->Height());
  // The level of every sum B + G + R, 0..765.
  uint8_t levels[766];
  for (int n = 0; n < 766; ++n) levels[n] = static_cast<uint8_t>(n / divisor);
  auto levelOf = [&](const uint8_t* p) { return int(levels[SumBgr(p)]); };
  if (!SketchPass(*progress, region->Top, region->Bottom, step, [&](int y) {
        const uint8_t* p = src.GetPixelPtr(region->Left, y);
        for (int x = region->Left; x < region->Right; ++x, p += 4) {
          Sum& s = sums[levelOf(p)];
          s.b += p[0], s.g += p[1], s.r += p[2], ++s.n;
        }
      }))
    return progress->Finish();
  s_Pixel32 palette[256] = {};
  for (int k = 0; k < 256; ++k)
    if (sums[k].n)
      palette[k] = {static_cast<uint8_t>(sums[k].b / sums[k].n), static_cast<uint8_t>(sums[k].g / sums[k].n),
                    static_cast<uint8_t>(sums[k].r / sums[k].n), 0};

  const CFilter_GessoGraffiato32_2008_Linea pen;
  // A stroke leans by delta / r (r = 1..100) off its level's angle: each of those directions is
  // worked out the first time a stroke takes it.
  constexpr int kLeans = 100;
  double lean[kLeans + 1];
  for (int r = 1; r <= kLeans; ++r) lean[r] = double(delta) / r;
  std::vector<s_LevelStrokeDirection> direction(static_cast<size_t>(directions) * kLeans);
  std::vector<uint8_t> known(direction.size(), 0);
  SketchPass(*progress, region->Top, region->Bottom, step, [&](int y) {
    const uint8_t* row = src.GetRowPtr(y);
    for (int x = region->Left; x < region->Right; ++x) {
      const int k = levelOf(row + 4 * x);
      const int r = Rand(threadIndex) % kLeans + 1;
      const uint8_t* d = canvas.At(x, y);
      if (d[0] == 255 && d[1] == 255 && d[2] == 255 && d[3] == 255) {
        const size_t n = static_cast<size_t>(k) * kLeans + static_cast<size_t>(r - 1);
        if (!known[n]) {
          direction[n] = LevelStrokeDirection(static_cast<float>(angle[k] + lean[r]));
          known[n] = 1;
        }
        pen.DrawStroke(canvas, src, x, y, direction[n], region->Right, width, palette[k],
                       static_cast<unsigned>(levelStep));
      }
    }
  });
  progress->Finish();
}

CFilter_Carboncino32_2009::CFilter_Carboncino32_2009() {
  SetIdentity(170, "03.00.00");
  option.AddSlider(0, 5, 128, 10, "__DIMENSIONE__", kSliderLength);
}

void CFilter_Carboncino32_2009::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  const int w = src.GetWidth(), h = src.GetHeight();
  const int size = std::max<int>(Work.Value[0], 1);
  const int half = size / 2;
  // A stamp centred in the margin reads and marks the paper there: the canvas keeps its own copy.
  CSketchCanvas canvas(**Destination, *region, half, ThreadBuffer[threadIndex]);
  if (!canvas.StartOnPaper(*progress)) return;
  const int y0 = std::max(region->Top - half, half), y1 = std::min(region->Bottom + half, h - half - 1);
  const int x0 = std::max(region->Left - half, half), x1 = std::min(region->Right + half, w - half - 1);
  if (y0 < y1 && x0 < x1) {
    // Both sides of the range hold a whole stamp, so size x size stays below the image's pixel count.
    static constexpr uint8_t kStampValues[8] = {255, 200, 255, 220, 255, 230, 255, 210};
    static constexpr uint8_t kTones[16] = {8, 16, 16, 32, 48, 64, 128, 150, 180, 200, 220, 240, 255, 255, 255, 255};
    const size_t cells = static_cast<size_t>(size) * size;
    // A stamp's cell of 255 leaves the paper as it is: the stamps are kept as masks of the bytes they change.
    std::vector<uint32_t> stamps(8 * cells);
    for (uint32_t& cell : stamps) cell = kStampValues[Rand(threadIndex) % 8] == 255 ? 0u : 0x00FFFFFFu;
    int c = 0;
    const float step = 50.0f / static_cast<float>(region->Height());
    SketchPass(*progress, y0, y1, step, [&](int y) {
      const uint8_t* row = src.GetRowPtr(y);
      for (int x = x0; x < x1; ++x) {
        if (canvas.At(x, y)[2] <= 230) continue;
        const int tone = kTones[SumBgr(row + 4 * x) / 3 / 16];
        const uint32_t* stamp = &stamps[c * cells];
        // The stamp's rows and columns that fall on the canvas.
        const s_FilterRegion& b = canvas.Bounds();
        const int j0 = std::max(0, b.Top - (y - half)), j1 = std::min(size, b.Bottom - (y - half));
        const int k0 = std::max(0, b.Left - (x - half)), k1 = std::min(size, b.Right - (x - half));
        if (k0 < k1)
          for (int j = j0; j < j1; ++j)
            StampRow(canvas.At(x - half + k0, y + j - half), stamp + j * size + k0, k1 - k0,
                     static_cast<uint8_t>(tone));
        c = (c + 1) % 8;
      }
    });
  }
  canvas.Commit();
  progress->Finish();
}

CFilter_Schizzo32_2008::CFilter_Schizzo32_2008() {
  SetIdentity(127, "03.00.00");
  option.AddSlider(0, 1, 16, 4, "__LIVELLO__");
  option.AddSlider(1, 1, 30, 10, "__LUNGHEZZA__", kSliderLength);
  option.AddSlider(2, 1, 16, 4, "__OMBRA__");
}

void CFilter_Schizzo32_2008::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  // The hatching reads the sketch one pixel around the region: the canvas keeps its own copy there.
  CSketchCanvas canvas(**Destination, *region, 1, ThreadBuffer[threadIndex]);
  if (!canvas.StartOnPaper(*progress)) return;
  const int64_t edge = int64_t(Work.Value[0]) * 3;
  const int64_t longest = int64_t(Work.Value[1]) * 4;
  const int64_t dark = int64_t(Work.Value[2]) * 16;
  auto length = [&](int64_t v) { return static_cast<int>(std::min(std::max<int64_t>(v, 4), longest)); };
  constexpr s_Pixel32 kLine{85, 85, 85, 255};
  const CFilter_Schizzo32_2008_Linea pen;
  const s_FilterRegion scan = ExtendedScanRange(*region, src.GetWidth(), src.GetHeight());
  const float step = 50.0f / static_cast<float>(region->Height());
  if (SketchPass(*progress, scan.Top, scan.Bottom, step, [&](int y) {
        const s_SourceRows rows(src, y);
        for (int x = scan.Left; x < scan.Right; ++x) {
          const s_SobelEdge e = SobelEdge(rows.Red(x));
          if (e.Magnitude > edge)
            pen.DrawStroke(canvas, x, y, static_cast<float>(e.Direction()), length(e.Magnitude), kLine);
        }
      })) {
    SketchPass(*progress, scan.Top, scan.Bottom, step, [&](int y) {
      for (int x = scan.Left; x < scan.Right; ++x) {
        const int v = SumBgr(canvas.At(x, y)) / 3;
        if (v >= dark) continue;
        const float theta = static_cast<float>(double(v) * (2 * kPi) / double(dark));
        const auto g = static_cast<uint8_t>(v);
        pen.DrawStroke(canvas, x, y, theta, length(v), {g, g, g, 255});
      }
    });
  }
  canvas.Commit();
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_China32_2008)
TVX_DEFINE_FILTER(CFilter_GessoGraffiato32_2008)
TVX_DEFINE_FILTER(CFilter_Carboncino32_2009)
TVX_DEFINE_FILTER(CFilter_Schizzo32_2008)
