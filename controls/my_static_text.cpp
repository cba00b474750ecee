/*
 * Draws a caption on a bevelled face and turns presses into a selected state. The property setters
 * store a value by index and ask for a repaint; PaintContent then reads all of that state afresh.
 * Colour changes also rebuild fFacePair, which decides between a gradient and a flat face.
 */
#include "controls/my_static_text.h"

TMyStaticText::TMyStaticText(QWidget* parent) : TMyHoverControl(parent) {}

void TMyStaticText::SetASProperty(int index, const QString& value) {
  if (index == 4) fCaption = value;
  Invalidate();
}

void TMyStaticText::SetBProperty(int index, bool value) {
  if (index == 30) fDoubleBuffered = value;
  if (index == 31) fGradientHor = value;
  if (index == 32) fSelected = value;
  Invalidate();
}

void TMyStaticText::SetCProperty(int index, TColor value) {
  fFacePair.differ = false;
  switch (index) {
    case 10: fColor = value; break;
    case 11: fColor2 = value; break;
    case 12: fColorHi = value; break;
    case 13: fColorShadow = value; break;
    case 14: fColorDisabled = value; break;
    case 15: fTextNormal = value; break;
    case 16: fTextSelected = value; break;
    case 17: fTextHot = value; break;
    default: break;
  }
  fFacePair.Prepare(fColor, fColor2);
  Invalidate();
}

void TMyStaticText::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  setFocus(Qt::MouseFocusReason);
  fSelected = true;
  Invalidate();
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

// OnClick is raised before OnMouseUp, and X and Y are not tested against the client area first.
void TMyStaticText::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Invalidate();
  RaiseEvent(OnClick, this);
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyStaticText::PaintContent(TCanvas& target) {
  const TRect client = ClientRect();
  const int w = client.Width(), h = client.Height();
  if (fFacePair.differ) {
    (fGradientHor ? GradHorizontal : GradVertical)(target, client, fFacePair.first, fFacePair.second);
  } else {
    target.Brush = {fColor, bsSolid};
    target.Pen = {fColor, psSolid, pmCopy};
    target.Rectangle(client);
  }
  // The shadow runs down the left edge and along the bottom row; the highlight rectangle starts
  // one column in and ends one row higher, so it leaves the shadow uncovered.
  target.Pen = {fColorShadow, psSolid, pmCopy};
  target.MoveTo(client.Left, client.Top);
  target.LineTo(client.Left, client.Bottom - 1);
  target.LineTo(client.Right, client.Bottom - 1);
  target.Brush.Style = bsClear;
  target.Pen.Color = fColorHi;
  target.Rectangle(client.Left + 1, client.Top, client.Right, client.Bottom - 1);

  // Selected wins over hot, so hovering does not recolour a selected label.
  const TColor text = fSelected ? fTextSelected : fHot ? fTextHot : fTextNormal;
  const int tw = target.TextWidth(fCaption), th = target.TextHeight(fCaption);
  // With a width of 100 and text 40 wide, x is 56 for right, 30 for centre and 4 for left.
  const int x = Alignment == taRightJustify ? w - tw - 4 : Alignment == taCenter ? (w - tw) / 2 : 4;
  const int y = Layout == tlCenter ? (h - th) / 2 : Layout == tlBottom ? h - th - 2 : 2;
  PlainText(target, x, y, fCaption, text);
}

namespace MyStaticText {
namespace {
int g_uses = 0;
}
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyStaticText
