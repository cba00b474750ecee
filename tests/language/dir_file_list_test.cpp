/*
 * Builds a small tree with symbolic links in a temporary folder and compares the paths the lister
 * appends with lists written by hand. List and Expect both start from the same "kept" entry, so a
 * comparison also fails if the lister clears or reorders what the caller already had.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/dir_file_list.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// root/ a.cat, file-link -> a.cat, sub/ (b.cat, deeper/c.txt, loop -> ..), z.txt
class DirFileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.Path() + "root";
    fs::create_directories(root_ + "/sub/deeper");
    for (const char* f : {"/a.cat", "/z.txt", "/sub/b.cat", "/sub/deeper/c.txt"}) std::ofstream(root_ + f) << "x";
    // The target is relative to sub, so this link leads back to root; a walk that entered it would
    // list the same tree again and again.
    fs::create_symlink("..", root_ + "/sub/loop");
    fs::create_symlink(root_ + "/a.cat", root_ + "/file-link");
  }
  std::vector<std::string> Expect(std::vector<std::string> relative) const {
    std::vector<std::string> out = {"kept"};
    for (const std::string& r : relative) out.push_back(root_ + "/" + r);
    return out;
  }
  std::vector<std::string> List(const std::string& folder, bool includeFolders) const {
    std::vector<std::string> list = {"kept"};
    CDirFileList().ListFiles(folder, list, includeFolders);
    return list;
  }

  tvx::test::TempFolder dir_{"lister"};
  std::string root_;
};

TEST_F(DirFileListTest, ListsDepthFirstInNameOrderWithoutEnteringLinks) {
  const fs::path before = fs::current_path();
  const std::vector<std::string> files = Expect({"a.cat", "file-link", "sub/b.cat", "sub/deeper/c.txt", "sub/loop", "z.txt"});
  // A folder's own entry comes right before its contents. The link sub/loop is in both lists,
  // because it is reported as an entry and not as a folder.
  const std::vector<std::string> withFolders =
      Expect({"a.cat", "file-link", "sub", "sub/b.cat", "sub/deeper", "sub/deeper/c.txt", "sub/loop", "z.txt"});
  // However the folder is written, entries carry it in its normal form.
  for (const std::string& folder : {root_, root_ + "/", root_ + "//", dir_.Path() + "/root/sub/../"}) {
    EXPECT_EQ(List(folder, false), files) << folder;
    EXPECT_EQ(List(folder, true), withFolders) << folder;
  }
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(DirFileListTest, MissingFolderOrAFileAddsNothing) {
  // The second path exists but is a file, and the last is empty; neither may add an entry, not
  // even the file itself.
  for (const std::string& folder : {root_ + "/absent", root_ + "/a.cat", std::string()})
    EXPECT_EQ(List(folder, true), std::vector<std::string>{"kept"}) << folder;
}

TEST_F(DirFileListTest, ALinkNamedAsTheFolderIsFollowedOnlyAtTheTop) {
  fs::create_directory_symlink(root_ + "/sub", dir_.Path() + "sub-link");
  std::vector<std::string> expected = {"kept"};
  // The paths keep the link's name instead of its target's, and loop, one level down, is listed
  // without being entered.
  for (const char* r : {"b.cat", "deeper", "deeper/c.txt", "loop"}) expected.push_back(dir_.Path() + "sub-link/" + r);
  EXPECT_EQ(List(dir_.Path() + "sub-link", true), expected);
}

}  // namespace
