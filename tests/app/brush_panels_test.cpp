/*
 * Presses brush tips, toggles and sliders in the right frame and checks the commands recorded in
 * `sent`. A tip press sends the colour as command 167 and then a settings record: 164 for the
 * photo and art brushes, 165 for the helper, 166 for the cut-out. The tool mode follows from the
 * toggles and from whether the engine holds a filter preview. Once a tip is active, later changes
 * send the brush again without another press, until the tool is switched off. `sent` is cleared
 * before a step so that only that step's commands are judged. Two tests cover the pictures of the
 * tip strips instead.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <vector>

#include "app/retouch_test_support.h"
#include "app/brush_tool_button.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "controls/my_color_box_edited.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/brush_settings.h"
#include "engine/tavrix_ozm.h"
#include "panels/brush_panels.h"

namespace tvx::test {
namespace {

class BrushPanelsTest : public RetouchPanelTest {
 protected:
  // Filters `sent` down to the brush records, the preview command 16 and the view command 11,
  // keeping their order. A test can then compare a whole sequence, such as {167, 164} for a photo
  // tip, while unrelated commands do not disturb it.
  std::vector<int32_t> BrushIds() const {
    std::vector<int32_t> ids;
    for (const s_SentCommand& s : sent)
      if (s.id == 11 || s.id == 16 || (s.id >= 164 && s.id <= 167)) ids.push_back(s.id);
    return ids;
  }
  static void Press(QWidget* tip) {
    // The event goes straight to the tip widget and sendEvent returns after it is handled, so the
    // commands are already in `sent` when Press returns.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), tip->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tip, &press);
  }
};

// Checks the fields that hold the same values for all four brush panels. The colour bytes stay
// zero here because the colour travels separately in command 167.
void ExpectCommonRecord(const s_BrushSettings& s) {
  EXPECT_EQ(s.slot, -1);
  EXPECT_EQ(s.unused, 0);
  EXPECT_EQ(s.colour[0] | s.colour[1] | s.colour[2] | s.colour[3], 0);
  EXPECT_EQ(s.tail[0], 1);
  EXPECT_EQ(s.tail[1], 255);
  EXPECT_EQ(s.tail[2], 0);
}

TEST_F(BrushPanelsTest, PhotoBrushModesByButtonsAndPreview) {
  MakeImage();
  struct Case {
    bool eraser, clone, cloneFilter, edge, preview;
    int32_t tip;
    TToolMode mode;
    uint8_t render;
    uint16_t flags;
  };
  // The eraser sets flag 0x200 and edge sets 4, so the last row gives 0x200 + 4 = 0x204. Mode 201
  // with render mode 3 needs a clone toggle together with either the eraser or a preview; a
  // preview alone gives 130 with render mode 2.
  const Case cases[] = {
      {false, false, false, false, false, 0, 111, 0, 0},       // colour brush
      {true, false, false, false, false, 3, 140, 2, 0x200},    // eraser
      {true, true, false, false, false, 1, 201, 3, 0x200},     // eraser with clone
      {false, false, false, false, true, 6, 130, 2, 0},        // filter brush
      {false, true, false, false, true, 2, 201, 3, 0},         // clone
      {false, false, true, false, true, 2, 201, 3, 0},         // clone through the filter
      {false, true, false, false, false, 4, 111, 0, 0},        // clone without a preview paints colour
      {false, false, false, true, false, 5, 111, 0, 4},        // edge-aware
      {true, false, false, true, false, 0, 140, 2, 0x204},
  };
  right->shapePhotoColor->SetBrushColor(0x336699);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tip " << c.tip << " mode " << c.mode);
    // The preview outlives a row, so each row has to create one with command 16 or free the one
    // left behind; otherwise a colour row after a filter row would get the wrong mode.
    if (c.preview) {
      int32_t plain = 0;
      window->ExecuteCommand(16, &plain);
    } else {
      gEngine->FreeFilterPreview();
    }
    right->toolbutPhoto_Eraser->setChecked(c.eraser);
    right->toolbutPhoto_Clone->setChecked(c.clone);
    right->toolbutPhoto_CloneFilter->setChecked(c.cloneFilter);
    right->toolbutPhoto_Edge->setChecked(c.edge);
    // Cleared after the preview and the toggles are set, so anything they send is not counted with
    // the press.
    sent.clear();
    Press(right->shapeBrushPhoto[static_cast<size_t>(c.tip)]);
    EXPECT_EQ(window->GetToolMode(), c.mode);
    EXPECT_EQ(BrushIds(), (std::vector<int32_t>{167, 164}));
    ASSERT_NE(Last(167), nullptr);
    // The colour 0x336699 is sent as red, green, blue, then a fixed 255.
    EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{0x33, 0x66, 0x99, 255}));
    const s_BrushSettings s = Last(164)->As<s_BrushSettings>();
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.renderMode, c.render);
    EXPECT_EQ(s.flags, c.flags);
    EXPECT_EQ(s.size, 50);
    EXPECT_EQ(s.opacity, 100);
    EXPECT_EQ(s.edgeTolerance, 32);
    EXPECT_EQ(s.hardness, panels::kTipHardness[c.tip]);
    ExpectCommonRecord(s);
    EXPECT_EQ(right->PhotoTipIndex, c.tip);
  }
  // The record's bytes as the engine reads them: kind, a zero byte, the flags, the render mode.
  const std::vector<uint8_t>& bytes = Last(164)->p1;
  // These bytes come from the last row, the eraser with edge: its flags 0x204 are stored low byte
  // first, as 0x04 and 0x02, followed by render mode 2.
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 0x04);
  EXPECT_EQ(bytes[3], 0x02);
  EXPECT_EQ(bytes[4], 2);
}

TEST_F(BrushPanelsTest, ArtBrushHardnessColourAndPreviewDrop) {
  MakeImage();
  struct Case {
    int32_t type;
    bool dry, water, eraser;
    uint8_t kind;
    int32_t hardness;
    TToolMode mode;
  };
  // Type 2 gives kind 3, type 3 gives kind 4 and the others kind 1. Hardness depends on the
  // toggles as well: type 1 goes from 100 when dry to 0 with water.
  const Case cases[] = {
      {0, false, false, false, 1, 80, 111}, {1, true, false, false, 1, 100, 111}, {2, false, true, false, 3, 30, 111},
      {1, false, true, false, 1, 0, 111},   {3, false, false, false, 4, 80, 111}, {4, true, false, true, 1, 100, 140},
  };
  right->pickColor->SetColorSelect(0x0000FF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    right->toolbutArt_Dry->setChecked(c.dry);
    right->toolbutArt_Water->setChecked(c.water);
    right->toolbutArt_Eraser->setChecked(c.eraser);
    sent.clear();
    Press(right->shapeBrushArt[static_cast<size_t>(c.type)]);
    EXPECT_EQ(window->GetToolMode(), c.mode);
    const s_BrushSettings s = Last(164)->As<s_BrushSettings>();
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.hardness, c.hardness);
    EXPECT_EQ(s.flags, c.eraser ? 0x200 : 0);
    EXPECT_EQ(s.renderMode, c.eraser ? 2 : 0);
    EXPECT_EQ(s.edgeTolerance, 0);
    ExpectCommonRecord(s);
    EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{0, 0, 255, 255}));
  }
  // Dry and water are a pair: one pressed lets the other go.
  right->toolbutArt_Dry->setChecked(true);
  right->toolbutArt_Water->setChecked(true);
  EXPECT_FALSE(right->toolbutArt_Dry->isChecked());
  // Water and eraser are released so that the preview alone decides the next mode; with the eraser
  // on it would be an erasing mode, not 130.
  right->toolbutArt_Water->setChecked(false);
  right->toolbutArt_Eraser->setChecked(false);

  // With a filter preview the art brush paints the filter; a new colour drops the preview.
  int32_t plain = 0;
  window->ExecuteCommand(16, &plain);
  // The tip pressed in the last row is still active, so the change handler sends the brush again
  // without a press.
  right->tbBrushArt_Change();
  EXPECT_EQ(window->GetToolMode(), 130);
  right->pickColor->OnColorChange(right->pickColor, 0x00FF00);
  EXPECT_EQ(gEngine->HasFilterPreview(), 0);
  EXPECT_EQ(window->GetToolMode(), 111);
  EXPECT_EQ(Last(164)->As<s_BrushSettings>().renderMode, 0);
}

TEST_F(BrushPanelsTest, HelperAndCutoutBrushes) {
  MakeImage();
  // The helper paints in grey: the slider position becomes all three colour bytes, so 200 gives
  // 200, 200, 200, 255.
  right->tbBrushAssistente_Color->SetPosition(200);
  right->toolbutHelper_Edge->click();
  EXPECT_FALSE(right->tbBrushAssistente_Tollerance->isHidden());
  sent.clear();
  Press(right->shapeBrushHelper[3]);
  EXPECT_EQ(window->GetToolMode(), 160);
  EXPECT_EQ(BrushIds(), (std::vector<int32_t>{167, 165}));
  EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{200, 200, 200, 255}));
  s_BrushSettings s = Last(165)->As<s_BrushSettings>();
  EXPECT_EQ(s.flags, 4);
  EXPECT_EQ(s.hardness, 50);
  EXPECT_EQ(s.renderMode, 0);
  ExpectCommonRecord(s);
  // The grey slider sends the brush again with the new grey.
  right->tbBrushAssistente_Color->SetPosition(10);
  right->tbBrushAssistente_Color->OnChange(right->tbBrushAssistente_Color);
  EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{10, 10, 10, 255}));

  // Cut-out: the grey of the chosen button, opacity 100 whatever, then the cut-out view.
  sent.clear();
  Press(right->shapeBrushScontorno[6]);
  EXPECT_EQ(window->GetToolMode(), 155);
  EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{255, 255, 255, 255}));
  // Tip 6 stays active, so the click alone sends the brush again, now in grey 128 instead of 255.
  right->toolbutBrushScontorno_Edge->click();
  EXPECT_TRUE(right->toolbutBrushScontorno_Edge->isChecked());
  EXPECT_FALSE(right->toolbutBrushScontorno_In->isChecked());
  EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{128, 128, 128, 255}));
  s = Last(166)->As<s_BrushSettings>();
  EXPECT_EQ(s.opacity, 100);
  EXPECT_EQ(s.hardness, 25);
  ASSERT_NE(Last(11), nullptr);
  EXPECT_EQ(Last(11)->As<int32_t>(), 64);
  // The view command has to be the last one sent, after the colour and the brush record.
  EXPECT_EQ(sent.back().id, 11);
}

TEST_F(BrushPanelsTest, SlidersAndTogglesBeforeAnyTipSendNothing) {
  MakeImage();
  // No tip has been pressed yet, so these changes only alter the controls; the values are read
  // when a tip is pressed.
  right->tbBrushPhoto_Dim->SetPosition(300);
  right->tbBrushArt_Opacity->SetPosition(20);
  right->tbBrushAssistente_Dim->SetPosition(30);
  right->tbBrushScontorno_Dim->SetPosition(40);
  right->toolbutPhoto_Eraser->click();
  right->toolbutArt_Eraser->click();
  right->toolbutBrushScontorno_Out->click();
  EXPECT_TRUE(BrushIds().empty());
  // A tip then takes the slider values, rounded.
  right->tbBrushPhoto_Dim->SetPosition(1023.6);
  Press(right->shapeBrushPhoto[0]);
  EXPECT_EQ(Last(164)->As<s_BrushSettings>().size, 1024);
  // Switching the tool off forgets every tip: the sliders send nothing again.
  window->SetToolMode(0, 0);
  // An index of -1 stands for no active tip, the state in which slider changes send nothing.
  EXPECT_EQ(right->PhotoTipIndex, -1);
  sent.clear();
  right->tbBrushPhoto_Dim->SetPosition(10);
  EXPECT_TRUE(BrushIds().empty());
}

TEST_F(BrushPanelsTest, EdgeButtonShowsTolerance) {
  EXPECT_TRUE(right->tbBrushPhoto_Tollerance->isHidden());
  right->toolbutPhoto_Edge->click();
  EXPECT_FALSE(right->tbBrushPhoto_Tollerance->isHidden());
  right->toolbutPhoto_Edge->click();
  EXPECT_TRUE(right->tbBrushPhoto_Tollerance->isHidden());
}

TEST_F(BrushPanelsTest, CloneButtonMakesPlainSourceAndClones) {
  MakeImage();
  Press(right->shapeBrushPhoto[0]);
  sent.clear();
  // Unlike setChecked in the mode table, where clone without a preview stays at mode 111, a real
  // click first makes a preview with command 16 and value 0. That is why the mode becomes 201
  // here.
  right->toolbutPhoto_Clone->click();
  ASSERT_NE(Last(16), nullptr);
  EXPECT_EQ(Last(16)->As<int32_t>(), 0);
  EXPECT_EQ(window->GetToolMode(), 201);
  EXPECT_EQ(Last(164)->As<s_BrushSettings>().renderMode, 3);
  // Clone and clone-through-filter are a pair.
  right->toolbutPhoto_CloneFilter->click();
  EXPECT_FALSE(right->toolbutPhoto_Clone->isChecked());
}

TEST_F(BrushPanelsTest, TipHighlightCopiesTheTipFromTheSelectedStrip) {
  QImage plain(306, 88, QImage::Format_ARGB32), selected(306, 88, QImage::Format_ARGB32);
  plain.fill(0xFF101010);
  selected.fill(0xFFF0F0F0);
  for (int32_t panel = 0; panel < 4; ++panel) right->SetTipStrips(panel, plain, selected);
  // A cell's edges are index * 306 / cells, rounded down. Photo tip 6 starts at 6 * 306 / 7 = 262
  // and ends at 306; art tip 4 starts at 4 * 306 / 5 = 244. Art type 9 lights the first cell,
  // columns 0 to 60.
  struct Case {
    int32_t panel;
    int32_t index;
    int left, right;  // the highlighted columns [left, right)
  };
  // Seven cells of 306 / 7 pixels (43 or 44 wide), five of the art strip; art types past 4 light tip 1.
  const Case cases[] = {{0, 0, 0, 43}, {0, 6, 262, 306}, {2, 3, 131, 174}, {3, 1, 43, 87},
                        {1, 4, 244, 306}, {1, 9, 0, 61}, {1, 1, 61, 122}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panel << "/" << c.index);
    switch (c.panel) {
      case 0: right->HighlightPhotoTip(c.index); break;
      case 1: right->HighlightArtTip(c.index); break;
      case 2: right->HighlightHelperTip(c.index); break;
      default: right->HighlightCutoutTip(c.index); break;
    }
    const QImage& shown = right->imgBrushTips[static_cast<size_t>(c.panel)]->Picture.Image();
    // Probes both sides of each edge and the outer columns, so a highlight one pixel too wide or
    // too narrow fails. For the first and last cells a probe falls outside the picture and is
    // skipped.
    for (int x : {0, c.left - 1, c.left, c.right - 1, c.right, 305}) {
      if (x < 0 || x > 305) continue;
      const uint32_t want = x >= c.left && x < c.right ? 0xFFF0F0F0 : 0xFF101010;
      EXPECT_EQ(shown.pixel(x, 0), want) << x;
      EXPECT_EQ(shown.pixel(x, 87), want) << x;
    }
  }
  right->HighlightPhotoTip(-1);
  EXPECT_EQ(right->imgBrushTips[0]->Picture.Image().pixel(10, 10), 0xFF101010u);
}

// Every tool change sends each strip its highlight again: a strip that already shows it keeps its
// picture as it is, while another tip, no tip or new strips draw it anew.
TEST_F(BrushPanelsTest, TipHighlightShownAgainDrawsNothing) {
  QImage plain(306, 88, QImage::Format_ARGB32), selected(306, 88, QImage::Format_ARGB32);
  plain.fill(0xFF101010);
  selected.fill(0xFFF0F0F0);
  right->SetTipStrips(0, plain, selected);
  // Held by reference, so each later read sees the strip's current picture.
  const QImage& shown = right->imgBrushTips[0]->Picture.Image();
  right->HighlightPhotoTip(2);
  // QImage changes its cache key when its pixels are altered, so an equal key shows that nothing
  // was drawn, which comparing pixels could not tell.
  const qint64 drawn = shown.cacheKey();
  right->HighlightPhotoTip(2);
  EXPECT_EQ(shown.cacheKey(), drawn);
  // Tip 2 covers columns 87 to 130, so column 100 lies inside the highlight and column 10 outside
  // it.
  EXPECT_EQ(shown.pixel(100, 10), 0xFFF0F0F0u);
  right->HighlightPhotoTip(-1);
  EXPECT_EQ(shown.pixel(100, 10), 0xFF101010u);
  const qint64 none = shown.cacheKey();
  window->SetToolMode(0, 0);  // sends -1 to every strip
  EXPECT_EQ(shown.cacheKey(), none);
  right->HighlightPhotoTip(2);
  EXPECT_EQ(shown.pixel(100, 10), 0xFFF0F0F0u);
  // New strips show at once and are highlighted again, even for the same tip.
  plain.fill(0xFF202020);
  selected.fill(0xFFE0E0E0);
  right->SetTipStrips(0, plain, selected);
  EXPECT_EQ(shown.pixel(100, 10), 0xFF202020u);
  // The same tip as before the strips changed: SetTipStrips has to forget the shown highlight, or
  // this call would be taken for a repeat and skipped.
  right->HighlightPhotoTip(2);
  EXPECT_EQ(shown.pixel(100, 10), 0xFFE0E0E0u);
  EXPECT_EQ(shown.pixel(10, 10), 0xFF202020u);
}

TEST_F(BrushPanelsTest, FilterOptionsPanelIsTurnedIntoTheBrushFirst) {
  MakeImage();
  // Opens the options of filter 27. The tip press below must close this panel and send 27 as the
  // preview command, which is what turns the mode to 130 instead of plain colour.
  right->ShowFilterPanel(27, 0, "gamma");
  ASSERT_FALSE(right->gbFiltriOptions->isHidden());
  sent.clear();
  Press(right->shapeBrushPhoto[2]);
  EXPECT_TRUE(right->gbFiltriOptions->isHidden());
  ASSERT_NE(Last(16), nullptr);
  EXPECT_EQ(Last(16)->As<int32_t>(), 27);
  EXPECT_EQ(window->GetToolMode(), 130);
  EXPECT_EQ(Last(164)->As<s_BrushSettings>().hardness, 66);
}

TEST_F(BrushPanelsTest, PhotoSwatchChoosesTheBrushColour) {
  MakeImage();
  Press(right->shapeBrushPhoto[1]);
  // Stands in for the colour dialog, which would otherwise wait for a user.
  const TColorChooser previous = SetColorChooserFunction([](TColor, QWidget*) { return std::optional<TColor>(0x0080FF); });
  sent.clear();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(right->shapePhotoColor, &release);
  // Restored before the assertions, since a failing ASSERT leaves the test at once and would keep
  // the replacement for later tests.
  SetColorChooserFunction(previous);
  ASSERT_NE(Last(167), nullptr);
  EXPECT_EQ(Last(167)->p1, (std::vector<uint8_t>{0x00, 0x80, 0xFF, 255}));
  // 75 is the hardness of tip 1, pressed at the start: choosing a colour sends the active brush
  // again.
  EXPECT_EQ(Last(164)->As<s_BrushSettings>().hardness, 75);
}

}  // namespace
}  // namespace tvx::test
