// The photo-effects project file: exact records, round trips per payload kind, overlays, lists, and
// damaged or hostile files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "classi/loadsave/record_header.h"
#include "engine/command_table.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/paper.h"
#include "engine/project_file.h"
#include "engine/transform.h"
#include "engine_fixtures.h"
#include "formats/format_codes.h"
#include "loadsave/loadsave_support.h"
#include "platform/os/system_info.h"
#include "support/recording_ui.h"

namespace tvx::test {
namespace {

// The zero byte is added explicitly, since a string literal's own terminator does not become part
// of a std::string. Image bytes are appended after a record without a zero of their own, so the
// next record begins right after them.
std::string Rec(const std::string& text) { return text + std::string(1, '\0'); }
// The length is passed along with the pointer, so zero bytes inside the 8192-byte header are kept
// instead of ending the string.
std::string Header() { return std::string(reinterpret_cast<const char*>(s_RecordFileHeader().bytes), 8192); }

// Most tests go through the engine's SaveProject and LoadProject, as a user would. SaveDirect and
// LoadDirect call the writer and reader themselves, which lets a test choose the payload kind and
// the list managers, and leaves out the thumbnail record the engine's save puts first.
class ProjectFileTest : public EngineTest {
 protected:
  std::string Path(const char* name) { return folder.Path() + name; }

  // A 1-byte surface of the pattern, with a name.
  static s_TavrixSurface* Mask(const char* name, int w, int h) {
    // The caller gets ownership. The list test below adds these records to maskList and deletes
    // them itself before clearing the list.
    auto* s = new s_TavrixSurface();
    s->name = name;
    s->image = PatternBuffer(w, h, 1);
    return s;
  }

  // With png and jpeg both 0 the images are written RAW. The default parts name no manager, so
  // neither the eraser block nor the mask block is written.
  int32_t SaveDirect(const std::string& path, int32_t png, int32_t jpeg, s_ProjectFileParts parts = {}) {
    return CSaveProject(Keys(), engine->GetProject(), parts).Save(path.c_str(), png, jpeg);
  }
  // Returns the reader's own code: 1 on success, and otherwise 0 or a format error such as
  // FMT_ERR_NOMEM, which the memory test below tells apart.
  int32_t LoadDirect(const std::string& path, s_ProjectFileParts parts = {}) {
    return CLoadProject(Keys(), *engine, parts).Load(path.c_str());
  }
};

TEST_F(ProjectFileTest, WritesTheRecordsOfASmallProjectByteForByte) {
  OpenPattern(2, 1);
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  p.bleed = 3;
  p.measureUnit = kUnitCm;
  const uint8_t colour[4] = {10, 20, 30, 200};  // B, G, R, A; the helper alpha stays a new project's 128
  // Memory holds blue first but the record lists red first, so 10, 20, 30, 200 must appear in the
  // file as "30 20 10 200".
  std::memcpy(p.helperColour, colour, 4);
  p.imageLayer->name = "Base";
  // Sizes and angles are written with eight decimals: 0.5 becomes 0.50000000, while the vertical
  // size left alone stays at 1.00000000.
  p.imageLayer->sizeX = 0.5;
  p.imageLayer->rotateAngle = -12.25;
  p.imageLayer->composite = 7;
  const std::string path = Path("a.tmvz");
  ASSERT_EQ(SaveDirect(path, 0, 0), 1);

  // The RAW payload of a 2 x 1 image is 2 * 1 * 4 = 8 bytes, copied just as the pixels lie in
  // memory, alpha included.
  std::string pixels(8, '\0');
  for (int x = 0; x < 2; ++x) {
    const uint32_t v = PatternPixel(x, 0);
    std::memcpy(&pixels[x * 4], &v, 4);
  }
  // The order of the records counts as well as their text. The helper start is the complement of
  // the opacity, 255 - 128 = 127, and the three numbers of the image record are width, height and
  // payload bytes.
  const std::string expected =
      Header() + Rec("[PROJECT DIM] 2 1 ") + Rec("[PROJECT ABBONDANCE] 3 ") + Rec("[PROJECT DPI] 300 ") +
      Rec("[PROJECT MISUREUNIT] 1 ") + Rec("[PROJECT HELPER COLOR] 30 20 10 200 ") +
      Rec("[PROJECT HELPER OPACITY] 128 ") + Rec("[PROJECT HELPER START] 127 ") + Rec("[LAYER]") +
      Rec("[LAYER NAME] Base") + Rec("[LAYER DPI] 0 ") + Rec("[LAYER POSITION] 0 0 ") + Rec("[LAYER OPACITY] 100 ") +
      Rec("[LAYER SIZE] 0.50000000 1.00000000 ") + Rec("[LAYER ROTATE CENTER] 0 0 ") +
      Rec("[LAYER ROTATE ANGLE] -12.25000000 ") + Rec("[LAYER VISIBLE] 1 ") + Rec("[LAYER COMPOSITE] 7 ") +
      Rec("[LAYER RESERVED] 0 ") + Rec("[LAYER IMAGE RAW] 2 1 8 ") + pixels + Rec("[LAYER END]") + Rec("[END]");
  // Comparing the whole file also catches an extra record, or one that has moved, which a search
  // for single records would miss.
  EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(ProjectFileTest, SaveAndReopenKeepTheHelperAlpha) {
  for (int32_t alpha : {0, 77, 255}) {
    SCOPED_TRACE(alpha);
    OpenPattern(3, 2);
    s_TavrixPhotoOzmProject& p = engine->GetProject();
    const uint8_t colour[4] = {1, 2, 3, 4};
    std::memcpy(p.helperColour, colour, 4);
    p.helperAlpha = alpha;
    // The test writes the fields directly, so it has to keep the pair adding up to 255 itself:
    // alpha 77 goes with 178.
    p.helperAlphaComplement = 255 - alpha;
    const std::string path = Path("h.tmvz");
    ASSERT_EQ(engine->SaveProject(path.c_str()), 1);
    const std::string bytes = ReadFile(path);
    // Searching for the two records joined together also proves that they stand next to each
    // other, in this order.
    EXPECT_NE(bytes.find(Rec("[PROJECT HELPER OPACITY] " + std::to_string(alpha) + " ") +
                         Rec("[PROJECT HELPER START] " + std::to_string(255 - alpha) + " ")),
              std::string::npos);
    // Neither field can be -1 after a proper load, so the values checked below must have come from
    // the file and not from memory.
    p.helperAlpha = p.helperAlphaComplement = -1;
    ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
    EXPECT_EQ(engine->GetProject().helperAlpha, alpha);
    EXPECT_EQ(engine->GetProject().helperAlphaComplement, 255 - alpha);
    EXPECT_EQ(std::memcmp(engine->GetProject().helperColour, colour, 4), 0);
  }
}

// The shorter side is scaled by 512 / longer side and cut to a whole number: 2000 * 512 / 3000 =
// 341.33 gives 341. Small images are enlarged, 100 x 100 to 512 x 512. For 2000 x 1 the result
// 0.256 would cut to 0, so a side is at least 1.
TEST_F(ProjectFileTest, ThumbnailIsRawWithTheLongerSide512) {
  const struct {
    int w, h, tw, th;
  } cases[] = {{3000, 2000, 512, 341}, {2000, 3000, 341, 512}, {100, 100, 512, 512}, {2000, 1, 512, 1}};
  // Compression 2 stores the layer as JPEG, which shows that the thumbnail stays raw whatever the
  // option says.
  engine->GetOptions()->projectCompression = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(engine->NewBlankProject(c.w, c.h, int32_t(0xFF336699)), 1);
    const std::string path = Path("t.tmvz");
    ASSERT_EQ(engine->SaveProject(path.c_str()), 1);
    const std::string bytes = ReadFile(path);
    const std::string record = "[PROJECT THUMB] " + std::to_string(c.tw) + " " + std::to_string(c.th) + " " +
                               std::to_string(c.tw * c.th * 4) + " ";
    // Offset 8192 is the first byte after the header, so the thumbnail must be the first record.
    // The extra 1 in the length takes in the record's closing zero.
    EXPECT_EQ(bytes.substr(8192, record.size() + 1), Rec(record));
    // The 17 characters are the key without the zero that Rec adds; in the file the key is
    // followed by the sizes, so a search including the zero would fail.
    EXPECT_NE(bytes.find(Rec("[LAYER IMAGE JPG]").substr(0, 17)), std::string::npos);
    // Reading skips the thumbnail and takes the project size from the image.
    ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
    EXPECT_EQ(engine->GetWidth(), c.w);
    EXPECT_EQ(engine->GetHeight(), c.h);
    EXPECT_EQ(engine->GetProject().thumbnail, nullptr);
  }
}

TEST_F(ProjectFileTest, RoundTripPerPayloadKind) {
  // 0 stores RAW, 1 PNG and 2 JPEG.
  for (int compression : {0, 1, 2}) {
    SCOPED_TRACE(compression);
    OpenPattern(37, 23);
    s_TavrixPhotoOzmProject& p = engine->GetProject();
    // The name holds brackets and the key of another record. The reader must take everything after
    // the name's own key as text, or the name would be cut or mistaken for a resolution.
    p.imageLayer->name = "a[b] [LAYER DPI] c";
    p.imageLayer->positionX = -4;
    p.imageLayer->rotateAngle = 33.125;
    p.resolution = 240;
    // A second copy of the pattern is needed because the load replaces the image that was saved.
    std::unique_ptr<CSurfaceData> before(PatternBuffer(37, 23));
    engine->GetOptions()->projectCompression = compression;
    const std::string path = Path("r.tmvz");
    ASSERT_EQ(engine->SaveProject(path.c_str()), 1);

    ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
    ASSERT_TRUE(engine->HasImage());
    const s_TavrixLayer& l = *engine->GetProject().imageLayer;
    EXPECT_EQ(l.name, "a[b] [LAYER DPI] c");
    EXPECT_EQ(l.positionX, -4);
    EXPECT_EQ(l.rotateAngle, 33.125);
    EXPECT_EQ(engine->GetDpi(), 240);
    EXPECT_EQ(engine->GetWidth(), 37);
    ASSERT_NE(engine->GetProject().eraserLayer, nullptr);
    ASSERT_NE(engine->GetPhotoHistory(), nullptr);
    const CSurfaceData& after = *l.imageSurface->GetData();
    if (compression != 2) {
      EXPECT_TRUE(SamePixels(*before, after));  // RAW and PNG are exact, alpha included
    } else {
      ASSERT_EQ(after.GetWidth(), 37);
      // JPEG carries no alpha, so each pixel must come back opaque. The colours are not compared,
      // since the coding is lossy.
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(Pixel(after, x, y) >> 24, 255u);
    }
  }
}

TEST_F(ProjectFileTest, SurfaceListsKeepOrderAndPixelsAndEmptyListsAreOneRecord) {
  OpenPattern(4, 4);
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  engine->GetEraserManager()->DeleteAllErasers();  // a new photo starts with one eraser layer
  const s_ProjectFileParts both{true, true};
  const std::string empty = Path("e.tmvz");
  ASSERT_EQ(SaveDirect(empty, 0, 0, both), 1);
  const std::string bytes = ReadFile(empty);
  // An empty list still gets its opening and closing records, with a lone [SURFACE END] between
  // them. The erasers come first, and the masks follow under [HELPER].
  EXPECT_NE(bytes.find(Rec("[ERASER]") + Rec("[SURFACE END]") + Rec("[ERASER END]") + Rec("[HELPER]") +
                       Rec("[SURFACE END]") + Rec("[HELPER END]")),
            std::string::npos);

  for (int32_t png : {0, 1}) {
    SCOPED_TRACE(png);
    p.maskList->Add(Mask("one", 5, 3));
    p.maskList->Add(Mask("two", 2, 7));
    const std::string path = Path("m.tmvz");
    ASSERT_EQ(SaveDirect(path, png, 0, both), 1);
    // The records are freed first and the entries dropped afterwards, so Clear must not touch the
    // items. With the list empty, whatever is counted after the load came from the file.
    for (auto* e = p.maskList->GetHead(); e; e = e->next) delete e->item;
    p.maskList->Clear();

    ASSERT_EQ(LoadDirect(path, both), 1);
    ASSERT_EQ(p.maskList->Count(), 2);
    const char* names[] = {"one", "two"};
    // The two sizes differ in both directions, so swapped records or a swapped width and height
    // would show.
    const int sizes[][2] = {{5, 3}, {2, 7}};
    int i = 0;
    for (auto* e = p.maskList->GetHead(); e; e = e->next, ++i) {
      EXPECT_EQ(e->item->name, names[i]);
      std::unique_ptr<CSurfaceData> want(PatternBuffer(sizes[i][0], sizes[i][1], 1));
      ASSERT_NE(e->item->image, nullptr);
      // A mask must stay at one byte per pixel even when it has travelled as a PNG.
      ASSERT_EQ(e->item->image->GetBytesPerPixel(), 1);
      EXPECT_TRUE(SamePixels(*want, *e->item->image));
    }
    EXPECT_EQ(p.eraserList->Count(), 0);
    // Without the mask manager the block is read and dropped.
    for (auto* e = p.maskList->GetHead(); e; e = e->next) delete e->item;
    p.maskList->Clear();
    ASSERT_EQ(LoadDirect(path, {}), 1);
    EXPECT_EQ(p.maskList->Count(), 0);
  }
  // Without the managers no block is written.
  ASSERT_EQ(SaveDirect(empty, 0, 0), 1);
  // The second save went to the same path, so finding no block here also shows that the earlier
  // contents were replaced.
  EXPECT_EQ(ReadFile(empty).find("[ERASER]"), std::string::npos);
  EXPECT_EQ(ReadFile(empty).find("[HELPER]"), std::string::npos);
}

TEST_F(ProjectFileTest, PaperAndTransformOverlaysComeBack) {
  OpenPattern(6, 6);
  CTavrix_Paper paper;
  CTavrix_Transform transform;
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  // The project only points at these two local objects. They must be detached before the test
  // returns, or the engine would be left with dangling pointers.
  p.paper = &paper;
  p.transform = &transform;
  const std::string none = Path("n.tmvz");
  // A paper without a texture and a transform without an image write no records at all, not even
  // their settings.
  ASSERT_EQ(SaveDirect(none, 0, 0), 1);
  EXPECT_EQ(ReadFile(none).find("[PROJECT PAPER"), std::string::npos);
  EXPECT_EQ(ReadFile(none).find("[TRANSFORM"), std::string::npos);

  paper.SetTexture(PatternBuffer(8, 5));
  paper.SetLoaded(1);
  paper.SetRatio(0.75f);
  paper.SetOpacity(40);
  transform.SetImage(PatternBuffer(3, 9));
  transform.scaleX = 2.5;
  transform.scaleY = 0.5;
  transform.angle = 10;
  transform.composite = 3;
  const s_TavrixPoint corners[4] = {{1, 2}, {30, 2}, {30, 40}, {1, 40}};
  transform.SetPoints(corners);
  const std::string path = Path("o.tmvz");
  ASSERT_EQ(SaveDirect(path, 0, 0), 1);

  // The load goes into fresh objects, so a value that the file failed to carry would show up as a
  // default.
  CTavrix_Paper paper2;
  CTavrix_Transform transform2;
  p.paper = &paper2;
  p.transform = &transform2;
  ASSERT_EQ(LoadDirect(path), 1);
  ASSERT_TRUE(paper2.HasTexture());
  EXPECT_TRUE(SamePixels(*paper.GetTexture(), *paper2.GetTexture()));
  EXPECT_EQ(paper2.IsLoaded(), 1);
  EXPECT_EQ(paper2.GetRatio(), 0.75f);
  EXPECT_EQ(paper2.GetOpacity(), 40);
  ASSERT_TRUE(transform2.HasImage());
  EXPECT_TRUE(SamePixels(*transform.GetImage(), *transform2.GetImage()));
  EXPECT_EQ(transform2.scaleX, 2.5);
  EXPECT_EQ(transform2.scaleY, 0.5);
  EXPECT_EQ(transform2.angle, 10);
  EXPECT_EQ(transform2.composite, 3);
  // A loaded transform is active but not yet applied. Its third corner maps to texture coordinate
  // (1, 1), and its position is the upper left corner of the saved points, (1, 2).
  EXPECT_EQ(transform2.enabled, 1);
  EXPECT_EQ(transform2.applied, 0);
  EXPECT_EQ(transform2.texCoords[2][0], 1.0f);
  EXPECT_EQ(transform2.texCoords[2][1], 1.0f);
  EXPECT_EQ(transform2.GetPoints()[2].y, 40);
  EXPECT_EQ(transform2.positionX, 1);
  EXPECT_EQ(transform2.positionY, 2);
  p.paper = nullptr;
  p.transform = nullptr;
}

// A project file made of the given records after the header.
std::string Project(const std::string& records) { return Header() + records; }

// The declared count n and the number of bytes really supplied are separate, so a case can make
// them disagree: (2, 2, 16, 10) promises 16 bytes and gives 10. The caller adds [LAYER END] itself
// where it wants one.
std::string LayerWithRaw(int w, int h, int64_t n, int64_t bytes) {
  return Rec("[LAYER NAME] x") + Rec("[LAYER IMAGE RAW] " + std::to_string(w) + " " + std::to_string(h) + " " +
                                     std::to_string(n) + " ") +
         std::string(size_t(bytes), '\x7f');
}

TEST_F(ProjectFileTest, OddValuesAreClampedAndTheSizeIsTheImages) {
  const std::string path = Path("v.tmvz");
  CTavrix_Paper paper;
  engine->GetProject().paper = &paper;
  // The layer's 2 x 3 x 4 = 24 bytes are correct, so the load succeeds and only the odd settings
  // are put to the test.
  WriteFile(path, Project(Rec("[PROJECT DIM] 2 3 ") + Rec("[PROJECT DPI] 0 ") + Rec("[PROJECT MISUREUNIT] 9 ") +
                          Rec("[PROJECT PAPER RATIO] -2.0 ") + Rec("[PROJECT PAPER OPACITY] 500 ") +
                          LayerWithRaw(2, 3, 24, 24) + Rec("[LAYER DPI] -5 ") + Rec("[LAYER COMPOSITE] 29 ") +
                          Rec("[LAYER END]") + Rec("[END]")));
  ASSERT_EQ(LoadDirect(path), 1);
  engine->GetProject().paper = nullptr;
  // Values out of range do not fail the load. A resolution of 0 or -5 becomes 300, unit 9 becomes
  // pixels, ratio -2 leaves the paper at 1, opacity 500 is limited to 100, and composite 29 falls
  // back to 0.
  EXPECT_EQ(engine->GetDpi(), 300);
  EXPECT_EQ(engine->GetMeasureUnit(), kUnitPixel);
  EXPECT_EQ(paper.GetRatio(), 1.0f);
  EXPECT_EQ(paper.GetOpacity(), 100);
  const s_TavrixLayer& l = *engine->GetProject().imageLayer;
  EXPECT_EQ(l.resolution, 300);
  EXPECT_EQ(l.composite, 0);
  // Through the engine the project size is the image's.
  ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
  EXPECT_EQ(engine->GetWidth(), 2);
  EXPECT_EQ(engine->GetHeight(), 3);
}

TEST_F(ProjectFileTest, DamagedFilesFailWithoutHarm) {
  // Each case breaks the framing of the file, so the reader cannot tell where the next record
  // starts. A 2 x 2 layer needs 2 * 2 * 4 = 16 bytes, so 15 is refused. The huge case needs 1.6e19
  // bytes, more than a signed 64-bit number holds, so the size check must not wrap round.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short header", Header().substr(0, 100)},
      {"other signature", "X" + Header().substr(1) + Rec("[END]")},
      {"no end record", Project(LayerWithRaw(2, 2, 16, 16) + Rec("[LAYER END]"))},
      {"raw count not w x h x 4", Project(LayerWithRaw(2, 2, 15, 15) + Rec("[END]"))},
      {"raw count past the end", Project(LayerWithRaw(2, 2, 16, 10))},
      {"raw zero width", Project(LayerWithRaw(0, 2, 0, 0) + Rec("[END]"))},
      {"raw huge", Project(LayerWithRaw(2000000000, 2000000000, 16, 16) + Rec("[END]"))},
      {"png count past the end", Project(Rec("[LAYER NAME] x") + Rec("[LAYER IMAGE PNG] 1 1 99999 ") + "abc")},
      {"negative count", Project(Rec("[LAYER NAME] x") + Rec("[LAYER IMAGE JPG] 1 1 -5 ") + Rec("[END]"))},
      {"thumb past the end", Project(Rec("[PROJECT THUMB] 512 512 1048576 ") + "xx")},
      {"list without end", Project(Rec("[HELPER]") + Rec("[SURFACE NAME] m"))},
      {"surface raw damaged", Project(Rec("[ERASER]") + Rec("[SURFACE NAME] e") + Rec("[SURFACE IMAGE RAW] 3 3 5 ") +
                                      "12345" + Rec("[SURFACE END]") + Rec("[END]"))},
  };
  const std::string path = Path("d.tmvz");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One engine takes all the cases in turn, so a failed load must also leave it fit for the next
    // one.
    WriteFile(path, c.bytes);
    EXPECT_EQ(engine->LoadProject(path.c_str()), 0);
    EXPECT_NE(engine->GetProject().maskLayer, nullptr);  // the work layers are made whatever the result
    EXPECT_NE(engine->GetPhotoHistory(), nullptr);
  }
}

// The header of an arithmetic-coded grey JPEG of w x h, with a few bytes of scan data: the decoder
// takes it for an image of any size up to 2^24 pixels a byte.
std::string ArithmeticJpeg(int w, int h) {
  // Pieces containing zero bytes are built with an explicit length, as a plain literal would end
  // at the first zero.
  std::string j = "\xFF\xD8\xFF\xDB" + std::string("\x00\x43\x00", 3) + std::string(64, '\x01');
  // JPEG stores height before width, each as two bytes with the high one first: 16384 is 0x4000
  // and becomes 40 00.
  j += std::string("\xFF\xC9\x00\x0B\x08", 5) + char(h >> 8) + char(h & 255) + char(w >> 8) + char(w & 255) +
       std::string("\x01\x01\x11\x00", 4);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string(32, '\0') + "\xFF\xD9";
  return j;
}

// The record always declares 16384 x 16384, so the JPEG passed in should have that size. The byte
// count is the real one, which keeps the framing valid.
std::string JpegRecord(const char* key, const std::string& jpeg) {
  return Rec(std::string(key) + " 16384 16384 " + std::to_string(jpeg.size()) + " ") + jpeg;
}

// Refused before anything is decoded: images that together need more than the machine's memory, and
// an image layer whose size is not the project's.
TEST_F(ProjectFileTest, ImagesBeyondTheMachineOrTheProjectSizeAreRefusedUndecoded) {
  // The destructor sets the override back to 0 even when a failed ASSERT leaves the test early, so
  // later tests do not run with the 2 GiB limit.
  struct MachineMemory {
    MachineMemory() { tvx::os::SetPhysicalMemoryOverride(uint64_t(2) << 30); }
    ~MachineMemory() { tvx::os::SetPhysicalMemoryOverride(0); }
  } machine;
  const std::string jpeg = ArithmeticJpeg(16384, 16384);
  std::string erasers = Rec("[ERASER]");
  // One layer takes 16384 * 16384 * 4 bytes = 1 GiB and would fit in 2 GiB by itself, so the
  // reader has to add up the images of the whole file.
  for (int i = 0; i < 8; ++i) erasers += Rec("[SURFACE NAME] e") + JpegRecord("[SURFACE IMAGE JPG]", jpeg);
  erasers += Rec("[SURFACE END]") + Rec("[ERASER END]");
  const struct {
    const char* what;
    std::string bytes;
    int32_t result;
  } cases[] = {
      // 8 GiB of pixels in a file of about a kilobyte, on a machine of 2 GiB.
      {"eight eraser layers", Project(Rec("[PROJECT DIM] 16384 16384 ") + erasers + Rec("[END]")), FMT_ERR_NOMEM},
      {"layer of another size",
       Project(Rec("[PROJECT DIM] 8 8 ") + Rec("[LAYER NAME] x") + JpegRecord("[LAYER IMAGE JPG]", jpeg) +
               Rec("[LAYER END]") + Rec("[END]")),
       0},
  };
  const std::string path = Path("m.tmvz");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.bytes);
    // Both managers are named so that the eraser block is really read; without them it would be
    // dropped and the first case would prove nothing.
    EXPECT_EQ(LoadDirect(path, {true, true}), c.result);
    EXPECT_EQ(engine->GetProject().imageLayer, nullptr);
    EXPECT_EQ(engine->GetProject().eraserList->GetHead(), nullptr);
  }
}

TEST_F(ProjectFileTest, UndecodablePayloadLeavesNoImageAndReadingGoesOn) {
  const std::string path = Path("u.tmvz");
  // The count matches the four bytes present, so the reader can step over them although they are
  // no PNG. That is why the load succeeds here, unlike with damaged framing, and the resolution
  // after the layer is still read.
  WriteFile(path, Project(Rec("[LAYER NAME] x") + Rec("[LAYER IMAGE PNG] 1 1 4 ") + "abcd" + Rec("[LAYER END]") +
                          Rec("[PROJECT DPI] 150 ") + Rec("[END]")));
  ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
  EXPECT_EQ(engine->HasImage(), 0);
  EXPECT_EQ(engine->GetDpi(), 150);
}

TEST_F(ProjectFileTest, UnknownRecordsAreReportedOnceAndUnusedKeysSkipped) {
  RecordingUi ui;
  const std::string path = Path("k.tmvz");
  WriteFile(path, Project(Rec("[PROJECT DPI] 72 ") + Rec("[NEWER KEY] 1") + Rec("[NEWER KEY] 2") +
                          Rec("[LAYER TEXT] 5") + Rec("[END]")));
  ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
  // Two boxes belong to one report: the first names the unknown record and the reader, the second
  // the record read just before it. The repeated key and the unused [LAYER TEXT] stay silent.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0], "[NEWER KEY] 1: CLoadProject::Load");
  EXPECT_EQ(ui.boxes[1], "[NEWER KEY] 1: [PROJECT DPI] 72 ");
}

TEST_F(ProjectFileTest, SaveWithoutImageOrFolderFails) {
  RecordingUi ui;
  const std::string path = Path("none.tmvz");
  EXPECT_EQ(engine->SaveProject(path.c_str()), 0);
  EXPECT_TRUE(ReadFile(path).empty());
  OpenPattern(2, 2);
  const std::string missing = Path("no/such/folder/p.tmvz");
  EXPECT_EQ(engine->SaveProject(missing.c_str()), 0);
  // A single box after two failed saves means that the save without an image gave no message and
  // only the unwritable path did.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], missing + ": CSaveProject::Save");
  EXPECT_EQ(engine->LoadProject(missing.c_str()), 0);
  EXPECT_EQ(ui.boxes.back(), missing + ": CLoadProject::Load");
}

}  // namespace
}  // namespace tvx::test

namespace tvx::test {
namespace {

// INT32_MIN stands for a command that returned no result, which keeps a refusal apart from a
// command that ran and answered 0.
int32_t Send(CTavrixOzm& engine, int32_t id, const std::string& path) {
  s_CommandParams p;
  p.id = id;
  p.p1 = const_cast<char*>(path.c_str());
  CommandResult r = engine.ExecuteCommand(&p);
  return r ? *static_cast<int32_t*>(r) : INT32_MIN;
}

TEST_F(ProjectFileTest, CommandsSaveAndLoadAndAFailedSaveKeepsTheModifiedFlag) {
  const std::string path = Path("c.tmvz");
  EXPECT_EQ(Send(*engine, kCmdSavePrj, path), INT32_MIN);  // refused without an image
  int32_t w = 5, h = 4;
  s_CommandParams blank;
  blank.id = kCmdNewProjectBlank;
  blank.p1 = &w;
  blank.p2 = &h;
  engine->ExecuteCommand(&blank);
  ASSERT_EQ(engine->IsProjectModified(), 1u);

  // A target that cannot be replaced (a folder): the write fails, the folder stays, still modified.
  const std::string folderTarget = Path("taken.tmvz");
  ASSERT_EQ(::mkdir(folderTarget.c_str(), 0755), 0);
  // A failed write answers with a nonzero code, so success has to be tested as equal to 1 and not
  // merely as nonzero.
  EXPECT_EQ(Send(*engine, kCmdSavePrj, folderTarget), 0x10004);
  EXPECT_EQ(engine->IsProjectModified(), 1u);

  EXPECT_EQ(Send(*engine, kCmdSavePrj, path), 1);
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  // The 1 x 1 project takes the place of the saved one, so the 5 x 4 size below can only come from
  // the file.
  engine->NewBlankProject(1, 1, 0);
  EXPECT_EQ(Send(*engine, kCmdLoadPrj, path), 1);
  EXPECT_EQ(engine->GetWidth(), 5);
  EXPECT_EQ(engine->GetHeight(), 4);
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  EXPECT_EQ(Send(*engine, kCmdLoadPrj, Path("missing.tmvz")), 0);
}

// After a load the managers make what a new project has: the first eraser layer in the brush's source
// buffer, the first mask in the mask layer (bound while masks are on), and a thumbnail for every record.
TEST_F(ProjectFileTest, LoadedErasersAndMasksGetThumbnailsAndTheirLayers) {
  OpenPattern(6, 4);
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  auto* second = new CSurfaceData(3, 5, 4, CMemManager::ModeRam);
  second->Fill(0x30, 0x20, 0x10, 255);  // R, G, B
  engine->GetEraserManager()->NewEraser(second);
  CTavrix_Assistenti* masks = engine->GetMaskManager();
  masks->NewMask(nullptr, nullptr);
  // The first mask is filled with 255 and the second holds the pattern, so the final check can
  // tell which of them reached the mask layer.
  masks->FillAll();
  masks->NewMask(PatternBuffer(6, 4, 1), nullptr);
  // The mask added last is the current one. Its deleted flag does not keep it out of the file,
  // hence the count of 2 after the load.
  p.currentMask->deleted = 1;  // written like the others
  ASSERT_EQ(masks->IsEnabled(), 1);
  engine->GetOptions()->projectCompression = 0;  // RAW payloads: exact pixels
  const std::string path = Path("layers.tmvz");
  ASSERT_EQ(engine->SaveProject(path.c_str()), 1);

  engine->NewBlankProject(2, 2, 0);
  ASSERT_EQ(engine->LoadProject(path.c_str()), 1);
  ASSERT_EQ(p.eraserList->Count(), 2);
  ASSERT_EQ(p.maskList->Count(), 2);

  // Thumbnails: 48 on the longer side, the layer's colours or the mask's grey with a zero top byte.
  struct Want {
    // GetAt counts from 1. The 6 x 4 layers scale to 48 x 32, and the 3 x 5 eraser to 28 x 48, as
    // 3 * 48 / 5 = 28.8 is cut. A mask's grey is the pattern's second byte, and multiplying it by
    // 0x010101 repeats it in all three colours.
    s_TavrixSurface* record;
    int w, h;
    uint32_t first;
  } wants[] = {{*p.eraserList->GetAt(1), 48, 32, PatternPixel(0, 0) & 0xFFFFFFu},
               {*p.eraserList->GetAt(2), 28, 48, 0x00302010u},
               {*p.maskList->GetAt(1), 48, 32, 0x00FFFFFFu},
               {*p.maskList->GetAt(2), 48, 32, (PatternPixel(0, 0) >> 8 & 0xFFu) * 0x010101u}};
  for (const Want& want : wants) {
    SCOPED_TRACE(want.record->name);
    const CSurfaceData* thumb = want.record->cachedBitmap;
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetWidth(), want.w);
    EXPECT_EQ(thumb->GetHeight(), want.h);
    EXPECT_EQ(Pixel(*thumb, 0, 0), want.first);
  }

  // The brush's eraser source holds the first eraser layer, the picture as it was.
  EXPECT_EQ(engine->GetEraserManager()->GetCurrentEraser(), *p.eraserList->GetAt(1));
  // The second eraser was the last one made before the save, so finding the picture here shows
  // that the load selects the first.
  ASSERT_NE(p.eraserLayer->fullSource, nullptr);
  std::unique_ptr<CSurfaceData> picture(PatternBuffer(6, 4));
  EXPECT_TRUE(SamePixels(*picture, *p.eraserLayer->fullSource));

  // The mask layer holds the first mask and acts on the image.
  EXPECT_EQ(masks->GetCurrentMask(), *p.maskList->GetAt(1));
  const CSurfaceData* layer = masks->GetMaskLayerData();
  ASSERT_NE(layer, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(*layer->GetPixelPtr8(x, y), 255) << x << "," << y;
  // The mask is bound twice, full-size surface to full-size surface and view to view; with only
  // one binding the picture and its view would disagree.
  EXPECT_EQ(Image()->GetMask(), p.maskLayer->imageSurface);
  EXPECT_EQ(p.imageLayer->viewSurface->GetMask(), p.maskLayer->viewSurface);
}

}  // namespace
}  // namespace tvx::test
