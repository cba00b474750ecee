/*
 * Draws the picker into two off-screen pictures and turns mouse drags into a new fColorSelect.
 * DrawRGB renders cube, bars and strip into fB; DrawRects copies fB to fA, adds markers, values
 * and frames, and copies the result back; Paint then shows fB. DrawRects also stores the marker
 * positions in fBarY and fHandle, which OnMarker tests, so the mouse follows the last drawing. A
 * colour change has to go through Ridisegno, which makes the next paint wipe the old markers.
 * MouseDown chooses a drag state, MouseMove applies it and MouseUp ends it.
 */
#include "controls/my_color_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// About 0.866, the horizontal share of a slanted cube edge in isometric view; the vertical share
// is one half.
const double kSqrt075 = std::sqrt(0.75);

// Rounds towards minus infinity, unlike a plain cast: -12.6 becomes -13, which matters for the
// negative dx.
int Floor(double v) { return static_cast<int>(std::floor(v)); }

// Drops points outside the picture, so the drawing loops need no bounds of their own. A pixel has
// red above blue, the reverse of TColor, and each channel is cut to its low byte, not clamped.
void PutPixel(TBitmap& picture, int x, int y, int r, int g, int b) {
  if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return;
  picture.ScanLine(y)[x] = 0xFF000000u | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

}  // namespace

// Splits the width into a square of side S for cube and bars and a kBand margin for strip and
// panel. Width 238 gives S 188, c 94, dx -13, m 3, y0 9, ox 84, bx 168 and bh 169.
TMyColorBox::Geometry::Geometry(int width)
    : S(width - kBand),
      c(S / 2),
      dx(Floor((kSqrt075 - 1) * S / 2)),
      m(S / 50),
      y0(S / 20),
      ox(c + dx + m),
      a(0),
      bx(Floor(S + 1.5 * dx)),
      bw(0),
      bh(S - 1 - 2 * y0),
      s(S / 510.0) {
  // Set in the body because s is initialised last. This is the horizontal reach of a full red or
  // green axis, 81 pixels at width 238.
  a = Floor(kSqrt075 * s * 255);
  bw = S - 1 - bx;
}

TMyColorBox::TMyColorBox(QWidget* parent) : TMyCustomControl(parent) {
  setFocusPolicy(Qt::TabFocus);  // a press does not take the focus
  fDoubleBuffered = false;
  resize(238, 238);
  SetBitmap();
}

// --- properties ---------------------------------------------------------------------------------

void TMyColorBox::SetCProperty(int index, TColor value) {
  if (index == 20) fColor = value;
  if (index == 21) fColorSelect = value;
  // OnColorChange is not raised here; the mouse handlers do that.
  Ridisegno();
}

void TMyColorBox::SetBProperty(int, bool) { Ridisegno(); }
void TMyColorBox::SetDProperty(int, double) { Ridisegno(); }
void TMyColorBox::SetIProperty(int, int) { Ridisegno(); }
void TMyColorBox::SetASProperty(int, const QString&) { Ridisegno(); }

// Even a read asks for a redraw, hence the cast. No index has a value, so the result is 0.
double TMyColorBox::GetDProperty(int) const {
  const_cast<TMyColorBox*>(this)->Ridisegno();
  return 0.0;
}

// Only marks the cube as stale and asks for a paint. Until that paint, fA and fB keep the old
// drawing, and PickFromPicture reads from it.
void TMyColorBox::Ridisegno() {
  fCubeRendered = false;
  Invalidate();
}

// A width of 600 becomes 560, 100 becomes 180 and 300 stays. fK is half a marker's side and also
// the reach of the hit test, so a marker is grabbed where it is drawn.
void TMyColorBox::SetSize(int w) {
  fCubeRendered = false;
  fA.Canvas()->Font = fB.Canvas()->Font = Font();
  int side = w;
  if (w > 560) {
    fK = 3;
    side = 560;
  } else if (w >= 180 && w < 330) {
    fK = 2;
  } else if (w >= 330 && w < 560) {
    fK = 3;
  } else if (w == 560) {
    fK = 2;
  } else {
    side = 180;
  }
  resize(side, side);
  // The stored marker positions belong to the old size, so a drag in progress ends here.
  fDragState = kIdle;
  SetBitmap();
}

void TMyColorBox::SetBitmap() {
  fA.SetSize(width(), height());
  fB.SetSize(width(), height());
}

// Leaves one pixel in each picture. SetNewColor then does nothing, while Paint notices the wrong
// size and restores it.
void TMyColorBox::ClearBitmap() {
  fA.SetSize(1, 1);
  fB.SetSize(1, 1);
}

void TMyColorBox::Resize() {
  SetSize(width());
  Ridisegno();
}

// Renders the colour already held in fColorSelect into both pictures without waiting for a paint.
void TMyColorBox::SetNewColor(TColor) {
  if (fB.Width() <= 1) return;
  DrawRGB(fB);
  DrawRects(fA, fB);
}

// --- rendering ----------------------------------------------------------------------------------

TColor TMyColorBox::ColorScheme(double x) {
  // Eleven segments of 100 steps: magenta, blue, cyan, green, yellow and red at full strength,
  // then a pale round with channels between 0.5 and 0.85. For x = 0.25, p is 275, so green is 1
  // and blue 0.25, giving 0x3FFF00. From x = 1 on no segment matches and the result is black.
  const double p = x * 1100;
  const int n = Floor(p);
  double r = 0, g = 0, b = 0;
  if (n >= 0 && n < 100) r = (100 - p) / 100, b = 1;
  else if (n >= 100 && n < 200) g = (p - 100) / 100, b = 1;
  else if (n >= 200 && n < 300) g = 1, b = (300 - p) / 100;
  else if (n >= 300 && n < 400) r = (p - 300) / 100, g = 1;
  else if (n >= 400 && n < 500) r = 1, g = (500 - p) / 100;
  else if (n >= 500 && n < 600) r = 0.85 + 0.15 * (600 - p) / 100, g = 0.5 * (p - 500) / 100, b = 0.85 * (p - 500) / 100;
  else if (n >= 600 && n < 700) r = 0.5 + 0.35 * (700 - p) / 100, g = 0.5, b = 0.85;
  else if (n >= 700 && n < 800) r = 0.5, g = 0.5 + 0.35 * (p - 700) / 100, b = 0.85;
  else if (n >= 800 && n < 900) r = 0.5, g = 0.85, b = 0.5 + 0.35 * (900 - p) / 100;
  else if (n >= 900 && n < 1000) r = 0.5 + 0.35 * (p - 900) / 100, g = 0.85, b = 0.5;
  else if (n >= 1000 && n < 1100) r = 0.85, g = 0.5 + 0.35 * (1100 - p) / 100, b = 0.5;
  return Floor(r * 255) | Floor(g * 255) << 8 | Floor(b * 255) << 16;
}

void TMyColorBox::DrawRGB(TBitmap& picture) {
  // The markers are drawn over this picture, so skipping is right only while the colour and size
  // are unchanged.
  if (fCubeRendered) return;
  const int W = width();
  const Geometry g(W);
  const int S = g.S;
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush = {ParentColor ? GetParentColor(this) : fColor, bsSolid};
  canvas.FillRect({0, 0, W, W + kBand});
  // Channel bars.
  const int third = g.bw / 3;
  // Brightness falls down the bar: at width 238 the first row, y = 10, gets 254 and the last, y =
  // 177, gets 3.
  for (int y = g.y0 + 1; y <= S - 2 - g.y0; ++y) {
    const int v = 255 - ((y - g.y0) * 255) / (S - 2 * g.y0);
    for (int x = g.bx; x <= S - 2; ++x) {
      if (x < g.bx + third)
        PutPixel(picture, x - 1, y, v, 0, 0);
      else if (x < g.bx + 2 * third)
        PutPixel(picture, x - 1, y, 0, v, 0);
      else
        PutPixel(picture, x - 1, y, 0, 0, v);
    }
  }
  // The three faces that meet at black.
  const double s = g.s;
  // Red is 0 on this face. Green grows with j to the right and down, blue falls with i straight
  // down, so the point i = 254, j = 0 is almost black and lies next to the centre vertex.
  for (int i = 0; i <= 254; ++i)
    for (int j = 0; j <= 254; ++j)
      PutPixel(picture, Floor(j * kSqrt075 * s) + g.c + g.dx + g.m, Floor((i + j / 2.0) * s) + 1, 0, j, 255 - i);
  // Green is 0 here. The face starts g.a pixels left of the centre line, and red falls as j moves
  // right and up towards it.
  for (int i = 0; i <= 254; ++i)
    for (int j = 0; j <= 254; ++j)
      PutPixel(picture, Floor(j * kSqrt075 * s) + g.c - g.a + g.dx + g.m,
               Floor((i - j / 2.0) * s) + Floor(127.5 * s) + 1, 255 - j, 0, 255 - i);
  // Blue is 0 here. Both loops move right, i upwards and j downwards, which puts red at the left
  // corner, green at the right and yellow at the bottom.
  for (int i = 0; i <= 254; ++i)
    for (int j = 0; j <= 254; ++j)
      PutPixel(picture, Floor((kSqrt075 * (i + j) - 1) * s) + g.c - g.a + g.dx + g.m,
               Floor((j - i) / 2.0 * s) + g.c + Floor(127.5 * s) + 1, 255 - i, j, 0);
  // The strip: black to the scheme colour to white, and a grey ramp.
  for (int y = 0; y <= S + 48; ++y) {
    const TColor q = ColorScheme(y / double(S + 50));
    const int qc[3] = {q & 0xFF, q >> 8 & 0xFF, q >> 16 & 0xFF};
    // Black at x = S, the full scheme colour at S + 21; a channel of 255 is 121 at S + 10.
    for (int x = S; x <= S + 21; ++x)
      PutPixel(picture, x, y, Floor(qc[0] * (x - S) / 21.0), Floor(qc[1] * (x - S) / 21.0),
               Floor(qc[2] * (x - S) / 21.0));
    // f falls from 1 to 1/22, so the last column is nearly white.
    for (int x = S + 22; x <= S + 43; ++x) {
      const double f = 1 - (x - S - 22) / 22.0;
      PutPixel(picture, x, y, Floor((qc[0] - 255) * f + 255), Floor((qc[1] - 255) * f + 255),
               Floor((qc[2] - 255) * f + 255));
    }
    const int grey = Floor(255 - 255.0 * y / (S + 48));
    for (int x = S + 44; x <= S + 49; ++x) PutPixel(picture, x, y, grey, grey, grey);
  }
  // The axes from the centre vertex.
  canvas.Pen = {clBlack, psSolid, pmCopy};
  const int half = Floor(127.5 * s);
  canvas.MoveTo(g.ox, 1);
  canvas.LineTo(g.ox, g.c + 1);
  canvas.MoveTo(g.ox - g.a, half + g.c + 1);
  canvas.LineTo(g.ox, g.c + 1);
  canvas.MoveTo(g.ox + g.a, half + g.c + 1);
  canvas.LineTo(g.ox, g.c + 1);
  canvas.Brush = {fColorSelect, bsSolid};
  // dx is negative, so the right and bottom edges lie beyond g.m: 3 to 29 at width 238.
  canvas.FillRect({g.m, g.m, g.m - 2 * g.dx, g.m - 2 * g.dx});
  fCubeRendered = true;
}

// Places everything that depends on fColorSelect. B ends up with the markers too, so after a
// colour change it must be rendered anew before the next call.
void TMyColorBox::DrawRects(TBitmap& A, TBitmap& B) {
  const Geometry g(width());
  const int S = g.S, k = fK;
  const int R = fColorSelect & 0xFF, G = fColorSelect >> 8 & 0xFF, Bl = fColorSelect >> 16 & 0xFF;
  const int bh = std::max(g.bh, 1);
  // Channel 0 sits at the bar's foot and 255 at its top, y0. At width 238, red 141 gives 178 - 93
  // = 85, and MouseMove turns y = 85 back into 141.
  fBarY[0] = (S - 1 - g.y0) - (R * bh) / 255;
  fBarY[1] = (S - 1 - g.y0) - (G * bh) / 255;
  fBarY[2] = (S - 1 - g.y0) - (Bl * bh) / 255;
  const int vB = g.c - (Bl * g.c) / 255;
  fHandle[2] = {g.ox, vB};
  // The red handle moves left and down from the centre vertex, the green one right and down, the
  // blue one straight up. Red 141 at width 238 lands on (38, 120).
  fHandle[0] = {Floor(g.c - kSqrt075 * g.s * R + g.dx + g.m), Floor(R * g.s / 2 + g.c + 1)};
  fHandle[1] = {Floor(kSqrt075 * g.s * G + g.c + g.dx + g.m), Floor(G * g.s / 2 + g.c + 1)};
  A.Canvas()->Draw(0, 0, B);
  TCanvas& cv = *A.Canvas();
  const int third = g.bw / 3;
  cv.Pen = {clWhite, psSolid, pmCopy};
  cv.Brush.Style = bsClear;
  cv.Rectangle(g.bx - 1, fBarY[0] - k, g.bx + third, fBarY[0] + k);
  cv.Rectangle(g.bx + third, fBarY[1] - k, g.bx + 2 * third, fBarY[1] + k);
  cv.Rectangle(g.bx + 2 * third, fBarY[2] - k, S - 1, fBarY[2] + k);
  // The box the colour's components span in the cube.
  const QPoint T(g.ox, vB), PR = fHandle[0], PG = fHandle[1];
  // Corners are sums of axis offsets from the centre: adding blue shifts a point up by g.c - vB,
  // and RG adds the red and green offsets.
  const QPoint TR(PR.x(), PR.y() - g.c + vB), TG(PG.x(), PG.y() - g.c + vB);
  const QPoint RG(PR.x() + PG.x() - g.ox, PR.y() + PG.y() - g.c);
  const QPoint TRG(PR.x() + PG.x() - g.ox, PR.y() + PG.y() + vB - 2 * g.c);
  cv.Pen.Color = clRed;
  const std::pair<QPoint, QPoint> edges[] = {{T, TR},  {T, TG},   {TR, PR},  {TG, PG},  {PR, RG},
                                             {PG, RG}, {TR, TRG}, {TG, TRG}, {RG, TRG}};
  for (const auto& [from, to] : edges) {
    cv.MoveTo(from.x(), from.y());
    cv.LineTo(to.x(), to.y());
  }
  cv.Pen.Color = clSilver;
  for (const QPoint& h : {fHandle[2], fHandle[0], fHandle[1]}) cv.Rectangle(h.x() - k, h.y() - k, h.x() + k, h.y() + k);
  cv.Pen.Color = clWhite;
  // The ball takes the colour selected at the previous call, as fLastBrush is updated only further
  // down.
  cv.Brush = {fLastBrush, bsSolid};
  cv.Ellipse(TRG.x() - k, TRG.y() - k, TRG.x() + k, TRG.y() + k);
  cv.Brush.Style = bsClear;
  if (fPanelMode == 0) {
    const int th = cv.TextHeight("I"), lg = 2 * cv.TextWidth("G"), cw = cv.TextWidth("55555555");
    const int rows[3] = {S + 5, S + 7 + th, S + 9 + 2 * th};
    double h, sat, v, hh, l, ss;
    RGBToHSV(R, G, Bl, &h, &sat, &v);
    RGBToHLS(R, G, Bl, &hh, &l, &ss);
    // toUpper also raises the prefix, so it is put back: 141 becomes 0x8D.
    const auto hex = [](int value) { return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')).toUpper().replace("0X", "0x"); };
    const QString columns[4][3][2] = {
        {{"R", QString::number(R)}, {"G", QString::number(G)}, {"B", QString::number(Bl)}},
        {{"H", QString::number(Floor(h))}, {"S", QString::number(Floor(sat))}, {"V", QString::number(Floor(v))}},
        {{"H", QString::number(Floor(hh))}, {"L", QString::number(Floor(l))}, {"S", QString::number(Floor(ss))}},
        {{"R", hex(R)}, {"G", hex(G)}, {"B", hex(Bl)}},
    };
    cv.Font.Color = Font().Color;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 3; ++row) {
        cv.TextOut(g.m + col * cw, rows[row], columns[col][row][0]);
        cv.TextOut(g.m + col * cw + lg, rows[row], columns[col][row][1]);
      }
  } else if (fPanelMode == 1) {
    cv.Pen.Color = clWhite;
    cv.Rectangle(0, S + 2, S, S + 50);
  }
  cv.Brush.Style = bsClear;
  cv.Pen.Color = clBtnShadow;
  cv.Rectangle(0, 0, S, S + 3);
  cv.Rectangle(0, S + 2, S, S + 50);
  cv.Rectangle(S - 1, 0, S + 50, S + 50);
  cv.Brush = {clWindowText, bsSolid};
  cv.Pen.Color = clWindowText;
  // This corner square is the button that switches the panel mode; MouseDown and MouseMove test
  // the same bounds.
  cv.Rectangle(S - g.y0, S + 2 - g.y0, S, S + 3);
  const int e = g.y0 / 2;
  cv.Brush.Color = clBtnShadow;
  cv.Pen.Color = clBtnShadow;
  cv.Ellipse(S - e - e / 2, S + 2 - e - e / 2, S - e / 2, S + 2 - e / 2);
  cv.Brush = {fColorSelect, bsSolid};
  cv.FillRect({g.m, g.m, g.m - 2 * g.dx, g.m - 2 * g.dx});
  fLastBrush = fColorSelect;
  B.Canvas()->Draw(0, 0, A);
}

void TMyColorBox::Paint() {
  Canvas()->Brush.Style = bsClear;
  fA.Canvas()->Font = fB.Canvas()->Font = Canvas()->Font = Font();
  // Covers pictures shrunk by ClearBitmap; new pictures are blank, so the cube has to be rendered
  // again.
  if (fB.Width() != width() || fB.Height() != height()) SetBitmap(), fCubeRendered = false;
  DrawRGB(fB);
  DrawRects(fA, fB);
  Canvas()->Draw(0, 0, fB);
}

// --- mouse --------------------------------------------------------------------------------------

bool TMyColorBox::OnMarker(int which, int X, int Y, const Geometry& g) const {
  const int k = fK, third = g.bw / 3;
  switch (which) {
    case 0: return g.bx <= X && X <= third + g.bx + 1 && std::abs(Y - fBarY[0]) <= k;
    case 1: return third + g.bx + 1 <= X && X <= 2 * third + g.bx + 1 && std::abs(Y - fBarY[1]) <= k;
    case 2: return 2 * third + g.bx + 1 <= X && X <= g.S - 1 && std::abs(Y - fBarY[2]) <= k;
    default: {
      const QPoint h = fHandle[which - 3];
      return std::abs(X - h.x()) <= k && std::abs(Y - h.y()) <= k;
    }
  }
}

void TMyColorBox::PickFromPicture(int X, int Y) {
  // A negative result means no pixel was there, so the colour stays.
  const TColor picked = fA.Canvas()->Pixel(X, Y);
  if (picked >= 0) fColorSelect = picked;
}

void TMyColorBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const Geometry g(width());
  const int S = g.S;
  int state = -1;
  // Markers are tested before the areas below them, and the first match wins: for black the three
  // handles meet at the centre and red is taken.
  for (int which = 0; which < 6 && state < 0; ++which)
    if (OnMarker(which, X, Y, g)) state = which;
  if (state >= 0) {
    fDragState = state;
  } else if (X > S) {
    fDragState = kStrip;
    PickFromPicture(X, Y);
  } else if (Y > S + 2 && X < S) {
    fDragState = kPanel;
  } else if (S - g.y0 < X && X < S && S + 2 - g.y0 < Y && Y < S + 3) {
    fPanelMode = (fPanelMode + 1) % 3;
    Ridisegno();
  } else {
    fDragState = kIdle;
  }
  // A press on a marker only starts the drag; the colour follows with the first move, though the
  // event is raised already.
  if (fDragState != kIdle) {
    Ridisegno();
    RaiseEvent(OnColorChange, this, fColorSelect);
  }
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyColorBox::MouseMove(TShiftState Shift, int X, int Y) {
  const Geometry g(width());
  const int S = g.S;
  bool cross = X > S;
  for (int which = 0; which < 6 && !cross; ++which) cross = OnMarker(which, X, Y, g);
  const bool hand = (fPanelMode != 0 && Y > S + 2 && X < S) ||
                    (S - g.y0 < X && X < S && S + 2 - g.y0 < Y && Y < S + 3);
  if (cross)
    setCursor(Qt::CrossCursor);
  else if (hand)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  // Leaving the strip during a drag keeps the last colour picked.
  if (fDragState == kStrip && X > S + 1) PickFromPicture(X, Y);
  const auto setChannel = [this](int shift, int value) {
    fColorSelect = (fColorSelect & ~(0xFF << shift)) | (value & 0xFF) << shift;
  };
  const int bh = std::max(g.bh, 1), a = std::max(g.a, 1), c1 = std::max(g.c - 1, 1);
  switch (fDragState) {
    case 0:
    case 1:
    case 2: {
      // Without the clamp the value would wrap: two pixels above the bar at width 238 give 258,
      // which the byte mask turns into 2.
      const int y = std::clamp(Y, g.y0, S - 1 - g.y0);
      setChannel(8 * fDragState, 255 - ((y - g.y0) * 255) / bh);
      break;
    }
    // Each handle follows one coordinate only, X for red and green, Y for blue. Red is 255 at the
    // left end, ox - a, and 0 at the centre.
    case 3: setChannel(0, 255 - ((std::clamp(X, g.ox - g.a, g.ox) - (g.ox - g.a)) * 255) / a); break;
    case 4: setChannel(8, 255 - ((g.ox + g.a - std::clamp(X, g.ox, g.ox + g.a)) * 255) / a); break;
    case 5: setChannel(16, 255 - ((std::clamp(Y, 1, g.c) - 1) * 255) / c1); break;
    default: break;
  }
  if (fDragState != kIdle) {
    Ridisegno();
    RaiseEvent(OnColorChange, this, fColorSelect);
  }
  RaiseEvent(OnMouseMove, this, Shift, X, Y);
}

void TMyColorBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  fDragState = kIdle;
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyColorBox::focusInEvent(QFocusEvent* event) {
  Ridisegno();
  TMyCustomControl::focusInEvent(event);
}

void TMyColorBox::focusOutEvent(QFocusEvent* event) {
  Ridisegno();
  TMyCustomControl::focusOutEvent(event);
}

namespace MyColorBox {
namespace {
int g_uses = 0;
}
// A plain counter: Initialize and Finalize must be paired, and nothing is created or freed at
// zero.
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyColorBox
