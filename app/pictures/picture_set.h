// Shared drawing helpers and the registry of the interface-picture generator. Each file in this
// folder draws one family of pictures and registers it with a static object:
//   static const bool registered = RegisterPictureSet("cursors", &DrawCursors);
// The generator runs every registered set with the program folder and fails if any set fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CSurfaceData;

namespace tvx::pictures {

// Fills [x0, x1) x [y0, y1), clipped, with an opaque 0xRRGGBB colour.
void Fill(CSurfaceData& s, int x0, int y0, int x1, int y1, uint32_t rgb);
// A frame `width` pixels wide inside the w x h rectangle at (x, y).
void Frame(CSurfaceData& s, int x, int y, int w, int h, int width, uint32_t rgb);
// Writes the surface as JPEG or BMP through a temporary file and a rename; false (and a message on
// stderr) on failure.
bool Save(CSurfaceData* surface, const std::string& path, bool jpeg);
// Draws into a new w x h picture and saves it; false on failure.
bool Picture(const std::string& path, int w, int h, bool jpeg, const std::function<void(CSurfaceData&)>& draw);

// A set draws its pictures under the program folder; false on failure.
using PictureSetFunction = bool (*)(const std::string& programFolder);
bool RegisterPictureSet(const char* name, PictureSetFunction draw);

}  // namespace tvx::pictures
