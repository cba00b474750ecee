/*
 * Strokes a rectangle of the picture and one of four line layouts inside it onto a canvas. The
 * rectangle is held in image coordinates and scaled and shifted at draw time, so zooming or
 * scrolling never changes it. An unknown layout leaves just the outline.
 */
#include "engine/guides.h"

#include <cmath>
#include <cstring>

#include "engine/line_canvas.h"

namespace {

// Each side's golden offset is about 0.381964 of it.
constexpr double kGoldenFactor = 1.618 * 0.23607176581680827;

int32_t Trunc(float v) { return static_cast<int32_t>(std::trunc(v)); }

void Line(CLineCanvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

}  // namespace

void CTavrix_ProporzioniDivine::SaveRect() { std::memcpy(savedRect, rect, sizeof rect); }

void CTavrix_ProporzioniDivine::SetRect(const int32_t values[6]) { std::memcpy(rect, values, sizeof rect); }

void CTavrix_ProporzioniDivine::CoverImage(int32_t width, int32_t height) {
  penWidth = 1;
  const int32_t whole[6] = {0, 0, width, height, width, height};
  SetRect(whole);
}

void CTavrix_ProporzioniDivine::Draw(CLineCanvas& c, double zoom, const s_Point& offset, PenStyle style) const {
  // The offset comes off after scaling, so it is in canvas pixels: edge 101 at zoom 0.5 with
  // offset 10 gives 40.5, cut to 40.
  const int32_t L = static_cast<int32_t>(std::trunc(zoom * rect[0] - offset.x));
  const int32_t T = static_cast<int32_t>(std::trunc(zoom * rect[1] - offset.y));
  const int32_t R = static_cast<int32_t>(std::trunc(zoom * rect[2] - offset.x));
  const int32_t B = static_cast<int32_t>(std::trunc(zoom * rect[3] - offset.y));
  c.SetPenStyle(style);
  c.SetPenMode(PenMode::Xor);
  c.SetPenWidth(penWidth);
  c.Rectangle(L, T, R, B);
  // A side of 300 gives about 114.59, so its lines fall 114 in from either edge.
  const float gh = static_cast<float>((double(B) - T) * kGoldenFactor);
  const float gw = static_cast<float>((double(R) - L) * kGoldenFactor);
  switch (layout) {
    // Doubling comes before truncation: a height of 200 puts the lines at 66 and 133, where
    // doubling the truncated third would give 132.
    case kThirds: {
      const float h3 = static_cast<float>((double(B) - T) * (1.0 / 3));
      const float w3 = static_cast<float>((double(R) - L) * (1.0 / 3));
      Line(c, L, T + Trunc(h3), R, T + Trunc(h3));
      Line(c, L, T + Trunc(2 * h3), R, T + Trunc(2 * h3));
      Line(c, L + Trunc(w3), T, L + Trunc(w3), B);
      Line(c, L + Trunc(2 * w3), T, L + Trunc(2 * w3), B);
      break;
    }
    case kGoldenSection:
      Line(c, L, T + Trunc(gh), R, T + Trunc(gh));
      Line(c, L, B - Trunc(gh), R, B - Trunc(gh));
      Line(c, L + Trunc(gw), T, L + Trunc(gw), B);
      Line(c, R - Trunc(gw), T, R - Trunc(gw), B);
      break;
    case kGoldenDiagonal:
      Line(c, L, T, R, B);
      Line(c, L + Trunc(gw), T, L, B);
      Line(c, R, T, R - Trunc(gw), B);
      break;
    // The previous layout turned upside down: top and bottom change places, the horizontal offsets
    // stay.
    case kGoldenDiagonalMirrored:
      Line(c, L, B, R, T);
      Line(c, L, T, L + Trunc(gw), B);
      Line(c, R - Trunc(gw), T, R, B);
      break;
    default: break;
  }
}
