// The filter icon sheet drawn at build time and its icons on the catalogue toolbars.
#include <QImage>
#include <QToolButton>

#include "app/filter_icons.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "formats/bmp.h"
#include "formats/format_codes.h"
#include "surface/surface_data.h"

namespace {

uint32_t Pixel(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The pixel (x, y) of icon `index` of the sheet.
uint32_t IconPixel(const CSurfaceData& sheet, int index, int x, int y) {
  return Pixel(sheet, (index % kFilterIconsPerRow) * kFilterIconSize + x,
               (index / kFilterIconsPerRow) * kFilterIconSize + y);
}

TEST(FilterIconSheet, EachEntryShowsItsFilterOnThePicture) {
  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  const std::unique_ptr<CSurfaceData> sheet = DrawFilterIconSheet(catalogue);
  const std::unique_ptr<CSurfaceData> picture = DrawFilterIconPicture();
  ASSERT_EQ(sheet->GetWidth(), 960);
  ASSERT_EQ(sheet->GetHeight(), 240);
  for (int y = 0; y < kFilterIconSize; y += 5) {
    for (int x = 0; x < kFilterIconSize; x += 3) {
      const uint32_t plain = Pixel(*picture, x, y);
      // Icon 19 is the negative (filter 19); icon 90 belongs to no entry and stays plain.
      ASSERT_EQ(IconPixel(*sheet, 19, x, y), (plain ^ 0x00FFFFFFu)) << x << "," << y;
      ASSERT_EQ(IconPixel(*sheet, 90, x, y), plain);
      // Every icon is opaque, even of the filters that clear alpha.
      ASSERT_EQ(IconPixel(*sheet, 52 % kFilterIconCount, x, y) >> 24, 255u);
    }
  }
  // An icon of a filter that changes the picture differs from it (the blur, icon 6).
  int changed = 0;
  for (int y = 0; y < kFilterIconSize; ++y) {
    for (int x = 0; x < kFilterIconSize; ++x) changed += IconPixel(*sheet, 6, x, y) != Pixel(*picture, x, y);
  }
  EXPECT_GT(changed, 100);
}

// A filter whose defaults change nothing (a brightness at zero) still shows what it does: no icon of
// a catalogue entry is the plain picture, and no two entries of one group look alike.
TEST(FilterIconSheet, EveryCatalogueIconShowsAChange) {
  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  const std::unique_ptr<CSurfaceData> sheet = DrawFilterIconSheet(catalogue);
  const std::unique_ptr<CSurfaceData> picture = DrawFilterIconPicture();
  auto differing = [&](int a, int b) {  // b < 0: the plain picture
    int count = 0;
    for (int y = 0; y < kFilterIconSize; ++y) {
      for (int x = 0; x < kFilterIconSize; ++x) {
        const uint32_t other = b < 0 ? Pixel(*picture, x, y) : IconPixel(*sheet, b, x, y);
        count += (IconPixel(*sheet, a, x, y) & 0xFFFFFFu) != (other & 0xFFFFFFu);
      }
    }
    return count;
  };
  for (int category = 0; category < 3; ++category) {
    for (int group = 0; group < CFilterCatalogue::kGroups; ++group) {
      for (int k = 0; k < catalogue.Count(category, group); ++k) {
        const s_FilterCatalogueEntry& entry = catalogue.Entry(category, group, k);
        EXPECT_GT(differing(entry.IconIndex, -1), 40)
            << "filter " << entry.FilterId << " (icon " << entry.IconIndex << ") shows the plain picture";
        for (int j = 0; j < k; ++j) {
          const s_FilterCatalogueEntry& other = catalogue.Entry(category, group, j);
          if (other.IconIndex == entry.IconIndex) continue;
          EXPECT_GT(differing(entry.IconIndex, other.IconIndex), 40)
              << "filters " << other.FilterId << " and " << entry.FilterId << " look alike";
        }
      }
    }
  }
}

class FilterIconsTest : public tvx::test::MainWindowTest {};

TEST_F(FilterIconsTest, ToolbarButtonsShowTheIconsOfTheSheet) {
  window->show();
  TframeMainRight* frame = window->frameMainRight;
  EXPECT_FALSE(frame->LoadFilterIcons(folder.Path() + "missing.b_"));
  EXPECT_TRUE(frame->imglistFiltri.empty());

  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  std::unique_ptr<CSurfaceData> sheet = DrawFilterIconSheet(catalogue);
  const std::string path = folder.Path() + "icfilters.b_";
  CSurfaceData* written = sheet.get();
  ASSERT_EQ(CFormat_BMP().Save(written, path.c_str()), FMT_OK);
  ASSERT_TRUE(frame->LoadFilterIcons(path));
  ASSERT_EQ(frame->imglistFiltri.size(), 92u);

  // Art group 1 starts with the negative, icon 19.
  frame->FillGroupToolbar(1, 1, frame->toolbarFiltriArt);
  const QImage shown = frame->toolbutFiltriArt[0]->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(48, 48));
  for (const QPoint at : {QPoint(0, 0), QPoint(34, 12), QPoint(14, 33), QPoint(47, 47)}) {
    EXPECT_EQ(shown.pixel(at) & 0xFFFFFFu, IconPixel(*sheet, 19, at.x(), at.y()) & 0xFFFFFFu) << at.x();
  }
}

}  // namespace
