/*
 * Checks the album's plain records without opening an album: what a fresh object holds, how
 * thumbnails are sampled, how container geometry moves and rounds, how ids are made, and how a
 * picture is loaded into a container. Expected pixels come from a generated pattern whose channels
 * tell their position, so a shifted, blended or swapped pixel shows up. The loading tests first
 * write that pattern to a temporary folder, then read it back through the container. Surfaces
 * assigned to a record's fields pass to that record, which frees them; those a test keeps in a
 * local pointer it deletes itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "engine/album_project.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "platform/os/random.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"

namespace {

// A 4-byte picture whose pixel (x, y) is B = x, G = y, R = x + y, A = 255 - x (all mod 256).
CSurfaceData* Pattern(int w, int h) {
  auto* s = new CSurfaceData(w, h, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Channels wrap at 256, so pictures wider than that repeat B: column 399 holds 399 - 256 =
      // 143.
      uint8_t* p = s->GetPixelPtr(x, y);
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = uint8_t(x + y);
      p[3] = uint8_t(255 - x);
    }
  return s;
}

// The surface stays the caller's, so one pattern can be saved under several names before it is
// deleted. The ending of the name picks the format.
std::string SaveFile(const tvx::test::TempFolder& folder, const char* name, CSurfaceData* s) {
  const std::string path = folder.Path() + name;
  CFileFormat format;
  EXPECT_EQ(format.Save(s, path.c_str()), 1);
  return path;
}

}  // namespace

TEST(AlbumObject, ConstructorBuildsFourContainersAndBlankThumbnail) {
  s_TavrixPhotoAlbumObject o("Object");
  EXPECT_EQ(o.name, "Object");
  EXPECT_EQ(o.visible, 1);
  EXPECT_EQ(o.deleted, 0);
  EXPECT_EQ(o.type, 0);
  EXPECT_EQ(o.color, (s_FilterColor{255, 255, 255, 255}));
  ASSERT_EQ(o.id.size(), 16u);
  struct Expect {
    s_TavrixPhotoAlbumContainer* c;
    int type, depth;
    std::string suffix;
  };
  // The extra container is the odd one out: it gets no suffix and an empty id. The others have the
  // object's 16 characters plus four letters.
  for (const Expect& e : {Expect{o.extra, 4, 1, ""}, Expect{o.frame, 1, 4, "FRAM"}, Expect{o.mask, 2, 1, "MASK"},
                          Expect{o.image, 3, 4, "IMAG"}}) {
    ASSERT_NE(e.c, nullptr);
    EXPECT_EQ(e.c->type, e.type);
    EXPECT_EQ(e.c->depth, e.depth);
    EXPECT_EQ(e.c->id, e.suffix.empty() ? "" : o.id + e.suffix);
    EXPECT_EQ(e.c->parentId, e.c->id);
    EXPECT_EQ(e.c->color, (s_FilterColor{255, 255, 255, 0}));
    EXPECT_EQ(e.c->opacity, 100);
    // The scale is 0 until ResetToRect sets it to 1.
    EXPECT_EQ(e.c->scaleX, 0.0);
    EXPECT_EQ(e.c->previewSurface, nullptr);
    EXPECT_EQ(o.Container(e.type), e.c);
    // The point list holds the container's own four points in order.
    ASSERT_EQ(e.c->pointList->Count(), 4);
    int i = 0;
    // The nodes point into the points array itself, so changed corners show through the list
    // without rebuilding it. The count is asserted first, which keeps i below 4 here.
    for (auto* n = e.c->pointList->GetHead(); n; n = n->next, ++i) EXPECT_EQ(n->item, &e.c->points[i]);
  }
  ASSERT_NE(o.thumbnail, nullptr);
  EXPECT_EQ(o.thumbnail->GetWidth(), 48);
  EXPECT_EQ(o.thumbnail->GetHeight(), 36);
}

// The longer side becomes 48, also for pictures smaller than that, and the other side follows the
// ratio, truncated but at least 1: 1000 x 30 gives 30 * 48 / 1000 = 1, and 5000 x 20 would give 0
// and is raised to 1.
TEST(AlbumObject, ThumbnailSizesAndNearestPixels) {
  struct Case {
    int w, h, tw, th;
  } cases[] = {{400, 300, 48, 36}, {300, 400, 36, 48}, {200, 200, 48, 48}, {1000, 30, 48, 1},
               {30, 1000, 1, 48}, {5000, 20, 48, 1}, {1, 1, 48, 48}, {2, 1, 48, 24}};
  for (const Case& c : cases) {
    s_TavrixPhotoAlbumObject o("Object");
    o.image->previewSurface = Pattern(c.w, c.h);
    o.UpdateThumbnail();
    ASSERT_EQ(o.thumbnail->GetWidth(), c.tw) << c.w << "x" << c.h;
    ASSERT_EQ(o.thumbnail->GetHeight(), c.th) << c.w << "x" << c.h;
    // Column c reads source column (c * stepX) >> 16, the last one at most; a side of 1 reads 0.
    const int64_t stepX = c.tw > 1 ? (int64_t(c.w) << 16) / (c.tw - 1) : 0;
    // The test for a side of 1 also prevents a division by zero, as for 1000 x 30 with its single
    // row.
    const int64_t stepY = c.th > 1 ? (int64_t(c.h) << 16) / (c.th - 1) : 0;
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x) {
        const int sx = int(std::min<int64_t>((x * stepX) >> 16, c.w - 1));
        const int sy = int(std::min<int64_t>((y * stepY) >> 16, c.h - 1));
        ASSERT_EQ(std::memcmp(o.thumbnail->GetPixelPtr(x, y), o.image->previewSurface->GetPixelPtr(sx, sy), 4), 0)
            << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

TEST(AlbumObject, ThumbnailOfExactExample) {
  // 400 x 300: stepX = 400*65536/47, so column 47 would read 400 and takes 399.
  s_TavrixPhotoAlbumObject o("Object");
  o.image->previewSurface = Pattern(400, 300);
  o.UpdateThumbnail();
  EXPECT_EQ(o.thumbnail->GetPixelPtr(47, 0)[0], uint8_t(399));
  EXPECT_EQ(o.thumbnail->GetPixelPtr(1, 0)[0], uint8_t(8));  // 557,753 >> 16 = 8
  EXPECT_EQ(o.thumbnail->GetPixelPtr(0, 35)[1], uint8_t(299));
}

TEST(AlbumContainer, ResetMoveScaleGeometry) {
  s_TavrixPhotoAlbumContainer c(3, 4);
  // The centre is taken before the rectangle is normalised: 10 - 2 = 8 and 20 + 3 = 23, while the
  // left edge becomes 10 - 5 = 5.
  c.ResetToRect(10, 20, -5, 7);  // a negative width normalises the rectangle; half of -5 is -2
  EXPECT_EQ(c.center.x, 8);
  EXPECT_EQ(c.center.y, 23);
  EXPECT_EQ(c.dimension[0], 5);
  EXPECT_EQ(c.dimension[2], 10);
  EXPECT_EQ(c.width, 5);
  EXPECT_EQ(c.height, 7);
  EXPECT_EQ(c.scaleX, 1.0);
  EXPECT_EQ(c.angle, 0.0);
  // Corners run from top left through top right and bottom right to bottom left, at the centre
  // plus and minus the truncated half size. An odd size thus loses a pixel: x is 8 - 2 to 8 + 2, a
  // span of 4 for a width of 5.
  const int expected[4][2] = {{6, 20}, {10, 20}, {10, 26}, {6, 26}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.points[i].x, expected[i][0]) << i;
    EXPECT_EQ(c.points[i].y, expected[i][1]) << i;
  }
  EXPECT_EQ(c.uvs[2].u, 1.0f);
  EXPECT_EQ(c.uvs[3].v, 1.0f);

  c.ResetToRect(0, 0, 100, 50);
  c.MoveCentre(200, 100);
  EXPECT_EQ(c.points[0].x, 150);
  EXPECT_EQ(c.points[0].y, 75);
  EXPECT_EQ(c.points[2].x, 250);
  EXPECT_EQ(c.dimension[0], 0);  // the base rectangle stays

  // A scale other than 1 is set beforehand to show that it does not enter the result: only the 0.5
  // shrinks the 100 x 50 rectangle. Unlike MoveCentre, Scale also rebuilds the base rectangle,
  // around the moved centre: 200 - 25 = 175.
  c.scaleX = 1.5;
  c.Scale(0.5);
  EXPECT_EQ(c.width, 50);
  EXPECT_EQ(c.height, 25);
  EXPECT_EQ(c.dimension[0], 175);
  EXPECT_EQ(c.dimension[1], 88);
  EXPECT_EQ(c.points[0].x, 175);
  EXPECT_EQ(c.points[0].y, 88);  // 100 + trunc(-25 * 0.5) = 88
  EXPECT_EQ(c.points[2].x, 225);
  EXPECT_EQ(c.points[2].y, 112);
  EXPECT_EQ(c.scaleX, 1.5);  // the points carry the factor; the scale stays
}

TEST(AlbumContainer, GeometrySaturatesInsteadOfWrapping) {
  s_TavrixPhotoAlbumContainer c(3, 4);
  // The right edge would lie 90 past the largest value, so it is clamped, and the width is what
  // remains: 10.
  c.ResetToRect(INT32_MAX - 10, 0, 100, 100);
  EXPECT_EQ(c.dimension[2], INT32_MAX);
  EXPECT_EQ(c.width, 10);
  c.ResetToRect(0, 0, 2000000000, 10);
  // Four times 2000000000 does not fit in 32 bits, so both the width and the right corner stop at
  // the limit.
  c.Scale(4.0);
  EXPECT_EQ(c.width, INT32_MAX);
  EXPECT_EQ(c.points[1].x, INT32_MAX);
}

TEST(AlbumObjectId, FormatAndDistinctWithinOneSecond) {
  tvx::os::Srand(77);
  // The first number after seeding is noted and the seed set again. If making ids drew from this
  // generator or reseeded it, the last check would get a different number.
  const int before = tvx::os::Rand();
  tvx::os::Srand(77);
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const std::string id = MakeObjectId();
    ASSERT_EQ(id.size(), 16u);
    // The cast matters because isxdigit is undefined for a negative char.
    for (char ch : id) EXPECT_TRUE(ch == ' ' || (std::isxdigit(static_cast<unsigned char>(ch)) && !std::isupper(ch))) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 200u);
  EXPECT_EQ(tvx::os::Rand(), before);  // the process generator is untouched
}

TEST(AlbumLoadPicture, PngAlphaAndJpegGreyIntoMask) {
  tvx::test::TempFolder folder;
  CSurfaceData* pattern = Pattern(256, 128);
  const std::string png = SaveFile(folder, "a.png", pattern);
  const std::string jpg = SaveFile(folder, "a.jpg", pattern);
  delete pattern;

  s_TavrixPhotoAlbumContainer mask(2, 1);
  // Leftover filter state is planted so that the load has something to clear: the filter and its
  // object go, but the filter values stay.
  mask.filterValues.Value[0] = 42;
  mask.filter = 12;
  mask.filtri = new CFiltri();
  ASSERT_EQ(LoadContainerImage(&mask, png.c_str()), 1);
  ASSERT_EQ(mask.previewSurface->GetWidth(), 256);
  ASSERT_EQ(mask.previewSurface->GetHeight(), 128);
  ASSERT_EQ(mask.previewSurface->GetBytesPerPixel(), 1);
  // The picture already fits in 256 x 256 and is not resized, so column x can be compared
  // directly. The mask takes the PNG's alpha, not its grey: column 17 gives 238.
  for (int x = 0; x < 256; x += 17) EXPECT_EQ(*mask.previewSurface->GetPixelPtr8(x, 5), uint8_t(255 - x)) << x;
  EXPECT_EQ(mask.filter, 0);
  EXPECT_EQ(mask.filtri, nullptr);
  EXPECT_EQ(mask.filterValues.Value[0], 42);
  EXPECT_EQ(mask.link, png);
  EXPECT_EQ(mask.linked, 1);
  EXPECT_EQ(mask.linkNew, 1);
  ASSERT_NE(mask.workSurface, nullptr);
  EXPECT_EQ(mask.workSurface->GetBytesPerPixel(), 1);
  EXPECT_EQ(*mask.workSurface->GetPixelPtr8(34, 5), uint8_t(255 - 34));
  struct stat info;
  ASSERT_EQ(stat(png.c_str(), &info), 0);
  // The file time counts 100-nanosecond ticks from 1601, as Windows file times do, hence the
  // seconds added to the Unix time. It is stored as two 32-bit halves.
  const uint64_t ticks = (uint64_t(info.st_mtim.tv_sec) + 11644473600ull) * 10000000ull + info.st_mtim.tv_nsec / 100;
  EXPECT_EQ(mask.timeFile.low, uint32_t(ticks));
  EXPECT_EQ(mask.timeFile.high, uint32_t(ticks >> 32));

  // JPEG: the grey of what the fitted load gives.
  CSurfaceData* colour = nullptr;
  CFileFormat format;
  // JPEG is lossy, so the expected grey is computed from the decoded picture rather than from the
  // pattern. The weights 77, 150 and 29 add up to 256, so the shift by 8 keeps white at 255.
  ASSERT_EQ(format.LoadImageFitted(colour, jpg.c_str(), 256, 256, 4), 1);
  ASSERT_EQ(LoadContainerImage(&mask, jpg.c_str()), 1);
  ASSERT_EQ(mask.previewSurface->GetBytesPerPixel(), 1);
  for (int y = 0; y < 128; y += 9)
    for (int x = 0; x < 256; x += 13) {
      const uint8_t* p = colour->GetPixelPtr(x, y);
      ASSERT_EQ(*mask.previewSurface->GetPixelPtr8(x, y), uint8_t((77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8));
    }
  delete colour;
}

TEST(AlbumLoadPicture, FittedSizeAndMissingFile) {
  tvx::test::TempFolder folder;
  CSurfaceData* wide = Pattern(1000, 100);
  const std::string png = SaveFile(folder, "wide.png", wide);
  delete wide;
  s_TavrixPhotoAlbumContainer image(3, 4);
  image.color = {1, 2, 3, 4};
  ASSERT_EQ(LoadContainerImage(&image, png.c_str()), 1);
  EXPECT_EQ(image.previewSurface->GetWidth(), 256);
  // 100 * 256 / 1000 is 25.6, truncated to 25.
  EXPECT_EQ(image.previewSurface->GetHeight(), 25);
  EXPECT_EQ(image.workSurface->GetWidth(), 256);
  EXPECT_EQ(image.workSurface->GetHeight(), 25);
  EXPECT_EQ(image.previewSurface->GetBytesPerPixel(), 4);

  image.filter = 5;
  // A failed load still drops the old surfaces, the link and the filter, so no earlier picture
  // lingers. The colour and the file time of the last good load remain.
  const s_AlbumFileTime kept = image.timeFile;
  EXPECT_NE(LoadContainerImage(&image, (folder.Path() + "none.png").c_str()), 1);
  EXPECT_EQ(image.previewSurface, nullptr);
  EXPECT_EQ(image.workSurface, nullptr);
  EXPECT_EQ(image.link, "");
  EXPECT_EQ(image.linked, 0);
  EXPECT_EQ(image.linkNew, 1);
  EXPECT_EQ(image.filter, 0);
  EXPECT_EQ(image.color, (s_FilterColor{1, 2, 3, 4}));
  EXPECT_EQ(image.timeFile.low, kept.low);
}

TEST(AlbumRecords, PageAndProjectFreeWhatTheyOwn) {
  // Run under the sanitizer build: every record below is freed through its owner.
  auto* project = new s_TavrixPhotoAlbumProject();
  auto* page = new s_TavrixPhotoAlbumPage();
  page->background = new s_TavrixPhotoAlbumObject("BackGround");
  page->background->image->previewSurface = new CSurfaceData(32, 32, 4);
  page->objects->Add(new s_TavrixPhotoAlbumObject("Object"));
  page->objects->Add(new s_TavrixPhotoAlbumObject("Object"));
  // The selected object, the cover page and the current page only refer to records that the lists
  // own. Freeing them through these pointers as well would free them twice.
  page->selectedObject = *page->objects->GetAt(1);
  page->previewSurface = new CSurfaceData(48, 24, 4);
  project->pages->Add(page);
  project->cover.page = page;
  project->currentPage = page;
  EXPECT_EQ(project->unit, 2);
  EXPECT_EQ(project->cover.unit, 2);
  // No expectation follows, since leaks and double frees only show up in the sanitizer's report.
  delete project;
}
