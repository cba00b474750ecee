#include "app/filter_icons.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "filters/filter_template.h"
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

constexpr int64_t kIconSeed = 20261218;

uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

// The mean absolute difference of the colour bytes of two surfaces of the same size.
double MeanDifference(const CSurfaceData& a, const CSurfaceData& b) {
  double sum = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      const uint8_t* p = a.GetPixelPtr(x, y);
      const uint8_t* q = b.GetPixelPtr(x, y);
      for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c]));
    }
  }
  return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

}  // namespace

std::unique_ptr<CSurfaceData> DrawFilterIconPicture() {
  const int n = kFilterIconSize;
  auto picture = std::make_unique<CSurfaceData>(n, n, 4, CMemManager::ModeRam);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Sky from deep to pale blue with a yellow sun: smooth gradients for the colour filters.
      uint32_t rgb = Rgb(70 + y * 3, 120 + y * 2, 230 - y);
      const int sx = x - 8, sy = y - 7;
      if (sx * sx + sy * sy <= 16) rgb = Rgb(255, 220, 60);
      // Foliage on the left: a bush whose leaves are a fixed speckle of greens, for the texture filters.
      const double bush = 22 + 5 * std::sin(x * 0.35) + 0.08 * (x - 10) * (x - 10);
      if (x < 24 && y >= bush) {
        const unsigned h = static_cast<unsigned>(x * 73856093u ^ y * 19349663u) % 7u;
        rgb = Rgb(30 + 10 * static_cast<int>(h), 90 + 14 * static_cast<int>(h) - (y - 22), 25 + 4 * static_cast<int>(h));
      }
      // A face on the right: dark hair, skin tones shaded from the light, eyes and a mouth.
      const double fx = (x - 33.5) / 8.5, fy = (y - 25.0) / 11.0;
      const double face = fx * fx + fy * fy;
      if (face <= 1.0) {
        const int shade = static_cast<int>(24 * fx);
        rgb = Rgb(232 - shade, 184 - shade, 150 - shade);
        if (y < 18 || (y < 22 && std::abs(fx) > 0.75)) rgb = Rgb(70, 45, 30);
        if ((x == 30 || x == 31 || x == 36 || x == 37) && (y == 23 || y == 24)) rgb = Rgb(40, 30, 30);
        if (x >= 31 && x <= 36 && y == 30) rgb = Rgb(180, 60, 60);
        if (x == 33 && y >= 25 && y <= 27) rgb = Rgb(200, 150, 120);
      }
      // Fine detail under the face: a striped shirt, single-pixel lines for the sharpening filters.
      if (y >= 36 && x >= 22) rgb = (x + y) % 2 ? Rgb(235, 235, 235) : Rgb(40, 60, 110);
      Put(*picture, x, y, rgb);
    }
  }
  return picture;
}

std::unique_ptr<CSurfaceData> DrawFilterIconSheet(const CFilterCatalogue& catalogue,
                                                  std::span<const std::pair<int, int>> others) {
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
  // The filters that draw at random draw the same icon at every build.
  SetFilterRunSeed(kIconSeed);
  CFiltri registry;
  std::vector<bool> drawn(kFilterIconCount, false);
  auto drawIcon = [&](int index, int filterId) {
    if (index < 0 || index >= kFilterIconCount) return;
    const auto id = static_cast<FilterId>(filterId);
    s_FiltriOption* option = registry.SelectFilter32(id);
    if (!option || option->FilterId != id) return;  // not registered: the plain picture
    CSurfaceData output(n, n, 4, CMemManager::ModeRam);
    auto run = [&](s_FiltriValues values) {
      CSurfaceData* source = picture.get();
      CSurfaceData* destination = &output;
      registry.Apply(id, &source, &destination, &values, 0);
    };
    run(option->Values);
    // A filter whose defaults leave the picture as it was (a brightness or gamma at zero) is shown
    // with its first slider well towards the end farther from its default, so that the icon shows
    // what the filter does.
    if (MeanDifference(*picture, output) < 2.0) {
      for (cFilterControl* c = option->Head; c; c = c->Next) {
        if (c->Kind != kControlSlider) continue;
        const auto* slider = static_cast<const s_FiltroSlider*>(c);
        if (slider->Type != 0 || slider->Slot >= 8) break;
        s_FiltriValues values = option->Values;
        const int far = slider->Max - slider->Default >= slider->Default - slider->Min ? slider->Max : slider->Min;
        values.Value[slider->Slot] = slider->Default + (far - slider->Default) * 3 / 4;
        run(values);
        break;
      }
    }
    copyIcon(output, index);
    drawn[static_cast<size_t>(index)] = true;
  };
  for (int category = 0; category < 3; ++category) {
    for (int group = 0; group < CFilterCatalogue::kGroups; ++group) {
      for (int k = 0; k < catalogue.Count(category, group); ++k) {
        const s_FilterCatalogueEntry& entry = catalogue.Entry(category, group, k);
        drawIcon(entry.IconIndex, entry.FilterId);
      }
    }
  }
  for (const auto& [index, filterId] : others) {
    if (index >= 0 && index < kFilterIconCount && !drawn[static_cast<size_t>(index)]) drawIcon(index, filterId);
  }
  GlobalParam.WorkerThreadCount = savedWorkers;
  SetFilterRunSeed(-1);
  return sheet;
}
