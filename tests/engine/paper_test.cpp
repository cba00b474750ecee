// The paper: the blend, the tiled raster with its undo, loading and hiding textures, the setters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/paper.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::PatternBuffer;
using tvx::test::PatternPixel;
using tvx::test::Pixel;

constexpr int kLoad = 138, kRaster = 139, kOpacity = 143, kRatio = 144, kUndo = 35, kRedo = 36;

class PaperTest : public tvx::test::EngineTest {
 protected:
  CTavrix_Paper& Paper() { return *engine->GetPaper(); }
  int Applied() { return engine->GetPhotoHistory()->Count(); }

  // What the raster must give at image pixel (x, y) of the pattern for `tex` at `percent`.
  static uint32_t Expected(const CSurfaceData& tex, int x, int y, int percent) {
    const uint32_t s = PatternPixel(x, y);
    const uint32_t t = Pixel(tex, x % tex.GetWidth(), y % tex.GetHeight());
    const int32_t c = percent * 255 / 100;
    uint32_t out = s & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      const int sb = (s >> (8 * k)) & 0xFF, tb = (t >> (8 * k)) & 0xFF;
      const int m = (sb * tb) >> 8;
      out |= uint32_t(sb + ((m - sb) * c) / 255) << (8 * k);
    }
    return out;
  }

  void ExpectRastered(const CSurfaceData& tex, int percent) {
    const CSurfaceData& img = *Image()->GetData();
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = 0; x < img.GetWidth(); ++x) ASSERT_EQ(Pixel(img, x, y), Expected(tex, x, y, percent)) << x << "," << y;
  }

  void ExpectPattern() {
    const CSurfaceData& img = *Image()->GetData();
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = 0; x < img.GetWidth(); ++x) ASSERT_EQ(Pixel(img, x, y), PatternPixel(x, y));
  }
};

TEST(PaperBlend, WorkedValues) {
  struct Case {
    int s, t, percent, want;
  } cases[] = {
      {255, 255, 100, 254}, {200, 128, 100, 100}, {200, 128, 50, 151}, {200, 128, 0, 200},
      {0, 255, 100, 0},     {255, 0, 100, 0},     {255, 0, 1, 253},    {17, 200, 73, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTavrix_Paper::Blend(uint8_t(c.s), uint8_t(c.t), CTavrix_Paper::Weight(c.percent)), c.want)
        << c.s << " " << c.t << " " << c.percent;
  EXPECT_EQ(CTavrix_Paper::Weight(50), 127);
}

TEST_F(PaperTest, ConstructedHiddenWithoutTexture) {
  EXPECT_EQ(Paper().IsLoaded(), 0);
  EXPECT_FALSE(Paper().HasTexture());
  EXPECT_EQ(Paper().GetRatio(), 1.0f);
  EXPECT_EQ(Paper().GetOpacity(), 100);
}

// A texture smaller than the image repeats from (0, 0), one larger is cut; the alpha is the image's;
// Undo gives the image back and Redo the paper again.
TEST_F(PaperTest, RasterTilesTheTextureAndUndoes) {
  OpenPattern(7, 5);
  for (const auto& [tw, th] : {std::pair{3, 2}, std::pair{9, 8}}) {
    SCOPED_TRACE(tw);
    CSurfaceData* tex = PatternBuffer(tw, th);
    tex->GetPixelPtr(0, 0)[0] = 0;  // texel (0, 0) blackens the blue of image pixel (0, 0)
    Paper().SetTexture(tex);
    int32_t percent = 60;
    Run(kOpacity, &percent);
    Run(kRaster);
    EXPECT_EQ(Applied(), 1);
    ExpectRastered(*tex, 60);
    EXPECT_EQ(Image()->GetData()->GetPixelPtr(0, 0)[0],
              CTavrix_Paper::Blend(uint8_t(PatternPixel(0, 0)), 0, CTavrix_Paper::Weight(60)));
    Run(kUndo);
    ExpectPattern();
    Run(kRedo);
    ExpectRastered(*tex, 60);
    Run(kUndo);
  }
}

TEST_F(PaperTest, OpacityZeroStillPushesAState) {
  OpenPattern(4, 3);
  Paper().SetTexture(PatternBuffer(2, 2));
  int32_t percent = 0;
  Run(kOpacity, &percent);
  CSurfaceData* before = Image()->GetData();
  Run(kRaster);
  EXPECT_NE(Image()->GetData(), before);
  EXPECT_EQ(Applied(), 1);
  ExpectPattern();
}

// Without a texture nothing is pushed and the raster is not recorded, so a later Undo still undoes
// the command before it.
TEST_F(PaperTest, RasterWithoutTextureIsDiscarded) {
  OpenPattern(4, 3);
  Run(40);  // flip
  Run(kRaster);
  EXPECT_EQ(Applied(), 1);
  Run(kUndo);
  ExpectPattern();
}

TEST_F(PaperTest, LoadShowsHidesAndFails) {
  OpenPattern(6, 4);
  CSurfaceData* file = PatternBuffer(3, 3);
  const std::string path = folder.Path() + "canvas.png";
  ASSERT_EQ(CFileFormat().Save(file, path.c_str()), FMT_OK);

  const auto* cell = static_cast<int32_t*>(Run(kLoad, const_cast<char*>(path.c_str())));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, FMT_OK);
  EXPECT_EQ(Paper().IsLoaded(), 1);
  ASSERT_TRUE(Paper().HasTexture());
  EXPECT_EQ(Paper().GetTexture()->GetBytesPerPixel(), 4);

  // No path hides the paper and keeps the texture, which the raster still uses.
  cell = static_cast<int32_t*>(Run(kLoad));
  EXPECT_EQ(*cell, 1);
  EXPECT_EQ(Paper().IsLoaded(), 0);
  ASSERT_TRUE(Paper().HasTexture());
  Run(kRaster);
  EXPECT_EQ(Applied(), 1);
  ExpectRastered(*Paper().GetTexture(), 100);

  // A missing file: a failure code, no texture, hidden; a raster then does nothing.
  const std::string missing = folder.Path() + "none.xtp";
  cell = static_cast<int32_t*>(Run(kLoad, const_cast<char*>(missing.c_str())));
  EXPECT_NE(*cell, FMT_OK);
  EXPECT_EQ(Paper().IsLoaded(), 0);
  EXPECT_FALSE(Paper().HasTexture());
  Run(kRaster);
  EXPECT_EQ(Applied(), 1);
  delete file;
}

TEST_F(PaperTest, SettersKeepTheirRanges) {
  OpenPattern(2, 2);
  struct {
    float ratio;
    float want;
  } ratios[] = {{2.5f, 2.5f},
                {0.0f, 2.5f},
                {-1.0f, 2.5f},
                {std::numeric_limits<float>::quiet_NaN(), 2.5f},
                {std::numeric_limits<float>::infinity(), 2.5f},
                {0.25f, 0.25f}};
  for (auto& r : ratios) {
    Run(kRatio, &r.ratio);
    EXPECT_EQ(Paper().GetRatio(), r.want) << r.ratio;
  }
  struct {
    int32_t percent;
    int32_t want;
  } opacities[] = {{40, 40}, {-5, 0}, {150, 100}, {100, 100}};
  for (auto& o : opacities) {
    Run(kOpacity, &o.percent);
    EXPECT_EQ(Paper().GetOpacity(), o.want) << o.percent;
  }
  // Missing arguments are ignored.
  Run(kRatio);
  Run(kOpacity);
  EXPECT_EQ(Paper().GetRatio(), 0.25f);
  EXPECT_EQ(Paper().GetOpacity(), 100);
}

TEST_F(PaperTest, SetTextureWidensAndIgnoresNullAndTheHeldOne) {
  CSurfaceData* grey = PatternBuffer(3, 2, 1);
  Paper().SetTexture(grey);
  CSurfaceData* tex = Paper().GetTexture();
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(tex->GetBytesPerPixel(), 4);
  const uint8_t g = uint8_t(PatternPixel(2, 1) >> 8);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(tex->GetPixelPtr(2, 1)[k], g);
  Paper().SetTexture(nullptr);
  Paper().SetTexture(tex);
  EXPECT_EQ(Paper().GetTexture(), tex);
  // The save record never owns the texture.
  EXPECT_EQ(Paper().GetSurfaceRecord().image, nullptr);
  EXPECT_EQ(Paper().GetSurfaceRecord().name, "Paper");
}

// The engine's paper goes into the project file while it is shown and comes back from it.
TEST_F(PaperTest, ProjectFileKeepsTheShownPaper) {
  OpenPattern(4, 3);
  CSurfaceData* file = PatternBuffer(3, 2);
  const std::string texture = folder.Path() + "wall.png", project = folder.Path() + "p.prj";
  ASSERT_EQ(CFileFormat().Save(file, texture.c_str()), FMT_OK);
  delete file;
  Run(kLoad, const_cast<char*>(texture.c_str()));
  float ratio = 2.5f;
  int32_t percent = 35;
  Run(kRatio, &ratio);
  Run(kOpacity, &percent);
  const uint32_t texel = Pixel(*Paper().GetTexture(), 2, 1);
  engine->GetOptions()->projectCompression = 1;  // PNG: the texels come back exactly
  ASSERT_EQ(engine->SaveProject(project.c_str()), 1);

  Run(kLoad);  // hidden
  Paper().SetTexture(PatternBuffer(1, 1));
  Paper().SetRatio(1.0f);
  Paper().SetOpacity(100);
  ASSERT_EQ(engine->LoadProject(project.c_str()), 1);
  EXPECT_EQ(Paper().IsLoaded(), 1);
  ASSERT_TRUE(Paper().HasTexture());
  EXPECT_EQ(Paper().GetTexture()->GetWidth(), 3);
  EXPECT_EQ(Pixel(*Paper().GetTexture(), 2, 1), texel);
  EXPECT_EQ(Paper().GetRatio(), 2.5f);
  EXPECT_EQ(Paper().GetOpacity(), 35);
}

}  // namespace
