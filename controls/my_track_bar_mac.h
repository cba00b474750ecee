// The slider: a horizontal bar with a knob holding a double between Min and Max, snapped to
// multiples of Frequency, a label at the top left, the value at the top right and an optional
// in-place edit box for typing a value.
#pragma once

#include <QPointer>

#include "controls/control_base.h"

class QLineEdit;

class QUENMORA_API TMyTrackBarMac : public TMyCustomControl {
  Q_OBJECT
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(double Max READ Max WRITE SetMax)
  Q_PROPERTY(double Frequency READ Frequency WRITE SetFrequency)
  Q_PROPERTY(double Position READ Position WRITE SetPosition)
  Q_PROPERTY(QString Label READ Label WRITE SetLabel)
  Q_PROPERTY(int ColorBarStart READ ColorBarStart WRITE SetColorBarStart)
  Q_PROPERTY(int ColorBarEnd READ ColorBarEnd WRITE SetColorBarEnd)
  Q_PROPERTY(int ColorSlider READ ColorSlider WRITE SetColorSlider)
  Q_PROPERTY(int ColorSliderFocused READ ColorSliderFocused WRITE SetColorSliderFocused)
  Q_PROPERTY(int ColorEditor READ ColorEditor WRITE SetColorEditor)
  Q_PROPERTY(bool IsSliderCircle READ IsSliderCircle WRITE SetIsSliderCircle)
  Q_PROPERTY(bool IsOnlyInteger READ IsOnlyInteger WRITE SetIsOnlyInteger)
  Q_PROPERTY(bool IsHorizontal READ IsHorizontal WRITE SetIsHorizontal)
  Q_PROPERTY(bool ShowLabels READ ShowLabels WRITE SetShowLabels)
  Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
  Q_PROPERTY(bool Compact READ Compact WRITE SetCompact)
  Q_PROPERTY(bool EditBox READ EditBox WRITE SetEditBox)
  Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE SetShowPosition)
  Q_PROPERTY(int SliderWidth READ SliderWidth WRITE SetSliderWidth)
  Q_PROPERTY(int SliderHeight READ SliderHeight WRITE SetSliderHeight)
  Q_PROPERTY(int BarHeight READ BarHeight WRITE SetBarHeight)

 public:
  explicit TMyTrackBarMac(QWidget* parent = nullptr);
  ~TMyTrackBarMac() override;

  // 0 Min, 1 Max, 2 Frequency, 3 Position; the position is then snapped and clamped again.
  void SetDProperty(int index, double value) override;
  double GetDProperty(int index) const override;
  void SetBProperty(int index, bool value) override;
  void SetCProperty(int index, TColor value) override;
  void SetIProperty(int index, int value) override;
  void SetASProperty(int index, const QString& value) override;
  void SetRectProperty(int index, const TRect& value) override;

  // `value` snapped to the nearest multiple of Frequency (halves up), then clamped into
  // [Min, Max]. A Frequency of 0 or less does not snap.
  double checkPosition(double value) const;

  TNotifyEvent OnChange;

  double Min() const { return fMin; }
  double Max() const { return fMax; }
  double Frequency() const { return fFrequency; }
  double Position() const { return fPosition; }
  QString Label() const { return fLabel; }
  TColor ColorBarStart() const { return fColorBarStart; }
  TColor ColorBarEnd() const { return fColorBarEnd; }
  TColor ColorSlider() const { return fColorSlider; }
  TColor ColorSliderFocused() const { return fColorSliderFocused; }
  TColor ColorEditor() const { return fColorEditor; }
  bool IsSliderCircle() const { return fIsSliderCircle; }
  bool IsOnlyInteger() const { return fIsOnlyInteger; }
  bool IsHorizontal() const { return fIsHorizontal; }
  bool ShowLabels() const { return fShowLabels; }
  bool Compact() const { return fCompact; }
  bool EditBox() const { return fEditBox; }
  bool ShowPosition() const { return fShowPosition; }
  int SliderWidth() const { return fSliderWidth; }
  int SliderHeight() const { return fSliderHeight; }
  int BarHeight() const { return fBarHeight; }

  void SetMin(double v) { SetDProperty(0, v); }
  void SetMax(double v) { SetDProperty(1, v); }
  void SetFrequency(double v) { SetDProperty(2, v); }
  void SetPosition(double v) { SetDProperty(3, v); }
  void SetLabel(const QString& v) { SetASProperty(4, v); }
  void SetColorBarStart(int v) { SetCProperty(10, v); }
  void SetColorBarEnd(int v) { SetCProperty(11, v); }
  void SetColorSlider(int v) { SetCProperty(12, v); }
  void SetColorSliderFocused(int v) { SetCProperty(13, v); }
  void SetColorEditor(int v) { SetCProperty(14, v); }
  void SetIsSliderCircle(bool v) { SetBProperty(30, v); }
  void SetIsOnlyInteger(bool v) { SetBProperty(31, v); }
  void SetIsHorizontal(bool v) { SetBProperty(32, v); }
  void SetShowLabels(bool v) { SetBProperty(33, v); }
  void SetDoubleBuffered(bool v) { SetBProperty(34, v); }
  void SetCompact(bool v) { SetBProperty(35, v); }
  void SetEditBox(bool v) { SetBProperty(36, v); }
  void SetShowPosition(bool v) { SetBProperty(37, v); }
  void SetSliderWidth(int v) { SetIProperty(40, v); }
  void SetSliderHeight(int v) { SetIProperty(41, v); }
  void SetBarHeight(int v) { SetIProperty(42, v); }

  // Geometry, in client pixels.
  TRect GetBarRect() const;
  TRect GetSliderRect() const;
  TRect GetSliderZone() const;
  double GetSliderPos(int x) const;
  double GetSliderMove(int d) const;
  // Where the value text was last drawn (empty until it is drawn).
  TRect ValueTextRect() const { return fValueRect; }
  // The wanted size: the knob, plus the label's line when labels are shown.
  QSize GetBoundsRect() const;
  // The value as shown: no decimals when IsOnlyInteger, else two.
  QString GetFormatString(double value) const;
  QLineEdit* EditChild() const { return fEdit; }

 protected:
  void PaintContent(TCanvas& target) override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateEditChild();
  void EditEnter();
  // Key filter of the edit box, for keys that type a character; a key set to 0 is dropped.
  void EditKeyPress(QChar& Key);
  void EditExit();
  void DrawSlider(TCanvas& target);
  void RaiseChangeIfChanged();

  double fMin = 0, fMax = 10, fFrequency = 1, fPosition = 0;
  QString fLabel;
  TColor fColorBarStart = clGray, fColorBarEnd = clGray, fColorSlider = clSilver, fColorSliderFocused = clWhite,
         fColorEditor = clWhite;
  bool fIsSliderCircle = false, fIsOnlyInteger = true, fIsHorizontal = true, fShowLabels = true, fCompact = false,
       fEditBox = false, fShowPosition = true;
  int fSliderWidth = 10, fSliderHeight = 16, fBarHeight = 8;

  double fPreviousPosition = 0;
  bool fDragging = false;
  TPoint fDragStart;
  double fDragStartPosition = 0;
  bool fBarShown = true, fValueShown = true, fLabelShown = true;
  TRect fValueRect;
  static constexpr int kValueTextWidth = 96;
  TColor fOutline = clBlack;
  TColorPair fBarPair;
  QLineEdit* fEdit = nullptr;
  bool fEditing = false;
};

namespace MyTrackBarMac {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyTrackBarMac
