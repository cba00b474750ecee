// The filter icon sheet of the catalogue panels, the album's filter list and the Filter Lab's
// filter list (gfx/icfilters.b_, a 960 x 240 bitmap).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/filter_catalogue.h"
#include "app/filter_icons.h"
#include "app/pictures/picture_set.h"
#include "panels/album_filter_list.h"
#include "surface/surface_data.h"

namespace {

bool DrawFilterIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/";
  std::filesystem::create_directories(folder);
  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  // The album's side list shows some icons no catalogue entry draws (its temperature filter).
  std::vector<std::pair<int, int>> album;
  for (const auto& entry : kAlbumFilterEntries) album.emplace_back(entry[2], entry[1]);
  std::unique_ptr<CSurfaceData> sheet = DrawFilterIconSheet(catalogue, album);
  return tvx::pictures::Save(sheet.get(), folder + "icfilters.b_", false);
}

const bool registered = tvx::pictures::RegisterPictureSet("filter icons", &DrawFilterIcons);

}  // namespace
