/*
 * Drives the thumbnail browser panel against a temporary folder tree and checks what reaches its
 * hooks. The fixture puts folders and pictures on disk, builds a CTreeViewThumb over the panel's
 * own tree, list and image list, and points the hooks at members that record calls and supply
 * answers. Tests set the current item and call the panel's handlers directly. The thumbnails
 * arrive later, so the tests wait for the fill to end before they read the list. The last test
 * builds TFolderTrees over plain parents and checks the global pointers it sets and clears.
 */
#include "app/browser/browser_panel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QTreeWidget>

#include "app/browser/folder_trees.h"
#include "app/browser/thumbnail_system.h"
#include "app/browser/tree_view_thumb.h"
#include "app/message_boxes.h"
#include "browser_fixture.h"
#include "controls/my_track_bar_mac.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

// The panel over a tree whose documents root holds two folders of pictures.
class BrowserPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = folder.Path();
    // The folders have to exist before the tree is built, because Child() expects the Documents
    // node to hold its subfolders already.
    MakeFolders(base, {"docs/one", "docs/two"});
    WritePicture(base + "docs/one/a.bmp", 40, 20, 0xFF2080C0);
    WritePicture(base + "docs/one/b.bmp", 40, 20, 0xFF2080C0);
    WritePicture(base + "docs/two/c.bmp", 40, 20, 0xFF2080C0);
    // Documents is the second root, which is why Documents() looks at top-level index 1.
    tree = std::make_unique<CTreeViewThumb>(
        panel.treeviewDrive, panel.listviewIcon, &panel.imgListThumb,
        std::make_unique<TestRoots>(std::vector<TFolderRoot>{{"Desktop", base + "desk/"}, {"Documents", base + "docs/"}},
                                    std::vector<TFolderRoot>{}));
    tree->SetFilters({".bmp"});
    panel.thumbs = tree.get();
    panel.hooks.isProjectModified = [this] { return modified; };
    panel.hooks.askSaveChanges = [this] {
      ++asked;
      return answer;
    };
    panel.hooks.saveAs = [this] {
      ++saves;
      return saved;
    };
    panel.hooks.openImage = [this](const std::string& path) { opened.push_back(path); };
    panel.hooks.storeFolder = [this](const std::string& path) { stored = path; };
  }
  // The panel points at the tree and the tree works on the panel's widgets, so the pointer is
  // cleared before the tree is destroyed.
  void TearDown() override {
    panel.thumbs = nullptr;
    tree.reset();
  }
  QTreeWidgetItem* Documents() const { return panel.treeviewDrive->topLevelItem(1); }
  QTreeWidgetItem* Child(int i) const { return Documents()->child(i); }
  // The handler is called directly after the current item is set, so the hooks have already run
  // when Click returns. The thumbnails have not; follow it with FillEnds() before counting them.
  void Click(QTreeWidgetItem* node) {
    panel.treeviewDrive->setCurrentItem(node);
    panel.treeviewDriveClick();
  }
  bool FillEnds() {
    return WaitFor([&] { return !tree->Thumbnails()->IsFilling(); });
  }
  void SelectThumbnail(int row) {
    panel.listviewIcon->setCurrentRow(row);
    panel.listviewIcon->item(row)->setSelected(true);
  }

  // Members are destroyed in reverse order: the tree goes before the panel whose widgets it was
  // given, and the folder object goes last.
  TempFolder folder{"panel"};
  std::string base;
  TBrowserPanel panel;
  std::unique_ptr<CTreeViewThumb> tree;
  bool modified = false;
  int answer = mrNo;
  bool saved = true;
  int asked = 0;
  int saves = 0;
  std::vector<std::string> opened;
  std::string stored;
};

TEST_F(BrowserPanelTest, StartsWithTheMiddleSizeSliderAndAnEmptySortedList) {
  EXPECT_EQ(panel.tbDimPreview->Position(), 1);
  EXPECT_EQ(panel.tbDimPreview->Min(), 0);
  EXPECT_EQ(panel.tbDimPreview->Max(), 4);
  EXPECT_EQ(panel.listviewIcon->viewMode(), QListView::IconMode);
  EXPECT_TRUE(panel.listviewIcon->isSortingEnabled());
  EXPECT_EQ(panel.listviewIcon->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(panel.listviewIcon->count(), 0);
}

TEST_F(BrowserPanelTest, ClickingAFolderShowsItsThumbnailsAndStoresIt) {
  Click(Child(0));
  EXPECT_EQ(stored, base + "docs/one/");
  ASSERT_TRUE(FillEnds());
  EXPECT_EQ(panel.listviewIcon->count(), 2);
  // A click while a selection runs is ignored.
  SetTag(panel.treeviewDrive, 1);
  // The current item does move to docs/two here, so the unchanged path shows that the handler
  // itself turned the click away because of the tag.
  Click(Child(1));
  EXPECT_EQ(stored, base + "docs/one/");
  SetTag(panel.treeviewDrive, 0);
}

TEST_F(BrowserPanelTest, TheSliderSetsTheThumbnailSizeAndRefills) {
  Click(Child(0));
  ASSERT_TRUE(FillEnds());
  struct Row {
    double position;
    int side;
  };
  // No folder is clicked inside the loop: the slider's change handler alone must refill the
  // current folder at the new size.
  for (const Row& row : std::vector<Row>{{0, 32}, {1, 64}, {2, 96}, {3, 128}, {4, 180}}) {
    SCOPED_TRACE(row.side);
    panel.tbDimPreview->SetPosition(row.position);
    panel.tbDimPreviewChange();
    ASSERT_TRUE(FillEnds());
    ASSERT_EQ(panel.listviewIcon->count(), 2);
    // The source pictures are 40 x 20, yet the thumbnail is square, because the picture is fitted
    // into a box of the chosen side.
    EXPECT_EQ(panel.imgListThumb.Picture(0).size(), QSize(row.side, row.side));
    EXPECT_EQ(panel.listviewIcon->iconSize(), QSize(row.side, row.side));
  }
  // The fraction is dropped, so 4.7 counts as position 4 and gives 180. Positions outside 0 to 4
  // fall back to 64, the side of position 1.
  EXPECT_EQ(TBrowserPanel::ThumbSideOf(4.7), 180);
  EXPECT_EQ(TBrowserPanel::ThumbSideOf(5), 64);
  EXPECT_EQ(TBrowserPanel::ThumbSideOf(-1), 64);
}

TEST_F(BrowserPanelTest, AThumbnailClickOpensThePictureAfterTheSaveQuestion) {
  Click(Child(0));
  ASSERT_TRUE(FillEnds());
  panel.listviewIconClick();  // nothing selected
  EXPECT_TRUE(opened.empty());
  // The list is sorted by caption, so row 1 is b.bmp whichever order the folder delivers its files
  // in.
  SelectThumbnail(1);
  struct Row {
    bool modified;
    int answer;
    bool saved;
    int asked, saves;
    bool opens;
  };
  // The mrCancel in the first row would block the opening if the question were put, so that row
  // depends on the modified check alone.
  const Row rows[] = {
      {false, mrCancel, true, 0, 0, true},  // not modified: no question
      {true, mrNo, true, 1, 0, true},
      {true, mrCancel, true, 1, 0, false},
      {true, mrYes, true, 1, 1, true},
      {true, mrYes, false, 1, 1, false},  // a save that did not happen keeps the picture
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.answer) + (row.saved ? " saved" : " not saved"));
    modified = row.modified;
    answer = row.answer;
    saved = row.saved;
    // The counters restart for each row, so the expected numbers are those of a single click.
    asked = saves = 0;
    opened.clear();
    panel.listviewIconClick();
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(saves, row.saves);
    EXPECT_EQ(opened, row.opens ? std::vector<std::string>{base + "docs/one/b.bmp"} : std::vector<std::string>{});
  }
}

TEST_F(BrowserPanelTest, AClickOpensTheFileShownWhenTheTreeMovedToAnUnreadableFolder) {
  Click(Child(0));
  ASSERT_TRUE(FillEnds());
  // The node for docs/two was made with the tree and stays clickable after its folder is gone.
  fs::remove_all(base + "docs/two");
  Click(Child(1));
  // Tree and list now disagree: the tree reports docs/two while the list still shows the two
  // pictures of docs/one.
  EXPECT_EQ(tree->GetPath(), base + "docs/two/");
  ASSERT_EQ(panel.listviewIcon->count(), 2);
  SelectThumbnail(0);
  panel.listviewIconClick();
  // The path comes from the folder the list was filled from. Joining the tree's path with the
  // caption would give docs/two/a.bmp, which does not exist.
  EXPECT_EQ(opened, std::vector<std::string>{base + "docs/one/a.bmp"});
}

TEST_F(BrowserPanelTest, AClickOpensTheNameAsStoredEvenWhenItIsNoText) {
  const std::string latin1 = "\xE9t\xE9.bmp";  // not UTF-8: the caption can only show it
  WritePicture(base + "docs/two/" + latin1, 8, 8, 0xFF2080C0);
  Click(Child(1));
  ASSERT_TRUE(FillEnds());
  ASSERT_EQ(panel.listviewIcon->count(), 2);
  // Where the undecodable caption sorts is not relied on; the row is found as the one that is not
  // c.bmp.
  const int row = panel.listviewIcon->item(0)->text() == "c.bmp" ? 1 : 0;
  SelectThumbnail(row);
  panel.listviewIconClick();
  // The stored bytes must come back unchanged. A path rebuilt from the caption would hold
  // replacement characters and name no file.
  EXPECT_EQ(opened, std::vector<std::string>{base + "docs/two/" + latin1});
}

TEST_F(BrowserPanelTest, EscEndsTheFillKeepingWhatWasMade) {
  std::atomic<bool> release{false};
  // Released on every way out of the test, so a failed check cannot leave the worker spinning.
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = true; }
  } releaseAtEnd{release};
  std::atomic<int> calls{0};
  // With one worker the first picture is finished before the second is begun, so exactly one can
  // reach the list while the second is held.
  tree->Thumbnails()->SetWorkerCount(1);
  // The second picture of the folder, whichever order the folder lists them in, waits for the release.
  tree->Thumbnails()->SetLoader([&](CFileFormat&, CSurfaceData*& out, const std::string&, int, int) {
    // The increment yields the old value: 0 lets the first call through, 1 makes the second spin
    // until the release.
    if (calls++ >= 1)
      while (!release) std::this_thread::yield();
    out = new CSurfaceData(4, 4, 4, CMemManager::ModeRam);
    return FMT_OK;
  });
  // The panel in a window beside another field that has the focus: Esc there ends the fill too.
  QWidget window;
  // The layout makes the window the panel's parent, and a QWidget deletes its children. Declared
  // after the window, this guard runs before the window's destructor and detaches the panel in
  // time.
  struct Unparent {
    TBrowserPanel& panel;
    ~Unparent() { panel.setParent(nullptr); }  // the fixture owns the panel
  } unparent{panel};
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(&window);
  layout->addWidget(field);
  layout->addWidget(&panel);
  window.show();
  Click(Child(0));
  ASSERT_TRUE(WaitFor([&] { return panel.listviewIcon->count() == 1; }));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Escape);
  // The worker is still held in the loader here, so the fill has to count as ended without waiting
  // for it.
  EXPECT_FALSE(tree->Thumbnails()->IsFilling());
  release = true;
  // Gives the released second picture time to arrive, so that the count below would show it if it
  // were still accepted.
  QTest::qWait(50);
  EXPECT_EQ(panel.listviewIcon->count(), 1);
}

// Passed to TFolderTrees as a function, so that the trees can be given roots objects without any
// real folder behind them.
std::unique_ptr<IFolderRoots> NoRoots() { return std::make_unique<TestRoots>(std::vector<TFolderRoot>{}, std::vector<TFolderRoot>{}); }

TEST(FolderTrees, MakesTheFourTreesAndDeletesThemInOrder) {
  TBrowserPanel browser;
  // These parents and the browser are declared outside the inner block and outlive the trees, so
  // the state left behind can be checked afterwards.
  QWidget batch, album;
  {
    TFolderTrees trees(&browser, &batch, &album, NoRoots);
    ASSERT_NE(gThumbBrowser, nullptr);
    EXPECT_EQ(browser.thumbs, gThumbBrowser);
    EXPECT_EQ(gThumbBrowser->ListView(), browser.listviewIcon);
    EXPECT_EQ(gThumbBrowser->Thumbnails()->Filters().size(), 7u);
    EXPECT_EQ(gThumbBrowser->Thumbnails()->Background(), 0x484848u);
    EXPECT_EQ(gThumbBrowser->Thumbnails()->ThumbWidth(), 128);
    ASSERT_NE(gThumbBatchSource, nullptr);
    EXPECT_EQ(gThumbBatchSource->TreeView(), trees.treeviewSorg);
    EXPECT_EQ(gThumbBatchSource->ListView(), nullptr);
    EXPECT_EQ(gThumbBatchDest->TreeView(), trees.treeviewDest);
    EXPECT_EQ(trees.albumThumbs->ListView(), trees.listviewPhotoAlbum);
    EXPECT_EQ(trees.albumThumbs->Thumbnails()->ThumbWidth(), 80);
    EXPECT_EQ(trees.imglistPhotoAlbum.Width(), 80);
    EXPECT_EQ(trees.treeviewAlbum->parent(), &album);
    EXPECT_EQ(trees.treeviewSorg->parent(), &batch);
  }
  // The browser panel still exists at this point, so its thumbs pointer has to be cleared along
  // with the globals or it would dangle.
  EXPECT_EQ(gThumbBrowser, nullptr);
  EXPECT_EQ(gThumbBatchSource, nullptr);
  EXPECT_EQ(gThumbBatchDest, nullptr);
  EXPECT_EQ(browser.thumbs, nullptr);
}

}  // namespace
}  // namespace tvx::test
