// Eraser layers: a white stroke painted; the first eraser layer (the photo as opened) picked in the
// eraser list, the eraser brush across the stroke lets the original show through; a new layer (the
// photo with the stroke) picked instead, the eraser brush leaves the stroke; saved and reopened.
#include <QTreeWidget>
#include <QWidget>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class EraserJourney : public Journey {
 protected:
  // Clicks row `row` of the eraser list.
  void PickLayer(int row) {
    auto* list = qobject_cast<QTreeWidget*>(Find("treeviewLeft"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), row);
    QTreeWidgetItem* item = list->topLevelItem(row);
    const QRect r = list->visualItemRect(item);
    const QImage shown = Grab(list->viewport());
    Click(list->viewport(), r.center());
    // The row shows as picked (unless it was already).
    if (!wasPicked(row)) {
      EXPECT_GT(CountDiffering(shown, Grab(list->viewport()), r), 0) << "row " << row << " does not show as picked";
    }
    picked = row;
  }
  bool wasPicked(int row) const { return picked == row; }
  int picked = -1;
  int LayerCount() {
    auto* list = qobject_cast<QTreeWidget*>(Find("treeviewLeft"));
    return list ? list->topLevelItemCount() : 0;
  }
};

TEST_F(EraserJourney, EraserBrushPaintsBackThePickedLayer) {
  OpenPhoto(WritePhoto("field.jpg", 3000, 2000));
  QWidget* canvas = Canvas();
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ASSERT_GT(shown.width(), 300);
  const int reach = static_cast<int>(50 * shown.width() / 3000.0) + 3;
  const int y = shown.top() + shown.height() / 4;
  const int x0 = shown.left() + shown.width() / 8, x1 = shown.right() - shown.width() / 8;

  // A white stroke across the sky.
  ClickWidget("shapeBrushPhoto_1");
  Drag(canvas, QPoint(x0, y), QPoint(x1, y));
  LeaveCanvas();
  const QImage painted = GrabCanvas();
  ASSERT_GT(CountDiffering(photo, painted, QRect(x0, y, x1 - x0, 1), 24), (x1 - x0) * 9 / 10);

  // The eraser list holds the photo as opened; Eraser > New adds the photo as it is now.
  ClickWidget("lblEraser");
  EXPECT_EQ(LayerCount(), 1);
  ASSERT_TRUE(ClickMenu("mnuEraser", "mnuEraser_New"));
  EXPECT_EQ(LayerCount(), 2);
  picked = 1;  // the new layer is current
  ClickWidget("toolbutPhoto_Eraser");
  ClickWidget("shapeBrushPhoto_1");

  struct s_Pass {
    int layer;
    double at;            // where across the stroke, as a part of its length
    bool originalBack;    // the photo as opened shows through; else the stroke stays
  };
  for (const s_Pass& pass : {s_Pass{0, 0.3, true}, s_Pass{1, 0.7, false}}) {
    SCOPED_TRACE("layer " + std::to_string(pass.layer + 1));
    PickLayer(pass.layer);
    LeaveCanvas();
    const QImage before = GrabCanvas();
    const int x = x0 + static_cast<int>((x1 - x0) * pass.at);
    Drag(canvas, QPoint(x, y - 4 * reach), QPoint(x, y + 4 * reach));
    LeaveCanvas();
    const QImage erased = GrabCanvas();
    SaveShot(pass.originalBack ? "erased-with-the-original" : "erased-with-the-stroke");
    const QRect crossing(x - reach / 3, y - reach / 3, 2 * (reach / 3) + 1, 2 * (reach / 3) + 1);
    const int area = crossing.width() * crossing.height();
    if (pass.originalBack) {
      EXPECT_GT(CountDiffering(before, erased, crossing, 24), area * 8 / 10);
      EXPECT_LT(CountDiffering(photo, erased, crossing, 24), area / 10);
    } else {
      EXPECT_LT(CountDiffering(before, erased, crossing, 24), area / 10);
    }
    EXPECT_EQ(CountDifferingOutside(before, erased, QRect(x - reach, y - 5 * reach, 2 * reach, 10 * reach), 6), 0);
  }

  // Saved and opened again: the erased crossing is there.
  const QImage worked = GrabCanvas();
  const std::string project = scratch.Path() + "photos/field.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  EXPECT_LT(CountDiffering(worked, GrabCanvas(), shown, 24), shown.width() * shown.height() / 500);
}

}  // namespace
}  // namespace tvx::journey
