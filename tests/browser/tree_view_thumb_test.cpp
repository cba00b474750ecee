/*
 * Checks the folder tree against real folders on disk: which nodes are made, when their children
 * are read, and how selection moves. The constructor makes the user's roots and a computer node
 * holding the volumes; deeper folders are read once, when a node is expanded or filled. Selecting
 * a node sets the current path and starts a thumbnail fill, and SelectPath walks down from a root,
 * filling nodes on its way. Links, hidden folders and folders that vanish are set up in the
 * fixture or in the test that needs them.
 */
#include "app/browser/tree_view_thumb.h"

#include <QListWidget>
#include <QTreeWidget>

#include "app/browser/thumbnail_system.h"
#include "browser_fixture.h"
#include "platform/vcl/image_list.h"

namespace tvx::test {
namespace {

// desk/, docs/ and pics/ are the user's folders; vol/ a volume. docs/ holds the cases of the tree.
class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = folder.Path();
    // beta holds nothing but a hidden folder, so it appears as a node yet must not get an expand
    // button.
    MakeFolders(base, {"desk/sub", "docs/Alpha/inner/deep", "docs/beta/.only-hidden", "docs/empty",
                       "docs/.hidden/x", "pics/Target/child", "vol/v1"});
    WriteText(base + "docs/file.txt", "text");
    fs::create_directory_symlink(base + "pics/Target", base + "docs/zlink");
    fs::create_symlink(base + "docs/file.txt", base + "docs/filelink");
    fs::create_directory_symlink(base + "nowhere", base + "docs/broken");
    // This link points to itself, so resolving it fails with an error instead of giving a target.
    fs::create_symlink(base + "docs/loop", base + "docs/loop");
  }
  // Without an argument the only volume is vol/. Tests that need every absolute path to lie under
  // a root pass "/" instead.
  void MakeTree(std::vector<TFolderRoot> volumes = {}) {
    if (volumes.empty()) volumes = {{"vol", base + "vol/"}};
    tree = std::make_unique<CTreeViewThumb>(
        &treeView, &listView, &images,
        std::make_unique<TestRoots>(
            std::vector<TFolderRoot>{{"Desktop", base + "desk/"}, {"Documents", base + "docs/"},
                                     {"Pictures", base + "pics/"}},
            std::move(volumes)));
    tree->SetFilters({".bmp"});
  }
  void TearDown() override {
    // The tree works on the widgets and image list of this fixture, so it is destroyed before the
    // list is cleared.
    tree.reset();
    listView.clear();
  }
  static std::string PathOf(const QTreeWidgetItem* node) { return CTreeViewThumb::DataOf(node)->path; }
  // The button is a setting of its own and does not follow from the child count: an unread folder
  // has a button and no children yet.
  static bool HasButton(const QTreeWidgetItem* node) {
    return node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
  }

  TempFolder folder{"browser"};
  std::string base;
  QTreeWidget treeView;
  QListWidget listView;
  TImageList images;
  std::unique_ptr<CTreeViewThumb> tree;
};

TEST_F(FolderTreeTest, BuildsTheRootsAndFillsOnlyDocumentsAndPictures) {
  MakeTree();
  // Three user folders and the computer, which comes last, at index 3.
  ASSERT_EQ(treeView.topLevelItemCount(), 4);
  QTreeWidgetItem* desktop = treeView.topLevelItem(0);
  QTreeWidgetItem* computer = treeView.topLevelItem(3);
  EXPECT_EQ(desktop->text(0), "Desktop");
  EXPECT_EQ(PathOf(desktop), base + "desk/");
  // Desktop is not read yet, but a look ahead found desk/sub, so it has a button all the same.
  EXPECT_EQ(desktop->childCount(), 0);
  EXPECT_TRUE(HasButton(desktop));
  EXPECT_EQ(treeView.topLevelItem(1)->childCount(), 4);
  EXPECT_EQ(treeView.topLevelItem(2)->childCount(), 1);
  EXPECT_EQ(computer->text(0), "testhost");
  // The computer stands for no folder. Its empty path is also why GetPath() is empty at the end,
  // although the computer is the current item.
  EXPECT_EQ(PathOf(computer), "");
  EXPECT_EQ(tree->ExcludedRoot(), computer);
  EXPECT_EQ(treeView.currentItem(), computer);
  ASSERT_EQ(computer->childCount(), 1);
  EXPECT_EQ(computer->child(0)->text(0), "vol");
  EXPECT_EQ(PathOf(computer->child(0)), base + "vol/");
  EXPECT_EQ(computer->child(0)->childCount(), 0);
  EXPECT_TRUE(HasButton(computer->child(0)));
  EXPECT_EQ(tree->GetPath(), "");
}

TEST_F(FolderTreeTest, AFolderShowsItsVisibleSubfoldersAndFolderLinksInOrder) {
  MakeTree();
  // A link's node carries the resolved path of its target. The expected value is resolved as well,
  // because the temporary folder may itself lie behind a link.
  const std::string target = fs::canonical(base + "pics/Target").string() + "/";
  struct Row {
    const char* caption;
    std::string path;
    bool button;
    bool link;
  };
  // Hidden folders, links to files, a broken link and a loop make no node; the link is named
  // like its target and sorted by that name.
  const std::vector<Row> rows = {{"Alpha", base + "docs/Alpha/", true, false},
                                 {"beta", base + "docs/beta/", false, false},
                                 {"empty", base + "docs/empty/", false, false},
                                 {"Target", target, true, true}};
  QTreeWidgetItem* documents = treeView.topLevelItem(1);
  ASSERT_EQ(documents->childCount(), static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].caption);
    QTreeWidgetItem* node = documents->child(static_cast<int>(i));
    EXPECT_EQ(node->text(0), rows[i].caption);
    EXPECT_EQ(PathOf(node), rows[i].path);
    EXPECT_EQ(HasButton(node), rows[i].button);
    EXPECT_EQ(CTreeViewThumb::DataOf(node)->link, rows[i].link);
    // A button only says that subfolders were seen; filled stays 0 until the children are really
    // read.
    EXPECT_EQ(CTreeViewThumb::DataOf(node)->filled, 0);
  }
}

TEST_F(FolderTreeTest, SubfolderScanCountsOnlyVisibleFoldersAndLinksToThem) {
  struct Row {
    const char* folder;
    bool expected;
  };
  MakeFolders(base, {"onlylink"});
  // The folder's only entry is a link to a folder, and that alone must be enough for a button.
  fs::create_directory_symlink(base + "docs", base + "onlylink/to-docs");
  for (const Row& row : std::vector<Row>{{"docs/", true},
                                         {"docs/beta/", false},
                                         {"docs/empty/", false},
                                         {"onlylink/", true},
                                         {"missing/", false}}) {
    SCOPED_TRACE(row.folder);
    EXPECT_EQ(CTreeViewThumb::HasSubfolders(base + row.folder), row.expected);
  }
}

TEST_F(FolderTreeTest, AFolderGoneBeforeItIsFilledLosesItsButton) {
  MakeTree();
  QTreeWidgetItem* alpha = treeView.topLevelItem(1)->child(0);
  ASSERT_TRUE(HasButton(alpha));
  fs::remove_all(base + "docs/Alpha");
  // The node got its button while the folder still existed. Filling finds nothing, takes the
  // button away and marks the node as filled, so it is not left offering an expansion that leads
  // nowhere.
  tree->FillNode(alpha);
  EXPECT_EQ(alpha->childCount(), 0);
  EXPECT_FALSE(HasButton(alpha));
  EXPECT_EQ(CTreeViewThumb::DataOf(alpha)->filled, 1);
}

TEST_F(FolderTreeTest, ExpandingANodeFillsItOnce) {
  MakeTree();
  QTreeWidgetItem* desktop = treeView.topLevelItem(0);
  // Expanding the item in the widget is enough, as the tree reacts to it and reads the folder.
  desktop->setExpanded(true);
  ASSERT_EQ(desktop->childCount(), 1);
  EXPECT_EQ(desktop->child(0)->text(0), "sub");
  MakeFolders(base, {"desk/later"});
  desktop->setExpanded(false);
  desktop->setExpanded(true);
  // desk/later was made after the first reading and stays out, because a filled node is not read
  // again when it is reopened.
  EXPECT_EQ(desktop->childCount(), 1);
  // The computer is never filled, not even by its button.
  QTreeWidgetItem* computer = treeView.topLevelItem(3);
  computer->setExpanded(true);
  EXPECT_EQ(computer->childCount(), 1);
}

TEST_F(FolderTreeTest, SelectingTheSameNodeTwiceDoesNothingTheSecondTime) {
  MakeTree();
  WritePicture(base + "desk/a.bmp", 4, 4, 0xFF102030);
  tree->SetFilters({".bmp"});
  QTreeWidgetItem* desktop = treeView.topLevelItem(0);
  tree->SelectNode(desktop);
  EXPECT_EQ(tree->GetPath(), base + "desk/");
  EXPECT_TRUE(desktop->isExpanded());
  ASSERT_TRUE(WaitFor([&] { return !tree->Thumbnails()->IsFilling(); }));
  EXPECT_EQ(listView.count(), 1);
  WritePicture(base + "desk/b.bmp", 4, 4, 0xFF102030);
  // The node is already selected, so no new fill starts and b.bmp stays unlisted until Refresh().
  tree->SelectNode(desktop);
  // Lets anything queued by the second selection run first, so that a fill started late would be
  // noticed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(tree->Thumbnails()->IsFilling());
  EXPECT_EQ(listView.count(), 1);
  tree->Refresh();
  ASSERT_TRUE(WaitFor([&] { return !tree->Thumbnails()->IsFilling(); }));
  EXPECT_EQ(listView.count(), 2);
}

TEST_F(FolderTreeTest, SelectingTheComputerKeepsTheCurrentFolder) {
  MakeTree();
  tree->SelectNode(treeView.topLevelItem(1));
  // The computer has no path of its own, so the tree keeps docs/ as its folder instead of
  // switching to an empty one.
  tree->SelectNode(treeView.topLevelItem(3));
  EXPECT_EQ(tree->GetPath(), base + "docs/");
  EXPECT_EQ(treeView.topLevelItem(3)->childCount(), 1);
}

TEST_F(FolderTreeTest, AStoredPathIsReachedThroughEachOfItsFolders) {
  MakeTree({{"/", "/"}});
  const std::string stored = base + "docs/Alpha/inner/deep/";
  // The lookup searches existing nodes only. Alpha has not been read yet, so nothing below it can
  // be found.
  ASSERT_EQ(tree->FindNodeByPath(stored), nullptr);
  tree->SelectPath(stored);
  EXPECT_EQ(tree->GetPath(), stored);
  QTreeWidgetItem* deep = treeView.currentItem();
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(PathOf(deep), stored);
  // The walk went down from the documents root, the first node with that folder.
  for (QTreeWidgetItem* node = deep; node; node = node->parent()) {
    EXPECT_TRUE(node->isExpanded()) << PathOf(node);
    if (!node->parent()) {
      EXPECT_EQ(node, treeView.topLevelItem(1));
    }
  }
  // Without the trailing '/', and once the node exists, the same folder.
  tree->SelectNode(treeView.topLevelItem(0));
  tree->SelectPath(base + "docs/Alpha/inner/deep");
  EXPECT_EQ(tree->GetPath(), stored);
  // The very same item is expected: the existing node is reused and no second one is made for the
  // folder.
  EXPECT_EQ(treeView.currentItem(), deep);
}

TEST_F(FolderTreeTest, AStoredPathOnAGoneMountStopsAtTheLastFolderThatExists) {
  MakeTree({{"/", "/"}});
  tree->SelectPath(base + "docs/gone-mount/photos/");
  // gone-mount does not exist, so the walk ends at docs/, the deepest folder on the way that does.
  EXPECT_EQ(tree->GetPath(), base + "docs/");
  // A relative path lies under no root and leaves the current folder alone.
  tree->SelectPath("relative/path/");
  EXPECT_EQ(tree->GetPath(), base + "docs/");
  // Roots without "/" reach nothing.
  MakeTree();
  tree->SelectPath("/no-such-volume/x/");
  // The new tree starts on the computer, whose path is empty, and with only vol/ as volume no root
  // contains the path, so nothing is selected.
  EXPECT_EQ(tree->GetPath(), "");
}

}  // namespace
}  // namespace tvx::test
