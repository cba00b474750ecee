#include "filters/artistic/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/artistic/felt_pen_colour.h"
#include "filters/colour_models.h"
#include "surface/surface_data.h"

const uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

namespace {

struct s_Cell {
  int x0, y0, x1, y1;
};

// Every cell of size u that overlaps the region, rows of cells top to bottom, each row of cells left to
// right; the progress rises evenly over the rows of cells. fn(cell, ramp) gets a ramp of u colours
// to fill, then the caller's `paint(x, y)` writes the cell's pixels inside the region.
template <class CellFn>
void ForEachCell(CFilterProgress& progress, const s_FilterRegion& region, int u, int W, int H, CellFn&& fn) {
  if (region.IsEmpty()) return progress.Finish();
  const int firstRow = region.Top / u, lastRow = (region.Bottom - 1) / u;
  const int firstCol = region.Left / u, lastCol = (region.Right - 1) / u;
  const float step = 100.0f / static_cast<float>(lastRow - firstRow + 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    if (progress.Stopped()) break;
    progress.Add(step);
    const int y0 = row * u, y1 = static_cast<int>(std::min<int64_t>(int64_t(y0) + u, H));
    for (int col = firstCol; col <= lastCol; ++col) {
      const int x0 = col * u;
      fn(s_Cell{x0, y0, static_cast<int>(std::min<int64_t>(int64_t(x0) + u, W)), y1});
    }
  }
  progress.Finish();
}

// The cell's pixels inside the region: colour(x, y) gives each one's B, G, R, A.
template <class ColourFn>
void PaintCell(CSurfaceData& dst, const s_FilterRegion& region, const s_Cell& c, ColourFn&& colour) {
  const int xa = std::max(c.x0, region.Left), xb = std::min(c.x1, region.Right);
  for (int y = std::max(c.y0, region.Top); y < std::min(c.y1, region.Bottom); ++y) {
    uint8_t* d = dst.GetPixelPtr(xa, y);
    for (int x = xa; x < xb; ++x, d += 4) std::memcpy(d, colour(x, y), 4);
  }
}

// A cell size below 1 is 1. Every other size is honoured: the ramps have room for the whole cell.
int CellSize(int value) { return std::max(value, 1); }

}  // namespace

CFilter_Tela32::CFilter_Tela32() {
  SetIdentity(500, "03.00.00");
  option.AddSlider(0, 3, 100, 5, "__DETTAGLIO__");
}

void CFilter_Tela32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int u = CellSize(Work.Value[0]);
  // The ramp is used only up to the cell's height and its first row's index, both below the image's sides.
  const int used = std::min(u, std::max(src.GetWidth(), src.GetHeight()));
  std::vector<uint8_t>& buffer = ThreadBuffer[threadIndex];
  buffer.resize(4 * static_cast<size_t>(used));
  uint8_t* ramp = buffer.data();
  ForEachCell(*progress, *region, u, src.GetWidth(), src.GetHeight(), [&](const s_Cell& c) {
    const s_Hsv8 hsv = FeltPenHsvPlain(s_Pixel32::From(src.GetPixelPtr(c.x0, c.y0)));
    for (int i = 0; i < used; ++i) {
      s_Hsv8 stripe = hsv;
      stripe.S = static_cast<uint8_t>(std::min(255, static_cast<int>((0.25 * i / u + 1.0) * hsv.S)));
      stripe.V = static_cast<uint8_t>(std::min(255, static_cast<int>((0.3 * i / u + 1.0) * hsv.V)));
      HsvToRgb(stripe).To(ramp + 4 * i);
    }
    const int first = c.x1 - c.x0 - 1;
    PaintCell(dst, *region, c, [&](int, int y) { return ramp + 4 * (y == c.y0 ? first : y - c.y0); });
  });
}

CFilter_Mosaico32::CFilter_Mosaico32() {
  SetIdentity(501, "03.00.00");
  option.AddSlider(0, 3, 100, 5, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Mosaico32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int u = CellSize(Work.Value[0]);
  uint8_t T[512];
  for (int i = 0; i < 512; ++i) T[i] = static_cast<uint8_t>(std::min(255.0, std::floor(i * 1.025 + 0.5)));
  // A tile's distances from its centre stay below dmax, so only the ramp's last entries are read:
  // they are kept from `base` on (the whole ramp for any cell size of the slider).
  const int64_t cw = std::min(u, src.GetWidth()), cellH = std::min(u, src.GetHeight());
  const int64_t dmax = static_cast<int64_t>(std::sqrt(double(cw * cw + cellH * cellH))) + 1;
  const int64_t base = u - std::min<int64_t>(u, dmax + 1);
  std::vector<uint8_t>& buffer = ThreadBuffer[threadIndex];
  buffer.assign(4 * static_cast<size_t>(u - base), 0);
  uint8_t* ramp = buffer.data();
  const float k = 48.0f / static_cast<float>(u);
  ForEachCell(*progress, *region, u, src.GetWidth(), src.GetHeight(), [&](const s_Cell& c) {
    const uint8_t* S = src.GetPixelPtr(c.x0, c.y0);
    float o = 0.0f;
    for (int64_t i = 0; i < u; ++i, o += k) {
      // Once o + k no longer changes o, every further entry is the same.
      const bool stalled = o + k == o;
      if (i >= base || stalled) {
        uint8_t entry[4] = {0, 0, 0, 0};
        for (int ch = 0; ch < 3; ++ch) entry[ch] = T[static_cast<int>(static_cast<float>(S[ch]) + o)];
        for (int64_t j = std::max(i, base); j < (stalled ? u : i + 1); ++j) std::memcpy(ramp + 4 * (j - base), entry, 4);
        if (stalled) break;
      }
    }
    const int cx = c.x0 + (c.x1 - c.x0) / 2, cy = c.y0 + (c.y1 - c.y0) / 2;
    PaintCell(dst, *region, c, [&](int x, int y) {
      const double dx = x - cx, dy = y - cy;
      const int64_t d = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
      return ramp + 4 * (u - d - 1 - base);
    });
  });
}

CFilter_Halftone32::CFilter_Halftone32() {
  SetIdentity(502, "03.00.00");
  option.AddSlider(0, 1, 10, 1, "__DETTAGLIO__");
}

void CFilter_Halftone32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int a = CellSize(Work.Value[0]);
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* row = kBayer8[(y / a) % 8];
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      const int g = ((77 * s[2] + 150 * s[1] + 29 * s[0]) >> 8) >> 2;
      const uint8_t v = row[(x / a) % 8] < g ? 255 : 0;
      d[0] = d[1] = d[2] = v;
      d[3] = 0;
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Tela32)
TVX_DEFINE_FILTER(CFilter_Mosaico32)
TVX_DEFINE_FILTER(CFilter_Halftone32)
