/*
 * Paints a captioned panel, folds and unfolds it, and turns a press and release on its bare
 * surface into a click. SetCProperty is the hub: besides storing a colour it prepares both colour
 * pairs and keeps the caption picture in step with the caption's size. Resizing and folding
 * therefore call it with the unchanged caption colour just to refresh that picture. PaintContent
 * only copies the picture, so a change to the caption's geometry has to pass through SetCProperty
 * first.
 */
#include "controls/my_group_box.h"

#include <cstring>

TMyGroupBox::TMyGroupBox(QWidget* parent) : TMyCustomControl(parent) {}

void TMyGroupBox::SetASProperty(int index, const QString& value) {
  if (index == 4) fCaption = value;
  Invalidate();
}

void TMyGroupBox::SetBProperty(int index, bool value) {
  if (index == 30) fDoubleBuffered = value;
  // The test for a real change protects fRememberedHeight: a second fold would store the caption
  // height, say 24 in place of 200, and unfolding would stay at 24.
  if (index == 31 && value != fOnlyCaption) {
    // Set before resize(), because GetCaptionRect reads it to choose the caption's width.
    fOnlyCaption = value;
    if (value) {
      fRememberedHeight = height();
      resize(width(), fCaptionHeight);
    } else {
      resize(width(), fRememberedHeight);
    }
    // The caption loses or regains its side insets: prepare it at its new width.
    SetCProperty(10, fCaptionColor);
  }
  Invalidate();
}

void TMyGroupBox::SetCProperty(int index, TColor value) {
  // Cleared before the new colours go in, so neither pair keeps a result from the earlier ones.
  fCaptionPair.differ = fBodyPair.differ = false;
  switch (index) {
    case 10: fCaptionColor = value; break;
    case 11: fCaptionColor2 = value; break;
    case 12: fCaptionColorHi = value; break;
    case 13: fCaptionColorShadow = value; break;
    case 14: fCaptionColorDisabled = value; break;
    case 15: fBodyColor = value; break;
    case 16: fBodyColor2 = value; break;
    case 17: fBodyColorHi = value; break;
    case 18: fBodyColorShadow = value; break;
    case 19: fBodyColorDisabled = value; break;
    default: break;
  }
  fCaptionPair.Prepare(fCaptionColor, fCaptionColor2);
  fBodyPair.Prepare(fBodyColor, fBodyColor2);
  if (fCaptionPair.differ) {
    const TRect cr = GetCaptionRect();
    // A very narrow unfolded panel gives a negative width, 1 - 2 = -1, which is raised to 0 for
    // the picture.
    const s_DrawnCaption wanted{true, fCaptionPair.first, fCaptionPair.second, std::max(cr.Width(), 0),
                                std::max(cr.Height(), 0)};
    const auto same = [](const tagRGBQUAD& a, const tagRGBQUAD& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!fDrawnCaption.valid || !same(fDrawnCaption.first, wanted.first) ||
        !same(fDrawnCaption.second, wanted.second) || fDrawnCaption.width != wanted.width ||
        fDrawnCaption.height != wanted.height) {
      fCaptionBitmap.SetSize(wanted.width, wanted.height);
      GradVertical(*fCaptionBitmap.Canvas(), {0, 0, cr.Width(), cr.Height()}, fCaptionPair.first,
                   fCaptionPair.second);
      fDrawnCaption = wanted;
    }
  }
  Invalidate();
}

void TMyGroupBox::SetIProperty(int index, int value) {
  if (index == 40) fCaptionWidth = value;
  if (index == 41) fCaptionHeight = value;
  if (index == 42) fBorderWidth = value;
  // Goes through Resize to redraw the caption picture, so OnResize is raised as well, even when
  // the panel's own size stays the same.
  if (index >= 40 && index <= 42) Resize();
  Invalidate();
}

TRect TMyGroupBox::GetCaptionRect() const {
  TRect r = ClientRect();
  // The inset leaves the body's outermost side columns visible: a panel 100 wide has a caption of
  // 98, or 100 when folded.
  if (!fOnlyCaption) ++r.Left, --r.Right;
  r.Bottom = r.Top + fCaptionHeight;
  return r;
}

// The rectangle test is needed because Qt also delivers a release outside the panel after a press
// in it, and childAt finds no child there either.
bool TMyGroupBox::OnSurface(int X, int Y) const { return rect().contains(X, Y) && !childAt(X, Y); }

void TMyGroupBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  fPressedOnSurface = OnSurface(X, Y);
  setFocus(Qt::MouseFocusReason);
  Invalidate();
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyGroupBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool click = fPressedOnSurface && OnSurface(X, Y);
  // Cleared before any handler runs, so a press counts for one click at most; OnClick comes before
  // OnMouseUp.
  fPressedOnSurface = false;
  if (click) RaiseEvent(OnClick, this);
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyGroupBox::Resize() {
  SetCProperty(10, fCaptionColor);
  RaiseEvent(OnResize, this);
}

void TMyGroupBox::PaintContent(TCanvas& target) {
  const TRect client = ClientRect();
  if (!fOnlyCaption) {
    // The body: flat, or a vertical gradient when its two colours differ.
    if (fBodyPair.differ) {
      GradVertical(target, client, fBodyPair.first, fBodyPair.second);
    } else {
      target.Brush = {fBodyColor, bsSolid};
      target.Pen = {fBodyColor, psSolid, pmCopy};
      target.Rectangle(client);
    }
    // Each pass draws one frame of the border, k being its step from the edge.
    for (int k = 0; k < fBorderWidth; ++k) EdgeFrame(target, client, k, fBodyColorShadow, fBodyColorHi);
  }
  // The caption is painted after the body and border because it covers their top part.
  const TRect cr = GetCaptionRect();
  if (fCaptionPair.differ) {
    target.Draw(cr.Left, cr.Top, fCaptionBitmap);
  } else {
    target.Brush = {fCaptionColor, bsSolid};
    target.Pen = {fCaptionColor, psSolid, pmCopy};
    target.Rectangle(cr);
  }
  EdgeFrame(target, cr, 0, fCaptionColorShadow, fCaptionColorHi);
  PlainText(target, (cr.Width() - target.TextWidth(fCaption)) / 2, (cr.Height() - target.TextHeight(fCaption)) / 2,
            fCaption, Font().Color);
  // The hatch goes over the finished caption, text included.
  if (!isEnabled()) {
    target.Brush = {fCaptionColorDisabled, bsDiagCross};
    target.Rectangle(cr);
  }
}

namespace MyGroupBox {
namespace {
int g_uses = 0;
}
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyGroupBox
