// Exporting the album: one spread as an image at print size, every spread as numbered image files,
// or the spreads and the cover as two PDF documents.
#pragma once

#include <functional>

// Repaints the window behind a long export after every spread; may be empty.
using AlbumRefresh = std::function<void()>;
