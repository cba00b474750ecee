// The EXIF workspace's table: the engine's camera and GPS lines beside their keys, "No Data" for a
// picture without them, emptied values when the engine refuses, keys in two languages with the
// values kept, and the colours of each cell state.
#include "app/exif_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "formats/fixtures.h"
#include "language/language.h"
#include "support/exif_block.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

using fixtures::Bytes;

class ExifTableTest : public ::testing::Test {
 protected:
  ExifTableTest() {
    folder.MakeProgramFolder();
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    table.reset(CreateExifValueEditor(nullptr));
  }
  // Opens a JPEG of our writer carrying the camera block, with or without its GPS directory.
  void OpenJpeg(bool gps) {
    const std::string path = folder.Path() + "camera.jpg";
    fixtures::WriteFile(path, fixtures::CameraJpeg(gps));
    ASSERT_EQ(engine->NewProjectFromFile(path.c_str(), nullptr), 1);
  }
  std::string Value(int row) const { return table->item(row, 1)->text().toStdString(); }
  std::vector<std::string> Values() const {
    std::vector<std::string> v;
    for (int r = 1; r <= kExifRows; ++r) v.push_back(Value(r));
    return v;
  }

  TempFolder folder{"exif"};
  std::unique_ptr<CTavrixOzm> engine;
  std::unique_ptr<QTableWidget> table;
};

TEST_F(ExifTableTest, TableShape) {
  EXPECT_EQ(table->objectName(), "valueEditor");
  EXPECT_EQ(table->rowCount(), 26);
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->columnWidth(0), 189);
  EXPECT_EQ(table->columnWidth(1), 189);
  EXPECT_EQ(table->rowHeight(25), 18);
  EXPECT_FALSE(table->item(3, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(table->item(3, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(table->font().pixelSize(), 13);
  EXPECT_TRUE(table->font().bold());
}

TEST_F(ExifTableTest, CameraAndGpsValuesStandByTheirKeys) {
  OpenJpeg(true);
  FillExifTable(table.get(), engine.get());
  std::vector<std::string> camera, gps;
  engine->GetExif(&camera);
  engine->GetExifGPS(&gps);
  ASSERT_EQ(camera.size(), 20u);
  const std::vector<std::string> values = Values();
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(values[size_t(k - 1)], camera[size_t(k - 1)]) << "row " << k;
  EXPECT_EQ(Value(2), "Canon");
  EXPECT_EQ(Value(16), "0.00 ");  // brightness beside its key
  EXPECT_EQ(Value(17), "Auto");   // white balance beside its key
  EXPECT_EQ(Value(21), "N 45d 27m 35.12s");
  EXPECT_EQ(Value(22), "E  9d 11m  0s");
  EXPECT_EQ(Value(23), "-123.40m");
  EXPECT_EQ(Value(24), "14h  5m  9s");
  EXPECT_EQ(Value(25), "5");

  // Without GPS: the camera values and "No Data" in the GPS rows.
  OpenJpeg(false);
  FillExifTable(table.get(), engine.get());
  EXPECT_EQ(Value(2), "Canon");
  for (int r = 21; r <= 25; ++r) EXPECT_EQ(Value(r), "No Data") << r;

  // A PNG has no EXIF data at all.
  const std::string png = folder.Path() + "plain.png";
  auto picture = std::make_unique<CSurfaceData>(4, 3, 4);
  CSurfaceData* p = picture.get();
  CFileFormat writer;
  ASSERT_EQ(writer.Save(p, png.c_str()), 1);
  ASSERT_EQ(engine->NewProjectFromFile(png.c_str(), nullptr), 1);
  FillExifTable(table.get(), engine.get());
  EXPECT_EQ(Values(), std::vector<std::string>(25, "No Data"));
}

// The engine refuses without an image: its lists stay empty and the previous photo's values go.
TEST_F(ExifTableTest, RefusedCommandsEmptyTheValues) {
  OpenJpeg(true);
  FillExifTable(table.get(), engine.get());
  ASSERT_EQ(Value(2), "Canon");
  engine->CloseProject();
  FillExifTable(table.get(), engine.get());
  EXPECT_EQ(Values(), std::vector<std::string>(25, ""));
}

TEST_F(ExifTableTest, KeysFollowTheLanguageAndValuesStay) {
  OpenJpeg(true);
  FillExifTable(table.get(), engine.get());
  CLanguage language;
  std::vector<std::string> keys[2];
  for (int i = 0; i < 2; ++i) {
    language.OpenCatalog(std::string(TVX_CONTENT_DIR) + (i ? "cat/italiano.cat" : "cat/english.cat"), 1);
    SetExifTableKeys(table.get(), language);
    for (int r = 1; r <= kExifRows; ++r) {
      keys[i].push_back(table->item(r, 0)->text().toStdString());
      EXPECT_EQ(keys[i].back(), language.GetText(LANG_EXIF_VERSION + r - 1)) << r;
    }
    EXPECT_EQ(Value(2), "Canon");
  }
  EXPECT_NE(keys[0], keys[1]);
}

// The painted colours: the title row orange, the key column dark grey, a value grey, the current
// cell blue; the editor black on dark red.
TEST_F(ExifTableTest, CellsArePaintedInTheirStateColours) {
  table->resize(400, 500);
  table->setCurrentCell(3, 1);
  const QImage image = table->viewport()->grab().toImage();
  auto corner = [&](int row, int column) {
    const QRect r = table->visualItemRect(table->item(row, column));
    return QColor(image.pixel(r.right() - 3, r.bottom() - 3));
  };
  EXPECT_EQ(corner(0, 0), QColor(0xFF, 0xBB, 0x44));
  EXPECT_EQ(corner(0, 1), QColor(0xFF, 0xBB, 0x44));
  EXPECT_EQ(corner(5, 0), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(corner(5, 1), QColor(0x48, 0x48, 0x48));
  EXPECT_EQ(corner(3, 1), QColor(0x4D, 0x80, 0xB7));

  table->editItem(table->item(3, 1));
  auto* editor = table->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(0x9F, 0, 0));
  EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(0, 0, 0));
}

}  // namespace
}  // namespace tvx::test
