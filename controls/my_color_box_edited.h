// The colour picker with edit boxes: a field of hues by saturation, a lightness strip with a
// marker, a swatch of the selected colour, and ten boxes below that show and take the colour as
// R, G, B (0-255), H, S, L (0-255) and C, M, Y, K (percent).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <array>
#include <functional>

#include "controls/control_base.h"

using TColorChangeEvent = std::function<void(QObject* Sender, TColor Color)>;

class QUENMORA_API TMyColorBoxEdited : public TMyCustomControl {
  Q_OBJECT
  Q_PROPERTY(int SliderWidth READ SliderWidth WRITE SetSliderWidth)
  Q_PROPERTY(int SliderHeight READ SliderHeight WRITE SetSliderHeight)
  Q_PROPERTY(int ColorSelect READ ColorSelect WRITE SetColorSelect)

 public:
  // The drag states: idle, after a press in the field or the strip, while the marker is dragged.
  static constexpr int kIdle = 7, kPicked = 0, kMarker = 8;
  // The boxes, in their order.
  enum Box { R, G, B, H, S, L, C, M, Y, K };

  explicit TMyColorBoxEdited(QWidget* parent = nullptr);
  ~TMyColorBoxEdited() override;

  // Every setter repaints at once. 0 SliderWidth, 1 SliderHeight.
  void SetIProperty(int index, int value) override;
  // 20 Color, 21 ColorSelect (boxes rewritten), 22 ColorEditBox, 23 ColorEditBoxSelect; then every
  // box gets the ColorEditBox background.
  void SetCProperty(int index, TColor value) override;
  void SetBProperty(int index, bool value) override;
  void SetDProperty(int index, double value) override;
  void SetASProperty(int index, const QString& value) override;
  double GetDProperty(int index) const override;

  // Makes `color` the selected colour and rewrites the boxes of every group but `source`
  // (0 RGB, 1 HSL, 2 CMYK, -1 none); repaints. Raises no event.
  void SetNewColor(TColor color, int source);
  // The layout from the control's size (the argument is not used).
  void SetSize(int unused);
  // Places the ten boxes in the bottom area `areaHeight` high.
  void SetEditBox(int areaHeight);
  void SetBitmap();
  void ClearBitmap();
  void Ridisegno() { Repaint(); }

  void DrawGrad(TBitmap& picture);
  void DrawRects(TBitmap& picture);
  void DrawSelect(TBitmap& picture);
  void DrawTextA(TBitmap& picture);

  // Conversions on 0-255 scales (CMYK in percent), in double, results by pointer.
  static void RGBToHLS(double r, double g, double b, double* h, double* l, double* s);
  static void HLSToRGB(double h, double l, double s, double* r, double* g, double* b);
  static double HLS_Value(double m1, double m2, double hue);
  static void RGBToCMYK(double r, double g, double b, double* c, double* m, double* y, double* k);
  static void CMYKToRGB(double c, double m, double y, double k, double* r, double* g, double* b);
  static void RGBToHSV(double r, double g, double b, double* h, double* s, double* v);
  static tagRGBQUAD ColorToRGBQUAD(TColor color) { return ColorToQuad(color); }

  void KeyDown(int& Key, TShiftState Shift) override;

  TColorChangeEvent OnColorChange;
  bool ParentColor = true;

  int SliderWidth() const { return fSliderWidth; }
  int SliderHeight() const { return fSliderHeight; }
  TColor Color() const { return fColor; }
  TColor ColorSelect() const { return fColorSelect; }
  TColor ColorEditBox() const { return fColorEditBox; }
  TColor ColorEditBoxSelect() const { return fColorEditBoxSelect; }
  int DragState() const { return fDragState; }
  TRect FieldRect() const { return fField; }
  TRect StripRect() const { return fStrip; }
  TRect MarkerRect() const { return fMarker; }
  TRect SwatchRect() const { return fSwatch; }
  QLineEdit* EditBox(int box) const { return fEdits[box]; }
  QPoint LabelPosition(int box) const { return fLabelPos[box]; }
  const TBitmap& Picture() const { return fBuffer; }

  void SetSliderWidth(int v) { SetIProperty(0, v); }
  void SetSliderHeight(int v) { SetIProperty(1, v); }
  void SetColorSelect(int v) { SetCProperty(21, v); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void Paint() override;
  void PaintContent(TCanvas&) override {}
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void EditKeyPress(QLineEdit* box, QKeyEvent* event);
  void EditKeyUp(QLineEdit* box);
  void EditEnter(QLineEdit* box);
  void EditExit(QLineEdit* box);

 private:
  QLineEdit* CreateEditChild(int tag);
  int BoxValue(int box) const;
  void SetBoxColor(QLineEdit* box, TColor color);
  // The colour of the strip at row Y with the hue and saturation of the boxes; L box rewritten.
  TColor StripColorAt(int Y, bool clampLightness);

  int fSliderWidth = 4, fSliderHeight = 4;
  TColor fColor = 0, fColorSelect = 0x8D008D, fColorEditBox = 0xC0C0C0, fColorEditBoxSelect = 0xFFFFFF;
  int fDragState = kIdle;
  TRect fField, fStrip, fMarker, fSwatch;
  std::array<QLineEdit*, 10> fEdits{};
  std::array<QPoint, 12> fLabelPos{};
  std::array<QString, 12> fLabels;
};

namespace MyColorBoxEdited {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyColorBoxEdited
