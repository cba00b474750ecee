// The album library header comes before Qt, whose `slots` keyword would clash with its member.
#include "album/album_library.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/app_fixture.h"
#include "app/interface_pictures.h"
#include "app/version.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/cursors.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;

// The program folder the build fills: gfx/ is drawn there by the picture generator.
std::string BuiltGfx() { return QCoreApplication::applicationDirPath().toStdString() + "/gfx/"; }

const char* const kCursorFiles[] = {"contagocce.cur",        "mano_aperta.cur",      "mano_chiusa.cur",
                                    "mano_dito_indice2.cur", "mano_dito_indice.cur", "ruota.cur",
                                    "muovi.cur",             "bacchetta_magica.cur", "puntatore_pennello.cur",
                                    "puntatore_gomma.cur",   "puntatore_clona.cur"};

// Each generated cursor is a well-formed 32 x 32 file: a black body, a white outline, a clear rest,
// and a hotspot on the picture.
TEST(InterfacePictures, GeneratedCursorsAreReadableAndOutlined) {
  for (const char* name : kCursorFiles) {
    std::ifstream in(BuiltGfx() + "cursor/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    CursorImage image;
    std::string error;
    ASSERT_TRUE(ReadCursorFile(bytes, image, &error)) << name << ": " << error;
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    int black = 0, white = 0, clear = 0;
    for (uint32_t p : image.pixels) black += p == 0xFF000000u, white += p == 0xFFFFFFFFu, clear += p >> 24 == 0;
    EXPECT_GT(black, 10) << name;
    EXPECT_GT(white, 10) << name;
    EXPECT_GT(clear, 300) << name;
    EXPECT_EQ(black + white + clear, 32 * 32) << name;
  }
}

class WindowPicturesTest : public MainWindowTest {
 protected:
  // A program folder holding the built gfx/ tree, less `missing`, and a window made on it.
  void WindowWithPictures(const std::string& missing = "") {
    fs::copy(BuiltGfx(), folder.Path() + "gfx", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!missing.empty()) fs::remove(folder.Path() + "gfx/" + missing);
    MakeWindow();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    Screen::ClearCursors();
  }
};

TEST_F(WindowPicturesTest, StartLoadsTheCursorsAndGivesButtonsThePointingHand) {
  WindowWithPictures("cursor/contagocce.cur");
  EXPECT_EQ(Screen::Cursor(8).shape(), Qt::BitmapCursor);
  EXPECT_EQ(Screen::Cursor(17).shape(), Qt::BitmapCursor);
  EXPECT_EQ(Screen::Cursor(5).shape(), Qt::ArrowCursor);  // its file is missing
  EXPECT_EQ(window->WorkspaceButton(wsRetouch)->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(window->WorkspaceButton(wsPhotoAlbum)->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(window->WorkspaceButton(wsHelperLab)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowPicturesTest, PicturesAndIconListsComeFromTheirFiles) {
  WindowWithPictures();
  window->LoadInterfacePictures();
  EXPECT_EQ(window->InterfacePicture("gfx/barra_s.bmp").size(), QSize(700, 44));
  EXPECT_EQ(window->InterfacePicture("gfx/tabs/tab_a.bmp").pixel(0, 0), 0xFFFFC20Eu);  // the transparent colour
  EXPECT_EQ(window->InterfacePicture("gfx/brush/photo_s.bmp").size(), QSize(306, 88));
  EXPECT_TRUE(window->InterfacePicture("gfx/unknown.bmp").isNull());

  const QImage filters = window->InterfacePicture("gfx/icfilters.b_");
  ASSERT_EQ(window->imglistFiltri.size(), 92u);
  // Icon 45 lies at column 5 of row 2.
  EXPECT_EQ(window->imglistFiltri[45].size(), QSize(48, 48));
  EXPECT_EQ(window->imglistFiltri[45], filters.copy(5 * 48, 2 * 48, 48, 48).convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(window->imglistFilterOptions.size(), 4u);
  const QImage engine = window->InterfacePicture("gfx/top/top.b_");
  ASSERT_EQ(window->imglistEngineHot.size(), 6u);
  ASSERT_EQ(window->imglistEngine.size(), 6u);
  // Pair 3: the highlighted picture in column 6, the plain one in column 7.
  EXPECT_EQ(window->imglistEngineHot[3], engine.copy(6 * 56, 0, 56, 42).convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(window->imglistEngine[3], engine.copy(7 * 56, 0, 56, 42).convertToFormat(QImage::Format_ARGB32));
}

// A picture of the start that is missing gives the file error in a box, and the rest of the start
// does not run: no options read, no start-up sequence to come.
TEST_F(WindowPicturesTest, AMissingPictureStopsTheStart) {
  WindowWithPictures("brush/art_a.bmp");
  EXPECT_THROW(LoadRequiredInterfacePicture("gfx/brush/art_a.bmp"), std::runtime_error);
  EXPECT_TRUE(LoadInterfacePicture("gfx/brush/art_a.bmp").isNull());
  asked.clear();
  window->show();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find(folder.Path() + "gfx/brush/art_a.bmp"), std::string::npos);
  EXPECT_EQ(asked[0].caption, GetProgramTitle());
  EXPECT_FALSE(window->timerTimer->isActive());
}

TEST(InterfacePictures, IconStripsGiveWhatFits) {
  QImage strip(100, 40, QImage::Format_ARGB32);
  strip.fill(0xFF102030);
  strip.setPixel(60, 25, 0xFFFFFFFF);
  const std::vector<QImage> icons = CutIconStrip(strip, 30, 20, 3, 10);
  ASSERT_EQ(icons.size(), 6u);  // two rows of three
  EXPECT_EQ(icons[5].pixel(0, 5), 0xFFFFFFFFu);
  EXPECT_TRUE(CutIconStrip(QImage(), 30, 20, 3, 10).empty());
  EXPECT_TRUE(CutIconStrip(strip, 0, 20, 3, 10).empty());
  EXPECT_EQ(CutIconStrip(strip, 30, 20, 3, 2).size(), 2u);
}

}  // namespace
}  // namespace tvx::test

namespace tvx::test {
namespace {

// Packs under album/ are installed at start and the first is selected; files without a pack
// header are passed over.
TEST_F(WindowPicturesTest, StartInstallsTheAlbumLibraries) {
  fs::create_directories(folder.Path() + "album");
  fs::copy_file(std::string(TVX_CONTENT_DIR) + "../tests/fuzz/seeds/albumpack/pack", folder.Path() + "album/basic.dat");
  std::ofstream(folder.Path() + "album/broken.dat") << "not a pack";
  MakeWindow();
  ASSERT_EQ(window->albumLibraryNames.size(), 1u);
  CTavrix_PhotoAlbumLibrary* library = gEngine->GetAlbumLibrary();
  EXPECT_EQ(library->GetCurrent().name, window->albumLibraryNames[0]);
  EXPECT_EQ(library->IsLoaded(), 1);
}

TEST_F(WindowPicturesTest, StartWithoutAlbumLibrariesListsNone) {
  EXPECT_TRUE(window->albumLibraryNames.empty());
  EXPECT_EQ(gEngine->GetAlbumLibrary()->IsLoaded(), 0);
}

}  // namespace
}  // namespace tvx::test
