// The album page view: until the page renderer draws the page, a white page centred on the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "album_fixture.h"
#include "support/recording_canvas.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

TEST_F(AlbumTest, AlbumViewShowsTheWhitePageCentred) {
  RecordingCanvas canvas;
  const s_ViewRect view = s_ViewRect::FromSize(0, 0, 4, 2), visible = s_ViewRect::FromSize(0, 0, 400, 200);
  const s_ViewRect size = s_ViewRect::FromSize(0, 0, 6, 2);
  EXPECT_EQ(engine->ViewPhotoAlbum(&canvas, view, visible, size, 0, 0), 0);  // no album open
  EXPECT_TRUE(canvas.pixels.empty());

  album->NewAlbum(1000, 800, 20, 10, 5, 300, 3);
  ASSERT_EQ(engine->ViewPhotoAlbum(&canvas, view, visible, size, 0, 0), 1);
  ASSERT_EQ(canvas.pixels.size(), 12u);
  const uint32_t grey = 0xFF656565, white = 0xFFFFFFFF;
  const std::vector<uint32_t> row{grey, white, white, white, white, grey};
  EXPECT_EQ(std::vector<uint32_t>(canvas.pixels.begin(), canvas.pixels.begin() + 6), row);
  EXPECT_EQ(std::vector<uint32_t>(canvas.pixels.begin() + 6, canvas.pixels.end()), row);
  EXPECT_EQ(engine->GetComposedView()->GetWidth(), 4);
}

}  // namespace
}  // namespace tvx::test
