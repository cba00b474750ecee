#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classi/loadsave/recent_files.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

namespace {

constexpr const char* kList = "cfg/photoozm3.ini";

struct RecentFolder {
  RecentFolder() {
    dir.MakeProgramFolder();
    std::filesystem::create_directories(dir.Path() + "cfg");
  }
  std::string File() const { return dir.Path() + kList; }
  void Write(const std::string& bytes) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes; }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  tvx::test::TempFolder dir{"recent"};
};

std::vector<std::string> Items(const CRecentFiles& list) {
  std::vector<std::string> items;
  for (int i = 0; i < CRecentFiles::kItems && list.GetItem(i); ++i) items.emplace_back(list.GetItem(i));
  return items;
}

using Paths = std::vector<std::string>;

}  // namespace

TEST(RecentFiles, LoadingTakesLinesOfMoreThanThreeCharacters) {
  RecentFolder f;
  const std::string longLine(1032, 'p');
  const struct { std::string file; Paths items; } cases[] = {
      {"a.jpg\r\n\r\nx\r\n", {"a.jpg"}},
      {"/a/1.jpg\n/a/2.jpg", {"/a/1.jpg", "/a/2.jpg"}},  // no final line break
      {"abc\r\nab\rcd\r\n", {"abcd"}},                  // CRs are never part of a line
      {longLine + "\r\n/b.png\r\n", {"/b.png"}},          // too long to be a whole path
      {"/a.j\0pg\n/c.tif\n"s, {"/c.tif"}},                  // a NUL: not a path either
      {"", {}},
  };
  for (const auto& c : cases) {
    f.Write(c.file);
    CRecentFiles list(kList);
    EXPECT_EQ(Items(list), c.items) << c.file.substr(0, 20);
  }
  std::filesystem::remove(f.File());
  CRecentFiles none(kList);
  EXPECT_EQ(none.GetItem(0), nullptr);
}

TEST(RecentFiles, TenLongestPathsReadBackWholeAndACutLineIsNoPath) {
  RecentFolder f;
  std::string file;
  Paths expected;
  for (int i = 0; i < 10; ++i) {
    expected.push_back("/" + std::to_string(i) + std::string(CRecentFiles::kMaxPath - 2, 'd'));
    file += expected.back() + "\r\n";
  }
  f.Write(file);
  CRecentFiles list(kList);
  EXPECT_EQ(Items(list), expected);
  // Where the read stops inside a line, that line's start is not taken for a path.
  f.Write(std::string(9500, 'x') + "\r\n/" + std::string(2000, 'y') + "\r\n");
  list.Load();
  EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST(RecentFiles, AddRecentMovesToTheFront) {
  RecentFolder f;
  f.Write("/p1.jpg\r\n/p2.jpg\r\n/p3.jpg\r\n/p4.jpg\r\n");
  CRecentFiles list(kList);
  list.AddRecent("/p3.jpg");  // third becomes first, the rest keep their places
  EXPECT_EQ(Items(list), (Paths{"/p3.jpg", "/p1.jpg", "/p2.jpg", "/p4.jpg"}));
  list.AddRecent("/p3.jpg");  // already first: nothing changes
  EXPECT_EQ(Items(list), (Paths{"/p3.jpg", "/p1.jpg", "/p2.jpg", "/p4.jpg"}));
  list.AddRecent("/P1.jpg");  // case matters
  EXPECT_EQ(Items(list), (Paths{"/P1.jpg", "/p3.jpg", "/p1.jpg", "/p2.jpg", "/p4.jpg"}));
  // Paths that could not come back from the file unchanged are not added.
  for (const std::string& bad : {std::string(), std::string("/ab"), std::string("/a\nb"), std::string("/a\rb"), std::string(1032, 'x')})
    list.AddRecent(bad.c_str());
  list.AddRecent(nullptr);
  EXPECT_EQ(Items(list).size(), 5u);
  EXPECT_EQ(list.GetItem(5), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_EQ(list.GetItem(10), nullptr);
}

TEST(RecentFiles, TheEleventhPathDropsTheOldestAndTheFileHoldsTen) {
  RecentFolder f;
  Paths expected;
  {
    CRecentFiles list(kList);
    for (int i = 0; i < 11; ++i) list.AddRecent(("/photo" + std::to_string(i) + ".jpg").c_str());
    for (int i = 10; i >= 1; --i) expected.push_back("/photo" + std::to_string(i) + ".jpg");
    EXPECT_EQ(Items(list), expected);
  }  // written when the list goes
  std::string file;
  for (const auto& p : expected) file += p + "\r\n";
  EXPECT_EQ(f.Read(), file);
  CRecentFiles again(kList);
  EXPECT_EQ(Items(again), expected);
}
