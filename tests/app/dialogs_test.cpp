/*
 * Drives the new-image, photo-album, script-option and report dialogs through their own handlers
 * and widgets, with no real pointer. A modal dialog is answered by a zero-delay timer queued
 * before exec(): the callback can run only once the dialog's event loop turns, so the order of
 * those two lines matters. The new-image cases first write two flat pictures, so one pixel tells
 * which of them is showing at a place. One case goes through the main window's File > New and
 * checks the engine's image afterwards.
 */
#include <QImage>
#include <QTimer>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/dialogs.h"
#include "app/new_image_dialog.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"

namespace tvx::test {
namespace {

// Both are fully opaque because pixel() on an RGB32 image returns alpha 0xFF, and the tests
// compare the whole value.
constexpr QRgb kNormal = 0xFF202020, kLit = 0xFFE0E0E0;

// Supplies the splash pictures as two plain colours. They are written in SetUp, before a test
// constructs its dialog.
class NewImageDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // QImage::save does not create folders, so the path has to exist first.
    std::filesystem::create_directories(folder.Path() + "gfx/splash");
    for (const auto& [name, colour] : {std::pair{"n_s.b_", kNormal}, std::pair{"n_a.b_", kLit}}) {
      QImage picture(800, 600, QImage::Format_RGB32);
      picture.fill(colour);
      // The format is named because Qt cannot tell it from the extension ".b_".
      ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path() + "gfx/splash/" + name), "BMP"));
    }
  }
  // The colour shown at the middle of the region of Tag `tag`.
  static QRgb Middle(const TfrmNuovo& dialog, int tag) {
    // The region's geometry serves directly as picture coordinates, so this holds while both share
    // one origin and scale.
    return dialog.Shown().pixel(dialog.shapes[static_cast<size_t>(tag)]->geometry().center());
  }
};

TEST_F(NewImageDialogTest, OneRegionLightsAtATimeWithItsHint) {
  TfrmNuovo dialog;
  dialog.ApplyLanguage(gEngine->GetLanguage());
  dialog.show();
  EXPECT_EQ(Middle(dialog, 0), kNormal);
  dialog.shapeMouseMove(dialog.shapes[0]);
  EXPECT_EQ(Middle(dialog, 0), kLit);
  // Goes straight from one region to the next, with no move over the background between, so
  // lighting 1 must itself restore 0.
  dialog.shapeMouseMove(dialog.shapes[1]);
  EXPECT_EQ(Middle(dialog, 0), kNormal);
  EXPECT_EQ(Middle(dialog, 1), kLit);
  EXPECT_EQ(dialog.HighlightedTag(), 1);
  EXPECT_EQ(dialog.lblToolTip->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_NEW_PHOTO_2_TP));
  // Corners of the lit tile are lit; the pixel beside it is not.
  const QRect tile = dialog.shapes[1]->geometry();
  // QRect::right() is left + width - 1, so bottomRight() is still inside the tile and right() + 1
  // is the first column outside.
  EXPECT_EQ(dialog.Shown().pixel(tile.bottomRight()), kLit);
  EXPECT_EQ(dialog.Shown().pixel(tile.right() + 1, tile.top()), kNormal);

  dialog.shapeMouseMove(dialog.shapes[10]);
  EXPECT_EQ(Middle(dialog, 10), kLit);
  EXPECT_EQ(Middle(dialog, 1), kNormal);
  EXPECT_EQ(dialog.lblToolTip->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_NEW_CLOSE_TP));
  // A move over the background puts out the lit region and empties the hint; -1 then means that no
  // region is lit.
  dialog.imgNewMouseMove();
  EXPECT_EQ(Middle(dialog, 10), kNormal);
  EXPECT_EQ(dialog.HighlightedTag(), -1);
  EXPECT_TRUE(dialog.lblToolTip->text().isEmpty());
}

TEST_F(NewImageDialogTest, TilesChooseTheirPresetSizes) {
  const std::pair<int, std::pair<int, int>> cases[] = {
      {0, {3648, 2736}}, {4, {2480, 3508}}, {6, {2480, 1748}}, {8, {4960, 3508}}};
  for (const auto& [tag, size] : cases) {
    TfrmNuovo dialog;
    // The init capture copies the tag, since C++17 lambdas cannot capture a structured binding by
    // name.
    QTimer::singleShot(0, &dialog, [&dialog, tag = tag] { dialog.shapeMouseUp(dialog.shapes[static_cast<size_t>(tag)]); });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_EQ(dialog.ChosenWidth(), size.first) << tag;
    EXPECT_EQ(dialog.ChosenHeight(), size.second) << tag;
  }
  TfrmNuovo dialog;
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.shapeMouseUp(dialog.shapes[10]); });
  // Region 10 closes the dialog with 2, while a tile gives 1.
  EXPECT_EQ(dialog.exec(), 2);
}

TEST_F(NewImageDialogTest, FileNewMakesTheChosenBlankImageWithoutAName) {
  const std::string photo = folder.Path() + "p.png";
  // At 10 pixels wide, the old photo cannot be confused with a new blank image.
  QImage(10, 10, QImage::Format_RGB32).save(QString::fromStdString(photo), "PNG");
  window->OpenImageFile(photo, 0);
  // Answers the dialog, made on first use, once it runs: a tile's Tag, or -1 for the close region.
  auto answerDialog = [this](int tag) {
    // frmNuovo is read inside the callback because it may still be null when the timer is queued.
    QTimer::singleShot(0, window.get(), [tag] {
      ASSERT_NE(frmNuovo, nullptr);
      if (tag < 0) frmNuovo->shape_closeMouseUp();
      else frmNuovo->shapeMouseUp(frmNuovo->shapes[static_cast<size_t>(tag)]);
    });
  };
  answerDialog(-1);
  answers = {mrNo};
  window->mnuFileNewClick();
  // Closing the dialog leaves both the open image and its name as they were.
  EXPECT_EQ(gEngine->GetWidth(), 10);
  EXPECT_EQ(window->GetDocumentName(), photo);

  answerDialog(4);
  answers = {mrNo};
  window->mnuFileNewClick();
  EXPECT_EQ(gEngine->GetWidth(), 2480);
  EXPECT_EQ(gEngine->GetHeight(), 3508);
  EXPECT_EQ(window->GetDocumentName(), "");
  EXPECT_GT(window->GetZoom(), 0.0);
  EXPECT_LT(window->GetZoom(), 1.0);  // fitted
  // Destroying the window must also reset the global dialog pointer.
  window.reset();
  EXPECT_EQ(frmNuovo, nullptr);
}

}  // namespace
}  // namespace tvx::test

namespace tvx::test {
namespace {

// Reading stops at the first character that does not fit: "21O" ends in a letter and gives 21, and
// "- 3" gives 0 because a space follows the sign. Values beyond 32 bits stop at the nearest limit.
TEST(AlbumDialog, NumbersAreReadLikeAtolAndHeldAtTheInt32Range) {
  const std::pair<const char*, int32_t> cases[] = {
      {"21O", 21},  {"", 0},          {"300mm", 300},       {"  -7x", -7},          {"+12", 12},
      {"mm", 0},    {"- 3", 0},       {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
      {"2147483647", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(AtolSaturating(text), value) << '"' << text << '"';
}

TEST_F(MainWindowTest, AlbumDialogReadsItsFieldsAndKeepsThemOnCancel) {
  TfrmAlbumNew dialog;
  dialog.ApplyLanguage(gEngine->GetLanguage());
  EXPECT_EQ(dialog.lblWidth->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_PHOTOALBUMNEW_PAGEWIDTH));
  EXPECT_EQ(dialog.pageWidth, 210);
  EXPECT_EQ(dialog.pageHeight, 290);
  EXPECT_EQ(dialog.bleed, 2);
  EXPECT_EQ(dialog.safety, 5);
  EXPECT_EQ(dialog.pages, 10);
  // The resolution list is wide enough for its longest entry, and stays inside the dialog.
  EXPECT_GE(dialog.cbQuality->width(), dialog.cbQuality->sizeHint().width());
  EXPECT_LE(dialog.cbQuality->geometry().right(), dialog.width());
  // The last character is the letter O, so the width becomes 21; the empty height below becomes 0.
  dialog.editWidth->setText("21O");
  dialog.editHeight->setText("");
  dialog.cbQuality->setCurrentIndex(2);
  dialog.updownNumberPages->setValue(500);  // taken as typed; the album menu caps it
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.shapeOkMouseDown(); });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_EQ(dialog.pageWidth, 21);
  EXPECT_EQ(dialog.pageHeight, 0);
  EXPECT_EQ(dialog.quality, 2);
  EXPECT_EQ(dialog.pages, 500);
  EXPECT_EQ(dialog.glue, 0);

  dialog.editSafety->setText("9");
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.shapeCloseMouseDown(); });
  EXPECT_EQ(dialog.exec(), 2);
  // Closing with 2 still reads the fields: safety goes from 5 to the typed 9.
  EXPECT_EQ(dialog.safety, 9);
}

TEST_F(MainWindowTest, ScriptOptionsAndReportForms) {
  TfrmFilterLabOption options;
  options.ApplyLanguage(gEngine->GetLanguage());
  EXPECT_EQ(options.butSave->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_FILTERLABOPTIONS_SAVE));
  EXPECT_FALSE(options.cbCompile->isEnabled());
  EXPECT_EQ(options.cbCompile->count(), 3);
  QTimer::singleShot(0, &options, [&options] { options.butSave->click(); });
  EXPECT_EQ(options.exec(), mrOk);
  // The same form is run a second time, so its earlier mrOk must not linger.
  QTimer::singleShot(0, &options, [&options] { options.butCancel->click(); });
  EXPECT_EQ(options.exec(), mrCancel);
  TfrmReport report;
  report.memoReport->setPlainText("line 1\nline 2");
  EXPECT_EQ(report.memoReport->blockCount(), 2);
}

}  // namespace
}  // namespace tvx::test
