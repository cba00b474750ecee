/*
 * Implements a slider whose value changes by code, by dragging or by typing. Each of these routes
 * passes through checkPosition, which snaps and clamps, and painting derives the knob from
 * fPosition. A mouse press or entry into the edit box saves fPreviousPosition; releasing the
 * button or leaving the box compares against it and raises OnChange, which the setters never do.
 * The edit box is a hidden child whose focus and key events reach this class through eventFilter.
 * Painting the value also records fValueRect, which a later click needs to open the box.
 */
#include "controls/my_track_bar_mac.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/os/number_text.h"

namespace {

// A pixel coordinate from a double; values no pixel can have are held at the edge.
int ToPixel(double v) {
  // Casting a non-finite or too large double to int is undefined. The limit of 1e9 also leaves
  // room for adding the knob's width afterwards.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The edit box's text: shortest form up to 15 digits, always with '.'.
QString EditText(double v) {
  // Fifteen digits hide binary noise: 0.1 + 0.2 is written as 0.3. The longest such text has some
  // 22 characters, so 64 suffice; to_chars adds no terminator, hence the explicit length.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
  return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

// The leading number of `text` in the C locale; no number (or no finite one) is 0.
double ReadNumber(const QString& text) {
  double v = 0;
  const std::string s = text.toStdString();
  if (!tvx::os::ParseDouble(s, v, true) || !std::isfinite(v)) return 0;
  return v;
}

}  // namespace

TMyTrackBarMac::TMyTrackBarMac(QWidget* parent) : TMyCustomControl(parent) {
  // The box must exist before a colour setter runs, since SetCProperty changes its palette.
  CreateEditChild();
  fBarPair.Prepare(fColorBarStart, fColorBarEnd);
}

TMyTrackBarMac::~TMyTrackBarMac() {
  // The edit box goes with the base widget, after this class: it must not call back into it.
  fEdit->removeEventFilter(this);
}

void TMyTrackBarMac::CreateEditChild() {
  // Owned by this widget through Qt's parent link, so it is not deleted by hand.
  fEdit = new QLineEdit(this);
  fEdit->hide();
  fEdit->setFrame(false);
  fEdit->setAutoFillBackground(true);
  QPalette palette = fEdit->palette();
  palette.setColor(QPalette::Base, ToQColor(fColorEditor));
  fEdit->setPalette(palette);
  fEdit->installEventFilter(this);
}

// --- setters ------------------------------------------------------------------------------------

void TMyTrackBarMac::SetDProperty(int index, double value) {
  switch (index) {
    case 0: fMin = value; break;
    case 1: fMax = value; break;
    case 2: fFrequency = value; break;
    case 3: fPosition = checkPosition(value); break;
    default: break;
  }
  // A new Min, Max or Frequency can make the held position invalid. Set the range before the
  // position: with the default Max of 10, setting 50 and then raising Max to 100 leaves the
  // position at 10.
  fPosition = checkPosition(fPosition);
  Invalidate();
}

double TMyTrackBarMac::GetDProperty(int index) const {
  switch (index) {
    case 0: return fMin;
    case 1: return fMax;
    case 2: return fFrequency;
    case 3: return fPosition;
    default: return 0.0;
  }
}

void TMyTrackBarMac::SetBProperty(int index, bool value) {
  switch (index) {
    case 30: fIsSliderCircle = value; break;
    case 31: fIsOnlyInteger = value; break;
    case 32: fIsHorizontal = value; break;
    case 33:
      fShowLabels = value;
      Resize();  // the label's line is part of the height
      break;
    case 34: fDoubleBuffered = value; break;
    case 35:
      fCompact = value;
      // Compact mode shows either the texts or the bar. At rest it shows the texts; MouseDown
      // swaps them for the bar and MouseUp swaps back.
      fBarShown = !value, fValueShown = true, fLabelShown = true;
      Resize();
      break;
    case 36: fEditBox = value; break;
    case 37: fShowPosition = value; break;
    default: break;
  }
  Invalidate();
}

void TMyTrackBarMac::SetCProperty(int index, TColor value) {
  fBarPair = {};
  switch (index) {
    case 10: fColorBarStart = value; break;
    case 11: fColorBarEnd = value; break;
    case 12: fColorSlider = value; break;
    case 13: fColorSliderFocused = value; break;
    case 14: {
      fColorEditor = value;
      QPalette palette = fEdit->palette();
      palette.setColor(QPalette::Base, ToQColor(value));
      fEdit->setPalette(palette);
      break;
    }
    default: break;
  }
  fBarPair.Prepare(fColorBarStart, fColorBarEnd);
  Invalidate();
}

void TMyTrackBarMac::SetIProperty(int index, int value) {
  switch (index) {
    case 40: fSliderWidth = value; Resize(); break;
    case 41: fSliderHeight = value; Resize(); break;
    case 42: fBarHeight = value; Resize(); break;
    default: break;
  }
  Invalidate();
}

void TMyTrackBarMac::SetASProperty(int index, const QString& value) {
  if (index == 4) fLabel = value;
  Invalidate();
}

void TMyTrackBarMac::SetRectProperty(int index, const TRect& value) {
  // The next paint that draws the value overwrites this rectangle.
  if (index == 50) fValueRect = value;
  Invalidate();
}

double TMyTrackBarMac::checkPosition(double value) const {
  double r = std::isnan(value) ? fMin : value;
  // Multiples count from 0, not from Min. With a step of 0.5, 2.3 becomes floor(2.55 / 0.5) * 0.5
  // = 2.5.
  if (fFrequency > 0) r = std::floor((r + fFrequency * 0.5) / fFrequency) * fFrequency;
  // Clamping after snapping lets a limit that is no multiple be reached: with Max 10 and step 3,
  // 11 snaps to 12 and is held at 10. If Max is below Min, Max wins.
  if (r < fMin) r = fMin;
  if (r > fMax) r = fMax;
  return r;
}

// --- geometry -----------------------------------------------------------------------------------

TRect TMyTrackBarMac::GetBarRect() const {
  const TRect c = ClientRect();
  // The bar is centred on the knob's height and inset by half a knob at each side, so the knob's
  // centre travels from one end of the bar to the other.
  const int bottom = c.Bottom - (fSliderHeight - fBarHeight) / 2;
  return {c.Left + fSliderWidth / 2, bottom - fBarHeight, c.Right - fSliderWidth / 2, bottom};
}

// The knob's left edge moves over the width less one knob, and the step cancels out of the
// formula. For 0 to 10, position 5, width 110 and knob 10, x is 5 * 100 / 10 = 50.
TRect TMyTrackBarMac::GetSliderRect() const {
  const int w = width(), h = height();
  int x = 0;
  // A range, a step or a track of no length puts the knob at the left.
  if (fFrequency > 0 && fMax > fMin && w > fSliderWidth)
    x = ToPixel(((fPosition - fMin) / fFrequency) * (w - fSliderWidth) / ((fMax - fMin) / fFrequency));
  return {x, h - fSliderHeight, x + fSliderWidth, h};
}

// The area where a press makes the knob jump: from 4 pixels above the knob to 4 below the bar. Its
// left edge is half a knob in, and MouseDown subtracts that to centre the knob on the pointer.
TRect TMyTrackBarMac::GetSliderZone() const {
  const TRect c = ClientRect();
  return {c.Left + fSliderWidth / 2, c.Bottom - fSliderHeight - 4, c.Right + fSliderWidth / 2,
          c.Bottom - (fSliderHeight - fBarHeight) / 2 + 4};
}

// Here x is the knob's left edge, not the pointer. At width 110 with knob 10 and range 0 to 10, a
// press at 55 arrives as 50 and gives 5. The result is not yet snapped.
double TMyTrackBarMac::GetSliderPos(int x) const {
  if (fMax <= fMin || width() <= fSliderWidth) return fMin;
  return fMin + x * (fMax - fMin) / (width() - fSliderWidth);
}

// Converts a distance in pixels to a change of value, so Min is not added; an empty range or track
// gives no movement.
double TMyTrackBarMac::GetSliderMove(int d) const {
  if (fMax <= fMin || width() <= fSliderWidth) return 0;
  return d * (fMax - fMin) / (width() - fSliderWidth);
}

QString TMyTrackBarMac::GetFormatString(double value) const {
  return QString::fromStdString(tvx::os::FormatFixed(value, fIsOnlyInteger ? 0 : 2));
}

QSize TMyTrackBarMac::GetBoundsRect() const {
  TCanvas measure;
  measure.Font = Font();
  int w = fSliderWidth, h = fSliderHeight;
  const int textHeight = measure.TextHeight(QStringLiteral("123")) + 2;
  const int textWidth = measure.TextWidth(GetFormatString(fMax)) + 3;
  if (fShowLabels) {
    if (fIsHorizontal) h += textHeight;
    else w += textWidth;
  }
  // In compact mode text and knob share one strip, so the larger replaces the sum: a knob of 16
  // and a text line of 15 need 16 instead of 31.
  if (fCompact) {
    if (fIsHorizontal) h = std::max(fSliderHeight, textHeight);
    else w = std::max(fSliderWidth, textWidth);
  }
  return {w, h};
}

void TMyTrackBarMac::Resize() {
  const QSize wanted = GetBoundsRect();
  if (fIsHorizontal) {
    // The minimum is tested too, because a height that merely happens to match has not been fixed
    // yet. A negative slider size is held at 0.
    if (height() != wanted.height() || minimumHeight() != wanted.height()) setFixedHeight(std::max(wanted.height(), 0));
  } else if (width() != wanted.width() || minimumWidth() != wanted.width()) {
    setFixedWidth(std::max(wanted.width(), 0));
  }
}

// --- painting -----------------------------------------------------------------------------------

void TMyTrackBarMac::DrawSlider(TCanvas& target) {
  target.Brush = {hasFocus() ? fColorSliderFocused : fColorSlider, bsSolid};
  target.Pen = {fOutline, psSolid, pmCopy};
  if (fIsSliderCircle) target.Ellipse(GetSliderRect());
  else target.Rectangle(GetSliderRect());
}

void TMyTrackBarMac::PaintContent(TCanvas& target) {
  // Only the horizontal slider is drawn here; otherwise fValueRect keeps its last value.
  if (!fIsHorizontal) return;
  const TRect c = ClientRect();
  if (fBarShown) {
    const TRect bar = GetBarRect();
    if (fBarPair.differ) GradHorizontal(target, bar, fBarPair.first, fBarPair.second);
    target.Pen = {fOutline, psSolid, pmCopy};
    // After a gradient the brush is clear so that the outline does not paint over it; a single
    // colour is filled by Rectangle itself.
    target.Brush = {fColorBarStart, fBarPair.differ ? bsClear : bsSolid};
    target.Rectangle(bar);
    target.MoveTo(bar.Left, bar.Top);
    target.LineTo(bar.Left, c.Bottom);
    target.MoveTo(bar.Right - 1, bar.Top);
    target.LineTo(bar.Right - 1, c.Bottom);
    DrawSlider(target);
  }
  if (fValueShown && fShowPosition) {
    const TRect area{width() - kValueTextWidth, 0, width(), height() - fSliderHeight};
    target.Brush = {GetParentColor(this), bsSolid};
    target.FillRect(area);
    const QString text = GetFormatString(fPosition);
    target.Brush.Style = bsClear;
    target.TextOut(width() - 4 - target.TextWidth(text), 0, text);
    // MouseUp tests clicks against this area and places the edit box on it.
    fValueRect = area;
  }
  if (fLabelShown && fShowLabels) {
    target.Brush.Style = bsClear;
    target.TextOut(0, 0, fLabel);
  }
}

// --- mouse --------------------------------------------------------------------------------------

void TMyTrackBarMac::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  setFocus(Qt::MouseFocusReason);
  // The baseline for OnChange, taken before a press on the track can move the knob.
  fPreviousPosition = fPosition;
  if (fCompact) {
    fBarShown = true, fValueShown = false, fLabelShown = false;
    const TRect knob = GetSliderRect();
    // Moving the press to the knob's centre makes it start a drag without changing the value.
    // OnMouseDown then reports these coordinates too.
    X = knob.Left + knob.Width() / 2, Y = knob.Top + knob.Height() / 2;
    // Where the platform lets programs move the pointer, it follows; the press counts at the
    // knob's centre either way.
    QCursor::setPos(mapToGlobal(QPoint(X, Y)));
  }
  if (!fDragging) {
    const TRect zone = GetSliderZone();
    if (GetSliderRect().Contains(X, Y)) {
      fDragging = true;
    } else if (zone.Contains(X, Y)) {
      fPosition = checkPosition(GetSliderPos(X - zone.Left));
      fDragging = true;
    }
    // Recorded after a possible jump, so the drag continues from the new position.
    if (fDragging) fDragStart = {X, Y}, fDragStartPosition = fPosition;
  }
  Invalidate();
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyTrackBarMac::MouseMove(TShiftState Shift, int X, int Y) {
  if (fDragging) {
    // Measured from the start of the drag, not from the last move: at 0.1 per pixel and a step of
    // 1, single pixels added to a snapped position would round away, while 5 pixels from the start
    // turn 5 into 6.
    fPosition = checkPosition(fDragStartPosition + GetSliderMove(X - fDragStart.x()));
    Invalidate();
  }
  RaiseEvent(OnMouseMove, this, Shift, X, Y);
}

void TMyTrackBarMac::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!fDragging) {
    if (fEditBox && fValueRect.Contains(X, Y)) {
      fEdit->setGeometry(fValueRect.Left, fValueRect.Top, fValueRect.Width(), fValueRect.Height());
      fEdit->show();
      // Gaining focus triggers EditEnter through the event filter, which fills in the text.
      fEdit->setFocus(Qt::MouseFocusReason);
    } else {
      RaiseEvent(OnClick, this);
    }
  } else {
    fDragging = false;
    if (fCompact) fBarShown = false, fValueShown = true, fLabelShown = true;
    Invalidate();
  }
  // A drag thus raises OnChange at most once, on release and before OnMouseUp.
  RaiseChangeIfChanged();
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyTrackBarMac::RaiseChangeIfChanged() {
  // In integer mode only the whole part counts: 2 to 2.5 is no change, 2 to 3 is.
  const bool changed = fIsOnlyInteger ? std::trunc(fPreviousPosition) != std::trunc(fPosition)
                                      : fPreviousPosition != fPosition;
  if (changed) RaiseEvent(OnChange, this);
}

// --- edit box -----------------------------------------------------------------------------------

void TMyTrackBarMac::EditEnter() {
  fEditing = true;
  fEdit->setText(EditText(fPosition));
  fPreviousPosition = fPosition;
}

void TMyTrackBarMac::EditKeyPress(QChar& Key) {
  if (Key.isDigit() || Key == QChar('\b') || Key == QChar('-')) return;
  if (Key == QChar('.') && !fIsOnlyInteger) return;
  if (Key == QChar('\r')) {
    // Taking the focus away makes the box lose it, and EditExit then commits the text.
    setFocus(Qt::OtherFocusReason);
    return;
  }
  // The null key tells eventFilter to swallow the event.
  Key = QChar(0);
}

void TMyTrackBarMac::EditExit() {
  // One commit for each EditEnter; a further loss of focus, such as hiding the box might cause,
  // does nothing.
  if (!fEditing) return;
  fEditing = false;
  // Text without a number reads as 0 and is then clamped, so with Min 2 an empty box gives 2.
  fPosition = checkPosition(ReadNumber(fEdit->text()));
  fEdit->hide();
  Invalidate();
  RaiseChangeIfChanged();
}

bool TMyTrackBarMac::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fEdit) return TMyCustomControl::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn: EditEnter(); break;
    case QEvent::FocusOut: EditExit(); break;
    case QEvent::KeyPress: {
      // Only keys that type a character: printable ones, Backspace and Return.
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() != 1) break;
      QChar key = text.at(0);
      // Control characters, like keys without text such as the arrows, reach the box unfiltered.
      // Its text can therefore hold more than typed digits, and ReadNumber has to cope with that.
      if (!key.isPrint() && key != QChar('\b') && key != QChar('\r')) break;
      EditKeyPress(key);
      if (key.isNull()) return true;
      break;
    }
    default: break;
  }
  // Returning false lets the box handle the event itself after the work done here.
  return false;
}

// --- unit entries -------------------------------------------------------------------------------

namespace MyTrackBarMac {
namespace {
// Initialize and Finalize must be called in pairs for this count to return to 0.
int g_uses = 0;
}
void Initialize() { ++g_uses; }
void Finalize() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyTrackBarMac
