// The engine: its start state, the engine options, making and closing projects, the whole-image
// operations with the project size, the accessors and the length conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/command_template.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "filters/presets.h"
#include "formats/file_format.h"
#include "formats/fixtures.h"
#include "formats/format_codes.h"
#include "platform/os/system_info.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::EngineTest;
using tvx::test::PatternPixel;
using tvx::test::Pixel;

// The fixture's constructor has done no more than make the program folder and the engine, so these
// values come from construction alone, before a project or album is opened or an option applied.
TEST_F(EngineTest, StartsWithItsDefaults) {
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  EXPECT_EQ(p.width, 0);
  EXPECT_EQ(p.height, 0);
  EXPECT_EQ(p.resolution, 0);
  EXPECT_EQ(p.measureUnit, kUnitPixel);
  EXPECT_EQ(p.zoom, 1.0);
  EXPECT_EQ(p.viewCopyScale, 1.0);
  EXPECT_EQ(p.imageLayer, nullptr);
  EXPECT_EQ(p.maskList->Count(), 0);
  EXPECT_EQ(p.helperAlpha, 128);
  // The two helper weights add up to 255, so the complement follows the alpha: 255 - 128 = 127.
  EXPECT_EQ(p.helperAlphaComplement, 127);
  EXPECT_EQ(p.viewBackground, 0x656565u);
  EXPECT_NE(p.viewBitmap, nullptr);
  EXPECT_EQ(p.language, engine->GetLanguage());
  ASSERT_NE(p.font, nullptr);
  EXPECT_EQ(p.font->family, "Sans");
  EXPECT_EQ(engine->GetAlbumProject().unit, 2);
  EXPECT_EQ(engine->GetAlbumProject().cover.unit, 2);
  EXPECT_EQ(engine->GetAlbumProject().pages->Count(), 0);

  EXPECT_EQ(engine->HasImage(), 0);
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  EXPECT_EQ(engine->IsAlbumModified(), 0u);
  EXPECT_EQ(engine->IsAlbumOpen(), 0);
  EXPECT_EQ(engine->GetViewProjectFlags(), 0);
  EXPECT_EQ(engine->GetPreviewFilterId(), 5000);
  EXPECT_EQ(engine->GetPreviewValues().ChannelMask, 15);
  ASSERT_NE(engine->GetPhotoHistory(), nullptr);
  ASSERT_NE(engine->GetAlbumHistory(), nullptr);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 0);
  EXPECT_NE(engine->GetQuadRenderer(), nullptr);
  EXPECT_NE(engine->GetPresets(), nullptr);
  EXPECT_NE(engine->GetImageBrushes().classic, nullptr);
  EXPECT_NE(engine->GetViewBrushes().edgePreRender, nullptr);
  EXPECT_NE(engine->GetViewBrushes().surfaceOffsetRender, nullptr);

  // Compares addresses: the current brush is slot 0 itself, not a set of equal values.
  EXPECT_EQ(engine->GetCurrentBrushSettings(), engine->GetBrushSettings(0));
  for (int i = 0; i < CTavrixOzm::kBrushSlots; ++i) {
    const s_BrushSettings* b = engine->GetBrushSettings(i);
    // Slots 0 to 15 carry their own index, while a slot from 16 up carries 0, so the field cannot
    // identify those higher slots.
    EXPECT_EQ(b->slot, i < 16 ? i : 0) << i;
    EXPECT_EQ(b->size, 10);
    EXPECT_EQ(b->opacity, 100);
    EXPECT_EQ(b->hardness, 255);
    EXPECT_EQ(b->tail[0], 1);
    EXPECT_EQ(b->tail[1], 255);
  }

  const s_TavrixOptions& o = *engine->GetOptions();
  EXPECT_STREQ(o.language, "en");
  EXPECT_EQ(o.workerThreads, 0);
  // With the option at 0 the effective count is still 1 here. ApplyEngineOptions is what turns 0
  // into a number taken from the processors.
  EXPECT_EQ(o.effectiveWorkers, 1);
  EXPECT_EQ(o.viewOnProcessor, 1);
  EXPECT_EQ(o.enginePrecision, 32);
  EXPECT_EQ(o.rawImport.interpolate, 1);
  EXPECT_EQ(o.rawImport.engine, 0);
  EXPECT_EQ(o.jpegQuality, 80);
  EXPECT_EQ(o.projectCompression, 2);
  EXPECT_EQ(o.albumJpegQuality, 80);
  EXPECT_EQ(o.helperOpacity, 50);
  EXPECT_EQ(o.helperStartOpacity, 50);
  EXPECT_EQ(o.showWizard, 1);
  EXPECT_EQ(o.wineUpdate, 0);

  // The debug log is started in the program folder.
  EXPECT_TRUE(fixtures::FileExists(folder.Path() + kDebugLogName));
}

// Changes made through GetOptions have to reach the worker count, GlobalParam and the project's
// helper values once ApplyEngineOptions runs.
TEST_F(EngineTest, ApplyEngineOptions) {
  // Option 0 takes the processor count, and a positive option is used even above that count, as 8
  // on 4 processors shows. Both are capped at 8: 16 processors with option 0 give 8, and so does
  // option 12.
  struct Case {
    int processors, option, effective;
  } cases[] = {{16, 0, 8}, {16, 2, 2}, {3, 0, 3}, {4, 8, 8}, {16, 12, 8}};
  for (const Case& c : cases) {
    // A fixed processor count makes the expected values independent of the machine running the
    // test.
    tvx::os::SetProcessorCountOverride(c.processors);
    engine->GetOptions()->workerThreads = c.option;
    engine->ApplyEngineOptions();
    EXPECT_EQ(engine->GetOptions()->effectiveWorkers, c.effective) << c.processors << " " << c.option;
    EXPECT_EQ(GlobalParam.WorkerThreadCount, c.effective);
  }
  // The override is set outside the engine and would outlive this test, so it is put back to 0.
  // The loop uses EXPECT rather than ASSERT, so a failed case still gets here.
  tvx::os::SetProcessorCountOverride(0);

  s_TavrixOptions& o = *engine->GetOptions();
  o.helperOpacity = 33;
  const uint8_t colour[4] = {10, 20, 30, 40};
  std::memcpy(o.helperColour, colour, 4);
  engine->ApplyEngineOptions();
  EXPECT_EQ(engine->GetProject().helperAlpha, 84);  // 33 * 255 / 100
  // The complement is computed again along with the alpha: 255 - 84 = 171. Updating one without
  // the other would break their sum of 255.
  EXPECT_EQ(engine->GetProject().helperAlphaComplement, 171);
  EXPECT_EQ(std::memcmp(engine->GetProject().helperColour, colour, 4), 0);
}

// A size is fitted when it exceeds 100 units of 1,048,576 pixels; 10240 x 10240 is 104,857,600
// pixels, exactly 100 units, and is left alone. Fitting sets the longer side to 4096 and derives
// the other from the side ratio, cutting off the fraction. The ratio is single precision, and this
// shows: 12000 x 9000 gives 3071, where a double ratio would give 3072.
TEST(EngineFit, FitRule) {
  struct Case {
    int64_t w, h;
    bool fitted;
    int32_t fw, fh;
  } cases[] = {
      {12000, 9000, true, 4096, 3071},   // 4096 / 1.33333337f = 3071.9999
      {10240, 10240, false, 0, 0},       // exactly 100 units
      {10300, 10283, true, 4096, 4089},  // the first size above 100 units (105,917,900 pixels)
      {8000, 14000, true, 2340, 4096},   // portrait: 4096 x 0.571428597f
      {20000, 20000, true, 4096, 4096},
  };
  for (const Case& c : cases) {
    // When no fitting is needed, just the return value is checked; what fw and fh then hold is not
    // part of this test.
    int32_t fw = 0, fh = 0;
    EXPECT_EQ(CTavrixOzm::FittedSize(c.w, c.h, fw, fh), c.fitted) << c.w << "x" << c.h;
    if (c.fitted) {
      EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
      EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
  }
}

// A JPEG of one flat colour, with an EXIF block naming the camera's maker when asked.
fixtures::Bytes TestJpeg(bool withExif) {
  const uint8_t rgb[3] = {200, 100, 50};
  fixtures::Bytes jpeg = fixtures::FlatJpeg(8, 6, 3, rgb, 90, true);
  if (!withExif) return jpeg;
  // "Exif\0\0", a little-endian TIFF header and one directory with the maker "Canon".
  fixtures::Bytes app1 = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                          0x0F, 0x01, 2, 0, 6, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, 'C', 'a', 'n', 'o', 'n', 0};
  // FF E1 is the APP1 marker. Offsets inside the block count from the TIFF header, which follows
  // the six bytes of "Exif\0\0": the maker's offset 26 is therefore byte 32 of app1, where the
  // text starts. Adding a directory entry would move it.
  fixtures::Bytes segment = {0xFF, 0xE1};
  // The length is big-endian, although the TIFF data is little-endian, and counts its own two
  // bytes but not the marker: 38 bytes of data give 40.
  fixtures::Put16be(segment, static_cast<uint32_t>(app1.size() + 2));
  segment.insert(segment.end(), app1.begin(), app1.end());
  // Position 2 is just behind the two-byte start-of-image marker, which must remain first in the
  // file.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// The files are opened one after another in the same engine, so each project must also get rid of
// the EXIF data of the one before. Success is answered with 1, a failure with an error code.
TEST_F(EngineTest, NewProjectFromFileReadsExifOfJpegsOnly) {
  const std::string withExif = folder.Path() + "exif.jpg", plain = folder.Path() + "plain.jpg";
  const std::string png = folder.Path() + "photo.png";
  fixtures::WriteFile(withExif, TestJpeg(true));
  fixtures::WriteFile(plain, TestJpeg(false));
  {
    std::unique_ptr<CSurfaceData> s(tvx::test::PatternBuffer(7, 5));
    CSurfaceData* p = s.get();
    CFileFormat formats;
    ASSERT_EQ(formats.Save(p, png.c_str()), FMT_OK);
  }

  ASSERT_EQ(engine->NewProjectFromFile(withExif.c_str(), nullptr), 1);
  EXPECT_EQ(engine->GetProject().exif.IsExif, 1);
  EXPECT_STREQ(engine->GetProject().exif.Make, "Canon");
  EXPECT_EQ(engine->GetWidth(), 8);
  EXPECT_EQ(engine->GetHeight(), 6);
  EXPECT_EQ(engine->GetDpi(), 300);
  EXPECT_EQ(engine->HasImage(), 1);

  ASSERT_EQ(engine->NewProjectFromFile(plain.c_str(), nullptr), 1);
  EXPECT_EQ(engine->GetProject().exif.IsExif, 0);
  EXPECT_EQ(engine->GetProject().exif.Width, 8);  // the frame size is still read
  EXPECT_EQ(engine->GetProject().exif.Height, 6);

  // The JPEG with EXIF is opened again to set IsExif to 1. Straight after the plain JPEG the flag
  // would already be 0, and the PNG check below would prove nothing.
  ASSERT_EQ(engine->NewProjectFromFile(withExif.c_str(), nullptr), 1);
  ASSERT_EQ(engine->NewProjectFromFile(png.c_str(), nullptr), 1);
  EXPECT_EQ(engine->GetProject().exif.IsExif, 0);
  EXPECT_EQ(engine->GetWidth(), 7);
  EXPECT_EQ(Pixel(*Image()->GetData(), 6, 4), PatternPixel(6, 4));
  // The loaded picture is itself the first state of the pixel history, so the count starts at 1,
  // while the command history is empty because no command has run.
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 0);
}

// A good project is opened first, so that the failed openings have an old picture to remove. The
// layers are checked once, after the last of the four failures.
TEST_F(EngineTest, FailedOpenLeavesEmptyLayers) {
  OpenPattern(4, 3);
  const std::string missing = folder.Path() + "missing.jpg";
  EXPECT_EQ(engine->NewProjectFromFile(missing.c_str(), nullptr), FMT_ERR_OPEN);
  // The ending alone decides this answer: the file does not exist either, yet the code differs
  // from that of the missing JPEG.
  EXPECT_EQ(engine->NewProjectFromFile((folder.Path() + "x.unknownext").c_str(), nullptr), FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(engine->NewProjectFromFile(nullptr, nullptr), FMT_FAILED);
  // A block without pixels gets the same code as a blank project of a refused size, unlike the
  // call above, which has neither path nor block.
  const s_PixelBlock empty{nullptr, 0, 0};
  EXPECT_EQ(engine->NewProjectFromFile(nullptr, &empty), kSurfaceNoMemory);
  const s_TavrixPhotoOzmProject& p = engine->GetProject();
  // The four layers exist but hold no buffer, so a layer pointer that is not null does not mean
  // there is a picture. HasImage answers 0 in this state.
  for (const s_TavrixLayer* layer : {p.imageLayer, p.eraserLayer, p.maskLayer, p.cutoutLayer}) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->imageSurface->GetData(), nullptr);
  }
  // The mask and cutout layers use one byte per pixel and the eraser layer four, and they keep
  // these formats even while empty.
  EXPECT_EQ(p.maskLayer->imageSurface->GetBytesPerPixel(), 1);
  EXPECT_EQ(p.cutoutLayer->viewSurface->GetBytesPerPixel(), 1);
  EXPECT_EQ(p.eraserLayer->imageSurface->GetBytesPerPixel(), 4);
  EXPECT_EQ(engine->HasImage(), 0);
  EXPECT_NE(engine->GetPhotoHistory(), nullptr);
}

// The colour's 32 bits go into each checked pixel unchanged, alpha included: 0x00FF0000 gives red
// with alpha 0, not opaque red.
TEST_F(EngineTest, NewBlankProjectWritesTheExactColour) {
  struct Case {
    int32_t colour;
    uint32_t pixel;  // B, G, R, A little-endian
  } cases[] = {{-1, 0xFFFFFFFFu},
               {0x00FF0000, 0x00FF0000u},
               {static_cast<int32_t>(0x80102030u), 0x80102030u},
               {0x7F000000, 0x7F000000u}};
  for (const Case& c : cases) {
    ASSERT_EQ(engine->NewBlankProject(5, 4, c.colour), 1);
    EXPECT_EQ(Pixel(*Image()->GetData(), 4, 3), c.pixel) << std::hex << c.colour;
    EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), c.pixel);
    EXPECT_EQ(engine->GetWidth(), 5);
    EXPECT_EQ(engine->GetHeight(), 4);
    EXPECT_EQ(engine->GetDpi(), 300);
  }
  // Sizes the buffer refuses: the no-memory code and empty layers.
  for (auto [w, h] : {std::pair{0, 10}, {10, -3}, {65536, 1}, {30000, 30000}}) {
    // Zero and negative sides are refused, and so is 65536 x 1, though it needs just 262,144
    // bytes: there the side is too long, not the area. 30000 x 30000 would need 3,600,000,000
    // bytes.
    EXPECT_EQ(engine->NewBlankProject(w, h, -1), kSurfaceNoMemory) << w << "x" << h;
    EXPECT_EQ(engine->HasImage(), 0);
    ASSERT_NE(engine->GetProject().imageLayer, nullptr);
  }
}

// Records the image layer and steps its pixel history, as the geometry commands do.
class GeometryCommand : public CCommandTemplate {
 public:
  explicit GeometryCommand(CTavrixOzm* e) : CCommandTemplate(42, e) { SetFlags(1, 1); }
  // Has to run before Undo or Redo, which use undoLayer without checking it.
  void Record() { undoLayer = engine->GetProject().imageLayer; }
  void Undo() override { undoLayer->imageSurface->GetHistory()->Undo(); }
  void Redo() override { undoLayer->imageSurface->GetHistory()->Redo(); }
};

// Two histories work together here: each operation adds a pixel state to the image surface, and
// the pushed command steps that state back or forward. The command itself does not touch the
// project size, so UndoPhoto and RedoPhoto must bring it in line with the picture.
TEST_F(EngineTest, GeometryKeepsTheProjectSize) {
  OpenPattern(400, 300);
  auto run = [&](auto op) {
    auto* c = new GeometryCommand(engine.get());
    op();
    c->Record();
    engine->GetPhotoHistory()->Push(c);
  };
  // The arguments are left, top, right and bottom, with right and bottom outside the crop: 110 -
  // 10 = 100 wide and 220 - 20 = 200 high.
  run([&] { engine->CutImage(10, 20, 110, 220); });
  EXPECT_EQ(engine->GetWidth(), 100);
  EXPECT_EQ(engine->GetHeight(), 200);
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(10, 20));

  // An empty or inverted rectangle pushes nothing and leaves the size as it is.
  const int states = Image()->GetHistory()->GetCount();
  // Called without run, because a command pushed for a refused crop would have no pixel state of
  // its own, and its undo would take back the crop before it.
  engine->CutImage(50, 50, 50, 80);
  engine->CutImage(60, 60, 10, 10);
  EXPECT_EQ(Image()->GetHistory()->GetCount(), states);
  EXPECT_EQ(engine->GetWidth(), 100);
  EXPECT_EQ(engine->GetHeight(), 200);

  run([&] { engine->RotateImage(1, 90.0f); });
  EXPECT_EQ(engine->GetWidth(), 200);
  EXPECT_EQ(engine->GetHeight(), 100);
  // The sides are taken as given, without keeping the proportions: 200 x 100 becomes 50 x 40.
  run([&] { engine->ResizeImage(3, 50, 40); });
  EXPECT_EQ(engine->GetWidth(), 50);
  EXPECT_EQ(engine->GetHeight(), 40);

  // The sizes are walked back in reverse order: 50 x 40 to 200 x 100, then 100 x 200, then 400 x
  // 300.
  engine->UndoPhoto();
  EXPECT_EQ(engine->GetWidth(), 200);
  engine->UndoPhoto();
  engine->UndoPhoto();
  EXPECT_EQ(engine->GetWidth(), 400);  // undo after the crop gives the old size back
  EXPECT_EQ(engine->GetHeight(), 300);
  engine->RedoPhoto();
  EXPECT_EQ(engine->GetWidth(), 100);
  engine->RedoPhoto();
  engine->RedoPhoto();
  EXPECT_EQ(engine->GetWidth(), 50);

  engine->FlipImage();
  engine->MirrorImage();
  // One state from the opening, three from crop, rotation and resize, and one each from flip and
  // mirror. The three redos first returned to the newest state.
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 6);
}

// No project has been made, so imageLayer is null and each operation must notice that by itself.
// The histories exist here but are empty; the closing test covers a photo history that is null.
TEST_F(EngineTest, WithoutAnImageNothingHappens) {
  engine->FlipImage();
  engine->MirrorImage();
  engine->CutImage(0, 0, 5, 5);
  engine->ResizeImage(3, 5, 5);
  engine->RotateImage(1, 90);
  engine->UndoPhoto();
  engine->RedoPhoto();
  engine->UndoAlbum();
  engine->RedoAlbum();
  EXPECT_EQ(engine->SaveImage((folder.Path() + "x.png").c_str()), 0);
  EXPECT_EQ(engine->GetWidth(), 0);
  EXPECT_EQ(engine->HasImage(), 0);
}

TEST_F(EngineTest, SaveImage) {
  OpenPattern(6, 4);
  const std::string png = folder.Path() + "out.png";
  ASSERT_EQ(engine->SaveImage(png.c_str()), FMT_OK);
  CSurface back(4);
  ASSERT_EQ(back.LoadFile(png.c_str(), nullptr, nullptr), FMT_OK);
  // The comparison covers all four bytes of each pixel, so the varying alpha of the pattern has to
  // survive the PNG as well.
  EXPECT_TRUE(tvx::test::SamePixels(*back.GetData(), *Image()->GetData()));
  // An unknown ending gives a different code when saving than when opening, where it is
  // FMT_ERR_UNSUPPORTED, and no file may be left behind.
  EXPECT_EQ(engine->SaveImage((folder.Path() + "out.xyz").c_str()), FMT_ERR_DISABLED);
  EXPECT_FALSE(fixtures::FileExists(folder.Path() + "out.xyz"));
}

TEST_F(EngineTest, CloseProjectFreesTheLayersAndTheHistory) {
  OpenPattern(3, 3);
  // Gives the history something to free. The command was never recorded, which is fine as long as
  // it is not undone.
  engine->GetPhotoHistory()->Push(new GeometryCommand(engine.get()));
  engine->CloseProject();
  const s_TavrixPhotoOzmProject& p = engine->GetProject();
  EXPECT_EQ(p.imageLayer, nullptr);
  EXPECT_EQ(p.maskLayer, nullptr);
  EXPECT_EQ(p.eraserLayer, nullptr);
  EXPECT_EQ(p.cutoutLayer, nullptr);
  // Closing leaves no history at all, whereas a failed opening leaves one in place, so callers
  // must expect null after a close.
  EXPECT_EQ(engine->GetPhotoHistory(), nullptr);
  EXPECT_EQ(engine->HasImage(), 0);
  EXPECT_EQ(engine->GetWidth(), 3);  // the size stays until the next project
  engine->UndoPhoto();               // no history: nothing to do
  engine->CloseProject();            // twice is harmless
}

// Lengths go through whole pixels, with halves rounded up: 10 cm at 300 dpi is 1181.1 and becomes
// 1181. Between two other units the pixel step still applies: 25.4 mm at 72 dpi becomes 72 pixels
// and so exactly 1 inch. The long factors in the table are the single-precision values of 2.54 and
// 25.4, needed because the results are compared exactly.
TEST(EngineUnits, ConvertLength) {
  struct Case {
    double value;
    uint8_t from, to;
    int dpi;
    double expected;
  } cases[] = {
      {1.0, kUnitInch, kUnitPixel, 300, 300},
      {10.0, kUnitCm, kUnitPixel, 300, 1181},
      {1181, kUnitPixel, kUnitCm, 300, 1181.0L / 300 * 2.5399999618530273L},
      {1181, kUnitPixel, kUnitMm, 300, 1181.0L / 300 * 25.399999618530273L},
      {100.4, kUnitPixel, kUnitPixel, 300, 100},
      {100.5, kUnitPixel, kUnitPixel, 300, 101},
      {25.4, kUnitMm, kUnitInch, 72, 1.0},
      {2.0, kUnitInch, kUnitMm, 96, 192.0L / 96 * 25.399999618530273L},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTavrixOzm::ConvertLength(c.value, c.from, c.to, c.dpi), c.expected)
        << c.value << " " << int(c.from) << "->" << int(c.to);
  // Converting there and back is not exact: 10 cm became 1181 pixels, and these give 9.99913 cm.
  EXPECT_NEAR(CTavrixOzm::ConvertLength(1181, kUnitPixel, kUnitCm, 300), 9.99913, 5e-6);
}

TEST_F(EngineTest, GetViewPixelAndViewHeight) {
  uint8_t out[4];
  // White with alpha 0 is the answer wherever the view has no pixel.
  const std::vector<int> blank = {0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(engine->GetViewPixel(out, 0, 0), out);
  EXPECT_EQ(std::vector<int>(out, out + 4), blank);
  EXPECT_EQ(engine->GetViewHeight(), 0);

  OpenPattern(5, 4);
  engine->GetViewPixel(out, 0, 0);  // the view copy is not made yet
  EXPECT_EQ(std::vector<int>(out, out + 4), blank);

  // The view copy is deliberately smaller than the 5 x 4 picture. Pixel (3, 0) lies inside the
  // picture but outside the view, so it shows which of the two sets the bounds.
  CSurfaceData* view = tvx::test::PatternBuffer(3, 2);
  ASSERT_EQ(engine->GetProject().imageLayer->viewSurface->LoadData(&view), 1);
  delete view;
  EXPECT_EQ(engine->GetViewHeight(), 2);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {2, 1, true}, {3, 0, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false}};
  for (const Case& c : cases) {
    engine->GetViewPixel(out, c.x, c.y);
    uint32_t got;
    std::memcpy(&got, out, 4);
    // Read as a little-endian number, the bytes FF, FF, FF, 0 are 0x00FFFFFF.
    EXPECT_EQ(got, c.inside ? PatternPixel(c.x, c.y) : 0x00FFFFFFu) << c.x << "," << c.y;
  }
}

// Page and cover get different sizes, so that an answer from the wrong one shows. Setting the flag
// is enough to switch both width and height.
TEST_F(EngineTest, AlbumViewSizeFollowsTheCoverFlag) {
  s_TavrixPhotoAlbumProject& a = engine->GetAlbumProject();
  a.width = 4000;
  a.height = 2000;
  a.cover.width = 4200;
  a.cover.height = 2100;
  EXPECT_EQ(engine->GetAlbumViewWidth(), 4000);
  EXPECT_EQ(engine->GetAlbumViewHeight(), 2000);
  engine->SetViewProjectFlags(CTavrixOzm::kViewFlagAlbumCover);
  EXPECT_EQ(engine->GetAlbumViewWidth(), 4200);
  EXPECT_EQ(engine->GetAlbumViewHeight(), 2100);
}

// The unit starts as pixels, and the getter must return what was last set.
TEST_F(EngineTest, MeasureUnit) {
  EXPECT_EQ(engine->GetMeasureUnit(), kUnitPixel);
  engine->SetMeasureUnit(kUnitMm);
  EXPECT_EQ(engine->GetMeasureUnit(), kUnitMm);
}

}  // namespace
