// The art brush: a filter picked from the Art catalogue, Apply with Brush, a stroke: the filter shows
// under the stroke only; saved and opened again.
#include <QWidget>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

TEST_F(Journey, ArtBrushPaintsTheFilterUnderTheStroke) {
  OpenPhoto(WritePhoto("field.jpg", 3000, 2000));
  QWidget* canvas = Canvas();
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ASSERT_GT(shown.width(), 300);

  ClickWidget("toolbutArt");
  // The five art tips: the second one picked shows its ring around the second tip drawn.
  ClickWidget("shapeBrushArt_2");
  const QImage tips = Grab(Find("imgBrushArt"));
  const QRect cell = Find("shapeBrushArt_2")->geometry().translated(-Find("imgBrushArt")->pos());
  const QPoint ringTop(cell.center().x(), cell.center().y() - 18), firstRingTop(cell.center().x() - cell.width(), ringTop.y());
  EXPECT_EQ(tips.pixel(ringTop) & 0xFFFFFF, 0x5A7FA8u);
  EXPECT_NE(tips.pixel(firstRingTop) & 0xFFFFFF, 0x5A7FA8u);
  QWidget* catalogue = Find("gbFiltriArt");
  ASSERT_NE(catalogue, nullptr);
  Click(catalogue, QPoint(catalogue->width() / 2, 10));
  SaveShot("art-catalogue");
  ClickWidget("toolbutFiltriArt_1");
  // The canvas previews the filter on the whole photo.
  ASSERT_TRUE(WaitFor([&] { return CountDiffering(photo, GrabCanvas(), shown, 24) > shown.width() * shown.height() / 2; }));
  const QImage preview = GrabCanvas();
  SaveShot("filter-picked");
  ClickWidget("butFilterBrush");
  LeaveCanvas();
  SaveShot("brush-armed");
  // The photo as it was, waiting for the brush.
  const QImage before = GrabCanvas();
  EXPECT_LT(CountDiffering(photo, before, shown, 24), shown.width() * shown.height() / 500);
  const int reach = static_cast<int>(50 * shown.width() / 3000.0) + 3;
  const int x0 = shown.left() + shown.width() / 4, x1 = shown.right() - shown.width() / 4;
  const int y = shown.top() + shown.height() * 3 / 4;
  Drag(canvas, QPoint(x0, y), QPoint(x1, y));
  LeaveCanvas();
  const QImage after = GrabCanvas();
  SaveShot("painted");
  EXPECT_EQ(CountDifferingOutside(before, after, QRect(QPoint(x0, y), QPoint(x1, y)).adjusted(-reach, -reach, reach, reach), 6), 0);
  // Along the path the filter as previewed.
  const QRect path(x0, y, x1 - x0 + 1, 1);
  EXPECT_GT(CountDiffering(before, after, path, 24), (x1 - x0) * 8 / 10);
  // (Slower runs, as under the sanitizers, leave a few more pixels along the path between dabs.)
  EXPECT_LT(CountDiffering(preview, after, path, 24), (x1 - x0) * 3 / 10);

  // Saved and opened again: the stroke is there.
  const std::string project = scratch.Path() + "photos/field.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  const QImage reopened = GrabCanvas();
  EXPECT_LT(CountDiffering(after, reopened, shown, 24), shown.width() * shown.height() / 500);
  EXPECT_GT(CountDiffering(before, reopened, path, 24), (x1 - x0) * 8 / 10);
}

}  // namespace
}  // namespace tvx::journey
