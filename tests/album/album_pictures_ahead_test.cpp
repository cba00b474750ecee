// Reading a page's pictures ahead of its drawing: pictures come in the drawing's order, a container
// out of order is left to the caller, a failed read gives its result where the picture is taken,
// and no more than the window is read ahead.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "album/album_pictures_ahead.h"
#include "engine/album_project.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

using Ahead = CTavrix_PhotoAlbumPicturesAhead;

// Containers whose paths are "w,h": a picture of that size; "none": no picture; "throw": no memory.
struct Page {
  explicit Page(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      containers.push_back(std::make_unique<s_TavrixPhotoAlbumContainer>(0, 4));
      order.emplace_back(containers.back().get(), path);
    }
  }
  std::vector<std::unique_ptr<s_TavrixPhotoAlbumContainer>> containers;
  std::vector<Ahead::Entry> order;
};

std::unique_ptr<CSurfaceData> Read(CFileFormat&, const std::string& path) {
  if (path == "throw") throw std::bad_alloc();
  if (path == "none") return nullptr;
  const size_t comma = path.find(',');
  return std::make_unique<CSurfaceData>(std::stoi(path.substr(0, comma)), std::stoi(path.substr(comma + 1)), 4);
}

TEST(AlbumPicturesAheadTest, PicturesComeInTheDrawingsOrder) {
  Page page({"3,1", "none", "4,2", "throw", "5,3", "6,4", "7,5"});
  auto& c = page.containers;
  Ahead ahead(page.order, 3, 2, &Read);
  std::unique_ptr<CSurfaceData> picture;
  EXPECT_FALSE(ahead.Take(*c[1], picture));  // not the next one: the caller reads it
  ASSERT_TRUE(ahead.Take(*c[0], picture));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 3);
  ASSERT_TRUE(ahead.Take(*c[1], picture));
  EXPECT_EQ(picture, nullptr);
  ASSERT_TRUE(ahead.Take(*c[2], picture));
  EXPECT_EQ(picture->GetHeight(), 2);
  EXPECT_THROW(ahead.Take(*c[3], picture), std::bad_alloc);
  ASSERT_TRUE(ahead.Take(*c[4], picture));
  EXPECT_EQ(picture->GetWidth(), 5);
  // The rest is freed with the reader when the drawing stops early.
}

TEST(AlbumPicturesAheadTest, ReadsNoMoreThanTheWindowAhead) {
  Page page({"1,1", "1,1", "1,1", "1,1", "1,1", "1,1"});
  std::atomic<int> reads{0};
  {
    Ahead ahead(page.order, 4, 2, [&](CFileFormat& f, const std::string& path) {
      ++reads;
      return Read(f, path);
    });
    // Four readers, but only two pictures may wait untaken.
    for (int i = 0; i < 2000 && reads < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, 2);
    std::unique_ptr<CSurfaceData> picture;
    ASSERT_TRUE(ahead.Take(*page.containers[0], picture));
    for (int i = 0; i < 2000 && reads < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, 3);
  }
  EXPECT_EQ(reads, 3);  // stopping reads nothing more
}

}  // namespace
}  // namespace tvx::test
