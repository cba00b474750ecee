// The colour-cube picker: the three faces of the RGB cube that meet at black in isometric view,
// three channel bars, a strip of ready-made colours, a swatch and a panel with the selected
// colour's values. Handles on the cube's axes, markers on the bars and the strip pick the colour.
#pragma once

#include "controls/control_base.h"
#include "controls/my_color_box_edited.h"

class QUENMORA_API TMyColorBox : public TMyCustomControl {
  Q_OBJECT
  Q_PROPERTY(int ColorSelect READ ColorSelect WRITE SetColorSelect)

 public:
  // Drag states: 0-2 bar markers, 3-5 cube handles (red, green, blue), 6 the strip, 7 idle, 8 the
  // value panel.
  static constexpr int kIdle = 7, kStrip = 6, kPanel = 8, kBand = 50;

  // Everything the drawing and the mouse share, from the width.
  struct Geometry {
    int S, c, dx, m, y0, ox, a, bx, bw, bh;
    double s;
    explicit Geometry(int width);
  };

  explicit TMyColorBox(QWidget* parent = nullptr);

  // 20 Color, 21 ColorSelect; every setter ends with Ridisegno.
  void SetCProperty(int index, TColor value) override;
  void SetBProperty(int index, bool value) override;
  void SetDProperty(int index, double value) override;
  void SetIProperty(int index, int value) override;
  void SetASProperty(int index, const QString& value) override;
  double GetDProperty(int index) const override;

  // The cube is rendered again by the next paint.
  void Ridisegno();
  // Square, 180 to 560 pixels, with the marker size by width.
  void SetSize(int width);
  void SetBitmap();
  void ClearBitmap();
  void DrawRGB(TBitmap& picture);
  void DrawRects(TBitmap& a, TBitmap& b);
  void SetNewColor(TColor);
  // The strip's colour at x (0 to 1).
  static TColor ColorScheme(double x);
  static void RGBToHSV(double r, double g, double b, double* h, double* s, double* v) {
    TMyColorBoxEdited::RGBToHSV(r, g, b, h, s, v);
  }
  static void RGBToHLS(double r, double g, double b, double* h, double* l, double* s) {
    TMyColorBoxEdited::RGBToHLS(r, g, b, h, l, s);
  }
  static tagRGBQUAD ColorToRGBQUAD(TColor color) { return ColorToQuad(color); }

  void KeyDown(int&, TShiftState) override {}

  TColorChangeEvent OnColorChange;
  bool ParentColor = true;

  TColor Color() const { return fColor; }
  TColor ColorSelect() const { return fColorSelect; }
  int DragState() const { return fDragState; }
  int MarkerSize() const { return fK; }
  int PanelMode() const { return fPanelMode; }
  bool CubeRendered() const { return fCubeRendered; }
  const TBitmap& PictureB() const { return fB; }
  // The handle points: bar markers' y (red, green, blue), then the red, green, blue handles.
  int BarMarkerY(int channel) const { return fBarY[channel]; }
  QPoint Handle(int channel) const { return fHandle[channel]; }

  void SetColorSelect(int v) { SetCProperty(21, v); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void Paint() override;
  void PaintContent(TCanvas&) override {}
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The press rectangle's test of marker or handle `which` (0-5).
  bool OnMarker(int which, int X, int Y, const Geometry& g) const;
  // ColorSelect from picture A at (X, Y); a point outside it changes nothing.
  void PickFromPicture(int X, int Y);

  TBitmap fA, fB;
  int fDragState = kIdle, fK = 2, fPanelMode = 0;
  bool fCubeRendered = false;
  TColor fColor = 0, fColorSelect = 0x8D008D, fLastBrush = clWhite;
  int fBarY[3] = {0, 0, 0};
  QPoint fHandle[3];
};

namespace MyColorBox {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyColorBox
