// The clickable label: a caption on a flat or gradient face whose text colour tells whether it is
// selected, under the pointer (hot) or neither. A press selects it; only code deselects it.
#pragma once

#include "controls/control_base.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class QUENMORA_API TMyStaticText : public TMyHoverControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int Color2 READ Color2 WRITE SetColor2)
  Q_PROPERTY(bool GradientHor READ GradientHor WRITE SetGradientHor)
  Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)

 public:
  explicit TMyStaticText(QWidget* parent = nullptr);

  void SetASProperty(int index, const QString& value) override;
  // 30 DoubleBuffered, 31 GradientHor, 32 Selected.
  void SetBProperty(int index, bool value) override;
  // 10-17; then the face pair is prepared.
  void SetCProperty(int index, TColor value) override;

  // Plain fields: no setter and no repaint of their own.
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;

  QString Caption() const { return fCaption; }
  TColor Color() const { return fColor; }
  TColor Color2() const { return fColor2; }
  TColor ColorHi() const { return fColorHi; }
  TColor ColorShadow() const { return fColorShadow; }
  TColor ColorDisabled() const { return fColorDisabled; }
  TColor TextNormal() const { return fTextNormal; }
  TColor TextSelected() const { return fTextSelected; }
  TColor TextHot() const { return fTextHot; }
  bool GradientHor() const { return fGradientHor; }
  bool Selected() const { return fSelected; }

  void SetCaption(const QString& v) { SetASProperty(4, v); }
  void SetColor(int v) { SetCProperty(10, v); }
  void SetColor2(int v) { SetCProperty(11, v); }
  void SetGradientHor(bool v) { SetBProperty(31, v); }
  void SetSelected(bool v) { SetBProperty(32, v); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void PaintContent(TCanvas& target) override;

 private:
  QString fCaption;
  TColor fColor = clSilver, fColor2 = clSilver, fColorHi = clWhite, fColorShadow = clGray, fColorDisabled = clBlack,
         fTextNormal = clBlack, fTextSelected = clBlack, fTextHot = clBlack;
  bool fGradientHor = false, fSelected = false;
  TColorPair fFacePair;
};

namespace MyStaticText {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyStaticText
