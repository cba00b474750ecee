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

// The picture at `relativePath` that the start cannot do without: a missing or unreadable file throws
// std::runtime_error naming the file, which stops the start.
QImage LoadRequiredInterfacePicture(const std::string& relativePath);

// The pictures the main window reads when it is first shown, relative to the program folder.
const std::vector<std::string>& WindowPictureFiles();

// Icons of `width` x `height` cut from a strip, `perRow` a row, left to right then top to bottom;
// at most `count`, fewer when the strip is too small.
std::vector<QImage> CutIconStrip(const QImage& strip, int width, int height, int perRow, int count);
