/*
 * Draws a captioned button from numbered properties and the pointer state. The setters and mouse
 * methods change fields and ask for a repaint; PaintFace reads them later, with fHot choosing the
 * colour set and fPressed, passed in as sunken, reversing the gradient and the edge colours. The
 * gradient pairs are derived from the face colours, so SetCProperty has to refresh them after a
 * change.
 */
#include "controls/my_button.h"

#include <algorithm>

TMyButton::TMyButton(QWidget* parent) : TMyHoverControl(parent) {}

void TMyButton::SetASProperty(int index, const QString& value) {
  if (index == 4) fCaption = value;
  Invalidate();
}

void TMyButton::SetBProperty(int index, bool value) {
  if (index == 30) fDoubleBuffered = value;
  if (index == 31) fTransparent = value;
  Invalidate();
}

void TMyButton::SetCProperty(int index, TColor value) {
  fSpentoPair.differ = fAccesoPair.differ = false;
  // The last digit picks the field and the tens the set: 23 is the shadow of fAcceso. The ranges
  // stop at 5 because the table has six entries.
  ColorSet* set = index >= 10 && index <= 15 ? &fSpento : index >= 20 && index <= 25 ? &fAcceso : nullptr;
  if (set) {
    TColor* const fields[] = {&set->face, &set->face2, &set->hi, &set->shadow, &set->border, &set->text};
    *fields[index % 10] = value;
  }
  fSpentoPair.Prepare(fSpento.face, fSpento.face2);
  fAccesoPair.Prepare(fAcceso.face, fAcceso.face2);
  Invalidate();
}

void TMyButton::SetIProperty(int index, int value) {
  if (index == 40) {
    fBorderWidth = std::max(value, 0);
    Resize();
  }
  Invalidate();
}

void TMyButton::SetPictureProperty(int index, const TBitmap* picture) {
  if (index == 50) {
    fPictureAssigned = picture != nullptr;
    // Without a picture the image is empty, and PaintFace skips it because of its zero size.
    fPicture.Image() = picture ? picture->Image() : QImage();
    fPicture.TransparentColor = clDefault;
    fPicture.Transparent = fTransparent;
  }
  Invalidate();
}

void TMyButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  setFocus(Qt::MouseFocusReason);
  fPressed = true;
  Invalidate();
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Cleared before the events, so a repaint during a handler shows the button released; OnClick
  // comes before OnMouseUp.
  fPressed = false;
  Invalidate();
  RaiseEvent(OnClick, this);
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyButton::PaintFace(TCanvas& target, bool sunken) {
  const ColorSet& set = fHot ? fAcceso : fSpento;
  const TColorPair& pair = fHot ? fAccesoPair : fSpentoPair;
  const TRect client = ClientRect();
  TRect text = client;
  if (pair.differ) {
    if (sunken)
      GradVertical(target, client, pair.second, pair.first);
    else
      GradVertical(target, client, pair.first, pair.second);
  } else {
    target.Brush = {set.face, bsSolid};
    target.Pen = {set.face, psSolid, pmCopy};
    target.Rectangle(client);
  }
  if (fPicture.Width() > 0 && fPicture.Height() > 0) {
    fPicture.Transparent = fTransparent;
    target.Draw(4, (height() - fPicture.Height()) / 2, fPicture);
    if (sunken) text.Left += 4 + fPicture.Width() + 4;
  }
  const int bw = fBorderWidth;
  if (sunken)
    EdgeFrame(target, client, bw, set.hi, set.shadow);
  else
    EdgeFrame(target, client, bw, set.shadow, set.hi);
  // Border lines take insets 0 to bw - 1 and the edge above sits at bw: with a width of 2 the
  // border fills 0 and 1, and the edge is at 2.
  for (int k = 0; k < bw; ++k) EdgeFrame(target, client, k, set.border, set.border);
  PlainText(target, (text.Width() - target.TextWidth(fCaption)) / 2,
            (text.Height() - target.TextHeight(fCaption)) / 2, fCaption, set.text);
}

void TMyButton::PaintContent(TCanvas& target) {
  PaintFace(target, fPressed);
  // Drawn last, so the hatch lies over the face and the caption.
  if (!isEnabled()) {
    // The complement of the colour's 24 colour bits: the complement of all 32 would name a
    // system colour.
    target.Brush = {~fSpento.face & 0xFFFFFF, bsDiagCross};
    target.Rectangle(ClientRect());
  }
}

namespace MyButton {
namespace {
// Initialize calls not yet matched by a Finalize.
int g_uses = 0;
}
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyButton
