#include "app/filter_icons.h"

#include <cmath>

#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

void Put(CSurfaceData& s, int x, int y, uint32_t rgb) {
  uint8_t* p = s.GetPixelPtr(x, y);
  p[0] = static_cast<uint8_t>(rgb & 0xFF);
  p[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
  p[2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
  p[3] = 255;
}

uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

}  // namespace

std::unique_ptr<CSurfaceData> DrawFilterIconPicture() {
  const int n = kFilterIconSize;
  auto picture = std::make_unique<CSurfaceData>(n, n, 4, CMemManager::ModeRam);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Sky from deep to pale blue, a yellow sun, two green hills, a red house with a dark door.
      uint32_t rgb = Rgb(60 + y * 3, 110 + y * 2, 220 - y);
      const int sx = x - 34, sy = y - 12;
      if (sx * sx + sy * sy <= 36) rgb = Rgb(255, 214, 40);
      const double hill1 = 30 + 6 * std::sin(x * 0.13);
      const double hill2 = 36 + 4 * std::cos(x * 0.21 + 1.0);
      if (y >= hill1) rgb = Rgb(70, 150 - (y - 30) * 2, 50);
      if (y >= hill2) rgb = Rgb(40, 110 - (y - 36), 30);
      if (x >= 8 && x < 22 && y >= 26 && y < 38) rgb = Rgb(190, 40, 35);
      if (y >= 19 && y < 26 && x >= 8 + (26 - y) && x < 22 - (26 - y)) rgb = Rgb(120, 60, 30);
      if (x >= 13 && x < 17 && y >= 31 && y < 38) rgb = Rgb(50, 30, 20);
      Put(*picture, x, y, rgb);
    }
  }
  return picture;
}

std::unique_ptr<CSurfaceData> DrawFilterIconSheet(const CFilterCatalogue& catalogue) {
  const int n = kFilterIconSize;
  const int rows = (kFilterIconCount + kFilterIconsPerRow - 1) / kFilterIconsPerRow;
  auto sheet = std::make_unique<CSurfaceData>(kFilterIconsPerRow * n, rows * n, 4, CMemManager::ModeRam);
  std::unique_ptr<CSurfaceData> picture = DrawFilterIconPicture();
  auto copyIcon = [&](const CSurfaceData& icon, int index) {
    const int left = (index % kFilterIconsPerRow) * n;
    const int top = (index / kFilterIconsPerRow) * n;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const uint8_t* from = icon.GetPixelPtr(x, y);
        uint8_t* to = sheet->GetPixelPtr(left + x, top + y);
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
      }
    }
  };
  for (int i = 0; i < kFilterIconCount; ++i) copyIcon(*picture, i);

  const uint8_t savedWorkers = GlobalParam.WorkerThreadCount;
  GlobalParam.WorkerThreadCount = 1;
  CFiltri registry;
  for (int category = 0; category < 3; ++category) {
    for (int group = 0; group < CFilterCatalogue::kGroups; ++group) {
      for (int k = 0; k < catalogue.Count(category, group); ++k) {
        const s_FilterCatalogueEntry& entry = catalogue.Entry(category, group, k);
        if (entry.IconIndex < 0 || entry.IconIndex >= kFilterIconCount) continue;
        const auto id = static_cast<FilterId>(entry.FilterId);
        s_FiltriOption* option = registry.SelectFilter32(id);
        if (!option || option->FilterId != id) continue;  // not registered: the plain picture
        s_FiltriValues values = option->Values;
        CSurfaceData output(n, n, 4, CMemManager::ModeRam);
        CSurfaceData* source = picture.get();
        CSurfaceData* destination = &output;
        registry.Apply(id, &source, &destination, &values, 0);
        copyIcon(output, entry.IconIndex);
      }
    }
  }
  GlobalParam.WorkerThreadCount = savedWorkers;
  return sheet;
}
