/*
 * Paints a progress bar in a fixed design of 18 rows and, when buffered, stretches it to the
 * control's height. SetIProperty takes range and position, derives fRange and fOffset from them
 * and paints at once; FillWidth and GetFormatString take the progress from those two alone, so
 * they must be up to date before a paint. Paint lays down border and trough, then the fill, then
 * the text, the later parts over the earlier. The fill's colours come from a table indexed by
 * colour set and band.
 */
#include "controls/my_progress_bar.h"

#include <algorithm>

#include "platform/os/number_text.h"

namespace {

constexpr int kBands = 14;

// Band colours (0x00BBGGRR) of the filled part, by colour set.
constexpr TColor kColorSets[3][kBands] = {
    {0x9CC3FF, 0x94BEFF, 0x8CBAFF, 0x84B6FF, 0x7BAEFF, 0x73AAFF, 0x6BA6FF, 0x63A2FF, 0x1071FF, 0x1875FF, 0x398AFF,
     0x84B6FF, 0x63A2FF, 0x3182FF},
    {0xD8B4A9, 0xD3AFA2, 0xD1A79A, 0xCC9E90, 0xCC9C8C, 0xC69585, 0xC48F7D, 0xC18776, 0xA0472E, 0xA34D35, 0xAF6852,
     0xCC9E90, 0xC18776, 0xAF644D},
    {0xA8AAD3, 0xA0A2CB, 0x9999CF, 0x9494CA, 0x8E8FCB, 0x8586C2, 0x7C7EBF, 0x787ABB, 0x2E339A, 0x3738A0, 0x5759A0,
     0x8C8ED5, 0x7475C5, 0x5152A2}};

// First design row of each band; band 8 spans rows 9-11.
constexpr int kBandFirstRow[kBands + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17};

// The trough's interior: first row, one past the last row, colour.
struct TroughBand {
  int first, end;
  TColor color;
};
// The bands must join without gaps from row 1 up to 17: rows 0 and 17 are the border, and a
// skipped row would show the background.
constexpr TroughBand kTrough[] = {{1, 3, 0xF7F7F7},  {3, 5, 0xF7F3F7},   {5, 8, 0xEFF3F7},
                                  {8, 9, 0xE7E7EF},  {9, 12, 0xE7EBEF},  {12, 13, 0xEFEFE7},
                                  {13, 14, 0xEFF3F7}, {14, 16, 0xEFEFF7}, {16, 17, 0xF7F7FF}};

}  // namespace

TMyProgressBar::TMyProgressBar(QWidget* parent) : TGraphicControl(parent) {
  // With this attribute Qt does not erase the background before a paint, so Paint has to cover the
  // whole control.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(128, 42);
  fBarPair.Prepare(fColorBarStart, fColorBarEnd);
}

TColor TMyProgressBar::BandColor(TUbuntuProgressColorSets set, int band) {
  // SetColorSetIndex casts any int to the enum, so the stored set can lie outside the table; a set
  // of 7 ends up on row 2.
  const int s = std::clamp<int>(set, csOriginal, csRed);
  return kColorSets[s][std::clamp(band, 0, kBands - 1)];
}

// kBands itself is a valid argument: BandFirstRow(14) gives 17, the row after band 13.
int TMyProgressBar::BandFirstRow(int band) { return kBandFirstRow[std::clamp(band, 0, kBands)]; }

// --- setters ------------------------------------------------------------------------------------

void TMyProgressBar::SetIProperty(int index, int value) {
  switch (index) {
    case 42: fMin = value; Resize(); break;
    case 43: fMax = value; Resize(); break;
    case 44:
      if (fMin <= value && value <= fMax) fPosition = value;
      // Leaving before fRange and fOffset are recomputed is fine, because a change of Min or Max
      // has already updated them. A rejected value also ends here once the current position has
      // been painted.
      if (fPosition == fLastPainted) return;
      Resize();
      break;
    default: break;
  }
  // Widened before subtracting, since the span from a large negative Min to a large Max does not
  // fit in an int.
  fRange = int64_t(fMax) - fMin;
  fOffset = int64_t(fPosition) - fMin;
  fLastPainted = fPosition;
  // The interface thread is busy with the operation that reports: paint now, not later.
  Repaint();
  Invalidate();
}

void TMyProgressBar::SetBProperty(int index, bool value) {
  switch (index) {
    case 30: fIsHorizontal = value; break;
    case 31: fBuffered = value; break;
    case 32: fShowPosition = value; break;
    default: break;
  }
  Invalidate();
}

void TMyProgressBar::SetCProperty(int index, TColor value) {
  fBarPair = {};
  if (index == 10) fColorBarStart = value;
  if (index == 11) fColorBarEnd = value;
  fBarPair.Prepare(fColorBarStart, fColorBarEnd);
  Invalidate();
}

void TMyProgressBar::SetColorSet(TUbuntuProgressColorSets value) {
  fColorSet = value;
  Invalidate();
}

// SetIProperty calls this before it recomputes fRange and fOffset, so an override that asks for
// FillWidth still gets the old progress.
void TMyProgressBar::Resize() {
  // The bar keeps the size it is given.
}

// --- painting -----------------------------------------------------------------------------------

int TMyProgressBar::FillWidth() const {
  // An empty range has nothing to divide by: the fill is one pixel wide while the text reads 0.00
  // %.
  if (fRange == 0) return 1;
  // At width 128 and 50 of 0 to 100 this is 126 * 50 / 100 = 63. Multiplying first keeps the
  // fraction, and 64 bits hold the product.
  return static_cast<int>(int64_t(width() - 2) * fOffset / fRange);
}

QString TMyProgressBar::GetFormatString() const {
  const float p = fRange == 0 ? 0.0f : static_cast<float>(fOffset) * 100.0f / static_cast<float>(fRange);
  return QString::fromStdString(tvx::os::FormatFixed(p, 2) + " %");
}

void TMyProgressBar::Paint() {
  // A frame's colour comes first behind the bar.
  TCanvas& target = BeginPaint(*this, fBuffer, fBuffered, GetParentColor(this, true));
  const int wd = width();
  if (fIsHorizontal) {
    OnPaintHorizontal(target, wd);
    OnPaintNormal(target, wd);
    if (fShowPosition) OnPaintHorizontalPosition(target, wd);
  }
  // The 18 design rows and one row of background, stretched to the control's height.
  if (fBuffered) Canvas()->CopyRect({0, 0, wd, height()}, fBuffer, {0, 0, wd, kStretchedRows});
}

void TMyProgressBar::OnPaintHorizontal(TCanvas& t, int wd) {
  const int last = kDesignRows - 1;
  for (const TPoint& p : {TPoint(0, 0), TPoint(wd - 1, 0), TPoint(wd - 1, last), TPoint(0, last)})
    t.SetPixel(p.x(), p.y(), 0xC6C7CE);
  for (const TPoint& p : {TPoint(1, 0), TPoint(wd - 2, 0), TPoint(wd - 1, 1), TPoint(wd - 1, last - 1),
                          TPoint(wd - 2, last), TPoint(1, last), TPoint(0, last - 1), TPoint(0, 1)})
    t.SetPixel(p.x(), p.y(), 0x737584);
  t.Pen = {0x636973, psSolid, pmCopy};
  // Each line ends on a softer pixel set just above, and relies on LineTo leaving out its end
  // point.
  t.MoveTo(2, 0), t.LineTo(wd - 2, 0);
  t.MoveTo(wd - 1, 2), t.LineTo(wd - 1, last - 1);
  t.MoveTo(wd - 3, last), t.LineTo(1, last);
  t.MoveTo(0, last - 2), t.LineTo(0, 1);
  for (const TroughBand& band : kTrough) {
    t.Brush = {band.color, bsSolid};
    t.FillRect({1, band.first, wd - 1, band.end});
  }
}

void TMyProgressBar::OnPaintNormal(TCanvas& t, int wd) {
  // The fill never runs past the trough's right edge, even when Max has dropped below Position.
  const int right = std::min(FillWidth() + 1, wd - 1);
  // The right edge is exclusive: a FillWidth of 63 gives 64, so columns 1 to 63 are filled.
  for (int band = 0; band < kBands; ++band) {
    t.Brush = {BandColor(fColorSet, band), bsSolid};
    t.FillRect({1, kBandFirstRow[band], right, kBandFirstRow[band + 1]});
  }
}

void TMyProgressBar::OnPaintHorizontalPosition(TCanvas& t, int wd) {
  const QString text = GetFormatString();
  const int x = (wd - t.TextWidth(text)) / 2, y = (kDesignRows - t.TextHeight(text)) / 2;
  // A clear brush lets the bar show between the letters.
  t.Brush.Style = bsClear;
  const TColor own = t.Font.Color;
  // The shadow goes first, one pixel down and right, so that the text in the font's own colour
  // lies over it.
  t.Font.Color = clBlack;
  t.TextOut(x + 1, y + 1, text);
  t.Font.Color = own;
  t.TextOut(x, y, text);
}

// --- unit entries -------------------------------------------------------------------------------

namespace MyProgressBar {
namespace {
int g_uses = 0;
}
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyProgressBar
