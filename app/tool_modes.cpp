/*
 * Answers what the canvas needs to know about a tool mode from two constant tables, and translates
 * mouse state and handle keys. A mode number is looked up for its handler family, cursor and
 * handle set; a brush mode is looked up again for its commands. Both lookups return pointers into
 * static tables, valid for the whole run, or null for an unlisted mode.
 */
#include "app/tool_modes.h"

#include <algorithm>
#include <array>

namespace {

using F = TToolFamily;

constexpr s_ToolMode kToolModes[] = {
    {0, F::None, crDefault, 0},          {1, F::None, crDefault, 0},         {3, F::Crop, crCross, 0},
    {4, F::None, crDefault, 0},          {111, F::Brush, crBrush, 0},        {130, F::Brush, crBrush, 0},
    {140, F::Brush, crEraser, 0},        {155, F::Brush, crBrush, 0},        {160, F::Brush, crBrush, 0},
    {162, F::MagicWand, crMagicWand, 0}, {163, F::MagicWand, crMagicWand, 0}, {164, F::Lasso, crCross, 0},
    {201, F::Clone, crBrush, 0},         {206, F::Pan, crOpenHand, 0},       {300, F::AlbumSelect, crDefault, 0},
    {600, F::ColourPick, crColourPick, 0}, {601, F::ColourPick, crColourPick, 0},
    {602, F::ColourPick, crColourPick, 0}, {603, F::ColourPick, crColourPick, 0},
    {604, F::ColourPick, crColourPick, 0}, {605, F::ColourPick, crColourPick, 0},
    {680, F::SpotPlace, crCross, 0},     {681, F::SpotEdit, crDefault, 0},   {701, F::Handles, crHandPoint, 9},
    {703, F::Handles, crHandPoint, 9},   {704, F::Handles, crHandPoint, 10}, {705, F::Handles, crHandPoint, 10},
    {707, F::Handles, crHandPoint, 10},  {708, F::Handles, crHandPoint, 10}, {709, F::Handles, crHandPoint, 10},
    {710, F::Handles, crHandPoint, 10},
};

// Holds the same five modes that kToolModes marks as F::Brush; a brush mode added there needs a
// row here too, or FindBrushCommands returns null for it.
constexpr struct {
  TToolMode mode;
  s_BrushCommands commands;
} kBrushCommands[] = {
    {111, {170, 171, 172, 0}}, {130, {170, 188, 172, 1}}, {140, {170, 188, 172, 1}},
    {155, {176, 177, 178, 0}}, {160, {173, 174, 175, 0}},
};

}  // namespace

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  // The mask drops other modifier flags, such as the keypad's, so that comparisons with sets like
  // ssCtrl | ssLeft aren't upset by them.
  TShiftState shift = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

const s_ToolMode* FindToolMode(TToolMode mode) {
  const auto* it = std::find_if(std::begin(kToolModes), std::end(kToolModes),
                                [mode](const s_ToolMode& entry) { return entry.mode == mode; });
  return it == std::end(kToolModes) ? nullptr : it;
}

const s_BrushCommands* FindBrushCommands(TToolMode mode) {
  // The loop variable must stay a reference: the address of its member is returned, and a copy
  // would be gone by then.
  for (const auto& entry : kBrushCommands)
    if (entry.mode == mode) return &entry.commands;
  return nullptr;
}

TCursor HandleCursor(int32_t key) {
  static constexpr std::array<TCursor, 10> kCursors = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE,
                                                       crSizeNS,   crSizeNESW, crSizeWE, crSizeAll, crRotate};
  // The range is tested before the cast, since -1 as size_t would become a huge index.
  return key >= 0 && key < 10 ? kCursors[static_cast<size_t>(key)] : crHandPoint;
}
