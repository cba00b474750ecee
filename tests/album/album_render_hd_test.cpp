// The print renderer: exact samplers and their choice by quality, the colour tile of a container
// without a picture, edge smoothing, the same bytes on one and on eight workers, and final exports.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "album/album_render.h"
#include "album/album_render_hd.h"
#include "album_fixture.h"
#include "album_pack_fixture.h"
#include "engine/options.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "support/temp_folder.h"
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
  // A mask without its picture: the grey of the colour laid over black by its alpha (B 10 40 / 255 = 1,
  // G 3, R 4), so a transparent colour masks nothing; an opaque one gives its own grey.
  c.link = "/no/such/picture.png";
  c.linked = 1;
  hd.LoadSource(slot, c, 1);
  EXPECT_EQ(slot->GetBytesPerPixel(), 1);
  EXPECT_EQ(*slot->GetPixelPtr8(5, 5), (77 * 4 + 150 * 3 + 29 * 1) >> 8);
  c.color.A = 0;
  hd.LoadSource(slot, c, 1);
  EXPECT_EQ(*slot->GetPixelPtr8(5, 5), 0);
  c.color.A = 255;
  hd.LoadSource(slot, c, 1);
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

// A 3 x 3 picture: B = 20 (x + 3 y) + 5, G = B + 1, R = B + 2; opaque but for the centre (alpha 128).
std::unique_ptr<CSurfaceData> Grid() {
  auto s = std::make_unique<CSurfaceData>(3, 3, 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t v = uint8_t(20 * (x + 3 * y) + 5);
      const uint8_t px[4] = {v, uint8_t(v + 1), uint8_t(v + 2), uint8_t(x == 1 && y == 1 ? 128 : 255)};
      std::memcpy(s->GetPixelPtr(x, y), px, 4);
    }
  return s;
}

std::string SavePicture(const std::string& path, std::unique_ptr<CSurfaceData> picture) {
  CFileFormat writer;
  CSurfaceData* p = picture.get();
  EXPECT_EQ(writer.Save(p, path.c_str()), FMT_OK);
  return path;
}

// Links a container to a picture file; its preview only says that it is drawn.
void Link(s_TavrixPhotoAlbumContainer* c, const std::string& path) {
  c->link = path;
  c->linked = 1;
  delete c->previewSurface;
  c->previewSurface = new CSurfaceData(1, 1, c->depth);
}

inline uint8_t Mix(int d, int c, int w) { return static_cast<uint8_t>(d + (c - d) * w / 255); }

// Photo and mask rows through DrawObject on a 10 x 6 page: the image quad (0, 0)-(8, 4) maps the 3 x 3
// picture, so every row's positions are known: U = i 65536 2 / 8 along the row (half step 8192), the
// source row trunc(y 2 / 4) down the rows, the same on both edges. The quad's edges lie
// on the page's margin, where smoothing leaves them. The mask picture moves the photo back toward
// the page by its sampled grey.
TEST(AlbumRenderHDTest, PhotoAndMaskRowsThroughDrawObject) {
  TempFolder folder("hd");
  const std::string photo = SavePicture(folder.Path() + "grid.png", Grid());
  auto maskPicture = std::make_unique<CSurfaceData>(3, 3, 4);
  for (int i = 0; i < 9; ++i) {
    const uint8_t v = uint8_t(30 * i);
    const uint8_t px[4] = {v, v, v, 255};
    std::memcpy(maskPicture->GetPixelPtr(i % 3, i / 3), px, 4);
  }
  const std::string maskFile = SavePicture(folder.Path() + "mask.png", std::move(maskPicture));
  const uint8_t fill[4] = {50, 60, 70, 77};
  for (const bool masked : {false, true})
    for (int8_t quality : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(quality) + (masked ? " masked" : ""));
      HD hd(nullptr, nullptr, nullptr);
      s_TavrixPhotoAlbumObject o("o");
      o.frame->ResetToRect(-100, -100, 300, 300);  // bounds only: no frame picture
      o.image->ResetToRect(0, 0, 8, 4);
      o.image->opacity = 60;
      Link(o.image, photo);
      if (masked) {
        o.mask->ResetToRect(0, 0, 8, 4);
        Link(o.mask, maskFile);
      }
      auto target = std::make_unique<CSurfaceData>(10, 6, 4);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) std::memcpy(target->GetPixelPtr(x, y), fill, 4);
      CSurfaceData* t = target.get();
      for (auto& d : hd.photoDrawers) d.SetMode(quality);
      ASSERT_EQ(hd.DrawObject(t, &o, 0, 0, 1.0), 1);

      auto grid = Grid();
      CSurfaceData greys(3, 3, 1);
      for (int i = 0; i < 9; ++i) *greys.GetPixelPtr8(i % 3, i / 3) = uint8_t(30 * i);
      CTavrix_PhotoAlbumRenderEngineHDDrawPhoto::Sampler sampler = &HD::SamplePhoto5;
      if (quality == 0) sampler = &HD::SamplePhoto9;
      if (quality == 1) sampler = &HD::SamplePhoto9Bilinear;
      const s_AlbumPicture rows(*grid);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
          uint8_t want[4] = {fill[0], fill[1], fill[2], fill[3]};
          if (y <= 4 && x <= 8) {
            // Span ends hold whole source pixels, so a row reads its edge's row, truncated.
            const int64_t U = int64_t(x) * 16384, V = ((int64_t(y) * 32768) >> 16) << 16;
            const s_AlbumPixel s = sampler(rows, U, V, 8192, 0);
            const int a = s.a * 60 / 100;
            const uint8_t src[3] = {s.b, s.g, s.r};
            for (int c = 0; c < 3; ++c) want[c] = Mix(want[c], src[c], a);
            if (masked) {
              const int m = HD::SampleMask5(greys, U, V, 8192, 0);
              for (int c = 0; c < 3; ++c) want[c] = Mix(want[c], fill[c], m);
            }
          }
          ASSERT_EQ(std::memcmp(t->GetPixelPtr(x, y), want, 4), 0) << x << ", " << y;
        }
    }
}

// A linked picture is read at full size with the container's filter applied (the negative here);
// a library link is read from its pack.
TEST(AlbumRenderHDTest, LoadSourceAppliesTheContainersFilter) {
  TempFolder folder("hd");
  const std::string photo = SavePicture(folder.Path() + "grid.png", Grid());
  HD hd(nullptr, nullptr, nullptr);
  s_TavrixPhotoAlbumContainer c(0, 4);
  Link(&c, photo);
  c.filter = 19;  // negative
  CSurfaceData* slot = nullptr;
  hd.LoadSource(slot, c, 4);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->GetWidth(), 3);
  auto grid = Grid();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* g = grid->GetPixelPtr(x, y);
      const uint8_t want[4] = {uint8_t(255 - g[0]), uint8_t(255 - g[1]), uint8_t(255 - g[2]), g[3]};
      EXPECT_EQ(std::memcmp(slot->GetPixelPtr(x, y), want, 4), 0) << x << ", " << y;
    }
  // Depth 1 gives the grey of the filtered picture.
  hd.LoadSource(slot, c, 1);
  ASSERT_EQ(slot->GetBytesPerPixel(), 1);
  EXPECT_EQ(*slot->GetPixelPtr8(0, 0), (77 * 248 + 150 * 249 + 29 * 250) >> 8);
  delete slot;
}

TEST_F(AlbumPackTest, FinalRenderReadsLibraryItemsAtFullSize) {
  const std::string root = folder.Path() + "album/";
  WritePackFile(SamplePack("First", "ABCD1234"), root + "1.dat");
  library->ScanLibraries(root);
  HD& hd = *album->GetRender()->hdEngine;
  s_TavrixPhotoAlbumContainer c(0, 4);
  Link(&c, "lib:\\ABCD1234\\\\background\\002.jpg");
  CSurfaceData* slot = nullptr;
  hd.LoadSource(slot, c, 4);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetWidth(), 40);  // the full item, not its 8 x 6 preview
  EXPECT_EQ(slot->GetHeight(), 30);
  const uint8_t* p = slot->GetPixelPtr(20, 15);
  EXPECT_LE(p[0], 2);  // green, as the pack's second background
  EXPECT_GE(p[1], 253);
  EXPECT_LE(p[2], 2);
  // An item the pack lacks gives the container's colour.
  c.link = "lib:\\ABCD1234\\\\background\\009.jpg";
  c.color = {1, 2, 3, 4};
  hd.LoadSource(slot, c, 4);
  EXPECT_EQ(slot->GetWidth(), 32);
  EXPECT_EQ(slot->GetPixelPtr(0, 0)[3], 4);
  delete slot;
}

}  // namespace
}  // namespace tvx::test
