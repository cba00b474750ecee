// The canvas tool modes as data: which family of mouse handlers a mode installs, its cursor and
// its handle set; the brush modes' commands; and the shift state of the mouse events, which
// carries the held buttons beside the keyboard modifiers.
#pragma once

#include <QMouseEvent>
#include <cstdint>

#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

// The canvas tool.
using TToolMode = int16_t;

// The held buttons use bits the keyboard modifiers never take.
inline constexpr TShiftState ssShift{Qt::ShiftModifier};
inline constexpr TShiftState ssCtrl{Qt::ControlModifier};
inline constexpr TShiftState ssAlt{Qt::AltModifier};
inline constexpr TShiftState ssLeft{static_cast<Qt::KeyboardModifier>(0x1)};
inline constexpr TShiftState ssRight{static_cast<Qt::KeyboardModifier>(0x2)};
inline constexpr TShiftState ssMiddle{static_cast<Qt::KeyboardModifier>(0x4)};

// The shift state of a mouse event: its keyboard modifiers and the buttons held after it.
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The handler families of the canvas.
enum class TToolFamily : uint8_t {
  None, Brush, Clone, ColourPick, MagicWand, Lasso, Pan, Crop, Handles, AlbumSelect, SpotPlace, SpotEdit
};

struct s_ToolMode {
  TToolMode mode;
  TToolFamily family;
  TCursor cursor;
  int8_t handleSet;  // 9 or 10 for the handle modes, else 0
};

// The entry of a mode; every mode outside the table behaves like 0 (null).
const s_ToolMode* FindToolMode(TToolMode mode);

// The commands of a brush mode (111, 130, 140, 155, 160) and the outline kind while moving.
struct s_BrushCommands {
  int32_t begin, draw, end, outlineKind;
};
const s_BrushCommands* FindBrushCommands(TToolMode mode);

// Program cursors by number.
inline constexpr TCursor crColourPick = 5, crOpenHand = 6, crClosedHand = 7, crRotate = 11, crMagicWand = 13,
                         crBrush = 15, crEraser = 16, crCloneSource = 17;

// The cursor shown over a handle key (0-9); -1 (no handle): the pointing hand.
TCursor HandleCursor(int32_t key);
