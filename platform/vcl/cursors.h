// The numbered cursor table and a reader of cursor files (.cur: a directory of images, each a
// device-independent bitmap with its AND mask, and a hotspot). Numbers 0 and below are the
// standard shapes; the program loads its own cursors into positive numbers. A number that holds
// nothing, or whose file could not be read, shows the arrow.
#pragma once

#include <QCursor>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/vcl/export.h"

using TCursor = int;

constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                  crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                  crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                  crSizeAll = -22;

// One decoded cursor image: non-premultiplied 0xAARRGGBB pixels, top row first.
struct CursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> pixels;
};

// Reads a cursor file's bytes; of several images, the one nearest 32 x 32. Answers false, with a
// reason in `error`, for anything that is not a well-formed uncompressed cursor; `out` is then
// left as it was. Screen pixels that a cursor would invert are drawn black.
QUENMORA_API bool ReadCursorFile(std::span<const uint8_t> bytes, CursorImage& out, std::string* error = nullptr);

namespace Screen {

// The cursor for `number`: a loaded file's cursor, the standard shape, or the arrow.
QUENMORA_API QCursor Cursor(TCursor number);

// Loads the cursor file at `path` into `number` (> 0). A file that cannot be read leaves the
// number showing the arrow and answers false.
QUENMORA_API bool LoadCursorFile(TCursor number, const std::filesystem::path& path);

// Forgets every loaded cursor.
QUENMORA_API void ClearCursors();

}  // namespace Screen
