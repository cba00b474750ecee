// An album built as a new user builds it: made from the start wizard, a photo put into an object and
// moved, scaled and turned by its handles, another object picked by a click, a frame, a mask and a
// page background loaded through the Elements menu, and the last steps undone.
#include <QCursor>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <functional>

#include "journeys/journey.h"
#include "journeys/journey_home.h"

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

  // The picture the pages list shows for its `index`th entry: the spread's preview between the
  // cell's dark bars.
  QImage PagePicture(QTreeWidget* pages, int index) {
    const QRect row = pages->visualItemRect(pages->topLevelItem(index));
    const QImage list = Grab(pages->viewport());
    QRect cell;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x < row.left() + 80 && x < list.width(); ++x)
        if ((list.pixel(x, y) & 0xFFFFFF) == 0x3E3E3E) cell |= QRect(x, y, 1, 1);
    if (cell.height() < 40) return {};
    // The preview: the rows between the bars above and below it.
    QRect preview = cell;
    while (preview.height() > 0 && (list.pixel(preview.center().x(), preview.top()) & 0xFFFFFF) == 0x3E3E3E)
      preview.setTop(preview.top() + 1);
    while (preview.height() > 0 && (list.pixel(preview.center().x(), preview.bottom()) & 0xFFFFFF) == 0x3E3E3E)
      preview.setBottom(preview.bottom() - 1);
    return list.copy(preview);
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

  // Opens a panel of the right frame by a click on its caption bar.
  void OpenPanel(const QString& name) {
    QWidget* panel = Find(name);
    ASSERT_NE(panel, nullptr);
    Click(panel, QPoint(panel->width() / 2, 8));
    Settle(100);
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
  // The spread's picture in the pages list follows: the photo on its right half, none on its left.
  const QImage thumbnail = PagePicture(pages, 0);
  ASSERT_FALSE(thumbnail.isNull()) << "no page picture";
  const auto drawn = [](QRgb c) { return !NearWhite(c); };
  const int half = thumbnail.width() / 2;
  EXPECT_GT(CountWhere(thumbnail, QRect(half + 2, 2, half - 4, thumbnail.height() - 4), drawn), 10);
  EXPECT_EQ(CountWhere(thumbnail, QRect(2, 2, half - 4, thumbnail.height() - 4), drawn), 0);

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


// The user's folders point into a home of the journey's own, whose Pictures holds a trip of three
// photos for the album's folder tree.
class AlbumDropJourney : public AlbumEditJourney {
 protected:
  void SetUp() override {
    const std::string trip = home.Path() + "Pictures/trip/";
    std::filesystem::create_directories(trip);
    for (const char* name : {"beach.jpg", "hills.jpg", "lake.jpg"})
      ASSERT_TRUE(MakePhoto(480, 320).save(QString::fromStdString(trip + name), "JPEG", 90));
    AlbumEditJourney::SetUp();
  }

  QListWidget* SideList() { return qobject_cast<QListWidget*>(FindVisible("listviewPhotoAlbum")); }
  // The side list's item captioned `caption` dragged onto the canvas at `at`.
  bool DropOnCanvas(const QString& caption, QPoint at) {
    QListWidget* list = SideList();
    if (!list) return false;
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      if (item->text() != caption) continue;
      list->scrollToItem(item);
      Settle(20);
      const bool done = DragAndDrop(list->viewport(), list->visualItemRect(item).center(), Canvas(), at, Qt::NoModifier, 40);
      Settle(100);
      return done;
    }
    ADD_FAILURE() << "the side list shows no " << caption.toStdString();
    return false;
  }
  // A node of the album's folder tree below `parent` (the top level when null).
  QTreeWidgetItem* Node(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
      if (node->text(0) == text) return node;
    }
    return nullptr;
  }

  JourneyHome home;
};

// Photos from the album's folder tree dragged onto two spreads, a page template onto the second and
// a cover template onto the cover; two Undos take the templates back.
TEST_F(AlbumDropJourney, PhotosAndTemplatesDraggedOntoTheSpreadsAndUndone) {
  NewAlbumFromWizard();
  if (HasFatalFailure()) return;
  auto* pages = qobject_cast<QTreeWidget*>(Find("treeviewLeft"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->topLevelItemCount(), 11);
  const auto showPage = [&](int index) {
    Click(pages->viewport(), pages->visualItemRect(pages->topLevelItem(index)).center());
    Settle(100);
  };
  // Pixels of the placeholders that templates put where photos go.
  const auto placeholders = [](const QImage& image, const QRect& area) {
    return CountWhere(image, area, [](QRgb c) {
      return std::abs(qRed(c) - 200) <= 6 && std::abs(qGreen(c) - 200) <= 6 && std::abs(qBlue(c) - 200) <= 6;
    });
  };

  // The trip folder chosen in the album's folder tree fills the side list with its photos.
  auto* tree = qobject_cast<QTreeWidget*>(Find("treeviewAlbum"));
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* pictures = Node(tree, nullptr, "Pictures");
  ASSERT_NE(pictures, nullptr);
  Click(tree->viewport(), tree->visualItemRect(pictures).center());
  if (!pictures->isExpanded()) Key(Qt::Key_Right);
  ASSERT_TRUE(WaitFor([&] { return Node(tree, pictures, "trip") != nullptr; })) << "Pictures did not open";
  QTreeWidgetItem* trip = Node(tree, pictures, "trip");
  Click(tree->viewport(), tree->visualItemRect(trip).center());
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 3; }, 10000)) << "no photos in the side list";
  Settle(100);
  SaveShot("photos");
  const QImage page = GrabCanvas();
  const QRect spread = PhotoRect(page);
  const QRect rightHalf = spread.adjusted(spread.width() / 2 + 4, 4, -4, -4);

  // A photo dropped on the right page becomes an object centred where it fell, showing the photo.
  const QPoint right(spread.left() + spread.width() * 3 / 4, spread.top() + spread.height() / 3);
  ASSERT_TRUE(DropOnCanvas("beach.jpg", right));
  SaveShot("dropped");
  const QImage dropped = GrabCanvas();
  const QRect object = DifferingBox(page, dropped, page.rect(), 24);
  EXPECT_GT(object.width(), 40);
  EXPECT_NEAR(object.center().x(), right.x(), 4);
  EXPECT_NEAR(object.center().y(), right.y(), 4);
  const QPoint skyAt(object.left() + object.width() / 4, object.top() + object.height() / 5);  // beside the handles
  const auto bluish = [](QRgb c) { return qBlue(c) > qRed(c) + 40; };
  EXPECT_TRUE(bluish(dropped.pixel(skyAt)));

  // The second spread from the left list; another photo dropped there.
  showPage(1);
  const QImage second = GrabCanvas();
  ASSERT_TRUE(DropOnCanvas("hills.jpg", right));
  SaveShot("dropped2");
  const QImage withHills = GrabCanvas();
  EXPECT_TRUE(bluish(withHills.pixel(skyAt)));

  // A page template from the library (two upright photos on the right page) replaces that spread.
  OpenPanel("gbAlbumElement");
  ClickWidget("stAlbumElement_Template");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 12; })) << "no page templates";
  EXPECT_LT(placeholders(withHills, rightHalf), 50);
  ASSERT_TRUE(DropOnCanvas("005", right));
  SaveShot("template");
  const QImage templated = GrabCanvas();
  EXPECT_GT(placeholders(templated, rightHalf), rightHalf.width() * rightHalf.height() / 4);
  EXPECT_FALSE(bluish(templated.pixel(skyAt))) << "the photo is still there";
  EXPECT_EQ(pages->topLevelItemCount(), 11);

  // The cover from the left list; a cover template dropped on it.
  showPage(10);
  const QImage cover = GrabCanvas();
  ClickWidget("stAlbumElement_TemplateCover");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 4; })) << "no cover templates";
  ASSERT_TRUE(DropOnCanvas("002", right));
  SaveShot("cover");
  EXPECT_EQ(placeholders(cover, cover.rect()), 0);
  EXPECT_GT(placeholders(GrabCanvas(), cover.rect()), 2000);
  EXPECT_EQ(pages->topLevelItemCount(), 11);

  // Two Undos take the cover template and the page template back: the second spread shows its photo
  // again and the album keeps its ten spreads and cover.
  ASSERT_TRUE(ClickMenu("mnuPA_Modify", "mnuPAModify_Undo"));
  Settle(100);
  ASSERT_TRUE(ClickMenu("mnuPA_Modify", "mnuPAModify_Undo"));
  Settle(100);
  EXPECT_EQ(pages->topLevelItemCount(), 11);
  showPage(1);
  SaveShot("undone");
  const QImage undone = GrabCanvas();
  EXPECT_LT(placeholders(undone, rightHalf), 50);
  // As it was, but for the handles that showed it selected then.
  EXPECT_EQ(undone.pixel(skyAt), withHills.pixel(skyAt)) << "the photo of the second spread is not back";
  EXPECT_LT(CountDiffering(withHills, undone, object, 24), object.width() * 8);
  showPage(10);
  EXPECT_EQ(placeholders(GrabCanvas(), cover.rect()), 0) << "the cover template is still there";
}

// The library's items dragged onto a photo on the right page: a background beside it, the negative
// filter, a frame and an oval mask onto it.
TEST_F(AlbumDropJourney, LibraryItemsDraggedOntoAPhoto) {
  NewAlbumFromWizard();
  if (HasFatalFailure()) return;
  // The library's backgrounds in the side list (which takes the lower part of the canvas).
  OpenPanel("gbAlbumElement");
  ClickWidget("stAlbumElement_Background");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 3; })) << "no backgrounds";
  Settle(100);
  const QImage page = GrabCanvas();
  const QRect spread = PhotoRect(page);

  // A photo in a new object, moved by its middle onto the right page.
  OpenPanel("gbAlbumProject");
  ClickWidget("toolbutAlbumObject_Add");
  Settle(100);
  LoadElement("mnuPAElement_Photo/mnuPAElement_PhotoLoad", WritePhoto("meadow.jpg", 600, 400));
  const QRect loaded = Drawn(page);
  const QPoint right(spread.left() + spread.width() * 3 / 4, spread.top() + spread.height() / 3);
  Drag(Canvas(), loaded.center(), right);
  Settle(100);
  const QImage dropped = GrabCanvas();
  const QRect object = DifferingBox(page, dropped, page.rect(), 24);
  ASSERT_NEAR(object.center().x(), right.x(), 4);
  const QPoint skyAt(object.left() + object.width() / 4, object.top() + object.height() / 5);  // beside the handles
  OpenPanel("gbAlbumElement");

  // A background dropped beside the photo fills the page.
  const QPoint empty = spread.bottomRight() - QPoint(40, 40);
  ASSERT_TRUE(NearWhite(dropped.pixel(empty)));
  ASSERT_TRUE(DropOnCanvas("001", empty));
  SaveShot("background");
  const QImage background = GrabCanvas();
  EXPECT_FALSE(NearWhite(background.pixel(empty)));
  EXPECT_EQ(background.pixel(skyAt), dropped.pixel(skyAt)) << "the photo changed";

  // The negative filter dropped on the photo turns its colours over.
  ClickWidget("stAlbumElement_Filters");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 16; })) << "no filters";
  EXPECT_EQ(SideList()->item(12)->text(), "Negative");
  ASSERT_TRUE(DropOnCanvas(SideList()->item(12)->text(), right));
  SaveShot("filter");
  const QImage negative = GrabCanvas();
  for (const QPoint at : {skyAt, QPoint(skyAt.x(), object.bottom() - object.height() / 5)}) {
    const QRgb was = background.pixel(at), now = negative.pixel(at);
    EXPECT_NEAR(qRed(now), 255 - qRed(was), 12);
    EXPECT_NEAR(qGreen(now), 255 - qGreen(was), 12);
    EXPECT_NEAR(qBlue(now), 255 - qBlue(was), 12);
  }

  // A frame around the photo: its border changes, its middle stays.
  ClickWidget("stAlbumElement_Frames");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 3; })) << "no frames";
  ASSERT_TRUE(DropOnCanvas("001", right));
  SaveShot("frame");
  const QImage framed = GrabCanvas();
  const QRect inner = object.adjusted(object.width() / 3, object.height() / 3, -object.width() / 3, -object.height() / 3);
  EXPECT_GT(CountDiffering(negative, framed, object, 24) - CountDiffering(negative, framed, inner, 24), object.width() * 4);
  EXPECT_EQ(CountDiffering(negative, framed, inner, 24), 0);

  // An oval mask: the photo's corners give way to the background, its middle stays.
  ClickWidget("stAlbumElement_Mask");
  ASSERT_TRUE(WaitFor([&] { return SideList() && SideList()->count() == 3; })) << "no masks";
  ASSERT_TRUE(DropOnCanvas("001", right));
  SaveShot("mask");
  const QImage masked = GrabCanvas();
  EXPECT_EQ(CountDiffering(framed, masked, inner, 24), 0);
  const QPoint corner = object.topLeft() + QPoint(object.width() / 10 + 6, object.height() / 10 + 6);
  EXPECT_NE(masked.pixel(corner), framed.pixel(corner));

}

}  // namespace
}  // namespace tvx::journey
