/*
 * Draws a grid of brush-dab swatches beside a column of row labels, with one drop-down list shared
 * by the eight rows. SetSize turns fWidth and fHeight into the rectangles that painting and mouse
 * handling both read, so it has to run after either changes. Colour setters only store a value and
 * ask for a repaint; Paint then rebuilds the swatches, composes the picture in fBuffer and copies
 * it to the control. A press on a label records the row in fCurrentRow and opens the list, and
 * closing the list writes its text back to that row.
 */
#include "controls/my_color_layer.h"

#include <algorithm>

namespace {

// One paint of any palette grid at a time.
bool g_painting = false;

// The dab, top row first: '.' black background, 'o' silver outline, '#' white dab.
constexpr const char* kPennellata[16] = {
    "................", "................", ".....oooo.......", "....o####oooo...",
    "...o#########o..", "..o###########o.", "..o###########o.", ".o#############o",
    ".o#############o", ".o############o.", "..o###########o.", "..oo########oo..",
    "....o###oooo....", ".....ooo........", "................", "................",
};

// Red sits in bits 16 to 23 under an opaque top byte, the same layout as the template's literals;
// ColorPennellate relies on it when it shifts red back out.
uint32_t PixelOf(tagRGBQUAD q) {
  return 0xFF000000u | uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}

}  // namespace

void TComboBox::hidePopup() {
  QComboBox::hidePopup();
  RaiseEvent(OnCloseUp, this);
}

TMyColorLayer::TMyColorLayer(QWidget* parent) : TMyCustomControl(parent) {
  setFocusPolicy(Qt::TabFocus);  // a press does not take the focus
  fDoubleBuffered = false;
  fCombo = CreateComboChild(this);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) fCells[c][r].color = 0x00FFFF;
  SetSize();
  // The template has to be loaded before CreateAllPennellate, which copies it into every cell's
  // picture.
  LoadPennellata(fTemplate);
  CreateAllPennellate();
}

// The list is a child and outlives this part of the object: it must not call back into it.
TMyColorLayer::~TMyColorLayer() { fCombo->OnCloseUp = nullptr; }

void TMyColorLayer::LoadPennellata(TBitmap& picture) {
  picture.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char p = kPennellata[y][x];
      // The three red bytes, 0xFF, 0xC0 and 0x00, must stay distinct: ColorPennellate tells dab,
      // outline and background apart by red alone.
      picture.ScanLine(y)[x] = p == '#' ? 0xFFFFFFFFu : p == 'o' ? 0xFFC0C0C0u : 0xFF000000u;
    }
}

TComboBox* TMyColorLayer::CreateComboChild(QWidget* owner) {
  auto* combo = new TComboBox(owner);
  combo->setObjectName("Combo");
  combo->hide();
  combo->setEditable(false);
  SetTag(combo, 0);
  combo->OnCloseUp = [this](QObject* sender) { ComboCloseUp(sender); };
  return combo;
}

// --- properties ---------------------------------------------------------------------------------

void TMyColorLayer::SetIProperty(int index, int value) {
  if (index == 0) fWidth = value;
  if (index == 1) fHeight = value;
  SetSize();
  Invalidate();
}

void TMyColorLayer::SetCProperty(int index, TColor value) {
  // Seen only while ParentColor is false; otherwise Paint takes the parent's colour.
  if (index == 20) fColor = value;
  Invalidate();
}

double TMyColorLayer::GetDProperty(int) const {
  const_cast<TMyColorLayer*>(this)->Invalidate();
  return 0.0;
}

// Positions outside the 8 by 8 grid are ignored, although the array has room for 10 by 10. The
// swatch picture takes the new colour at the next Paint.
void TMyColorLayer::SetCellColor(int column, int row, TColor color) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  fCells[column][row].color = color;
  Invalidate();
}

// --- layout and swatches ------------------------------------------------------------------------

void TMyColorLayer::SetSize() {
  // Kept fractional, and each row truncates its own multiple, so rounding does not add up: a
  // height of 244 gives 30.5, and row 3 starts at 91, not 90.
  const float h = fHeight / 8.0f;
  // Right edge of the labels: eight columns of 20 pixels and a last gap of 4 come off the width,
  // so 320 leaves 156.
  fX0 = fWidth - kGap - (kSwatchWidth + kGap) * kColumns;
  for (int i = 0; i < kRows; ++i) {
    const int top = static_cast<int>(i * h);
    fRowRects[i] = {0, top, fX0, static_cast<int>(top + h - 1)};
  }
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const int left = fX0 + c * (kSwatchWidth + kGap);
      // Centres the swatch in its row: at height 240, h is 30 and the offset 7, so row 2 has its
      // swatch from 67 to 83.
      const int top = static_cast<int>((h - kSwatchHeight) / 2 + r * h);
      fCellRects[c][r] = {left, top, left + kSwatchWidth, top + kSwatchHeight};
    }
  // Negative sizes become 0 for the picture and the control, while fWidth and fHeight keep the
  // value set.
  fBuffer.SetSize(std::max(fWidth, 0), std::max(fHeight, 0));
  resize(std::max(fWidth, 0), std::max(fHeight, 0));
}

void TMyColorLayer::CreateAllPennellate() {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // Each recolouring needs a fresh copy of the template, because ColorPennellate overwrites
      // the red bytes it decides by.
      auto picture = std::make_unique<TBitmap>(kSwatchWidth, kSwatchHeight);
      picture->Canvas()->Draw(0, 0, fTemplate);
      ColorPennellate(*picture, fCells[c][r].color);
      fCells[c][r].picture = std::move(picture);
    }
}

tagRGBQUAD TMyColorLayer::ColorToRGBQUAD(TColor color) {
  // A negative value stands for a system colour and has to be resolved before its bytes mean
  // anything.
  return ColorToQuad(color < 0 ? static_cast<TColor>(ColorToRGB(color)) : color);
}

void TMyColorLayer::ColorPennellate(TBitmap& picture, TColor color) const {
  const uint32_t dab = PixelOf(ColorToRGBQUAD(color)), background = PixelOf(ColorToRGBQUAD(fStrokeBackground)),
                 outline = PixelOf(ColorToRGBQUAD(clBlack));
  for (int y = 0; y < picture.Height(); ++y) {
    uint32_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t red = row[x] >> 16 & 0xFF;
      row[x] = red == 255 ? dab : red == 0 ? background : outline;
    }
  }
}

// --- painting -----------------------------------------------------------------------------------

void TMyColorLayer::Paint() {
  // The flag is shared by all grids, so a paint that begins inside another one returns without
  // drawing.
  const TReentryGuard guard(g_painting);
  if (!guard.Entered()) return;
  Canvas()->Brush.Style = bsClear;
  TCanvas& target = *fBuffer.Canvas();
  target.Font = Font();
  const TColor background = ParentColor ? GetParentColor() : fColor;
  target.Brush = {background, bsSolid};
  target.FillRect({0, 0, fWidth, fHeight});
  // Must be set before CreateAllPennellate: the background is baked into each swatch, so a changed
  // background needs new pictures.
  fStrokeBackground = background;
  CreateAllPennellate();
  DrawGrid(fBuffer);
  DrawPalette(fBuffer);
  DrawCombo(fBuffer);
  DrawTextA(fBuffer);
  Canvas()->Draw(0, 0, fBuffer);
}

void TMyColorLayer::DrawGrid(TBitmap& picture) {
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush.Style = bsClear;
  canvas.Pen = {fGridColor, psSolid, pmCopy};
  const auto line = [&canvas](int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  // Rows contribute only their top lines, so the bottom edge is drawn separately, at fHeight - 1,
  // the last line inside the picture.
  for (int i = 0; i < kRows; ++i) line(0, fRowRects[i].Top, fWidth, fRowRects[i].Top);
  line(0, fHeight - 1, fWidth, fHeight - 1);
  line(fX0, 0, fX0, fHeight);
  line(0, 0, 0, fHeight);
  line(fWidth - 1, 0, fWidth - 1, fHeight);
}

// The gap is added here and is not part of fCellRects: at width 320 the first swatch starts at 160
// and the last ends at 316, 4 short of the edge.
void TMyColorLayer::DrawPalette(TBitmap& picture) {
  TCanvas& canvas = *picture.Canvas();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (const TBitmap* swatch = fCells[c][r].picture.get())
        canvas.Draw(fCellRects[c][r].Left + kGap, fCellRects[c][r].Top, *swatch);
}

void TMyColorLayer::DrawTextA(TBitmap& picture) {
  TCanvas& canvas = *picture.Canvas();
  canvas.Font = Font();
  for (int i = 0; i < kRows; ++i) {
    const TRect& row = fRowRects[i];
    const QString& label = fCells[0][i].text;
    canvas.TextRect(row, row.Left + kGap, row.Top + (row.Bottom - row.Top - canvas.TextHeight(label)) / 2, label);
  }
}

// --- mouse and list -----------------------------------------------------------------------------

void TMyColorLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  for (int i = 0; i < kRows; ++i) {
    const TRect& row = fRowRects[i];
    if (!row.Contains(X, Y)) continue;
    const int listHeight = fCombo->height();
    fCombo->setGeometry(row.Left, row.Top + (row.Bottom - row.Top - listHeight) / 2, row.Width(), listHeight);
    // Set before the list opens, since ComboCloseUp writes to this row. A press to the right of
    // the labels matches no row and only raises the event.
    fCurrentRow = i;
    fCombo->show();
    fCombo->showPopup();
    break;
  }
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyColorLayer::MouseMove(TShiftState Shift, int X, int Y) {
  if (fCombo->isVisible()) fCombo->hide();
  RaiseEvent(OnMouseMove, this, Shift, X, Y);
}

void TMyColorLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  fCombo->hide();
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyColorLayer::ComboCloseUp(QObject*) {
  // With no current item the label becomes empty.
  fCells[0][fCurrentRow].text = fCombo->currentIndex() >= 0 ? fCombo->currentText() : QString();
}

// The control's real size replaces Width and Height, so the resize() inside SetSize asks for the
// size it already has and the two do not keep calling each other.
void TMyColorLayer::Resize() {
  fWidth = width();
  fHeight = height();
  SetSize();
  Invalidate();
}

void TMyColorLayer::showEvent(QShowEvent* event) {
  TMyCustomControl::showEvent(event);
  Invalidate();
  TakeKeyboardHook();
}

namespace MyColorLayer {
namespace {
int g_uses = 0;
}
// Only counts: nothing is created at the first use or released at the last.
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyColorLayer
