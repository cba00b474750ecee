/*
 * Lets a colour be picked from a hue and saturation field, a lightness strip or ten edit boxes,
 * and keeps all of them in step. SetNewColor is the meeting point: it stores the colour, rewrites
 * the boxes of the groups that did not supply it and repaints. SetSize lays out the areas that the
 * drawing methods fill in fBuffer and the mouse handlers test. The boxes are child widgets whose
 * events pass through eventFilter, which screens typed keys and recomputes the colour on key
 * release. Hue, lightness and saturation run from 0 to 255, CMYK from 0 to 100.
 */
#include "controls/my_color_box_edited.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

// One paint of any picker at a time.
bool g_painting = false;

// The low byte of a channel value.
int LowByte(double v) { return static_cast<int>(v) & 0xFF; }

// Fractions are cut off and LowByte wraps, so a channel of 256 would become 0.
TColor ColorOf(double r, double g, double b) { return LowByte(r) + LowByte(g) * 0x100 + LowByte(b) * 0x10000; }

// Hue in degrees by the largest channel; 0 for a grey.
double HueDegrees(double r, double g, double b, double max, double d) {
  // d must not be 0, so callers ask only for colours that are not grey. Red is tested first on a
  // tie: (141, 0, 141) gives -60, which becomes 300 degrees.
  double hue = r == max ? (g - b) * 60 / d : g == max ? (b - r) * 60 / d + 120 : (r - g) * 60 / d + 240;
  if (hue < 0) hue += 360;
  return hue;
}

}  // namespace

TMyColorBoxEdited::TMyColorBoxEdited(QWidget* parent) : TMyCustomControl(parent) {
  setFocusPolicy(Qt::TabFocus);  // a press does not take the focus
  fDoubleBuffered = false;
  resize(238, 238);
  SetBitmap();
  // The tag is the group, 0 for RGB, 1 for HSL, 2 for CMYK. Box 9 would get 3 by division, so it
  // is put into group 2.
  for (int i = 0; i < 10; ++i) fEdits[i] = CreateEditChild(i / 3 < 3 ? i / 3 : 2);
  const char* const labels[] = {"R", "G", "B", "H", "S", "L", "C", "M", "Y", "K"};
  for (int i = 0; i < 10; ++i) fLabels[i] = labels[i];
  // Has to come after the boxes are created, since it writes their text.
  SetNewColor(0x8D008D, -1);
}

TMyColorBoxEdited::~TMyColorBoxEdited() {
  // The boxes are children and are deleted by the QWidget destructor, after this class's members
  // are gone. Without the filter their late events no longer come here.
  for (QLineEdit* box : fEdits) box->removeEventFilter(this);
}

// The picker owns the box as its parent. The tag tells EditKeyUp which group to read.
QLineEdit* TMyColorBoxEdited::CreateEditChild(int tag) {
  auto* box = new QLineEdit(this);
  SetTag(box, tag);
  box->setFrame(false);
  box->setText("0");
  box->setAutoFillBackground(true);
  SetBoxColor(box, fColorEditBox);
  box->installEventFilter(this);
  box->show();
  return box;
}

void TMyColorBoxEdited::SetBoxColor(QLineEdit* box, TColor color) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  palette.setColor(QPalette::Window, ToQColor(color));
  box->setPalette(palette);
}

// --- properties ---------------------------------------------------------------------------------

void TMyColorBoxEdited::SetIProperty(int index, int value) {
  // The width is the marker triangle's length; the height is counted both up and down from its
  // tip.
  if (index == 0) fSliderWidth = value;
  if (index == 1) fSliderHeight = value;
  Repaint();
}

void TMyColorBoxEdited::SetCProperty(int index, TColor value) {
  if (index == 20) fColor = value;
  if (index == 21) {
    fColorSelect = value;
    SetNewColor(value, -1);
  }
  if (index == 22) fColorEditBox = value;
  if (index == 23) fColorEditBoxSelect = value;
  // Every box returns to the normal colour, including one that has the focus.
  for (QLineEdit* box : fEdits) SetBoxColor(box, fColorEditBox);
  Repaint();
}

void TMyColorBoxEdited::SetBProperty(int, bool) { Repaint(); }
void TMyColorBoxEdited::SetDProperty(int, double) { Repaint(); }
void TMyColorBoxEdited::SetASProperty(int, const QString&) { Repaint(); }

double TMyColorBoxEdited::GetDProperty(int) const {
  const_cast<TMyColorBoxEdited*>(this)->Repaint();
  return 0.0;
}

// `source` names the group the colour came from, 0 RGB, 1 HSL, 2 CMYK, whose boxes keep their
// text; -1 rewrites all. For 0x8D008D the boxes show 141, 0, 141, then 212, 255, 70, then 0, 100,
// 0, 45. No event is raised here; the mouse handlers do that afterwards.
void TMyColorBoxEdited::SetNewColor(TColor color, int source) {
  const int r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF;
  if (source != 0) {
    fEdits[R]->setText(QString::number(r));
    fEdits[G]->setText(QString::number(g));
    fEdits[B]->setText(QString::number(b));
  }
  // Whole numbers lose precision: 212, 255, 70 converts back to about (138, 0, 140). Rewriting the
  // source group would make its values drift while the user works with them.
  if (source != 1) {
    double h, l, s;
    RGBToHLS(r, g, b, &h, &l, &s);
    fEdits[H]->setText(QString::number(static_cast<int>(h)));
    fEdits[S]->setText(QString::number(static_cast<int>(s)));
    fEdits[L]->setText(QString::number(static_cast<int>(l)));
  }
  if (source != 2) {
    double c, m, y, k;
    RGBToCMYK(r, g, b, &c, &m, &y, &k);
    fEdits[C]->setText(QString::number(static_cast<int>(c)));
    fEdits[M]->setText(QString::number(static_cast<int>(m)));
    fEdits[Y]->setText(QString::number(static_cast<int>(y)));
    fEdits[K]->setText(QString::number(static_cast<int>(k)));
  }
  fColorSelect = color;
  Repaint();
}

// --- layout -------------------------------------------------------------------------------------

void TMyColorBoxEdited::SetSize(int) {
  const int w = width(), h = height();
  // SetEditBox measures text with this canvas, so the font is set first.
  fBuffer.Canvas()->Font = Font();
  const int fieldBottom = static_cast<int>(h * 0.6);
  fField = {0, 0, static_cast<int>(w * 0.6), fieldBottom};
  // For 238 by 238 pixels the field is 142 by 142, the strip runs from x = 153 to 176, the swatch
  // starts at 187, and 96 pixels remain below for the boxes.
  const int stripLeft = static_cast<int>(fField.Right + w * 0.05);
  fStrip = {stripLeft, 0, static_cast<int>(stripLeft + w * 0.1), fieldBottom};
  fSwatch = {static_cast<int>(fStrip.Right + w * 0.05), 0, w, fieldBottom};
  fDragState = kIdle;
  SetBitmap();
  SetEditBox(h - fieldBottom);
}

void TMyColorBoxEdited::SetEditBox(int areaHeight) {
  TCanvas& canvas = *fBuffer.Canvas();
  const int tw = canvas.TextWidth("0000"), th = canvas.TextHeight("0123456789");
  // The CMYK column has four rows in the height of three: three steps of r4 equal two of rh, so
  // first and last rows line up with the other columns.
  const float cw = width() / 3.0f, rh = areaHeight / 3.0f, r4 = rh * 2 / 3;
  const int x0 = static_cast<int>(cw * 0.5);
  const int y0 = static_cast<int>((height() - areaHeight) + rh * 0.5 - th / 2);
  const int x1 = static_cast<int>(x0 + cw), x2 = static_cast<int>(x1 + cw);
  for (int row = 0; row < 3; ++row) {
    const int top = static_cast<int>(y0 + row * rh);
    fLabelPos[R + row] = {x0, top};
    fLabelPos[H + row] = {x1, top};
  }
  for (int row = 0; row < 4; ++row) fLabelPos[C + row] = {x2, static_cast<int>(y0 + row * r4)};
  // fLabelPos holds the top left corner of the box; DrawTextA puts the label to the left of it.
  for (int i = 0; i < 10; ++i) fEdits[i]->setGeometry(fLabelPos[i].x(), fLabelPos[i].y(), tw, th);
}

void TMyColorBoxEdited::SetBitmap() { fBuffer.SetSize(width(), height()); }
void TMyColorBoxEdited::ClearBitmap() { fBuffer.SetSize(1, 1); }

void TMyColorBoxEdited::Resize() {
  SetSize(width());
  Repaint();
}

// --- painting -----------------------------------------------------------------------------------

void TMyColorBoxEdited::Paint() {
  const TReentryGuard guard(g_painting);
  // The flag is shared by all pickers, so a paint that starts inside another one is dropped.
  if (!guard.Entered()) return;
  Canvas()->Brush.Style = bsClear;
  TCanvas& target = *fBuffer.Canvas();
  target.Font = Font();
  target.Brush = {ParentColor ? GetParentColor(this) : fColor, bsSolid};
  target.FillRect({0, 0, fBuffer.Width(), fBuffer.Height()});
  // The background fill comes first and the areas go over it. DrawRects also updates fMarker,
  // which the mouse handlers need.
  DrawGrad(fBuffer);
  DrawRects(fBuffer);
  DrawSelect(fBuffer);
  DrawTextA(fBuffer);
  Canvas()->Draw(0, 0, fBuffer);
}

void TMyColorBoxEdited::DrawGrad(TBitmap& picture) {
  const TRect f = TRect{0, 0, std::min(fField.Right, picture.Width()), std::min(fField.Bottom, picture.Height())};
  // An empty field would make the steps below divide by zero.
  if (fField.Width() <= 0 || fField.Height() <= 0) return;
  // The steps come from the full field, so clipping to the picture cuts colours off but does not
  // squeeze them. Hue grows to the right, saturation falls downwards, and lightness stays at 128.
  const double hueStep = 255.0 / fField.Width(), satStep = 255.0 / fField.Height();
  double s = 255;
  for (int y = f.Top; y < f.Bottom; ++y, s -= satStep) {
    uint32_t* row = picture.ScanLine(y);
    double h = 0;
    for (int x = f.Left; x < f.Right; ++x, h += hueStep) {
      double r, g, b;
      HLSToRGB(h, 128, s, &r, &g, &b);
      row[x] = 0xFF000000u | uint32_t(LowByte(std::floor(r))) << 16 | uint32_t(LowByte(std::floor(g))) << 8 |
               uint32_t(LowByte(std::floor(b)));
    }
  }
}

void TMyColorBoxEdited::DrawRects(TBitmap& picture) {
  if (fStrip.Height() <= 0) return;
  const int cr = fColorSelect & 0xFF, cg = fColorSelect >> 8 & 0xFF, cb = fColorSelect >> 16 & 0xFF;
  double hue, light, sat;
  RGBToHLS(cr, cg, cb, &hue, &light, &sat);
  const double step = 255.0 / fStrip.Height();
  double v = 255;
  // Hue and saturation are those of the selected colour; lightness falls from 255 at the top. v
  // also steps for rows outside the picture, so the rest keep their shade.
  for (int y = fStrip.Top; y < fStrip.Bottom; ++y, v -= step) {
    if (y < 0 || y >= picture.Height()) continue;
    double r, g, b;
    HLSToRGB(hue, v, sat, &r, &g, &b);
    const uint32_t pixel = 0xFF000000u | uint32_t(LowByte(std::floor(r))) << 16 |
                           uint32_t(LowByte(std::floor(g))) << 8 | uint32_t(LowByte(std::floor(b)));
    uint32_t* row = picture.ScanLine(y);
    for (int x = std::max(fStrip.Left, 0); x < std::min(fStrip.Right, picture.Width()); ++x) row[x] = pixel;
  }
  // The reverse of StripColorAt: lightness 70.5 on a strip 142 high lies 39.3 pixels above the
  // bottom, at y = 102.
  const int markerY = static_cast<int>(fStrip.Bottom - light / step);
  const int sr = fStrip.Right;
  const TPoint triangle[] = {{sr, markerY}, {sr + fSliderWidth, markerY + fSliderHeight},
                             {sr + fSliderWidth, markerY - fSliderHeight}};
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush = {clBlack, bsSolid};
  canvas.Polygon(triangle);
  // The triangle's bounding box, kept so that the mouse can grab it.
  fMarker = {sr, markerY - fSliderHeight, sr + fSliderWidth, markerY + fSliderHeight};
}

void TMyColorBoxEdited::DrawSelect(TBitmap& picture) {
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush = {fColorSelect, bsSolid};
  canvas.Pen = {clBlack, psSolid, pmCopy};
  canvas.Rectangle(fSwatch);
}

void TMyColorBoxEdited::DrawTextA(TBitmap& picture) {
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = Font().Color;
  // Box 0 stands for all in the sizes here, since SetEditBox gives them the same one.
  const int lw = canvas.TextWidth("AA"), eh = fEdits[0]->height();
  for (int i = 0; i < 10; ++i) {
    const QPoint p = fLabelPos[i];
    canvas.TextOut(p.x() - lw, p.y() + (eh - canvas.TextHeight(fLabels[i])) / 2, fLabels[i]);
    if (i >= C) canvas.TextOut(p.x() + fEdits[0]->width(), p.y() + (eh - canvas.TextHeight("%")) / 2, "%");
  }
}

// --- conversions --------------------------------------------------------------------------------

void TMyColorBoxEdited::RGBToHLS(double r, double g, double b, double* h, double* l, double* s) {
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double light = (max + min) * 0.5;
  double sat = 0, hue = 0;
  if (max != min) {
    const double d = max - min;
    // The divisor depends on the lighter or darker half; both are above 0 because max and min
    // differ. (255, 128, 128) has lightness 191.5 and 127 / 127 = 1, so saturation 255.
    sat = light < 127.5 ? d / (max + min) : d / (510 - max - min);
    hue = sat == 0 ? 0 : HueDegrees(r, g, b, max, d);
  }
  *h = hue * 255 / 360;
  *l = light;
  *s = sat * 255;
}

// One channel at a hue counted in sixths of a turn: a rise from m1 to m2, a plateau, a fall, then
// m1. Only one turn is added or removed, which suits the -2 to 8 that HLSToRGB passes for hues
// from 0 to 255.
double TMyColorBoxEdited::HLS_Value(double m1, double m2, double hue) {
  if (hue > 6)
    hue -= 6;
  else if (hue < 0)
    hue += 6;
  if (hue < 1) return m1 + (m2 - m1) * hue;
  if (hue < 3) return m2;
  if (hue < 4) return m1 + (m2 - m1) * (4 - hue);
  return m1;
}

void TMyColorBoxEdited::HLSToRGB(double h, double l, double s, double* r, double* g, double* b) {
  h /= 255, l /= 255, s /= 255;
  // Almost no saturation means grey, where the hue plays no part.
  if (s < 0.001) {
    *r = *g = *b = std::clamp(l * 255, 0.0, 255.0);
    return;
  }
  // m2 is the largest channel and m1 the smallest, placed evenly about l. The three calls read the
  // same curve a third of a turn apart.
  const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  *r = HLS_Value(m1, m2, 6 * h + 2) * 255;
  *g = HLS_Value(m1, m2, 6 * h) * 255;
  *b = HLS_Value(m1, m2, 6 * h - 2) * 255;
}

void TMyColorBoxEdited::RGBToCMYK(double r, double g, double b, double* c, double* m, double* y, double* k) {
  const double c0 = 1 - r / 255, m0 = 1 - g / 255, y0 = 1 - b / 255;
  const double k0 = std::min({c0, m0, y0});
  // Pure black has k0 = 1 and would divide by zero, so its other parts are 0.
  const auto part = [k0](double v) { return k0 == 1 ? 0.0 : (v - k0) / (1 - k0); };
  *c = part(c0) * 100 + 0.5;
  *m = part(m0) * 100 + 0.5;
  *y = part(y0) * 100 + 0.5;
  *k = k0 * 100 + 0.5;
}

// The added 0.5 makes the later cut to a whole number round to nearest: black 45 with no cyan
// gives 140.75, so red 140.
void TMyColorBoxEdited::CMYKToRGB(double c, double m, double y, double k, double* r, double* g, double* b) {
  c *= 0.01, m *= 0.01, y *= 0.01, k *= 0.01;
  *r = (1 - ((1 - k) * c + k)) * 255 + 0.5;
  *g = (1 - ((1 - k) * m + k)) * 255 + 0.5;
  *b = (1 - ((1 - k) * y + k)) * 255 + 0.5;
}

void TMyColorBoxEdited::RGBToHSV(double r, double g, double b, double* h, double* s, double* v) {
  const double max = std::max({r, g, b}), d = max - std::min({r, g, b});
  // Black has max 0 and gets saturation 0, which also keeps HueDegrees from dividing by zero.
  const double sat = max == 0 ? 0 : d / max;
  const double hue = sat == 0 ? 0 : HueDegrees(r, g, b, max, d);
  *h = hue * 255 / 360;
  *s = sat * 255;
  *v = max;
}

// --- mouse --------------------------------------------------------------------------------------

int TMyColorBoxEdited::BoxValue(int box) const {
  bool ok = false;
  const int value = fEdits[box]->text().toInt(&ok);
  return ok ? value : 0;
}

// Takes hue and saturation from the boxes, not from the colour: at lightness 0 the colour is black
// and has lost both, but a drag back up finds them again. It writes the L box itself because
// SetNewColor with source 1 skips it. The strip's height must not be 0.
TColor TMyColorBoxEdited::StripColorAt(int Y, bool clampLightness) {
  double light = double(fStrip.Bottom - Y) * 255 / fStrip.Height();
  if (clampLightness) light = std::clamp(light, 0.0, 255.0);
  double r, g, b;
  HLSToRGB(BoxValue(H), light, BoxValue(S), &r, &g, &b);
  fEdits[L]->setText(QString::number(static_cast<int>(light)));
  return ColorOf(r, g, b);
}

void TMyColorBoxEdited::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (fField.Contains(X, Y)) {
    fDragState = kPicked;
    // Reads what the last paint left in the buffer, so the pick matches what is on screen.
    const TColor picked = fBuffer.Canvas()->Pixel(X, Y);
    fColorSelect = picked;
    SetNewColor(picked, -1);
  } else if (fStrip.Contains(X, Y)) {
    fDragState = kPicked;
    const TColor color = StripColorAt(Y, false);
    fColorSelect = color;
    SetNewColor(color, 1);
  } else if (fMarker.Contains(X, Y)) {
    // A press on the marker changes no colour yet; only this state makes MouseMove follow the
    // pointer, while kPicked keeps the colour chosen by the press.
    fDragState = kMarker;
    setCursor(Qt::PointingHandCursor);
  } else {
    fDragState = kIdle;
  }
  if (fDragState != kIdle) {
    Repaint();
    RaiseEvent(OnColorChange, this, fColorSelect);
  }
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyColorBoxEdited::MouseMove(TShiftState Shift, int X, int Y) {
  if (fField.Contains(X, Y) || fStrip.Contains(X, Y))
    setCursor(Qt::CrossCursor);
  else if (fMarker.Contains(X, Y))
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  if (fDragState == kMarker && fStrip.Height() > 0) {
    // The pointer may leave the strip during a drag, so lightness is clamped here; a press lies
    // inside the strip and needs no clamp.
    const TColor color = StripColorAt(Y, true);
    fColorSelect = color;
    SetNewColor(color, 1);
  }
  if (fDragState != kIdle) {
    Repaint();
    RaiseEvent(OnColorChange, this, fColorSelect);
  }
  RaiseEvent(OnMouseMove, this, Shift, X, Y);
}

void TMyColorBoxEdited::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  fDragState = kIdle;
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyColorBoxEdited::KeyDown(int&, TShiftState) {}

void TMyColorBoxEdited::showEvent(QShowEvent* event) {
  TMyCustomControl::showEvent(event);
  Invalidate();
  TakeKeyboardHook();
}

// --- edit boxes ---------------------------------------------------------------------------------

bool TMyColorBoxEdited::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box || std::find(fEdits.begin(), fEdits.end(), box) == fEdits.end())
    return TMyCustomControl::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key the box must not see is consumed here, so it reaches no parent either.
      auto* key = static_cast<QKeyEvent*>(event);
      EditKeyPress(box, key);
      // EditKeyPress reports a dropped key by ignoring the event, so the flag must be read before
      // accept() sets it again.
      const bool dropped = !key->isAccepted();
      key->accept();
      return dropped;
    }
    // On release the box already holds the typed text, so the colour can be computed from it.
    case QEvent::KeyRelease: EditKeyUp(box); break;
    case QEvent::FocusIn: EditEnter(box); break;
    case QEvent::FocusOut: EditExit(box); break;
    default: break;
  }
  return false;
}

// Only keys that type a character are judged: digits, '.' and Backspace pass, Return hands the
// focus to the picker, every other character is dropped. Editing keys go to the box.
void TMyColorBoxEdited::EditKeyPress(QLineEdit*, QKeyEvent* event) {
  event->accept();
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    setFocus(Qt::OtherFocusReason);
    event->ignore();
    return;
  }
  if (key == Qt::Key_Backspace) return;
  // Shortcuts such as copy and paste go through, so pasted text is not screened here; BoxValue
  // turns what is no number into 0.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return;
  // isDigit also accepts digits of other scripts, hence the limit to ASCII.
  if (text.size() == 1 && (text.at(0).isDigit() && text.at(0).unicode() < 128)) return;
  if (text == ".") return;
  event->ignore();  // dropped
}

void TMyColorBoxEdited::EditKeyUp(QLineEdit* box) {
  switch (GetTag(box)) {
    case 0:
      // Values above 255 wrap, so 300 counts as 44; with source -1 the RGB boxes are rewritten and
      // show it.
      SetNewColor((BoxValue(R) & 0xFF) + (BoxValue(G) & 0xFF) * 0x100 + (BoxValue(B) & 0xFF) * 0x10000, -1);
      break;
    case 1: {
      double r, g, b;
      HLSToRGB(BoxValue(H), BoxValue(L), BoxValue(S), &r, &g, &b);
      // Source 1 keeps the typed numbers, as does source 2 below.
      SetNewColor(ColorOf(r, g, b), 1);
      break;
    }
    case 2: {
      double r, g, b;
      CMYKToRGB(BoxValue(C), BoxValue(M), BoxValue(Y), BoxValue(K), &r, &g, &b);
      SetNewColor(ColorOf(r, g, b), 2);
      break;
    }
    default: break;
  }
}

// Marks the box being edited; EditExit restores the normal colour.
void TMyColorBoxEdited::EditEnter(QLineEdit* box) { SetBoxColor(box, fColorEditBoxSelect); }

void TMyColorBoxEdited::EditExit(QLineEdit* box) {
  SetBoxColor(box, fColorEditBox);
  Repaint();
}

namespace MyColorBoxEdited {
namespace {
int g_uses = 0;
}
// Must be paired with Finalize; the count controls no resource.
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyColorBoxEdited
