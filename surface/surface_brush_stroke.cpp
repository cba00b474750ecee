#include "surface/surface_brush_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "platform/os/workers.h"
#include "surface/surface_bands.h"
#include "surface/surface_data.h"
#include "surface/view_surface_data.h"

namespace {

// Pointer positions are int32, so real positions stay far inside this; the pin only keeps the
// conversions to integers defined whatever arrives.
constexpr double kMaxPosition = 1073741824.0;  // 2^30

int32_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -kMaxPosition, kMaxPosition));
}

// Index into a tip side of `size` texels, wrapping like the tiling of the texture.
int Texel(double scaled, int size) {
  int i = Trunc(scaled) % size;
  return i < 0 ? i + size : i;
}

}  // namespace

CSurfaceBrushStrokeClass::~CSurfaceBrushStrokeClass() {
  delete tip_;
  delete paintedOnce_;
}

void CSurfaceBrushStrokeClass::SetTip(int32_t, int32_t size, int32_t opacity, int32_t hardness) {
  // The engine keeps sizes at 1 or more; anything smaller draws as the smallest tip.
  const int r = std::max(size, 1);
  delete tip_;
  tip_ = nullptr;
  tip_ = new CSurfaceData(2 * r, 2 * r, 1, CMemManager::ModeAuto);

  // Radial profile p[0..N], p[0] at the rim and p[N] at the centre, in half (or quarter) pixels.
  const int res = kind_ == Kind::FastSmooth ? 4 : 2;
  const int N = res * r;
  const int n = static_cast<int>((int64_t(256) - hardness) * N / 256);
  std::vector<int> p(static_cast<size_t>(N) + 1);
  for (int k = 0; k <= N; ++k)
    p[k] = k < n ? static_cast<int>(std::trunc((k * 256.0 / n) * opacity)) / 256 : opacity;

  SeedGrain();
  tip_->MapPixels();
  if (!HasGrain()) {
    FillSmoothTip(p.data(), N, res);
    tipWidth_ = tipHeight_ = r;
    return;
  }
  for (int y = 0; y < 2 * r; ++y) {
    uint8_t* row = tip_->GetRowPtr(y);
    for (int x = 0; x < 2 * r; ++x) {
      const double e = std::sqrt(double(int64_t(r - y) * (r - y) + int64_t(r - x) * (r - x)));
      if (e >= r) {
        row[x] = 0;
        continue;
      }
      int v = p[N - static_cast<int>(res * e)];
      if (const int g = GrainPercent()) v = std::clamp(v * g / 100, 0, 255);
      row[x] = static_cast<uint8_t>(v);
    }
  }
  tipWidth_ = tipHeight_ = r;
}

void CSurfaceBrushStrokeClass::FillSmoothTip(const int* profile, int N, int res) {
  // The tip without grain is symmetric about its centre (r, r): row r - d and row r + d are equal,
  // and so are the columns r - d and r + d; row and column 0 lie at distance r or more and stay 0.
  // So only the rows 0..r are worked out, each from its right half, and the rows below are copies.
  const int r = tip_->GetWidth() / 2;
  const int workers = SurfaceWorkerCount();
  // A pixel at squared distance q from the centre is inside while q < r * r, and takes the profile
  // entry N - trunc(res * sqrt(q)). With res a power of two and q below 2^53, trunc(res * sqrt(q))
  // is the integer square root of res * res * q, which grows with the column: it is followed along
  // the row by integer steps instead of a square root per pixel.
  const int64_t inside = int64_t(r) * r;
  const int64_t res2 = int64_t(res) * res;
  tvx::os::ParallelRows(0, r + 1, workers, [&](int first, int last) {
    std::vector<uint8_t> half(static_cast<size_t>(r) + 1);
    for (int y = first; y < last; ++y) {
      const int64_t dy2 = int64_t(r - y) * (r - y);
      int64_t k = static_cast<int64_t>(std::sqrt(double(res2 * dy2)));
      while (k * k > res2 * dy2) --k;
      for (int d = 0; d <= r; ++d) {
        const int64_t q = dy2 + int64_t(d) * d;
        if (q >= inside) {
          std::fill(half.begin() + d, half.end(), uint8_t(0));
          break;
        }
        while ((k + 1) * (k + 1) <= res2 * q) ++k;
        half[static_cast<size_t>(d)] = static_cast<uint8_t>(profile[N - k]);
      }
      uint8_t* row = tip_->GetRowPtr(y);
      for (int x = 0; x < r; ++x) row[x] = half[static_cast<size_t>(r - x)];
      std::memcpy(row + r, half.data(), static_cast<size_t>(r));
    }
  });
  tvx::os::ParallelRows(r + 1, 2 * r, workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) std::memcpy(tip_->GetRowPtr(y), tip_->GetRowPtr(2 * r - y), size_t(2) * r);
  });
}

void CSurfaceBrushGrainClass::SeedGrain() {
  tvx::os::Srand(static_cast<uint32_t>(fixedSeed_ >= 0 ? fixedSeed_ : tvx::os::NowSeconds()));
}

int CSurfaceBrushGrainClass::GrainPercent() { return tvx::os::Rand() % range_ + base_; }

void CSurfaceBrushStrokeClass::MakeTipImage(CSurfaceData*& out) {
  delete out;
  out = nullptr;
  if (tip_) TipToImage(*tip_, out);
}

void CSurfaceBrushStrokeClass::MakeTipOutline(CSurfaceData*& out) {
  delete out;
  out = nullptr;
  if (!tip_) return;
  if (kind_ == Kind::FastSmooth) TipToOutline(*tip_, out, 64, 1);
  else TipToOutline(*tip_, out, 8, 8);
}

void CSurfaceBrushStrokeClass::Stroke(const s_BrushPressure& from, const s_BrushPressure& to) {
  CSurfaceData* cov = Coverage();
  if (!cov || !tip_) return;
  const int32_t W = cov->GetWidth(), H = cov->GetHeight();
  spans_.assign(static_cast<size_t>(H) + 8, s_RowEntry{});
  tip_->MapPixels();
  tipRows_.resize(static_cast<size_t>(tip_->GetHeight()));
  for (int y = 0; y < tip_->GetHeight(); ++y) tipRows_[y] = tip_->GetRowPtr(y);

  if (kind_ == Kind::Fast || kind_ == Kind::Matita || kind_ == Kind::Gesso) {
    if (paintedOnce_ && paintedOnce_->GetWidth() == W && paintedOnce_->GetHeight() == H) {
      // Only what the previous stroke wrote can be non-zero.
      for (int32_t y = dirtyTop_; y <= dirtyBottom_; ++y)
        std::memset(paintedOnce_->GetRowPtr(y) + dirtyLeft_, 0, static_cast<size_t>(dirtyRight_ - dirtyLeft_ + 1));
    } else {
      delete paintedOnce_;
      paintedOnce_ = nullptr;
      paintedOnce_ = new CSurfaceData(W, H, 1, CMemManager::ModeAuto);
    }
    dirtyTop_ = H;
    dirtyBottom_ = -1;
    dirtyLeft_ = W;
    dirtyRight_ = -1;
  }

  // FastSmooth halves the tip fields as integers (r = 3 gives a half-diagonal of sqrt(2)).
  const double w = kind_ == Kind::FastSmooth ? tipWidth_ / 2 : tipWidth_;
  const double h = kind_ == Kind::FastSmooth ? tipHeight_ / 2 : tipHeight_;
  const double c = std::sqrt(w * w + h * h);
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
  const double angle = 90 * 0.017453292519943295;
  const double px = c * (std::cos(angle) * ux - std::sin(angle) * uy);
  const double py = c * (std::sin(angle) * ux + std::cos(angle) * uy);
  const double ax = c * ux, ay = c * uy;

  const s_Vertex A{to.x - px, to.y - py, 0, 0};
  const s_Vertex B{to.x + px, to.y + py, 1, 1};
  const s_Vertex F{to.x + ax, to.y + ay, 1, 0};
  const s_Vertex C{from.x - px, from.y - py, 0, 0};
  const s_Vertex G{from.x + px, from.y + py, 1, 1};
  const s_Vertex E{from.x - ax, from.y - ay, 0, 1};
  // The cap ahead of the end point, the band as two triangles, the cap behind the start point.
  FillTriangle(A, F, B);
  FillTriangle(G, A, B);
  FillTriangle(G, C, A);
  FillTriangle(G, E, C);

  std::vector<s_RowEntry>().swap(spans_);
}

void CSurfaceBrushStrokeClass::FillTriangle(const s_Vertex& a, const s_Vertex& b, const s_Vertex& c) {
  const int32_t H = Coverage()->GetHeight();
  lastRow_ = -1000000;
  firstRow_ = 1000000;
  ScanEdge(a, b, H);
  ScanEdge(b, c, H);
  ScanEdge(c, a, H);
  firstRow_ = std::max(firstRow_, 0);
  lastRow_ = std::min(lastRow_, H - 1);
  for (int32_t y = firstRow_; y <= lastRow_; ++y) {
    s_RowEntry& e = spans_[y];
    switch (kind_) {
      case Kind::Fast:
        FillRow(y, e, [](uint8_t& cv, uint8_t* m, int I) {
          if (*m) return;
          cv = AccumulateCoverage(cv, I);
          *m = static_cast<uint8_t>(I);
        });
        break;
      case Kind::Matita:
      case Kind::Gesso:
        FillRow(y, e, [](uint8_t& cv, uint8_t* m, int I) {
          if (*m) return;
          cv = AccumulateCoverage(cv, I);
          *m = 255;
        });
        break;
      case Kind::Photo:
        FillRow(y, e, [](uint8_t& cv, uint8_t*, int I) { cv = static_cast<uint8_t>(std::max<int>(cv, I)); });
        break;
      case Kind::FastSmooth:
        FillRow(y, e, [](uint8_t& cv, uint8_t*, int I) { cv = static_cast<uint8_t>(cv + (((255 - cv) * I + 255) >> 11)); });
        break;
    }
  }
}

void CSurfaceBrushStrokeClass::ScanEdge(const s_Vertex& a, const s_Vertex& b, int32_t H) {
  if (Trunc(a.y) == Trunc(b.y)) return;
  const s_Vertex& s = a.y < b.y ? a : b;
  const s_Vertex& t = a.y < b.y ? b : a;
  const int32_t ys = Trunc(s.y), yt = Trunc(t.y);
  const double m = double(yt) - ys;
  const double dx = (t.x - s.x) / m, du = (double(t.u) - s.u) / m, dv = (double(t.v) - s.v) / m;
  const int32_t i0 = std::max(ys, 0);
  double x = s.x, u = s.u, v = s.v;
  if (ys < 0) {
    x += dx * -double(ys);
    u += du * -double(ys);
    v += dv * -double(ys);
  }
  const int32_t last = std::min(yt, H - 1);
  for (int32_t i = i0; i <= last; ++i, x += dx, u += du, v += dv) {
    s_RowEntry& e = spans_[i];
    const int32_t X = Trunc(x);
    if (e.x0 == s_RowEntry::kEmpty && e.x1 == s_RowEntry::kEmpty) {
      e.x0 = e.x1 = X;
      e.uL = e.uR = u;
      e.vL = e.vR = v;
    } else if (X < e.x0) {
      e.x0 = X;
      e.uL = u;
      e.vL = v;
    } else if (X > e.x1) {
      e.x1 = X;
      e.uR = u;
      e.vR = v;
    }
  }
  lastRow_ = std::max({lastRow_, i0, yt});
  firstRow_ = std::min({firstRow_, i0, yt});
}

template <class Merge>
void CSurfaceBrushStrokeClass::FillRow(int32_t y, s_RowEntry& e, Merge merge) {
  CSurfaceData* cov = Coverage();
  const int32_t W = cov->GetWidth();
  auto makeEmpty = [&e] { e = s_RowEntry{}; };
  if (e.x0 > e.x1) {
    std::swap(e.x0, e.x1);
    std::swap(e.uL, e.uR);
    std::swap(e.vL, e.vR);
  }
  const int64_t n = int64_t(e.x1) - e.x0;
  if (n <= 0) return makeEmpty();
  const double du = (e.uR - e.uL) / double(n), dv = (e.vR - e.vL) / double(n);
  int32_t x0 = e.x0, x1 = e.x1;
  double u = e.uL, v = e.vL;
  if (x0 < 0) {
    u += du * -double(x0);
    v += dv * -double(x0);
    x0 = 0;
  }
  if (x0 > W - 1 || x1 < 0) return makeEmpty();
  x1 = std::min(x1, W - 1);

  const int tw = tip_->GetWidth(), th = tip_->GetHeight();
  uint8_t* c = cov->GetRowPtr(y);
  uint8_t* m = paintedOnce_ && kind_ != Kind::Photo && kind_ != Kind::FastSmooth ? paintedOnce_->GetRowPtr(y) : nullptr;
  uint8_t unused = 0;
  for (int32_t x = x0; x <= x1; ++x, u += du, v += dv) {
    const int I = tipRows_[Texel(th * v, th)][Texel(tw * u, tw)];
    merge(c[x], m ? m + x : &unused, I);
  }
  if (m) {
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y);
    dirtyLeft_ = std::min(dirtyLeft_, x0);
    dirtyRight_ = std::max(dirtyRight_, x1);
  }
  cov->GetViewSurfaceData()->AddSpan(y, x0, x1 + 1);
  makeEmpty();
}
