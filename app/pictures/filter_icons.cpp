// The filter icon sheet of the catalogue panels (gfx/icfilters.b_, a 960 x 240 bitmap).
#include <filesystem>
#include <string>

#include "app/filter_catalogue.h"
#include "app/filter_icons.h"
#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace {

bool DrawFilterIcons(const std::string& programFolder) {
  const std::string folder = programFolder + "/gfx/";
  std::filesystem::create_directories(folder);
  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  std::unique_ptr<CSurfaceData> sheet = DrawFilterIconSheet(catalogue);
  return tvx::pictures::Save(sheet.get(), folder + "icfilters.b_", false);
}

const bool registered = tvx::pictures::RegisterPictureSet("filter icons", &DrawFilterIcons);

}  // namespace
