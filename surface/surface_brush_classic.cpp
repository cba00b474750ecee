/*
 * Turns pointer segments into coverage by stamping a tip image along them. AdoptTip must supply
 * the tip and its row spans first, for Stamp returns without one. Stroke walks a segment at
 * whole-pixel spacing, updating opacity and the interpolated point values after each position.
 * Stamp clips the tip to the coverage and consults the row spans left by earlier stamps to choose
 * the columns it adds to.
 */
#include "surface/surface_brush_classic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "surface/surface_data.h"
#include "surface/view_surface_data.h"

CSurfaceBrushClassicClass::~CSurfaceBrushClassicClass() { delete tip_; }

void CSurfaceBrushClassicClass::AdoptTip(CSurfaceData* tip) {
  delete tip_;
  tip_ = tip;
  tipWidth_ = tipHeight_ = 0;
  if (!tip_) return;
  tipWidth_ = tip_->GetWidth();
  tipHeight_ = tip_->GetHeight();
  CViewSurfaceData* spans = tip_->GetViewSurfaceData();
  spans->Reset();
  for (int y = 0; y < tipHeight_; ++y) {
    const uint8_t* row = tip_->GetRowPtr(y);
    int first = -1, last = -1;
    for (int x = 0; x < tipWidth_; ++x)
      if (row[x]) {
        if (first < 0) first = x;
        last = x;
      }
    // The span runs from the first non-zero byte to just past the last, gaps included: 0 0 5 0 7 0
    // gives 2 to 5.
    if (first >= 0) spans->AddSpan(y, first, last + 1);
  }
}

void CSurfaceBrushClassicClass::MakeTipImage(CSurfaceData*& out) {
  delete out;
  out = nullptr;
  if (tip_) TipToImage(*tip_, out);
}

void CSurfaceBrushClassicClass::MakeTipOutline(CSurfaceData*& out) {
  delete out;
  out = nullptr;
  if (tip_) TipToOutline(*tip_, out, 64, 1);
}

void CSurfaceBrushClassicClass::Stamp(int32_t x, int32_t y) {
  CSurfaceData* cov = Coverage();
  if (!tip_ || !cov) return;
  CViewSurfaceData* covSpans = cov->GetViewSurfaceData();
  const CViewSurfaceData* tipSpans = tip_->GetViewSurfaceData();
  const int64_t w = tipWidth_, h = tipHeight_, W = cov->GetWidth(), H = cov->GetHeight();
  // A tip 5 wide at x = 1 has x0 = -1 and cs = 1, so its columns 1 to 4 land on coverage columns 0
  // to 3.
  const int64_t x0 = int64_t(x) - w / 2, y0 = int64_t(y) - h / 2;
  const int64_t cs = std::max<int64_t>(0, -x0), rs = std::max<int64_t>(0, -y0);
  const int64_t ce = x0 + w >= W ? W - x0 : w;
  const int64_t re = y0 + h >= H ? H - y0 : h;
  const int strength = static_cast<int>(opacity_) & 255;

  const int64_t first = std::max<int64_t>(rs, tipSpans->GetMinRow());
  const int64_t end = std::min<int64_t>(re, int64_t(tipSpans->GetMaxRow()) + 1);
  for (int64_t i = first; i < end; ++i) {
    int32_t s0, s1;
    tipSpans->GetSpan(static_cast<int32_t>(i), s0, s1);
    const int64_t L = std::max<int64_t>(s0, cs) + x0;
    const int64_t R = std::min<int64_t>(s1, ce) + x0;
    if (R <= L) continue;  // nothing of this tip row lies inside the coverage
    const int32_t row = static_cast<int32_t>(y0 + i);
    int32_t A, B;
    covSpans->GetSpan(row, A, B);
    int64_t p0 = L, p1 = R;
    if (A <= L && R <= B) continue;
    if (!(R <= A || L >= B)) {
      // With 10 to 20 already spanned, a stamp over 15 to 25 keeps 20 to 25, and one over 5 to 15
      // keeps 5 to 10.
      if (R < B) p1 = A;
      else if (A < L) p0 = B;
    }
    if (p1 <= p0) continue;
    covSpans->AddSpan(row, static_cast<int32_t>(p0), static_cast<int32_t>(p1));
    const uint8_t* t = tip_->GetRowPtr(static_cast<int>(i));
    uint8_t* c = cov->GetRowPtr(row);
    for (int64_t X = p0; X < p1; ++X) c[X] = AccumulateCoverage(c[X], t[X - x0] * strength / 255);
  }
}

void CSurfaceBrushClassicClass::Stroke(const s_BrushPressure& from, const s_BrushPressure& to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  const float sx = n > 0 ? static_cast<float>(dx) / n : 0.0f;
  const float sy = n > 0 ? static_cast<float>(dy) / n : 0.0f;
  spacing_ = static_cast<float>(std::abs(static_cast<int>(spacing_)));
  // Zero would keep the loop below from advancing and make a % step divide by zero.
  if (static_cast<int>(spacing_) == 0) spacing_ = 1.0f;
  const int step = static_cast<int>(spacing_);

  current_ = from;
  if (n > 0) {
    int lastX = from.x - 1, lastY = from.y - 1;
    int a = static_cast<int>(carry_);
    for (; a <= n; a = static_cast<int>(a + spacing_)) {
      const float px = sx * a + from.x, py = sy * a + from.y;
      if (px == static_cast<float>(lastX) && py == static_cast<float>(lastY)) continue;
      lastX = static_cast<int>(px);
      lastY = static_cast<int>(py);
      StampAt(lastX, lastY);
      // The cap matters because Stamp keeps only the low 8 bits: 256 would stamp with strength 0.
      opacity_ = std::min(opacity_ + opacityStep_, 255.0f);
      for (int k = 0; k < 3; ++k)
        current_.value[k] = static_cast<int32_t>(int64_t(a) * (int64_t(to.value[k]) - from.value[k]) / n + from.value[k]);
    }
    carry_ = static_cast<float>(a % step);
  }
  current_ = to;
  // The end point is stamped even when the spacing steps over it, and a segment of no length gets
  // just this stamp.
  StampAt(to.x, to.y);
}
