#include "surface/surface_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/os/workers.h"
#include "surface/progress_bar.h"
#include "surface/surface_bands.h"
#include "surface/surface_data.h"

namespace {

constexpr int kTile = 64;          // quarter turns copy 64 x 64 tiles, one band of 64 source rows per step
constexpr int kSkewColumns = 16;   // columns a worker shears together, row by row
constexpr int kShearRows = 32;     // rows of the middle shear a worker makes at a time

// A pixel as one 32-bit word, bytes B, G, R, A from the lowest.
using Pixel = uint32_t;

inline Pixel Load(const uint8_t* p) {
  Pixel v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store(uint8_t* p, Pixel v) { std::memcpy(p, &v, 4); }

// x * w >> 8 for each byte, two bytes at a time in 16-bit lanes (255 * 255 fits a lane).
inline Pixel Part(Pixel x, uint8_t w) {
  const uint32_t even = ((x & 0x00FF00FFu) * w >> 8) & 0x00FF00FFu;
  const uint32_t odd = (((x >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return even | odd;
}

// p - left + old for each byte. left never exceeds p byte for byte, and p - (p * w >> 8) plus
// any (q * w >> 8) stays within a byte, so whole-word arithmetic never carries between bytes.
inline Pixel Mix(Pixel p, Pixel left, Pixel old) { return p - left + old; }

// The pixel a shear puts just past a line's end: its last pixel (`last`, after `beforeLast`, or the
// background for lines of fewer pixels) as the shear left it (blended only when it was inside the
// destination), blended once more with its own share.
inline Pixel Tail(Pixel last, Pixel beforeLast, bool lastShown, uint8_t weight) {
  const Pixel old = Part(last, weight);
  const Pixel p = lastShown ? Mix(last, old, Part(beforeLast, weight)) : last;
  return Mix(p, Part(p, weight), old);
}

std::vector<uint8_t*> RowTable(const CSurfaceData& s) {
  std::vector<uint8_t*> rows(static_cast<size_t>(s.GetHeight()));
  for (int y = 0; y < s.GetHeight(); ++y) rows[y] = s.GetRowPtr(y);
  return rows;
}

// Positions [x0, x1) of a line of `extent` pixels onto which the n pixels of `s` are shifted by
// offset plus the fraction weight/256: the same steps as HorizontalSkew, which leaves everything it
// does not write as background. Each position needs only its own pixel and its left neighbour, so
// any span of the line can be made alone.
// `at(k)` is pixel k of the line.
template <class At>
void SkewSpan(At&& at, int n, int offset, uint8_t weight, int extent, Pixel bg, int x0, int x1, uint8_t* out) {
  const long long start = offset, end = static_cast<long long>(offset) + n;  // the line's own pixels; its tail at `end`
  int x = x0;
  for (; x < x1 && x < start; ++x, out += 4) Store(out, bg);
  if (x < x1 && x < end) {
    long long k = x - start;
    Pixel before = Part(k > 0 ? at(k - 1) : bg, weight);
    for (; x < x1 && x < end; ++x, ++k, out += 4) {
      const Pixel p = at(k);
      const Pixel left = Part(p, weight);
      Store(out, Mix(p, left, before));
      before = left;
    }
  }
  if (x < x1 && x == end) {
    const Pixel last = n > 0 ? at(n - 1) : bg;
    const Pixel beforeLast = n > 1 ? at(n - 2) : bg;
    Store(out, Tail(last, beforeLast, n > 0 && end - 1 >= 0 && end - 1 < extent, weight));
    ++x;
    out += 4;
  }
  for (; x < x1; ++x, out += 4) Store(out, bg);
}

// The whole line of `extent` pixels from a row of n pixels in memory.
void SkewRow(const uint8_t* s, int n, int offset, uint8_t weight, int extent, Pixel bg, uint8_t* out) {
  SkewSpan([s](long long k) { return Load(s + 4 * k); }, n, offset, weight, extent, bg, 0, extent, out);
}

}  // namespace

// ---- fast engine ----

CSurfaceData* CSurfaceRotateEngineFast::Rotate(CSurfaceData*& source, double angle) {
  const double r = -(angle * std::numbers::pi * (1.0 / 180));
  const double c = std::cos(r), s = std::sin(r);
  const int w = source->GetWidth(), h = source->GetHeight();
  const double cx[4] = {0, double(w), 0, double(w)}, cy[4] = {0, 0, double(h), double(h)};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = cx[i] * c - cy[i] * s, y = cx[i] * s + cy[i] * c;
    if (i == 0 || x < minX) minX = x;
    if (i == 0 || x > maxX) maxX = x;
    if (i == 0 || y < minY) minY = y;
    if (i == 0 || y > maxY) maxY = y;
  }
  auto result = std::make_unique<CSurfaceData>(static_cast<int>(std::floor(maxX + 0.5 - minX)),
                                               static_cast<int>(std::floor(maxY + 0.5 - minY)), 4,
                                               CMemManager::ModeAuto);
  result->MapPixels();
  const int k0 = static_cast<int>(minX), k1 = static_cast<int>(maxX);
  const int i0 = static_cast<int>(minY), i1 = static_cast<int>(maxY);
  const int rows = std::min(i1 - i0, result->GetHeight());
  const int cols = std::min(k1 - k0, result->GetWidth());
  std::vector<const uint8_t*> sourceRows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) sourceRows[y] = source->GetRowPtr(y);
  tvx::os::ParallelRows(0, rows, SurfaceWorkerCount(), [&](int first, int last) {
    for (int j = first; j < last; ++j) {
      const int i = i0 + j;
      uint8_t* d = result->GetRowPtr(j);
      for (int n = 0; n < cols; ++n) {
        const int k = k0 + n;
        const int sx = static_cast<int>(k * c + i * s + 0.5);
        const int sy = static_cast<int>(i * c - k * s + 0.5);
        if (sx >= 0 && sx < w && sy >= 0 && sy < h) std::memcpy(d + 4 * n, sourceRows[sy] + 4 * sx, 4);
      }
    }
  });
  return result.release();
}

// ---- quality engine ----

CSurfaceRotateEngine::CSurfaceRotateEngine()
    : progress_(new CProgressBarFilter), background_{255, 255, 255, 255}, workers_(SurfaceWorkerCount()) {}

CSurfaceRotateEngine::~CSurfaceRotateEngine() { delete progress_; }

CSurfaceData* CSurfaceRotateEngine::CopyOf(CSurfaceData*& source) {
  try {
    auto* copy = new CSurfaceData(source);
    copy->CopyPixels(*source);
    return copy;
  } catch (int) {
    return nullptr;
  }
}

CSurfaceData* CSurfaceRotateEngine::NewWhite(int width, int height) {
  try {
    auto* s = new CSurfaceData(width, height, 4, CMemManager::ModeAuto);
    s->MapPixels();
    // The shears overwrite most of it at once, so the fill is shared out like them.
    const Pixel bg = Load(background_);
    tvx::os::ParallelRows(0, height, workers_, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        uint8_t* row = s->GetRowPtr(y);
        for (int x = 0; x < width; ++x) Store(row + 4 * x, bg);
      }
    });
    return s;
  } catch (int) {
    return nullptr;
  }
}

CSurfaceData* CSurfaceRotateEngine::Rotate(CSurfaceData*& source, float angle) {
  if (angle == 0) return CopyOf(source);
  CProgressScope scope(progress_);
  CSurfaceData* result = RotateAny(source, angle);
  if (result) result->UnmapPixels();
  return result;
}

// A quarter turn and a shear are not made one after the other: the shear reads the source through
// the turn, so no turned copy of the image is ever made.
CSurfaceData* CSurfaceRotateEngine::RotateAny(CSurfaceData*& source, double a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  int turn = 0;
  if (a > 45 && a <= 135) {
    turn = 1;
    a -= 90;
  } else if (a > 135 && a <= 225) {
    turn = 2;
    a -= 180;
  } else if (a > 225 && a <= 315) {
    turn = 3;
    a -= 270;
  }
  if (a != 0) return Shear(source, turn, a);
  switch (turn) {
    case 1: return Rotate90(source);
    case 2: return Rotate180(source);
    case 3: return Rotate270(source);
    default: return CopyOf(source);
  }
}

CSurfaceData* CSurfaceRotateEngine::Rotate90(CSurfaceData*& source) { return QuarterTurn(source, false); }
CSurfaceData* CSurfaceRotateEngine::Rotate270(CSurfaceData*& source) { return QuarterTurn(source, true); }

// Source tiles of kTile x kTile pixels keep both the read and the write side in cache.
CSurfaceData* CSurfaceRotateEngine::QuarterTurn(CSurfaceData*& source, bool clockwise) {
  const int w = source->GetWidth(), h = source->GetHeight();
  CSurfaceData* result = NewWhite(h, w);
  if (!result) return nullptr;
  const std::vector<uint8_t*> rows = RowTable(*result);
  const int bands = (h + kTile - 1) / kTile;
  const int done = RunLineBands(bands, workers_, progress_, 0, h, workers_, kTile, [&](int first, int last) {
    for (int r0 = first * kTile; r0 < std::min(h, last * kTile); r0 += kTile) {
      const int r1 = std::min(h, r0 + kTile);
      for (int c0 = 0; c0 < w; c0 += kTile) {
        const int c1 = std::min(w, c0 + kTile);
        for (int sy = r0; sy < r1; ++sy) {
          const uint8_t* s = source->GetRowPtr(sy);
          if (clockwise) {
            for (int sx = c0; sx < c1; ++sx) std::memcpy(rows[sx] + 4 * (h - 1 - sy), s + 4 * sx, 4);
          } else {
            for (int sx = c0; sx < c1; ++sx) std::memcpy(rows[w - 1 - sx] + 4 * sy, s + 4 * sx, 4);
          }
        }
      }
    }
  });
  if (!done) result->SetCancelled();
  return result;
}

CSurfaceData* CSurfaceRotateEngine::Rotate180(CSurfaceData*& source) {
  const int w = source->GetWidth(), h = source->GetHeight();
  CSurfaceData* result = NewWhite(w, h);
  if (!result) return nullptr;
  const int done = RunLineBands(h, workers_, progress_, 0, h, [&](int first, int last) {
    for (int sy = first; sy < last; ++sy) {
      const uint8_t* s = source->GetRowPtr(sy);
      uint8_t* d = result->GetRowPtr(h - 1 - sy);
      for (int sx = 0; sx < w; ++sx) std::memcpy(d + 4 * (w - 1 - sx), s + 4 * sx, 4);
    }
  });
  if (!done) result->SetCancelled();
  return result;
}

void CSurfaceRotateEngine::HorizontalSkew(CSurfaceData*& source, CSurfaceData*& dest, int row, int offset,
                                          uint8_t weight) {
  const Pixel bg = Load(background_);
  const int sw = source->GetWidth(), dw = dest->GetWidth();
  const uint8_t* s = source->GetRowPtr(row);
  uint8_t* d = dest->GetRowPtr(row);
  for (int x = 0; x < std::min(offset, dw); ++x) Store(d + 4 * x, bg);
  Pixel old = Part(bg, weight);
  Pixel p = bg;
  for (int i = 0; i < sw; ++i) {
    p = Load(s + 4 * i);
    const Pixel left = Part(p, weight);
    const long long x = static_cast<long long>(offset) + i;
    if (x >= 0 && x < dw) {
      p = Mix(p, left, old);
      Store(d + 4 * x, p);
    }
    old = left;
  }
  p = Mix(p, Part(p, weight), old);
  const long long tail = static_cast<long long>(offset) + sw;
  if (tail >= 0 && tail < dw) {
    Store(d + 4 * tail, p);
    for (long long x = tail + 1; x < dw; ++x) Store(d + 4 * x, bg);
  }
}

void CSurfaceRotateEngine::VerticalSkew(CSurfaceData*& source, CSurfaceData*& dest, int column, int offset,
                                        uint8_t weight) {
  VerticalSkewColumns(*source, *dest, column, column + 1, &offset, &weight);
}

// The same steps as HorizontalSkew down each column; offsets[j] and weights[j] belong to column first + j.
void CSurfaceRotateEngine::VerticalSkewColumns(const CSurfaceData& source, const CSurfaceData& dest, int first,
                                               int last, const int* offsets, const uint8_t* weights) {
  const Pixel bg = Load(background_);
  const int sh = source.GetHeight(), dh = dest.GetHeight();
  const int n = last - first;
  const std::vector<uint8_t*> rows = RowTable(dest);
  std::vector<Pixel> old(n), p(n, bg);
  int top = 0;
  for (int j = 0; j < n; ++j) {
    old[j] = Part(bg, weights[j]);
    top = std::max(top, std::min(offsets[j], dh));
  }
  for (int y = 0; y < top; ++y) {
    uint8_t* d = rows[y];
    for (int j = 0; j < n; ++j)
      if (y < offsets[j]) Store(d + 4 * (first + j), bg);
  }
  for (int i = 0; i < sh; ++i) {
    const uint8_t* s = source.GetRowPtr(i);
    for (int j = 0; j < n; ++j) {
      const int x = first + j;
      p[j] = Load(s + 4 * x);
      const Pixel left = Part(p[j], weights[j]);
      const long long y = static_cast<long long>(offsets[j]) + i;
      if (y >= 0 && y < dh) {
        p[j] = Mix(p[j], left, old[j]);
        Store(rows[y] + 4 * x, p[j]);
      }
      old[j] = left;
    }
  }
  int bottom = dh;
  for (int j = 0; j < n; ++j) {
    const int x = first + j;
    p[j] = Mix(p[j], Part(p[j], weights[j]), old[j]);
    const long long tail = static_cast<long long>(offsets[j]) + sh;
    if (tail >= 0 && tail < dh) {
      Store(rows[tail] + 4 * x, p[j]);
      bottom = std::min<int>(bottom, static_cast<int>(tail) + 1);
    }
  }
  for (int y = bottom; y < dh; ++y) {
    uint8_t* d = rows[y];
    for (int j = 0; j < n; ++j) {
      const long long tail = static_cast<long long>(offsets[j]) + sh;
      if (tail >= 0 && y > tail) Store(d + 4 * (first + j), bg);
    }
  }
}

CSurfaceData* CSurfaceRotateEngine::Rotate45(CSurfaceData*& source, double angle) { return Shear(source, 0, angle); }

CSurfaceData* CSurfaceRotateEngine::Shear(CSurfaceData* source, int turn, double angle) {
  const double r = angle * std::numbers::pi * (1.0 / 180);
  const double sinE = std::sin(r), cosR = std::cos(r), tanH = std::tan(r * 0.5);
  const int sw = source->GetWidth(), sh = source->GetHeight();
  const int w = turn % 2 ? sh : sw, h = turn % 2 ? sw : sh;  // the size of the turned source
  const int w1 = static_cast<int>(std::fabs(tanH) * h + 0.5) + w;
  const int h2 = static_cast<int>(cosR * h + std::fabs(sinE) * w + 0.5) + 1;
  const int w3 = static_cast<int>(cosR * w + std::fabs(sinE) * h + 0.5) + 1;
  auto weightOf = [](double v, int e) { return static_cast<uint8_t>(static_cast<int>((v - e) * 255 + 1)); };

  // The offsets of each line follow one another, so they are worked out in order before the
  // lines are shared out.
  // First shear: rows of the source (buffer 1, w1 x h).
  std::vector<int> offsets1(static_cast<size_t>(h));
  std::vector<uint8_t> weights1(static_cast<size_t>(h));
  for (int i = 0; i < h; ++i) {
    const double shear = tanH >= 0 ? (i + 0.5) * tanH : (i - h + 0.5) * tanH;
    offsets1[i] = static_cast<int>(std::floor(shear));
    weights1[i] = weightOf(shear, offsets1[i]);
  }
  // Second shear: columns of buffer 1 (buffer 2, w1 x h2).
  std::vector<int> offsets2(static_cast<size_t>(w1));
  std::vector<uint8_t> weights2(static_cast<size_t>(w1));
  double offset = sinE > 0 ? (w - 1) * sinE : -sinE * (w - w1);
  for (int i = 0; i < w1; ++i) {
    offsets2[i] = static_cast<int>(std::floor(offset));
    weights2[i] = weightOf(offset, offsets2[i]);
    offset -= sinE;
  }
  // Third shear: rows of buffer 2 (the result, w3 x h2).
  std::vector<int> offsets3(static_cast<size_t>(h2));
  std::vector<uint8_t> weights3(static_cast<size_t>(h2));
  offset = sinE >= 0 ? (w - 1) * sinE * -tanH : ((w - 1) * -sinE + (1 - h2)) * tanH;
  for (int i = 0; i < h2; ++i) {
    offsets3[i] = static_cast<int>(std::floor(offset));
    weights3[i] = weightOf(offset, offsets3[i]);
    offset += tanH;
  }

  std::unique_ptr<CSurfaceData> result;
  try {
    result = std::make_unique<CSurfaceData>(w3, h2, 4, CMemManager::ModeAuto);
  } catch (int) {
    return nullptr;
  }
  result->MapPixels();
  const Pixel bg = Load(background_);
  const std::vector<uint8_t*> sourceRows = RowTable(*source);
  // Row i of the turned source, pixels [x0, x1) of its first shear.
  auto firstShear = [&](int i, int x0, int x1, uint8_t* out) {
    const int o = offsets1[i];
    const uint8_t wt = weights1[i];
    switch (turn) {
      case 0: {
        const uint8_t* row = sourceRows[i];
        SkewSpan([row](long long k) { return Load(row + 4 * k); }, w, o, wt, w1, bg, x0, x1, out);
        break;
      }
      case 1: {  // a quarter turn counter-clockwise: row i is column sw - 1 - i, from the top
        const size_t column = 4 * static_cast<size_t>(sw - 1 - i);
        SkewSpan([&](long long k) { return Load(sourceRows[k] + column); }, w, o, wt, w1, bg, x0, x1, out);
        break;
      }
      case 2: {  // a half turn: row i is row sh - 1 - i, from the right
        const uint8_t* row = sourceRows[sh - 1 - i];
        SkewSpan([row, sw](long long k) { return Load(row + 4 * (sw - 1 - k)); }, w, o, wt, w1, bg, x0, x1, out);
        break;
      }
      default: {  // a quarter turn clockwise: row i is column i, from the bottom
        const size_t column = 4 * static_cast<size_t>(i);
        SkewSpan([&](long long k) { return Load(sourceRows[sh - 1 - k] + column); }, w, o, wt, w1, bg, x0, x1, out);
        break;
      }
    }
  };

  // Neither buffer 1 nor buffer 2 is ever whole: each worker makes kShearRows rows of buffer 2 at
  // a time, kSkewColumns columns after another, from the tile of buffer 1 those columns read (made
  // from the source rows), then shears those rows into the result.
  auto body = [&](int first, int last) {
    std::vector<uint8_t> rows(static_cast<size_t>(kShearRows) * w1 * 4);
    std::vector<uint8_t> tile;
    for (int y0 = first; y0 < last; y0 += kShearRows) {
      const int y1 = std::min(last, y0 + kShearRows);
      for (int xa = 0; xa < w1; xa += kSkewColumns) {
        const int xb = std::min(w1, xa + kSkewColumns), cols = xb - xa;
        const auto [lowest, highest] = std::minmax_element(offsets2.begin() + xa, offsets2.begin() + xb);
        const int i0 = std::max(0, y0 - *highest - 2), i1 = std::min(h, y1 - *lowest);
        if (i1 > i0) tile.resize(static_cast<size_t>(i1 - i0) * cols * 4);
        for (int i = i0; i < i1; ++i) firstShear(i, xa, xb, tile.data() + static_cast<size_t>(i - i0) * cols * 4);
        for (int x = xa; x < xb; ++x) {
          const int off = offsets2[x];
          const uint8_t wt = weights2[x];
          auto at = [&](int k) { return Load(tile.data() + (static_cast<size_t>(k - i0) * cols + (x - xa)) * 4); };
          uint8_t* d = rows.data() + static_cast<size_t>(x) * 4;
          const size_t step = static_cast<size_t>(w1) * 4;
          int y = y0;
          long long k = static_cast<long long>(y) - off;
          for (; y < y1 && k < 0; ++y, ++k, d += step) Store(d, bg);
          if (y < y1 && k < h) {
            Pixel before = Part(k > 0 ? at(static_cast<int>(k - 1)) : bg, wt);
            for (; y < y1 && k < h; ++y, ++k, d += step) {
              const Pixel p = at(static_cast<int>(k));
              const Pixel left = Part(p, wt);
              Store(d, Mix(p, left, before));
              before = left;
            }
          }
          if (y < y1 && k == h) {
            const Pixel lastPixel = h > 0 ? at(h - 1) : bg;
            const Pixel beforeLast = h > 1 ? at(h - 2) : bg;
            Store(d, Tail(lastPixel, beforeLast, h > 0 && y - 1 >= 0 && y - 1 < h2, wt));
            ++y;
            d += step;
          }
          for (; y < y1; ++y, d += step) Store(d, bg);
        }
      }
      for (int y = y0; y < y1; ++y)
        SkewRow(rows.data() + static_cast<size_t>(y - y0) * w1 * 4, w1, offsets3[y], weights3[y], w3, bg,
                result->GetRowPtr(y));
    }
  };
  const int band = std::max(DefaultBand(workers_), 2 * kShearRows * std::max(workers_, 1));
  if (!RunLineBands(h2, workers_, progress_, 0, h2, band, 1, body)) result->SetCancelled();
  return result.release();
}

// ---- front end ----

CSurfaceData* CSurfaceRotate::RotateSurface(uint8_t engine, CSurfaceData*& source, float angle) {
  if (!source || engine > 1) return nullptr;
  // Both engines read 4-byte pixels; a 1-byte buffer is widened first rather than read past its rows.
  std::unique_ptr<CSurfaceData> widened;
  CSurfaceData* src = source;
  try {
    if (source->GetBytesPerPixel() != 4) {
      widened = WidenToFourBytes(*source);
      src = widened.get();
    }
    src->MapPixels();
    CSurfaceData* result;
    if (engine == 0) {
      result = CSurfaceRotateEngineFast().Rotate(src, angle);
    } else {
      CSurfaceRotateEngine quality;
      result = quality.Rotate(src, angle);
    }
    src->UnmapPixels();
    if (result) result->UnmapPixels();
    return result;
  } catch (int) {
    src->UnmapPixels();
    return nullptr;
  }
}
