// The page renderer on small spreads: exact pixels from the span walk, the blends, tiling, clipping,
// the mask, the frame and the album view drawing through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "album/album_render.h"
#include "album_fixture.h"
#include "support/recording_canvas.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

// A surface of w x h pixels given row by row (one pixel repeated when only one is given).
CSurfaceData* Surface(int w, int h, std::initializer_list<Px> pixels) {
  auto* s = new CSurfaceData(w, h, 4);
  std::vector<Px> list(pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(s->GetPixelPtr(x, y), list.size() == 1 ? list[0].data() : list[y * w + x].data(), 4);
  return s;
}

Px At(const CSurfaceData& s, int x, int y) {
  Px p;
  std::memcpy(p.data(), s.GetPixelPtr(x, y), 4);
  return p;
}

// Moves d toward c by w / 255, truncating toward zero: the blend every album drawing uses.
uint8_t Mix(int d, int c, int w) { return static_cast<uint8_t>(d + (c - d) * w / 255); }

// An object whose frame bounds the whole target and whose image covers the rectangle.
std::unique_ptr<s_TavrixPhotoAlbumObject> Object(int left, int top, int w, int h, CSurfaceData* picture) {
  auto o = std::make_unique<s_TavrixPhotoAlbumObject>("o");
  o->frame->ResetToRect(-1000, -1000, 3000, 3000);
  o->image->ResetToRect(left, top, w, h);
  o->image->previewSurface = picture;
  return o;
}

class AlbumRenderTest : public ::testing::Test {
 protected:
  void Target(int w, int h, Px fill) { target.reset(Surface(w, h, {fill})); }
  void Draw(s_TavrixPhotoAlbumObject& o, double scale = 1.0) {
    CSurfaceData* t = target.get();
    renderer.DrawObject(t, &o, 0, 0, scale);
  }
  // Every pixel of the target: the expected one where `expect` gives one, else the fill.
  template <class F>
  void ExpectPixels(Px fill, F expect) {
    for (int y = 0; y < target->GetHeight(); ++y)
      for (int x = 0; x < target->GetWidth(); ++x) {
        Px want = fill;
        expect(x, y, want);
        ASSERT_EQ(At(*target, x, y), want) << "at " << x << ", " << y;
      }
  }

  CTavrix_PhotoAlbumRenderEngine renderer{nullptr, nullptr};
  std::unique_ptr<CSurfaceData> target;
};

// A 4 x 2 rectangle from (1, 1) covers rows 1..3 and columns 1..5 (both span ends drawn); the 2 x 2
// picture's right column reaches only the last column, its bottom row only the last row.
TEST_F(AlbumRenderTest, PhotoBlendsBySourceAlphaAndOpacity) {
  const Px fill{10, 20, 30, 77};
  const Px p00{200, 100, 50, 255}, p10{0, 0, 255, 255}, p01{10, 10, 10, 0}, p11{255, 255, 255, 128};
  struct Case {
    int opacity;
    int top;  // weight of an opaque pixel
  };
  for (const Case c : {Case{100, 255}, Case{50, 127}, Case{0, 0}, Case{250, 255}}) {
    SCOPED_TRACE(c.opacity);
    Target(8, 6, fill);
    auto o = Object(1, 1, 4, 2, Surface(2, 2, {p00, p10, p01, p11}));
    o->image->opacity = c.opacity;
    Draw(*o);
    EXPECT_EQ(renderer.imageTable[255], c.top);
    const int half = 128 * std::min(c.opacity, 100) / 100;
    ExpectPixels(fill, [&](int x, int y, Px& want) {
      if (x < 1 || x > 5 || y < 1 || y > 3) return;
      const Px& s = y < 3 ? (x < 5 ? p00 : p10) : (x < 5 ? p01 : p11);
      const int w = s[3] == 255 ? c.top : s[3] == 0 ? 0 : half;
      for (int ch = 0; ch < 3; ++ch) want[ch] = Mix(fill[ch], s[ch], w);  // alpha stays 77
    });
  }
}

// Texture coordinates past 1 tile the picture; a negative span end -c becomes size + (c mod size)
// (here -1 becomes 3, stepping down to 1), never column -1.
TEST_F(AlbumRenderTest, TexturesTileAndNegativeEndsWrap) {
  const Px fill{1, 2, 3, 255}, a{0, 0, 200, 255}, b{0, 200, 0, 255};
  struct Case {
    float u0, u1;
    std::array<int, 7> columns;  // picture column drawn at target columns 0..6
  };
  for (const Case c : {Case{0, 3, {0, 0, 1, 1, 0, 0, 1}}, Case{-1, 1, {1, 0, 0, 0, 1, 1, 1}}}) {
    SCOPED_TRACE(c.u0);
    Target(8, 3, fill);
    auto o = Object(0, 0, 6, 2, Surface(2, 1, {a, b}));
    const s_AlbumUV uvs[4] = {{c.u0, 0}, {c.u1, 0}, {c.u1, 1}, {c.u0, 1}};
    std::copy(uvs, uvs + 4, o->image->uvs);
    Draw(*o);
    ExpectPixels(fill, [&](int x, int, Px& want) {
      if (x <= 6) want = c.columns[x] ? b : a;
    });
  }
}

// A quad reaching left of column 0 and above row 0 is cut with its source positions advanced.
TEST_F(AlbumRenderTest, ClippedQuadKeepsItsMapping) {
  const Px fill{9, 9, 9, 255};
  const Px c[4] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}};
  Target(6, 3, fill);
  auto o = Object(-4, -2, 8, 4, Surface(4, 1, {c[0], c[1], c[2], c[3]}));
  Draw(*o);
  // The full span runs from -4 to 4 with u = (x + 4) * 3 / 8.
  ExpectPixels(fill, [&](int x, int y, Px& want) {
    if (x <= 4 && y <= 2) want = c[std::array<int, 5>{1, 1, 2, 2, 3}[x]];
  });
}

// Corners far outside the target (a big spread zoomed in) neither overflow nor loop: the quad
// covers the target exactly.
TEST_F(AlbumRenderTest, FarCornersCoverTheTarget) {
  const Px fill{0, 0, 0, 255}, p{70, 80, 90, 255};
  Target(5, 4, fill);
  auto o = Object(0, 0, 1, 1, Surface(1, 1, {p}));
  const s_Point far[4] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                          {-2000000000, 2000000000}};
  std::copy(far, far + 4, o->image->points);
  std::copy(far, far + 4, o->frame->points);
  Draw(*o, 8.0);
  ExpectPixels(fill, [&](int, int, Px& want) { want = p; });
}

// Degenerate quads: top and bottom in one row, or one column wide, draw nothing.
TEST_F(AlbumRenderTest, FlatQuadsDrawNothing) {
  const Px fill{5, 6, 7, 255};
  for (const std::array<int, 4> r : {std::array<int, 4>{0, 1, 4, 0}, std::array<int, 4>{2, 0, 0, 3}}) {
    Target(6, 5, fill);
    auto o = Object(r[0], r[1], r[2], r[3], Surface(1, 1, {{255, 255, 255, 255}}));
    Draw(*o);
    ExpectPixels(fill, [](int, int, Px&) {});
  }
}

// The mask pulls the photo back toward the page as it was before the object; the frame picture is
// drawn afterwards and stays whole. A 4-byte mask is read by its grey, (77 R + 150 G + 29 B) >> 8.
TEST_F(AlbumRenderTest, MaskRestoresThePageAndTheFrameStaysOnTop) {
  const Px grey{50, 50, 50, 255}, red{0, 0, 255, 255}, green{0, 255, 0, 128};
  struct Case {
    int depth;
    Px value;
    int weight;
  };
  for (const Case c : {Case{1, {255, 0, 0, 0}, 255}, Case{4, {0, 255, 255, 9}, 226}, Case{1, {0, 0, 0, 0}, 0}}) {
    SCOPED_TRACE(c.depth);
    Target(8, 5, grey);
    auto o = Object(0, 0, 6, 4, Surface(1, 1, {red}));
    o->frame->ResetToRect(0, 0, 6, 4);
    o->frame->previewSurface = Surface(1, 1, {green});
    o->mask->ResetToRect(0, 0, 2, 4);
    auto* m = new CSurfaceData(1, 1, c.depth);
    std::memcpy(m->GetPixelPtr(0, 0), c.value.data(), c.depth);
    o->mask->previewSurface = m;
    Draw(*o);
    ExpectPixels(grey, [&](int x, int, Px& want) {
      if (x > 6) return;
      Px photo = red;
      if (x <= 2)
        for (int ch = 0; ch < 3; ++ch) photo[ch] = Mix(red[ch], grey[ch], c.weight);
      for (int ch = 0; ch < 3; ++ch) want[ch] = Mix(photo[ch], green[ch], 128);
    });
  }
}

// The background is always drawn; objects hidden or deleted are skipped; later objects lie on top.
TEST_F(AlbumRenderTest, PageDrawsBackgroundAndVisibleObjectsInOrder) {
  const Px fill{0, 0, 0, 255}, bg{1, 1, 1, 255}, a{100, 0, 0, 255}, b{0, 100, 0, 255}, hidden{0, 0, 100, 255};
  s_TavrixPhotoAlbumPage page;
  page.background = Object(0, 0, 6, 4, Surface(1, 1, {bg})).release();
  page.background->visible = 0;
  auto add = [&](int left, Px colour, int visible, int deleted) {
    auto* o = Object(left, 0, 2, 4, Surface(1, 1, {colour})).release();
    o->visible = visible;
    o->deleted = deleted;
    page.objects->Add(o);
  };
  add(0, a, 1, 0);
  add(2, b, 1, 0);
  add(1, hidden, 0, 0);
  add(1, hidden, 1, 1);
  Target(8, 5, fill);
  CSurfaceData* t = target.get();
  EXPECT_EQ(renderer.RenderPage(t, &page, 0, 0, 1.0f), 1);
  ExpectPixels(fill, [&](int x, int, Px& want) {
    if (x <= 6) want = bg;
    if (x <= 4 && x >= 2) want = b;
    else if (x < 2) want = a;
  });
}

// Three spreads of 200 x 100 whose backgrounds are red.
void RedSpreads(CTavrix_PhotoAlbum* album, const std::function<s_TavrixPhotoAlbumPage*(int)>& pageAt) {
  album->NewAlbum(100, 100, 0, 0, 0, 300, 3);
  for (int i = 1; i <= 3; ++i) {
    s_TavrixPhotoAlbumContainer* image = pageAt(i)->background->image;
    delete image->previewSurface;
    image->previewSurface = Surface(1, 1, {{0, 0, 255, 255}});
  }
}

// The view draws the current spread at the view's scale; the first spread's left half is washed.
TEST_F(AlbumTest, AlbumViewDrawsTheCurrentSpread) {
  RedSpreads(album, [this](int i) { return PageAt(i); });
  const s_ViewRect view = s_ViewRect::FromSize(0, 0, 20, 10), visible = s_ViewRect::FromSize(0, 0, 200, 100);
  const Px red{0, 0, 255, 255}, washed{128, 128, 255, 255};
  for (int current : {0, 1}) {
    SCOPED_TRACE(current);
    project->currentPage = PageAt(current + 1);
    CSurfaceData* bitmap = nullptr;
    ASSERT_EQ(engine->RenderAlbumView(bitmap, view, visible, view, 0, 1), 1);
    const CSurfaceData& composed = *engine->GetComposedView();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(At(composed, x, y), current == 0 && x < 10 ? washed : red) << x << "," << y;
    // The spread's preview was rebuilt on the way and copied into its bitmap.
    const s_TavrixPhotoAlbumPage& page = *PageAt(current + 1);
    const int pw = page.previewSurface->GetWidth();
    EXPECT_EQ(At(*page.previewSurface, pw - 1, 0), red);
    EXPECT_EQ(At(*page.previewBitmap, 0, 0), current == 0 ? washed : red);
    delete bitmap;
  }
}

// Zoomed in, the washed part is the spread's left half where the view shows it, not the view's half.
TEST_F(AlbumTest, AlbumViewWashesTheSpreadsHalfWhereverItIsShown) {
  RedSpreads(album, [this](int i) { return PageAt(i); });
  project->currentPage = PageAt(1);
  const Px red{0, 0, 255, 255}, washed{128, 128, 255, 255};
  struct Case {
    int x0;           // first spread column in view (the view shows 100 of its 200 columns)
    int washedUpTo;   // view columns washed
  } cases[] = {{0, 20}, {50, 10}, {100, 0}};
  const s_ViewRect view = s_ViewRect::FromSize(0, 0, 20, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    const s_ViewRect visible = s_ViewRect::FromSize(c.x0, 0, 100, 50);
    CSurfaceData* bitmap = nullptr;
    ASSERT_EQ(engine->RenderAlbumView(bitmap, view, visible, view, 0, 1), 1);
    const CSurfaceData& composed = *engine->GetComposedView();
    for (int x = 0; x < 20; ++x) EXPECT_EQ(At(composed, x, 5), x < c.washedUpTo ? washed : red) << x;
    delete bitmap;
  }
}

// Every preview is rebuilt: the first spread washed on the left, the last on the right, a single
// spread on both sides.
TEST_F(AlbumTest, AllPagePreviewsWashFirstAndLastHalves) {
  auto blacken = [&](int pages) {
    album->NewAlbum(100, 100, 0, 0, 0, 300, pages);
    for (int i = 1; i <= pages; ++i) {
      s_TavrixPhotoAlbumContainer* image = PageAt(i)->background->image;
      delete image->previewSurface;
      image->previewSurface = Surface(1, 1, {{0, 0, 0, 255}});
    }
    album->RenderAllPagePreviews();
  };
  blacken(3);
  const Px black{0, 0, 0, 255}, washed{128, 128, 128, 255};
  for (int i = 1; i <= 3; ++i) {
    const CSurfaceData& p = *PageAt(i)->previewBitmap;
    const int w = p.GetWidth();
    EXPECT_EQ(At(p, 0, 0), i == 1 ? washed : black) << i;
    EXPECT_EQ(At(p, w - 1, 0), i == 3 ? washed : black) << i;
  }
  blacken(1);
  const CSurfaceData& single = *PageAt(1)->previewBitmap;
  EXPECT_EQ(At(single, 0, 0), washed);
  EXPECT_EQ(At(single, single.GetWidth() - 1, 0), washed);
}

}  // namespace
}  // namespace tvx::test
