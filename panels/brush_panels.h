// The pieces of the brush panels: the strip picture of brush tips and the transparent tips laid over
// it. A tip's Tag is its index in the panel's hardness or art-type table.
#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/vcl/events.h"
#include "platform/vcl/graphics.h"

// The 306 x 88 picture of a panel's tips; the highlight draws into Picture.
class TTipStrip : public QWidget {
 public:
  explicit TTipStrip(QWidget* parent = nullptr);
  TBitmap Picture;
  // What the picture shows: set by the highlight, so showing the same tip again draws nothing.
  bool Shown = false;
  const QWidget* ShownTip = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An invisible tip over the strip; a press runs OnMouseDown with the tip as sender. Presses and
// releases stop at the tip.
class TBrushTip : public QWidget {
 public:
  explicit TBrushTip(QWidget* parent = nullptr);
  TNotifyEvent OnMouseDown;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

namespace tvx::panels {

constexpr int kTipStripWidth = 306;
constexpr int kTipStripHeight = 88;
constexpr int kTipStripLeft = 8;
constexpr int kTipStripTop = 32;

// Hardness by tip index of the photo, helper and cut-out brushes.
constexpr int32_t kTipHardness[10] = {90, 75, 66, 50, 40, 33, 25, 20, 10, 0};

struct s_ArtBrushType {
  uint8_t kind;
  int32_t hardness;
};
// Brush kind and base hardness by art type.
constexpr s_ArtBrushType kArtBrushTypes[5] = {{1, 80}, {1, 60}, {3, 100}, {4, 80}, {1, 80}};

// The hardness of tip `index`, 0 outside the table.
inline int32_t TipHardness(int32_t index) { return index >= 0 && index < 10 ? kTipHardness[index] : 0; }

// Cell `index` of `count` equal cells across the strip, in strip coordinates.
inline QRect TipCell(int index, int count) {
  const int left = index * kTipStripWidth / count;
  return {left, 0, (index + 1) * kTipStripWidth / count - left, kTipStripHeight};
}

}  // namespace tvx::panels
