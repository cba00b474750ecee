// An album built as a new user builds it: made from the start wizard, a photo put into an object and
// moved, scaled and turned by its handles, another object picked by a click, a frame, a mask and a
// page background loaded through the Elements menu, and the last steps undone.
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <functional>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// Pixels of `image` inside `area` for which `test` holds.
int CountWhere(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
  int count = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) count += test(image.pixel(x, y));
  return count;
}

bool Reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool Greenish(QRgb c) { return qGreen(c) > 150 && qRed(c) < 90 && qBlue(c) < 90; }
bool NearWhite(QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; }

class AlbumEditJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The start windows as the program makes them at start.
    window->CreateStartWindows();
  }

  // File > Wizard, its new-album tile, then the new-album dialog's OK picture; each window is
  // answered by a click as soon as it shows. Waits until the spread is on the canvas.
  void NewAlbumFromWizard() {
    const QImage before = GrabCanvas();
    bool wizard = false, dialog = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* shown = FindVisible("frmWizard"); shown && !wizard) {
        wizard = true;
        SaveShot("wizard");
        Click(shown->findChild<QWidget*>("shapeAlbumNew"));
      } else if (QWidget* shown = FindVisible("frmAlbumNew"); shown && !dialog) {
        dialog = true;
        poll.stop();
        Click(shown->findChild<QWidget*>("shapeOk"));
      }
    });
    poll.start();
    ASSERT_TRUE(ClickMenu("mnuFile", "mnuFileWizard"));
    ASSERT_TRUE(WaitFor([&] { return dialog && !FindVisible("frmAlbumNew") && !FindVisible("frmWizard"); }, 10000))
        << "wizard " << wizard << ", album dialog " << dialog;
    ASSERT_TRUE(WaitFor([&] { return CountDiffering(before, GrabCanvas(), before.rect(), 8) > 1000; }, 10000))
        << "no album page on the canvas";
    Settle(100);
  }

  // What differs from `page` on the canvas now (the objects with their handles).
  QRect Drawn(const QImage& page) { return DifferingBox(page, GrabCanvas(), page.rect(), 24); }

  // The pointer shape over the canvas at `at`.
  Qt::CursorShape CursorAt(QPoint at) {
    Move(Canvas(), at);
    Settle(20);
    return Canvas()->cursor().shape();
  }

  // An element file in the scratch folder: `paint` draws it on a transparent picture.
  std::string WriteElement(const std::string& name, QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      paint(painter);
    }
    const std::string path = scratch.Path() + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }

  // An Elements menu item that asks for a file, answered with `path`.
  void LoadElement(const QString& item, const std::string& path) {
    files.push_back(path);
    ASSERT_TRUE(ClickMenu("mnuPA_Element", item));
    Settle(100);
  }
};

TEST_F(AlbumEditJourney, AWizardAlbumEditedByHandlesElementsAndUndo) {
  NewAlbumFromWizard();
  if (HasFatalFailure()) return;
  SaveShot("album");
  auto* pages = qobject_cast<QTreeWidget*>(Find("treeviewLeft"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->topLevelItemCount(), 11);  // ten spreads and the cover
  const QImage page = GrabCanvas();

  // An object from the right frame's button, a photo loaded into it: it takes the photo's
  // proportions and shows its sky above its fields.
  ClickWidget("toolbutAlbumObject_Add");
  Settle(100);
  const QRect fresh = Drawn(page);  // where new objects go
  ASSERT_GT(fresh.width(), 20) << "no object";
  LoadElement("mnuPAElement_Photo/mnuPAElement_PhotoLoad", WritePhoto("meadow.jpg", 600, 400));
  SaveShot("photo");
  QRect box = Drawn(page);
  ASSERT_GT(box.width(), 40);
  const QImage withPhoto = GrabCanvas();
  const QRgb sky = withPhoto.pixel(box.center().x(), box.top() + box.height() / 5);
  const QRgb field = withPhoto.pixel(box.center().x(), box.bottom() - box.height() / 5);
  EXPECT_GT(qBlue(sky), qRed(sky) + 40);
  EXPECT_GT(qGreen(field), qBlue(field) + 20);

  // Moved by its middle handle from the inside of the cover (shown washed) onto the right page.
  const QPoint middle = box.center(), by(page.width() / 2, 30);
  EXPECT_EQ(CursorAt(middle), Qt::SizeAllCursor);
  Drag(Canvas(), middle, middle + by);
  Settle(100);
  SaveShot("moved");
  const QRect moved = Drawn(page);
  EXPECT_NEAR(moved.left() - box.left(), by.x(), 3);
  EXPECT_NEAR(moved.top() - box.top(), by.y(), 3);
  EXPECT_NEAR(moved.width(), box.width(), 2);
  EXPECT_NEAR(moved.height(), box.height(), 2);

  // Scaled by its bottom-right corner: the opposite corner stays, the proportions too.
  const QPoint corner = moved.bottomRight() - QPoint(5, 5);
  EXPECT_EQ(CursorAt(corner), Qt::SizeFDiagCursor);
  Drag(Canvas(), corner, corner + QPoint(60, 40));
  Settle(100);
  SaveShot("scaled");
  const QRect scaled = Drawn(page);
  EXPECT_NEAR(scaled.left(), moved.left(), 3);
  EXPECT_NEAR(scaled.top(), moved.top(), 3);
  EXPECT_GT(scaled.width(), moved.width() + 40);
  EXPECT_NEAR(double(scaled.width()) / scaled.height(), double(moved.width()) / moved.height(), 0.06);

  // Turned by its rotation grip, 30 pixels above the middle: a quarter turn to the right.
  const QPoint centre = scaled.center(), grip = centre - QPoint(0, 30);
  Drag(Canvas(), {grip, centre + QPoint(21, -21), centre + QPoint(30, 0)});
  Settle(100);
  SaveShot("turned");
  const QRect turned = Drawn(page);
  EXPECT_NEAR(turned.width(), scaled.height(), 8);
  EXPECT_NEAR(turned.height(), scaled.width(), 8);
  EXPECT_NEAR(turned.center().x(), centre.x(), 4);
  EXPECT_NEAR(turned.center().y(), centre.y(), 4);

  // A second object where new objects go, selected as it comes; a click on the photo's object,
  // beside the second one, selects the photo's again: the pointer shows the move grip over its
  // middle, no longer over the second one's.
  ClickWidget("toolbutAlbumObject_Add");
  Settle(100);
  SaveShot("second");
  const QPoint second = fresh.center();
  EXPECT_EQ(CursorAt(second), Qt::SizeAllCursor);
  const QPoint onPhoto(turned.right() - 20, turned.center().y());
  ASSERT_GT(onPhoto.x(), fresh.right() + 5);
  Click(Canvas(), onPhoto);
  Settle(100);
  SaveShot("photo-selected");
  EXPECT_EQ(CursorAt(centre), Qt::SizeAllCursor);
  EXPECT_NE(CursorAt(second), Qt::SizeAllCursor);

  // A frame: a red border whose middle is clear.
  const QImage unframed = GrabCanvas();
  LoadElement("mnuPAElement_Frame/mnuPAElement_FrameLoad",
              WriteElement("frame.png", {300, 200}, [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(220, 20, 20));
                p.drawRect(0, 0, 300, 30), p.drawRect(0, 170, 300, 30), p.drawRect(0, 0, 30, 200), p.drawRect(270, 0, 30, 200);
              }));
  SaveShot("frame");
  const QImage framed = GrabCanvas();
  EXPECT_GT(CountWhere(framed, turned, Reddish) - CountWhere(unframed, turned, Reddish), turned.width() * 6)
      << "no red frame";

  // A mask whose opaque left half hides that half of the photo; the clear right half keeps it.
  LoadElement("mnuPAElement_Mask/mnuPAElement_MaskLoad",
              WriteElement("mask.png", {300, 200}, [](QPainter& p) { p.fillRect(0, 0, 150, 200, Qt::white); }));
  SaveShot("mask");
  const QImage masked = GrabCanvas();
  EXPECT_GT(CountWhere(masked, turned, NearWhite) - CountWhere(framed, turned, NearWhite),
            turned.width() * turned.height() / 5) << "the mask hid nothing";

  // The page background: a click on the empty page beside the objects selects it, a green picture
  // goes in; the objects stay as they were.
  const QRect spread = PhotoRect(page);
  const QPoint empty = spread.bottomRight() - QPoint(40, 40);
  ASSERT_FALSE(turned.contains(empty));
  Click(Canvas(), empty);
  Settle(100);
  LoadElement("mnuPAElement_Photo/mnuPAElement_PhotoLoad",
              WriteElement("green.png", {420, 290}, [](QPainter& p) { p.fillRect(0, 0, 420, 290, QColor(30, 200, 40)); }));
  SaveShot("background");
  const QImage green = GrabCanvas();
  EXPECT_TRUE(Greenish(green.pixel(empty))) << "the background is not green";
  const int redFrame = CountWhere(masked, turned, Reddish);  // less the handles drawn over it
  EXPECT_NEAR(CountWhere(green, turned, Reddish), redFrame, redFrame / 20) << "the photo's object changed";

  // Undo takes the second object away (the background under it shows), Undo again the first one;
  // the loaded pictures are no commands and stay.
  ASSERT_TRUE(ClickMenu("mnuPA_Modify", "mnuPAModify_Undo"));
  Settle(100);
  SaveShot("undo1");
  const QImage undone = GrabCanvas();
  EXPECT_EQ(undone.pixel(second), green.pixel(spread.topLeft() + QPoint(40, spread.height() / 2)));
  EXPECT_NEAR(CountWhere(undone, turned, Reddish), redFrame, redFrame / 20) << "the photo's object changed";
  ASSERT_TRUE(ClickMenu("mnuPA_Modify", "mnuPAModify_Undo"));
  Settle(100);
  SaveShot("undo2");
  const QImage undoneTwice = GrabCanvas();
  EXPECT_TRUE(Greenish(undoneTwice.pixel(centre))) << "the photo's object is still there";
  EXPECT_EQ(CountWhere(undoneTwice, turned, Reddish), 0) << "its frame is still there";
}

}  // namespace
}  // namespace tvx::journey
