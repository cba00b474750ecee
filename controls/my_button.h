// The gradient button: a raised face (sunken while pressed) with an optional picture at its left
// and a centred caption, in the off colour set normally and the on set while the pointer is over
// it. A disabled button is covered by a cross hatch.
#pragma once

#include "controls/control_base.h"

class QUENMORA_API TMyButton : public TMyHoverControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int SpentoColor READ SpentoColor WRITE SetSpentoColor)
  Q_PROPERTY(int SpentoColor2 READ SpentoColor2 WRITE SetSpentoColor2)
  Q_PROPERTY(int AccesoColor READ AccesoColor WRITE SetAccesoColor)
  Q_PROPERTY(int AccesoColor2 READ AccesoColor2 WRITE SetAccesoColor2)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

 public:
  // One colour set: face, second face colour, light edge, dark edge, border, text.
  struct ColorSet {
    TColor face, face2, hi, shadow, border, text;
  };

  explicit TMyButton(QWidget* parent = nullptr);

  void SetASProperty(int index, const QString& value) override;
  // 30 DoubleBuffered, 31 Transparent.
  void SetBProperty(int index, bool value) override;
  // 10-15 the off set, 20-25 the on set; then both face pairs are prepared.
  void SetCProperty(int index, TColor value) override;
  // 40 BorderWidth (negative counts as 0).
  void SetIProperty(int index, int value) override;
  // 50: a copy of `picture`, whose transparent colour is its bottom-left pixel; null removes it.
  void SetPictureProperty(int index, const TBitmap* picture);

  QString Caption() const { return fCaption; }
  const ColorSet& Spento() const { return fSpento; }
  const ColorSet& Acceso() const { return fAcceso; }
  TColor SpentoColor() const { return fSpento.face; }
  TColor SpentoColor2() const { return fSpento.face2; }
  TColor AccesoColor() const { return fAcceso.face; }
  TColor AccesoColor2() const { return fAcceso.face2; }
  bool Transparent() const { return fTransparent; }
  int BorderWidth() const { return fBorderWidth; }
  bool Pressed() const { return fPressed; }
  bool HasPicture() const { return fPictureAssigned; }
  const TBitmap& Picture() const { return fPicture; }

  void SetCaption(const QString& v) { SetASProperty(4, v); }
  void SetSpentoColor(int v) { SetCProperty(10, v); }
  void SetSpentoColor2(int v) { SetCProperty(11, v); }
  void SetAccesoColor(int v) { SetCProperty(20, v); }
  void SetAccesoColor2(int v) { SetCProperty(21, v); }
  void SetTransparent(bool v) { SetBProperty(31, v); }
  void SetBorderWidth(int v) { SetIProperty(40, v); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void PaintContent(TCanvas& target) override;

 private:
  void PaintFace(TCanvas& target, bool sunken);

  QString fCaption;
  ColorSet fSpento{clSilver, clSilver, clWhite, clGray, clBlack, clBlack};
  ColorSet fAcceso{clSilver, clSilver, clWhite, clGray, clBlack, clWhite};
  bool fTransparent = false, fPressed = false, fPictureAssigned = false;
  int fBorderWidth = 1;
  TColorPair fSpentoPair, fAccesoPair;
  TBitmap fPicture;
};

namespace MyButton {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyButton
