// The print renderer: exact samplers and their choice by quality, the colour tile of a container
// without a picture, edge smoothing, the same bytes on one and on eight workers, and final exports.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "album/album_render_hd.h"
#include "album_fixture.h"
#include "engine/options.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

using HD = CTavrix_PhotoAlbumRenderEngineHD;

// A 3 x 2 picture whose channels tell the pixel: B = 10 (x + 3 y), G = B + 1, R = B + 2, A = 255.
std::unique_ptr<CSurfaceData> Numbered() {
  auto s = std::make_unique<CSurfaceData>(3, 2, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t v = uint8_t(10 * (x + 3 * y));
      const uint8_t px[4] = {v, uint8_t(v + 1), uint8_t(v + 2), 255};
      std::memcpy(s->GetPixelPtr(x, y), px, 4);
    }
  return s;
}

s_AlbumPixel P(int v) { return {uint8_t(v), uint8_t(v + 1), uint8_t(v + 2), 255}; }

constexpr int64_t kOne = 65536;

TEST(AlbumRenderHDTest, FetchesFoldAndWrap) {
  auto s = Numbered();
  struct Case {
    int64_t x, y;
    int value;  // the B value of the pixel read
  };
  for (const Case c : {Case{0, 0, 0}, Case{2 * kOne, kOne, 50}, Case{-kOne, 0, 10}, Case{-2 * kOne - 5, -kOne, 50},
                       Case{3 * kOne, 0, 0}, Case{4 * kOne + kOne / 2, 2 * kOne, 10}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(HD::FetchNearest(*s, c.x, c.y), P(c.value));
  }
  // Half way across: (0 + 10) / 2 = 5, G 6, R 7; the last column's right neighbour is column 0.
  EXPECT_EQ(HD::FetchBilinear(*s, kOne / 2, 0), P(5));
  EXPECT_EQ(HD::FetchBilinear(*s, 2 * kOne + kOne / 4, 0), (s_AlbumPixel{15, 16, 17, 255}));  // 20 * 3/4
  EXPECT_EQ(HD::FetchBilinear(*s, kOne / 2, kOne / 2), P(20));  // (0 + 10 + 30 + 40) / 4
}

TEST(AlbumRenderHDTest, SamplersAverageTheirTaps) {
  auto s = Numbered();
  // Centre (1, 0) with taps one pixel away: diagonals (2, 1), (0, 1) mirrored from -1, (2, 1) mirrored
  // row, (0, 1); straight (1, 1), (1, 1), (0, 0), (2, 0).
  const int64_t x = kOne, y = 0, d = kOne;
  const int five = (10 + 50 + 30 + 50 + 30) / 5;
  const int nine = (10 + 50 + 30 + 50 + 30 + 40 + 40 + 0 + 20) / 9;
  EXPECT_EQ(HD::SamplePhoto5(*s, x, y, d, d), P(five));
  EXPECT_EQ(HD::SamplePhoto9(*s, x, y, d, d).b, nine);

  CSurfaceData mask(3, 2, 1);
  for (int i = 0; i < 6; ++i) *mask.GetPixelPtr8(i % 3, i / 3) = uint8_t(10 * i);
  EXPECT_EQ(HD::SampleMask5(mask, x, y, d, d), five);

  struct Case {
    int8_t quality;
    CTavrix_PhotoAlbumRenderEngineHDDrawPhoto::Sampler sampler;
  };
  for (const Case c : {Case{0, &HD::SamplePhoto9}, Case{3, &HD::SamplePhoto9}, Case{1, &HD::SamplePhoto9Bilinear},
                       Case{4, &HD::SamplePhoto9Bilinear}, Case{2, &HD::SamplePhoto5}, Case{5, &HD::SamplePhoto5},
                       Case{-1, &HD::SamplePhoto5}}) {
    CTavrix_PhotoAlbumRenderEngineHDDrawPhoto drawer;
    drawer.SetMode(c.quality);
    EXPECT_EQ(drawer.sampler, c.sampler) << int(c.quality);
  }
}

TEST(AlbumRenderHDTest, ContainerWithoutPictureIsItsColour) {
  HD hd(nullptr, nullptr, nullptr);
  s_TavrixPhotoAlbumContainer c(3, 4);
  c.color = {10, 20, 30, 40};
  CSurfaceData* slot = nullptr;
  hd.LoadSource(slot, c, 4);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetWidth(), 32);
  const uint8_t want[4] = {10, 20, 30, 40};
  EXPECT_EQ(std::memcmp(slot->GetPixelPtr(31, 31), want, 4), 0);
  c.link = "/no/such/picture.png";
  c.linked = 1;
  hd.LoadSource(slot, c, 1);
  EXPECT_EQ(slot->GetBytesPerPixel(), 1);
  EXPECT_EQ(*slot->GetPixelPtr8(5, 5), (77 * 30 + 150 * 20 + 29 * 10) >> 8);
  delete slot;
}

// A vertical edge between black and white: the 3 x 3 blur walks down the edge, each pixel reading
// the one smoothed above it; the margin rows stay. Far ends are walked only inside the target.
TEST(AlbumRenderHDTest, SmoothingBlursAlongTheEdgeInsideTheMargin) {
  HD hd(nullptr, nullptr, nullptr);
  auto target = std::make_unique<CSurfaceData>(20, 8, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 20; ++x) std::memset(target->GetPixelPtr(x, y), x < 10 ? 0 : 255, 4);
  CSurfaceData* t = target.get();
  hd.SmoothEdge(t, {10, -5e9, 0, 0}, {10, 5e9, 0, 0});
  const int want[8] = {255, 191, 183, 182, 182, 182, 255, 255};
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(t->GetPixelPtr(10, y)[0], want[y]) << y;
    EXPECT_EQ(t->GetPixelPtr(10, y)[3], 255) << y;
    EXPECT_EQ(t->GetPixelPtr(9, y)[0], 0) << y;
  }
  // An edge within one row is left alone.
  hd.SmoothEdge(t, {2, 3, 0, 0}, {15, 3.5, 0, 0});
  EXPECT_EQ(t->GetPixelPtr(10, 3)[0], 182);
}

class AlbumFinalRenderTest : public AlbumTest {
 protected:
  // A spread of 64 x 48 with a photo object linking a picture file with a gradient, under a mask.
  void Build() {
    album->NewAlbum(32, 48, 0, 0, 0, 300, 2);
    auto picture = std::make_unique<CSurfaceData>(50, 40, 4);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const uint8_t px[4] = {uint8_t(5 * x), uint8_t(6 * y), uint8_t(x * y), 255};
        std::memcpy(picture->GetPixelPtr(x, y), px, 4);
      }
    const std::string path = folder.Path() + "photo.png";
    CFileFormat writer;
    CSurfaceData* p = picture.get();
    ASSERT_EQ(writer.Save(p, path.c_str()), FMT_OK);
    Objects().AddObject();
    s_TavrixPhotoAlbumObject* o = project->selectedObject;
    o->frame->ResetToRect(4, 3, 50, 40);
    o->image->ResetToRect(2, 1, 56, 44);
    ASSERT_EQ(LoadContainerImage(o->image, path.c_str()), 1);
    o->image->ResetToRect(2, 1, 56, 44);
    o->mask->ResetToRect(20, 10, 20, 20);
    o->mask->previewSurface = new CSurfaceData(1, 1, 1);
    o->mask->color = {200, 200, 200, 255};
  }
  std::vector<uint8_t> Render(int workers, int8_t quality) {
    engine->GetOptions()->effectiveWorkers = workers;
    std::unique_ptr<CSurfaceData> s(album->RenderPage(PageAt(1), 0, quality, 0, 0));
    std::vector<uint8_t> bytes;
    if (!s) return bytes;
    for (int y = 0; y < s->GetHeight(); ++y)
      bytes.insert(bytes.end(), s->GetRowPtr(y), s->GetRowPtr(y) + 4 * s->GetWidth());
    return bytes;
  }
};

TEST_F(AlbumFinalRenderTest, SameBytesOnOneAndEightWorkers) {
  Build();
  for (int8_t quality : {0, 1, 2}) {
    SCOPED_TRACE(int(quality));
    const std::vector<uint8_t> one = Render(1, quality);
    ASSERT_EQ(one.size(), 64u * 48u * 4u);  // doubled qualities come back at the spread's size
    EXPECT_EQ(Render(8, quality), one);
    EXPECT_EQ(Render(3, quality), one);
  }
  // The photo reached the page: not all white inside the frame.
  const std::vector<uint8_t> page = Render(1, 0);
  EXPECT_NE(page[(35 * 64 + 45) * 4 + 1], 255);
  EXPECT_EQ(page[(1 * 64 + 1) * 4 + 1], 255);
}

}  // namespace
}  // namespace tvx::test
