// The pictures and cursors of the windows, read from the program folder's gfx/ tree with the
// program's own readers (".b_" files are Windows bitmaps, ".j_" files JPEG pictures).
#pragma once

#include <QImage>
#include <string>
#include <vector>

// The program's pointing-hand cursor (loaded by the main window from gfx/cursor/), shown over
// buttons and the clickable regions of the picture dialogs.
constexpr int kPointingHandCursor = 8;

// The picture at `relativePath` under the program folder; a null image when it is missing or
// unreadable (the windows then show their plain background).
QImage LoadInterfacePicture(const std::string& relativePath);

// Icons of `width` x `height` cut from a strip, `perRow` a row, left to right then top to bottom;
// at most `count`, fewer when the strip is too small.
std::vector<QImage> CutIconStrip(const QImage& strip, int width, int height, int perRow, int count);
