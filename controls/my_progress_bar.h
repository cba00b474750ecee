// The progress bar: a glossy rounded trough, a filled part in one of three colour sets and the
// progress as a percentage with a drop shadow. It takes no focus and no input. Long operations
// move it through SetIProperty (42 Min, 43 Max, 44 Position) while the interface thread is busy,
// so a change of position paints at once.
#pragma once

#include <cstdint>

#include "controls/control_base.h"

enum TUbuntuProgressColorSets : int8_t { csOriginal = 0, csBlue = 1, csRed = 2 };

class QUENMORA_API TMyProgressBar : public TGraphicControl, public TMyIndexedProperties {
  Q_OBJECT
  Q_PROPERTY(int ColorBarStart READ ColorBarStart WRITE SetColorBarStart)
  Q_PROPERTY(int ColorBarEnd READ ColorBarEnd WRITE SetColorBarEnd)
  Q_PROPERTY(bool IsHorizontal READ IsHorizontal WRITE SetIsHorizontal)
  Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE SetShowPosition)
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Position READ Position WRITE SetPosition)
  Q_PROPERTY(int ColorSet READ ColorSetIndex WRITE SetColorSetIndex)

 public:
  // Rows of the design and of the picture that is stretched to the control's height.
  static constexpr int kDesignRows = 18, kStretchedRows = 19;

  explicit TMyProgressBar(QWidget* parent = nullptr);

  // 42 Min, 43 Max, 44 Position (ignored outside [Min, Max]); a position already painted costs
  // nothing. Anything else that changes paints at once.
  void SetIProperty(int index, int value) override;
  void SetBProperty(int index, bool value) override;
  void SetCProperty(int index, TColor value) override;
  void SetColorSet(TUbuntuProgressColorSets value);
  virtual bool CanFocus() const { return true; }

  TColor ColorBarStart() const { return fColorBarStart; }
  TColor ColorBarEnd() const { return fColorBarEnd; }
  bool IsHorizontal() const { return fIsHorizontal; }
  bool ShowPosition() const { return fShowPosition; }
  bool BufferedPainting() const { return fBuffered; }
  int Min() const { return fMin; }
  int Max() const { return fMax; }
  int Position() const { return fPosition; }
  TUbuntuProgressColorSets ColorSet() const { return fColorSet; }

  void SetColorBarStart(int v) { SetCProperty(10, v); }
  void SetColorBarEnd(int v) { SetCProperty(11, v); }
  void SetIsHorizontal(bool v) { SetBProperty(30, v); }
  void SetShowPosition(bool v) { SetBProperty(32, v); }
  void SetMin(int v) { SetIProperty(42, v); }
  void SetMax(int v) { SetIProperty(43, v); }
  void SetPosition(int v) { SetIProperty(44, v); }

  // The width of the filled part (from x = 1) for the current values.
  int FillWidth() const;
  // The percentage text, "50.00 %".
  QString GetFormatString() const;
  // The colour of band `band` (0-13) of set `set`.
  static TColor BandColor(TUbuntuProgressColorSets set, int band);
  // The first design row of each band, and one past the last band.
  static int BandFirstRow(int band);

 protected:
  void Paint() override;
  void RequestRepaint() override { Invalidate(); }
  virtual void Resize();

 private:
  int ColorSetIndex() const { return fColorSet; }
  void SetColorSetIndex(int v) { SetColorSet(static_cast<TUbuntuProgressColorSets>(v)); }
  void OnPaintHorizontal(TCanvas& target, int wd);
  void OnPaintNormal(TCanvas& target, int wd);
  void OnPaintHorizontalPosition(TCanvas& target, int wd);

  TColor fColorBarStart = clGray, fColorBarEnd = clGray;
  bool fIsHorizontal = true, fShowPosition = true, fBuffered = true;
  int fMin = 0, fMax = 100, fPosition = 50;
  TUbuntuProgressColorSets fColorSet = csOriginal;
  int64_t fRange = 100, fOffset = 50;
  int fLastPainted = -1;
  TColorPair fBarPair;
  TBitmap fBuffer;
};

namespace MyProgressBar {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyProgressBar
