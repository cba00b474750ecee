// The file names the album workspace's save and render dialogs settle on.
#pragma once

#include <string>

// A path whose file name does not end in `extension` (in any case) gets it appended.
std::string WithAlbumExtension(const std::string& path, const char* extension);
// A render path whose file name has no extension gets the item's default one.
std::string WithRenderExtension(const std::string& path, const char* extension);
