// The left list of helper masks and eraser layers: cell pictures, node order, selection, and a
// refresh after the items were replaced.
#include <QToolButton>
#include <QTreeWidget>
#include <cstring>

#include "app/app_fixture.h"
#include "album/photo_album.h"
#include "app/frames.h"
#include "engine/album_project.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

// A w x h preview of one BGRA colour.
std::unique_ptr<CSurfaceData> Preview(int w, int h, uint32_t bgra) {
  auto surface = std::make_unique<CSurfaceData>(w, h, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) std::memcpy(surface->GetPixelPtr(x, y), &bgra, 4);
  }
  return surface;
}

TEST(LeftListPicture, PreviewIsCentredOnItsShorterAxis) {
  const QRgb frame = qRgb(0x3E, 0x3E, 0x3E), colour = qRgb(0x10, 0x20, 0x30);
  struct {
    int w, h;
    QRect drawn;  // what the preview covers inside the cell
  } cases[] = {{30, 60, QRect(9, 0, 30, 48)}, {60, 30, QRect(0, 9, 48, 30)}, {60, 60, QRect(0, 0, 48, 48)},
               {20, 10, QRect(0, 19, 20, 10)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w * 100 + c.h);
    const auto preview = Preview(c.w, c.h, 0xFF102030);
    const QImage cell = LeftListPicture(preview.get(), false);
    ASSERT_EQ(cell.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        ASSERT_EQ(cell.pixel(x, y), c.drawn.contains(x, y) ? colour : frame) << x << "," << y;
      }
    }
    // The selected picture is the same with a red frame around the cell.
    const QImage selected = LeftListPicture(preview.get(), true);
    for (int i = 0; i < 48; ++i) {
      EXPECT_EQ(selected.pixel(i, 0), qRgb(255, 0, 0));
      EXPECT_EQ(selected.pixel(47, i), qRgb(255, 0, 0));
    }
    EXPECT_EQ(selected.pixel(24, 24), cell.pixel(24, 24));
  }
  EXPECT_EQ(LeftListPicture(nullptr, false).pixel(24, 24), frame);
}

class LeftListTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    NewImage();
  }
  void NewImage() {
    int32_t width = 16, height = 8;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  }
  QTreeWidget* Tree() const { return window->frameMainLeft->treeviewLeft; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) names.push_back(Tree()->topLevelItem(i)->text(0).toStdString());
    return names;
  }
};

TEST_F(LeftListTest, MasksAreListedInOrderWithTheCurrentOneSelected) {
  CTavrix_Assistenti* masks = gEngine->GetMaskManager();
  masks->NewMask(nullptr, nullptr);
  masks->NewMask(nullptr, nullptr);
  s_TavrixSurface* first = masks->EnumMasks(1, 0);
  masks->SetCurrentMask(first);
  window->RefreshLeftPanel(0);
  ASSERT_EQ(Tree()->topLevelItemCount(), 2);
  EXPECT_EQ(Tree()->topLevelItem(0)->text(0).toStdString(), first->name);
  EXPECT_TRUE(Tree()->topLevelItem(0)->isSelected());
  EXPECT_FALSE(Tree()->topLevelItem(1)->isSelected());
  EXPECT_EQ(window->imglistLeft.size(), 4u);
  // The eraser tab lists the eraser layers instead.
  window->frameMainLeft->imgEraserClick();
  window->RefreshLeftPanel(0);
  EXPECT_EQ(Tree()->topLevelItemCount(), gEngine->GetEraserManager()->GetEraserCount());
  window->frameMainLeft->imgAssistenteClick();
  window->RefreshLeftPanel(0);
  QTreeWidgetItem* kept = Tree()->topLevelItem(1);
  window->RefreshLeftPanel(1);  // same items: the nodes stay
  EXPECT_EQ(Tree()->topLevelItem(1), kept);
  EXPECT_EQ(window->imglistLeft.size(), 4u);
}

// After a new project the nodes would name freed masks: the refresh builds the list again.
TEST_F(LeftListTest, RefreshAfterTheItemsWereReplacedRebuildsTheList) {
  gEngine->GetMaskManager()->NewMask(nullptr, nullptr);
  window->RefreshLeftPanel(0);
  ASSERT_EQ(Tree()->topLevelItemCount(), 1);
  NewImage();
  window->RefreshLeftPanel(1);
  EXPECT_EQ(Tree()->topLevelItemCount(), 0);
  EXPECT_TRUE(window->imglistLeft.empty());
  gEngine->GetMaskManager()->NewMask(nullptr, nullptr);
  gEngine->GetMaskManager()->NewMask(nullptr, nullptr);
  window->RefreshLeftPanel(1);
  EXPECT_EQ(Tree()->topLevelItemCount(), 2);
}

// In the album workspace: the pages, or the current page's objects with the last one first and the
// background last; the filter items follow the selected object's filter.
TEST_F(LeftListTest, AlbumListsPagesOrObjects) {
  gEngine->GetAlbum()->NewAlbum(200, 100, 0, 0, 0, 300, 4);
  s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
  auto* first = new s_TavrixPhotoAlbumObject("first");
  auto* second = new s_TavrixPhotoAlbumObject("second");
  auto* gone = new s_TavrixPhotoAlbumObject("gone");
  gone->deleted = 1;
  for (auto* object : {first, gone, second}) project.currentPage->objects->Add(object);
  project.selectedObject = first;
  window->WorkspaceButton(wsPhotoAlbum)->setChecked(true);
  window->RefreshLeftPanel(0);
  std::vector<std::string> pages;
  for (s_TavrixPhotoAlbumPage* p = gEngine->GetAlbum()->GetPage(1, 0); p; p = gEngine->GetAlbum()->GetPage(0, 0)) {
    pages.push_back(p->name);
  }
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(Names(), pages);
  window->frameMainLeft->imgEraserClick();
  window->RefreshLeftPanel(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"second", "first", project.currentPage->background->name}));
  EXPECT_TRUE(Tree()->topLevelItem(1)->isSelected());
  EXPECT_FALSE(window->MenuItem("mnuPAObject_FilterOptions")->isEnabled());
  // Closed: nothing is listed.
  gEngine->GetAlbum()->Close();
  window->RefreshLeftPanel(0);
  EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace tvx::test

namespace tvx::test {
namespace {

// A project saved and opened again is unmodified, also when the document shown before was modified;
// looking at its eraser layers, by a click on the Erasers tab as a person does it, leaves it so.
TEST_F(MainWindowTest, AReopenedProjectStaysUnmodifiedWhenItsErasersAreShown) {
  QImage photo(64, 48, QImage::Format_RGB32);
  photo.fill(qRgb(90, 120, 150));
  const std::string path = folder.Path() + "p.png", project = folder.Path() + "p.tmvz";
  ASSERT_TRUE(photo.save(QString::fromStdString(path)));
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  EXPECT_EQ(gEngine->IsProjectModified(), 0u);  // opened and not edited yet
  files = {project};
  window->mnuFileSaveAsClick();
  ASSERT_TRUE(std::filesystem::exists(project));
  window->ExecuteCommand(40);  // a flip: modified again
  answers = {mrNo};            // not saved
  files = {project};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(gEngine->IsProjectModified(), 0u);
  QLabel* tab = window->frameMainLeft->lblEraser;
  const QPoint at = tab->rect().center();
  QTest::mousePress(tab, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(tab, Qt::LeftButton, Qt::NoModifier, at);
  QTest::qWait(50);
  EXPECT_EQ(window->frameMainLeft->IsHelperTab(), 0);
  EXPECT_EQ(window->frameMainLeft->treeviewLeft->topLevelItemCount(), 1);
  EXPECT_EQ(gEngine->IsProjectModified(), 0u);
  // Closing does not ask.
  window->close();
  EXPECT_EQ(asked.size(), 2u);  // only the exit's own question
}

}  // namespace
}  // namespace tvx::test
