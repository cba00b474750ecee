#include <QColor>
#include <QImage>
#include <QTest>
#include <cstdint>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "controls/my_scroll_bar.h"
#include "album/photo_album.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class AlbumGuidesTest : public MainWindowTest {
 protected:
  // A new album of pages `w` x `h` with bleed `b` and safety margin `s`, shown in the album
  // workspace on an 800 x 600 view at zoom `zoom`.
  void MakeAlbum(int32_t w, int32_t h, int32_t b, int32_t s, double zoom) {
    int32_t v[7] = {w, h, b, s, 1, 300, 2};
    window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    ASSERT_EQ(gEngine->IsAlbumOpen(), 1);
    window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
    ASSERT_TRUE(window->IsWorkspaceDown(wsPhotoAlbum));
    const int thicknessH = window->scrollbarMainH->sizeHint().height();
    const int thicknessV = window->scrollbarMainV->sizeHint().width();
    window->scrollboxMain->resize(804 + thicknessV, 604 + thicknessH);
    window->scrollboxMainResize();
    int32_t step = 0;
    while (step < app::kZoomSteps - 1 && app::ZoomTable[step] < zoom) ++step;
    ASSERT_DOUBLE_EQ(app::ZoomTable[step], zoom);
    window->SetZoomStep(step);
  }
  // The colour at a document point on screen (the view rectangle starts at minus the scroll offset).
  QRgb At(int x, int y) {
    const s_ViewRect& view = window->GetViewRect();
    return window->imgMain->Picture().pixel(x - view.x0, y - view.y0);
  }
};

// Bleed 10 and safety 8 at zoom 1 on a 420 x 170 spread: bleed rectangle (10, 10)-(410, 160), the
// fold at x = 210, the safety rectangle (18, 18)-(402, 152); right and bottom edges exclusive.
TEST_F(AlbumGuidesTest, PageGuidesMarkBleedFoldAndSafetyAtZoomOne) {
  MakeAlbum(200, 150, 10, 8, 1.0);
  window->RefreshView(1);
  const struct {
    int x, y;
    QRgb colour;
  } cases[] = {
      {10, 10, kRed},   {409, 10, kRed},   {10, 159, kRed},  {409, 159, kRed},  {100, 10, kRed},
      {210, 80, kRed},  {210, 159, kRed},  {18, 18, kBlue},  {401, 18, kBlue},  {18, 151, kBlue},
      {401, 151, kBlue}, {300, 151, kBlue},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
  // Outside the lines: the rendered page.
  for (auto [x, y] : {std::pair{9, 9}, {410, 160}, {11, 11}, {17, 17}, {19, 19}, {209, 80}, {211, 80}, {402, 152}}) {
    EXPECT_NE(At(x, y), kRed) << x << "," << y;
    EXPECT_NE(At(x, y), kBlue) << x << "," << y;
  }
}

// Zoom 0.5 truncates each length: bleed 7 -> 3, safety 5 -> 2, spread 416 x 165 -> 208 x 82.
TEST_F(AlbumGuidesTest, PageGuidesTruncateEachScaledLength) {
  MakeAlbum(201, 151, 7, 5, 0.5);
  window->RefreshView(1);
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(204, 78), kRed);
  EXPECT_EQ(At(104, 40), kRed);  // the fold at 208 div 2
  EXPECT_EQ(At(5, 5), kBlue);
  EXPECT_EQ(At(202, 76), kBlue);
  EXPECT_NE(At(205, 79), kRed);
}

// Cover of a 420 x 170 spread with edges 6 x 4, spine 12 and folds 5 x 3: sheet 454 x 184, panel
// 216 x 178, the cover outline from (5, 3) to (449, 181), the spine 227 +- 6, the safety line inset
// by the bleed 10.
TEST_F(AlbumGuidesTest, CoverGuidesOutlineSpineAndSafety) {
  MakeAlbum(200, 150, 10, 8, 1.0);
  gEngine->GetAlbum()->SetCoverSizes(6, 4, 12, 5, 3);
  gEngine->SetViewProjectFlags(CTavrixOzm::kViewFlagAlbumCover);
  window->RefreshView(1);
  ASSERT_EQ(window->DocumentWidth(), 454);
  const struct {
    int x, y;
    QRgb colour;
  } cases[] = {
      {5, 3, kRed},   {448, 3, kRed},   {5, 180, kRed},   {448, 180, kRed},  // cover outline
      {221, 100, kRed}, {232, 100, kRed},                                   // spine sides
      {15, 13, kBlue}, {438, 13, kBlue}, {15, 170, kBlue}, {438, 170, kBlue},  // safety
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
  EXPECT_NE(At(4, 2), kRed);
  EXPECT_NE(At(226, 100), kRed);
}

TEST_F(AlbumGuidesTest, PhotoViewsDrawNoGuides) {
  int32_t w = 300, h = 200;
  ASSERT_NE(window->ExecuteCommand(3, &w, &h), nullptr);
  int32_t v[7] = {100, 80, 10, 8, 1, 300, 2};
  window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  window->scrollboxMain->resize(820, 620);
  window->scrollboxMainResize();
  window->mnuZoom100Click();
  const s_ViewRect& view = window->GetViewRect();
  const QImage& picture = window->imgMain->Picture();
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 300; x += 7) {
      const QRgb pixel = picture.pixel(x - view.x0, y - view.y0);
      ASSERT_TRUE(pixel != kRed && pixel != kBlue) << x << "," << y;
    }
}

}  // namespace
}  // namespace tvx::test
