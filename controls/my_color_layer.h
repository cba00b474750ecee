// The palette grid: eight rows of eight colour swatches shaped like brush dabs, with a column of
// row labels on the left. A press on a label opens a drop-down list over it; the item chosen
// becomes the row's label.
#pragma once

#include <QComboBox>
#include <array>
#include <memory>

#include "controls/control_base.h"

// A drop-down list that tells when its list closes, chosen or not.
class QUENMORA_API TComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  TNotifyEvent OnCloseUp;
  void hidePopup() override;
};

class QUENMORA_API TMyColorLayer : public TMyCustomControl {
  Q_OBJECT
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(int Color READ Color WRITE SetColor)

 public:
  struct s_MyColorLayerData {
    std::unique_ptr<TBitmap> picture;
    TColor color = 0;
    QString text;  // column 0: the row's label
  };
  static constexpr int kColumns = 8, kRows = 8, kSwatchWidth = 16, kSwatchHeight = 16, kGap = 4;

  explicit TMyColorLayer(QWidget* parent = nullptr);
  ~TMyColorLayer() override;

  // 0 Width, 1 Height; every index then lays the grid out again.
  void SetIProperty(int index, int value) override;
  // 20 Color.
  void SetCProperty(int index, TColor value) override;
  double GetDProperty(int index) const override;

  // The layout from Width and Height; the picture and the control take that size.
  void SetSize();
  void CreateAllPennellate();
  // Recolours a picture holding the template by each pixel's red byte: 255 the colour, 0 the
  // stroke background, anything else black.
  void ColorPennellate(TBitmap& picture, TColor color) const;
  // System colours resolved, then the bytes as a quad.
  static tagRGBQUAD ColorToRGBQUAD(TColor color);
  void DrawGrid(TBitmap& picture);
  void DrawPalette(TBitmap& picture);
  void DrawCombo(TBitmap&) {}
  void DrawTextA(TBitmap& picture);
  TComboBox* CreateComboChild(QWidget* owner);
  void ComboCloseUp(QObject* Sender);
  TColor GetParentColor() const { return ::GetParentColor(this); }

  // The swatch template: a dab in white with a silver outline on black, 16 x 16.
  static void LoadPennellata(TBitmap& picture);

  // Access for the control's users: the cells' colours and the list's items.
  void SetCellColor(int column, int row, TColor color);
  const s_MyColorLayerData& Cell(int column, int row) const { return fCells[column][row]; }
  TComboBox* Combo() const { return fCombo; }

  bool ParentColor = true;

  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  TColor Color() const { return fColor; }
  int CurrentRow() const { return fCurrentRow; }
  int LabelRight() const { return fX0; }
  TRect RowRect(int row) const { return fRowRects[row]; }
  TRect CellRect(int column, int row) const { return fCellRects[column][row]; }
  const TBitmap& Picture() const { return fBuffer; }

  void SetWidth(int v) { SetIProperty(0, v); }
  void SetHeight(int v) { SetIProperty(1, v); }
  void SetColor(int v) { SetCProperty(20, v); }

  void KeyDown(int&, TShiftState) override {}

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void Paint() override;
  void PaintContent(TCanvas&) override {}
  void showEvent(QShowEvent* event) override;

 private:
  std::array<std::array<s_MyColorLayerData, 10>, 10> fCells;
  TBitmap fTemplate;
  int fWidth = 320, fHeight = 240;
  int fCurrentRow = 0;
  TColor fColor = 0, fStrokeBackground = 0, fGridColor = 0;
  int fX0 = 0;
  std::array<TRect, 10> fRowRects{};
  std::array<std::array<TRect, 10>, 10> fCellRects{};
  TComboBox* fCombo = nullptr;
};

namespace MyColorLayer {
QUENMORA_API void Initialize();
QUENMORA_API void Finalize();
QUENMORA_API int UseCount();
}  // namespace MyColorLayer
