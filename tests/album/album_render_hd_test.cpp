// The print renderer: exact samplers and their choice by quality, the colour tile of a container
// without a picture, edge smoothing, the same bytes on one and on eight workers, and final exports.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

// The bytes of a page's final render (no white halves) on `workers` workers; empty when it failed.
std::vector<uint8_t> FinalBytes(CTavrixOzm& engine, CTavrix_PhotoAlbum& album, s_TavrixPhotoAlbumPage* page,
                                int workers, int8_t quality) {
  engine.GetOptions()->effectiveWorkers = workers;
  std::unique_ptr<CSurfaceData> s(album.RenderPage(page, 0, quality, 0, 0));
  std::vector<uint8_t> bytes;
  if (!s) return bytes;
  for (int y = 0; y < s->GetHeight(); ++y)
    bytes.insert(bytes.end(), s->GetRowPtr(y), s->GetRowPtr(y) + 4 * s->GetWidth());
  return bytes;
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
    return FinalBytes(*engine, *album, PageAt(1), workers, quality);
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
// the page by its sampled value: a PNG mask keeps its shape in its alpha (its colour is all white
// here), which the print must read as placing the mask did.
TEST(AlbumRenderHDTest, PhotoAndMaskRowsThroughDrawObject) {
  TempFolder folder("hd");
  // The grid, and a picture of one colour, which the nearest samplers give back without reading it.
  auto plainPicture = [] {
    auto s = std::make_unique<CSurfaceData>(3, 3, 4);
    s->Fill(90, 140, 40, 200);
    return s;
  };
  const std::string photos[2] = {SavePicture(folder.Path() + "grid.png", Grid()),
                                 SavePicture(folder.Path() + "plain.png", plainPicture())};
  auto maskPicture = std::make_unique<CSurfaceData>(3, 3, 4);
  for (int i = 0; i < 9; ++i) {
    const uint8_t px[4] = {255, 255, 255, uint8_t(30 * i)};
    std::memcpy(maskPicture->GetPixelPtr(i % 3, i / 3), px, 4);
  }
  const std::string maskFile = SavePicture(folder.Path() + "mask.png", std::move(maskPicture));
  const uint8_t fill[4] = {50, 60, 70, 77};
  for (int variant = 0; variant < 4; ++variant)  // masked or not; the grid or the one colour
    for (int8_t quality : {0, 1, 2}) {
      const bool masked = variant & 1, plain = variant >= 2;
      SCOPED_TRACE(std::to_string(quality) + (masked ? " masked" : "") + (plain ? " one colour" : ""));
      HD hd(nullptr, nullptr, nullptr);
      s_TavrixPhotoAlbumObject o("o");
      o.frame->ResetToRect(-100, -100, 300, 300);  // bounds only: no frame picture
      o.image->ResetToRect(0, 0, 8, 4);
      o.image->opacity = 60;
      Link(o.image, photos[plain]);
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

      auto grid = plain ? plainPicture() : Grid();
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
  // Depth 1 reads the filtered picture as a mask is read when placed: a PNG's alpha, the grey of any
  // other picture.
  hd.LoadSource(slot, c, 1);
  ASSERT_EQ(slot->GetBytesPerPixel(), 1);
  EXPECT_EQ(*slot->GetPixelPtr8(0, 0), 255);
  EXPECT_EQ(*slot->GetPixelPtr8(1, 1), 128);
  Link(&c, SavePicture(folder.Path() + "grid.bmp", Grid()));
  c.filter = 19;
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

// The final render of a page whose objects link several pictures: the pictures are read ahead of the
// drawing on several workers, so every worker count must give the bytes of the one-worker render,
// which reads each picture when its object is drawn. Past the reading window: six photos, a mask,
// a frame and a library item. A picture that cannot be read (bytes that are no picture, a missing
// file) prints as its container's colour, as an unlinked container of that colour does.
TEST_F(AlbumPackTest, PagesWithManyPicturesRenderAlikeOnEveryWorkerCount) {
  const std::string root = folder.Path() + "album/";
  WritePackFile(SamplePack("First", "ABCD1234"), root + "1.dat");
  library->ScanLibraries(root);
  album->NewAlbum(48, 40, 0, 0, 0, 300, 2);
  auto gradient = [](int w, int h, int seed, bool framed) {
    auto s = std::make_unique<CSurfaceData>(w, h, 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool window = framed && x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4;
        const uint8_t px[4] = {uint8_t(seed + 7 * x), uint8_t(seed * 3 + 5 * y), uint8_t(x * y + seed),
                               uint8_t(window ? 0 : 255 - seed)};
        std::memcpy(s->GetPixelPtr(x, y), px, 4);
      }
    return s;
  };
  const std::string p = folder.Path();
  std::vector<std::string> photos;
  for (int i = 0; i < 4; ++i)
    photos.push_back(SavePicture(p + "photo" + std::to_string(i) + ".png", gradient(30 + i, 20, 10 * i, false)));
  const std::string maskFile = SavePicture(p + "mask.png", gradient(12, 9, 40, false));
  const std::string frameFile = SavePicture(p + "frame.png", gradient(16, 16, 20, true));
  const std::string unreadable = p + "broken.jpg";
  {
    std::FILE* f = std::fopen(unreadable.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("no picture in here", f);
    std::fclose(f);
  }
  struct Photo {
    std::string link;
    const std::string* mask;
    const std::string* frame;
    int x, y;
  };
  const std::vector<Photo> page = {
      {photos[0], nullptr, nullptr, 2, 2},
      {photos[1], &maskFile, nullptr, 30, 4},
      {unreadable, nullptr, nullptr, 60, 3},
      {photos[2], nullptr, &frameFile, 8, 18},
      {p + "missing.png", nullptr, nullptr, 40, 20},
      {"lib:\\ABCD1234\\\\background\\002.jpg", nullptr, nullptr, 70, 22},
      {photos[3], &maskFile, &frameFile, 50, 8},
  };
  std::vector<s_TavrixPhotoAlbumObject*> objects;
  for (size_t i = 0; i < page.size(); ++i) {
    const Photo& ph = page[i];
    Objects().AddObject();
    s_TavrixPhotoAlbumObject* o = project->selectedObject;
    objects.push_back(o);
    o->frame->ResetToRect(ph.x, ph.y, 22, 16);
    o->image->ResetToRect(ph.x - 2, ph.y - 1, 26, 18);
    o->image->color = {uint8_t(30 * i), 90, 150, 255};
    Link(o->image, ph.link);
    if (ph.mask) {
      o->mask->ResetToRect(ph.x + 3, ph.y + 2, 14, 10);
      Link(o->mask, *ph.mask);
    }
    if (ph.frame) Link(o->frame, *ph.frame);
  }
  s_TavrixPhotoAlbumPage* spread = PageAt(1);
  const std::vector<uint8_t> one = FinalBytes(*engine, *album, spread, 1, 0);
  ASSERT_EQ(one.size(), 96u * 40u * 4u);
  for (int workers : {2, 4, 8}) EXPECT_EQ(FinalBytes(*engine, *album, spread, workers, 0), one) << workers;
  // The photos, the frames and the library item reached the page.
  auto at = [&](const std::vector<uint8_t>& bytes, int x, int y) { return bytes.data() + 4 * (y * 96 + x); };
  const uint8_t white[3] = {255, 255, 255};
  EXPECT_NE(std::memcmp(at(one, 10, 8), white, 3), 0);
  EXPECT_NE(std::memcmp(at(one, 14, 20), white, 3), 0);  // the frame's border
  EXPECT_LE(at(one, 80, 30)[0], 2);  // the pack's green background item
  EXPECT_GE(at(one, 80, 30)[1], 253);
  // The unreadable and the missing files print as unlinked containers of the same colour.
  for (size_t i : {size_t(2), size_t(4)}) {
    objects[i]->image->linked = 0;
    objects[i]->image->link.clear();
  }
  EXPECT_EQ(FinalBytes(*engine, *album, spread, 1, 0), one);
  EXPECT_EQ(FinalBytes(*engine, *album, spread, 8, 0), one);
}

// A white mask over the whole spread pulls an object's frame area back to the page as it was before
// the object, to the frame's first and last rows: the page equals the one without the object. The
// photo's edges lie on the page's margin, where smoothing leaves them.
TEST_F(AlbumFinalRenderTest, WhiteMaskGivesBackThePageUnderTheFrame) {
  Build();
  auto white = std::make_unique<CSurfaceData>(4, 4, 4);
  white->Fill(255, 255, 255, 255);
  const std::string maskFile = SavePicture(folder.Path() + "white.png", std::move(white));
  Objects().AddObject();
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  o->frame->ResetToRect(10, 5, 30, 30);
  o->image->ResetToRect(0, 0, 64, 48);
  Link(o->image, folder.Path() + "photo.png");
  o->mask->ResetToRect(0, 0, 64, 48);
  Link(o->mask, maskFile);
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    o->visible = 1;
    const std::vector<uint8_t> masked = Render(workers, 0);
    o->visible = 0;
    EXPECT_EQ(masked, Render(workers, 0));
  }
}

}  // namespace
}  // namespace tvx::test
