// The icons of the catalogue's filters: one small sample photograph drawn in code, run through each filter
// of the catalogue into that entry's icon slot of a sheet of 48 x 48 icons, 20 to a row. The build
// writes the sheet into the program folder (gfx/icfilters.b_); the right frame cuts it into icons.
#pragma once

#include <memory>
#include <span>
#include <utility>

#include "app/filter_catalogue.h"

class CSurfaceData;

constexpr int kFilterIconSize = 48;
constexpr int kFilterIconCount = 92;
constexpr int kFilterIconsPerRow = 20;

// The picture every icon starts from: sky and sun, foliage, a face in skin tones and a finely
// striped shirt, so that colour, texture and sharpness filters all show (opaque, 32 bits a pixel).
std::unique_ptr<CSurfaceData> DrawFilterIconPicture();

// The sheet of all icons: icon i at column i mod 20, row i div 20. Each catalogue entry's icon is
// its filter with its default values on the picture; an icon no entry uses, or whose filter is not
// registered, is the plain picture. Every pixel is opaque.
// `others` are further (icon index, filter id) pairs drawn where no catalogue entry draws: the
// album's side list names a few icons of its own.
std::unique_ptr<CSurfaceData> DrawFilterIconSheet(const CFilterCatalogue& catalogue,
                                                  std::span<const std::pair<int, int>> others = {});
