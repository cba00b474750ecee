// The pictures and cursors of the windows, read from the program folder's gfx/ tree with the
// program's own readers (".b_" files are Windows bitmaps, ".j_" files JPEG pictures).
#pragma once

#include <QImage>
#include <string>

// The picture at `relativePath` under the program folder; a null image when it is missing or
// unreadable (the windows then show their plain background).
QImage LoadInterfacePicture(const std::string& relativePath);
