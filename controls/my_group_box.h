// The folding panel: a caption bar across the top (flat or a prepared vertical gradient) over a
// body that holds other controls. It folds to its caption bar and unfolds to the height it had.
#pragma once

#include "controls/control_base.h"

class QUENMORA_API TMyGroupBox : public TMyCustomControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int CaptionColor READ CaptionColor WRITE SetCaptionColor)
  Q_PROPERTY(int CaptionColor2 READ CaptionColor2 WRITE SetCaptionColor2)
  Q_PROPERTY(int BodyColor READ BodyColor WRITE SetBodyColor)
  Q_PROPERTY(int BodyColor2 READ BodyColor2 WRITE SetBodyColor2)
  Q_PROPERTY(bool OnlyCaption READ OnlyCaption WRITE SetOnlyCaption)
  Q_PROPERTY(int CaptionHeight READ CaptionHeight WRITE SetCaptionHeight)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

 public:
  explicit TMyGroupBox(QWidget* parent = nullptr);

  void SetASProperty(int index, const QString& value) override;
  // 30 DoubleBuffered; 31 OnlyCaption: folding remembers the height and sets the caption height,
  // unfolding returns to the remembered height. Setting the state it already has changes nothing.
  void SetBProperty(int index, bool value) override;
  // 10-19; then the caption and body pairs are prepared and a differing caption pair is rendered
  // into the caption picture at the caption's size.
  void SetCProperty(int index, TColor value) override;
  // 40 CaptionWidth, 41 CaptionHeight, 42 BorderWidth, each followed by Resize.
  void SetIProperty(int index, int value) override;

  // The client rectangle down to the caption height, one pixel in at each side unless folded.
  TRect GetCaptionRect() const;

  TNotifyEvent OnResize;

  QString Caption() const { return fCaption; }
  TColor CaptionColor() const { return fCaptionColor; }
  TColor CaptionColor2() const { return fCaptionColor2; }
  TColor CaptionColorHi() const { return fCaptionColorHi; }
  TColor CaptionColorShadow() const { return fCaptionColorShadow; }
  TColor CaptionColorDisabled() const { return fCaptionColorDisabled; }
  TColor BodyColor() const { return fBodyColor; }
  TColor BodyColor2() const { return fBodyColor2; }
  TColor BodyColorHi() const { return fBodyColorHi; }
  TColor BodyColorShadow() const { return fBodyColorShadow; }
  TColor BodyColorDisabled() const { return fBodyColorDisabled; }
  bool OnlyCaption() const { return fOnlyCaption; }
  int CaptionWidth() const { return fCaptionWidth; }
  int CaptionHeight() const { return fCaptionHeight; }
  int BorderWidth() const { return fBorderWidth; }

  void SetCaption(const QString& v) { SetASProperty(4, v); }
  void SetCaptionColor(int v) { SetCProperty(10, v); }
  void SetCaptionColor2(int v) { SetCProperty(11, v); }
  void SetBodyColor(int v) { SetCProperty(15, v); }
  void SetBodyColor2(int v) { SetCProperty(16, v); }
  void SetOnlyCaption(bool v) { SetBProperty(31, v); }
  void SetCaptionHeight(int v) { SetIProperty(41, v); }
  void SetBorderWidth(int v) { SetIProperty(42, v); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // OnClick for a release on the panel's own surface after a press there; a press or release over a
  // child control (which passed it on unused) is that control's, never the panel's click.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Prepares the caption picture again at the new size, then raises OnResize.
  void Resize() override;
  void PaintContent(TCanvas& target) override;

 private:
  QString fCaption;
  TColor fCaptionColor = clSilver, fCaptionColor2 = clSilver, fCaptionColorHi = clWhite,
         fCaptionColorShadow = clGray, fCaptionColorDisabled = clGray;
  TColor fBodyColor = 0xA4A0A0, fBodyColor2 = 0xA4A0A0, fBodyColorHi = clSilver, fBodyColorShadow = clBlack,
         fBodyColorDisabled = clBlack;
  bool fOnlyCaption = false;
  int fCaptionWidth = 126, fCaptionHeight = 24, fBorderWidth = 1;
  int fRememberedHeight = 0;
  // The point is inside the panel and on no visible child that takes the mouse.
  bool OnSurface(int X, int Y) const;
  // The last press landed on the panel's own surface (not on a child).
  bool fPressedOnSurface = false;
  TColorPair fCaptionPair, fBodyPair;
  TBitmap fCaptionBitmap;
  // What the caption picture was last drawn from: the same two colours at the same size draw the
  // same picture, so setting a colour that leaves them as they are draws nothing again.
  struct s_DrawnCaption {
    bool valid = false;
    tagRGBQUAD first{}, second{};
    int width = 0, height = 0;
  } fDrawnCaption;
};

namespace MyGroupBox {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyGroupBox
