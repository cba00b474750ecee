// The EXIF workspace in the window: its panel covers the work area and its table is filled from the
// open photo when the workspace is chosen (not while it stays chosen); the keys follow the language.
#include <QTableWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/exif_table.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "support/exif_block.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

class ExifWorkspaceTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
    MakeWindow();
    window->SetLanguage("en");
  }
  void Open(const std::string& name, const fixtures::Bytes& bytes) {
    const std::string path = folder.Path() + name;
    fixtures::WriteFile(path, bytes);
    ASSERT_EQ(gEngine->NewProjectFromFile(path.c_str(), nullptr), 1);
  }
  void OpenPng() {
    const std::string path = folder.Path() + "plain.png";
    auto picture = std::make_unique<CSurfaceData>(4, 3, 4);
    CSurfaceData* surface = picture.get();
    CFileFormat writer;
    ASSERT_EQ(writer.Save(surface, path.c_str()), 1);
    ASSERT_EQ(gEngine->NewProjectFromFile(path.c_str(), nullptr), 1);
  }
  void Choose(TWorkspace workspace) { window->toolbutCategorieClick(window->WorkspaceButton(workspace)); }
  QString Cell(int row, int column) const { return window->valueEditor->item(row, column)->text(); }
  std::vector<std::string> Values() const {
    std::vector<std::string> values;
    for (int r = 1; r <= kExifRows; ++r) values.push_back(Cell(r, 1).toStdString());
    return values;
  }
};

TEST_F(ExifWorkspaceTest, ChoosingTheWorkspaceShowsThePanelAndFillsTheTable) {
  ASSERT_NE(window->panelExif, nullptr);
  ASSERT_NE(window->valueEditor, nullptr);
  EXPECT_EQ(window->valueEditor->parentWidget(), window->panelExif);
  EXPECT_FALSE(window->panelExif->isVisibleTo(window.get()));

  Open("camera.jpg", fixtures::CameraJpeg(true));
  Choose(wsExif);
  EXPECT_TRUE(window->panelExif->isVisibleTo(window.get()));
  std::vector<std::string> camera, gps;
  gEngine->GetExif(&camera);
  gEngine->GetExifGPS(&gps);
  camera.insert(camera.end(), gps.begin(), gps.end());
  EXPECT_EQ(Values(), camera);
  EXPECT_EQ(Cell(2, 1), "Canon");
  EXPECT_EQ(Cell(17, 1), "Auto");

  // Another photo opened while the workspace stays chosen does not refresh the table ...
  OpenPng();
  EXPECT_EQ(Cell(2, 1), "Canon");
  // ... choosing it again does; leaving hides the panel.
  Choose(wsExif);
  EXPECT_EQ(Values(), std::vector<std::string>(kExifRows, "No Data"));
  Choose(wsRetouch);
  EXPECT_FALSE(window->panelExif->isVisibleTo(window.get()));

  // A photo without GPS data.
  Open("nogps.jpg", fixtures::CameraJpeg(false));
  Choose(wsExif);
  EXPECT_EQ(Cell(2, 1), "Canon");
  for (int r = 21; r <= kExifRows; ++r) EXPECT_EQ(Cell(r, 1), "No Data") << r;
}

TEST_F(ExifWorkspaceTest, KeysFollowTheLanguageAndTheValuesStay) {
  Open("camera.jpg", fixtures::CameraJpeg(true));
  Choose(wsExif);
  const std::vector<std::string> values = Values();
  for (const char* code : {"it", "en"}) {
    SCOPED_TRACE(code);
    window->SetLanguage(code);
    for (int r = 1; r <= kExifRows; ++r) {
      EXPECT_EQ(Cell(r, 0), QString::fromUtf8(gEngine->GetLanguage()->GetText(LANG_EXIF_VERSION + r - 1))) << r;
    }
    EXPECT_EQ(Values(), values);
  }
  EXPECT_NE(Cell(1, 0), QString());
}

}  // namespace
}  // namespace tvx::test
