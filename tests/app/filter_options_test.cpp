// The filter options panel on the real engine: layouts built from a filter's descriptors, the
// preview after every change, presets, colours, Apply with undo and the filter brush button.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <memory>

#include "app/filter_options.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "filter_command_spy.h"
#include "controls/my_button.h"
#include "controls/my_color_layer.h"
#include "controls/my_static_text.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/command_manager.h"
#include "engine/command_template.h"
#include "engine/tavrix_ozm.h"
#include "filters/filter_template.h"
#include "filters/filtri.h"
#include "filters/presets.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "engine/surface.h"
#include "surface/surface_data.h"

namespace {

// A colour before two sliders, channel buttons and the first colour. Writes what it was given:
// B = Value[0], G = Value[2], R = Color[0].R, A = 255.
class PanelProbeFilter : public CFilterTemplate32 {
 public:
  static constexpr FilterId kId = 3997;
  // The colour is added first so that it takes place 0, and the sliders use slots 0 and 2 while
  // sitting in places 1 and 2. Place and slot therefore differ for the first slider, and a mix-up
  // of the two shows in the tests.
  PanelProbeFilter() {
    SetIdentity(kId, "03.00.00");
    option.ShowChannels = 1;
    option.ShowColor1 = 1;
    option.AddColor(0, {10, 20, 30, 255}, "__COLORE__");
    option.AddSlider(0, 1, 100, 20, "__RAGGIO__");
    option.AddSlider(2, 0, 255, 7, "__TEMPERATURE__");
  }
  // While set, a run presses Esc as it works (the key reaches the window's event queue).
  static inline std::atomic<bool> pressEsc{false};
  // May run on a worker thread, which is why the Esc key is posted to the window's queue rather
  // than sent: postEvent may be called from any thread and takes ownership of the event.
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    if (pressEsc && frmMain) {
      QCoreApplication::postEvent(frmMain, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    ForEachRow(*progress, *region, [&](int y) {
      for (int x = region->Left; x < region->Right; ++x) {
        uint8_t* d = (*Destination)->GetPixelPtr(x, y);
        // The slider ranges, 1 to 100 and 0 to 255, both fit a byte, so the casts lose nothing.
        d[0] = static_cast<uint8_t>(Work.Value[0]);
        d[1] = static_cast<uint8_t>(Work.Value[2]);
        d[2] = Work.Color[0].R;
        d[3] = 255;
      }
    });
  }
};

// Two colours and no slider.
class ColourProbeFilter : public CFilterTemplate32 {
 public:
  static constexpr FilterId kId = 3996;
  // With no slider the panel has to lay out its swatches from the top, and two colours show the
  // spacing between them.
  ColourProbeFilter() {
    SetIdentity(kId, "03.00.00");
    option.ShowColor1 = 1;
    option.ShowColor2 = 1;
    option.AddColor(0, {1, 2, 3, 255}, "__COLORE__");
    option.AddColor(1, {4, 5, 6, 255}, "__COLORE_DESTINAZIONE__");
  }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    ForEachRow(*progress, *region, [](int) {});
  }
};

using tvx::test::FilterCommandSpy;
// A reference to the spy's own list, so clearing it here also resets what Count sees.
std::vector<tvx::test::s_SeenFilterCommand>& g_seen = FilterCommandSpy::Seen();

// Gives each test a shown window with an 8 by 4 image, the two probe filters in place of real ones
// and a colour dialog that answers from chosenColor. Tests that only want to see what the panel
// asks for install the spy; the others run the real commands.
class FilterOptionsTest : public tvx::test::MainWindowTest {
 protected:
  // The base SetUp comes first because the window and engine used below come from it. The image
  // has to exist before the probes go in, since the filter sets belong to its layer's surfaces.
  void SetUp() override {
    MainWindowTest::SetUp();
    g_seen.clear();
    // The replacement captures this fixture, so the previous chooser is kept and put back in
    // TearDown before the fixture goes away. An empty chosenColor plays the part of a cancelled
    // dialog.
    previousChooser = SetColorChooserFunction([this](TColor initial, QWidget*) -> std::optional<TColor> {
      chooserAsked.push_back(initial);
      return chosenColor;
    });
    window->show();
    int32_t width = 8, height = 4;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    s_TavrixLayer* layer = gEngine->GetProject().imageLayer;
    // Each surface has its own filter set and each set owns its filters, so both get separate
    // probe instances.
    for (CSurface* s : {layer->imageSurface, layer->viewSurface}) {
      s->GetFilters()->ReplaceFilter32(std::make_unique<PanelProbeFilter>());
      s->GetFilters()->ReplaceFilter32(std::make_unique<ColourProbeFilter>());
    }
    panel = window->frameMainRight;
    // Shown and enabled as the catalogue panels and the Filters menu leave it.
    panel->gbFiltriOptions->setEnabled(true);
    panel->gbFiltriOptions->show();
  }
  void TearDown() override {
    SetColorChooserFunction(previousChooser);
    MainWindowTest::TearDown();
  }
  // Commands 15, 16 and 17 only record what they were asked.
  void SpyOnFilterCommands() { FilterCommandSpy::Install(); }
  int Count(int32_t command) const { return FilterCommandSpy::Count(command); }
  s_FiltriOption* ViewOption() { return gEngine->GetFilterParams(PanelProbeFilter::kId); }
  // Packs the bytes B, G, R, A from the lowest up, so the value reads 0xAARRGGBB. The coordinates
  // must lie inside the image; (7, 3) is the last pixel of the 8 by 4 one.
  uint32_t ImagePixel(int x, int y) {
    const uint8_t* p = gEngine->GetProject().imageLayer->imageSurface->GetData()->GetPixelPtr(x, y);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
  }
  // Does what a user's drag does: sets the position, then calls the handler by hand. The index is
  // the place on the panel, not the value slot; with PanelProbeFilter, index 1 changes Value[0].
  void MoveSlider(int index, double position) {
    TMyTrackBarMac* slider = panel->tbOpzione[static_cast<size_t>(index)];
    slider->SetPosition(position);
    slider->OnChange(slider);
  }

  TframeMainRight* panel = nullptr;
  std::optional<TColor> chosenColor;
  std::vector<TColor> chooserAsked;
  TColorChooser previousChooser;
};

TEST_F(FilterOptionsTest, DescriptorsLayOutTheSlidersSwatchesAndPresets) {
  SpyOnFilterCommands();
  s_FiltriValues preset = ViewOption()->Values;
  // Presets are added before the panel is opened, because opening is what fills the list.
  gEngine->GetPresets()->Add(PanelProbeFilter::kId, "Soft", 1, &preset);
  panel->ShowFilterOptions(PanelProbeFilter::kId);

  // The colour descriptor holds place 0: the sliders sit in places 1 and 2.
  EXPECT_FALSE(panel->tbOpzione[0]->isVisibleTo(panel->gbFiltriOptions));
  ASSERT_TRUE(panel->tbOpzione[1]->isVisibleTo(panel->gbFiltriOptions));
  ASSERT_TRUE(panel->tbOpzione[2]->isVisibleTo(panel->gbFiltriOptions));
  for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(panel->tbOpzione[i]->isVisibleTo(panel->gbFiltriOptions)) << i;
  // Place 0 went to the colour, so its slider record has no descriptor to write to.
  EXPECT_EQ(panel->OptionSliders[0].descriptor, nullptr);
  EXPECT_EQ(panel->tbOpzione[1]->Position(), 20);
  EXPECT_EQ(panel->tbOpzione[1]->y(), 54);
  EXPECT_EQ(panel->tbOpzione[1]->Label().toStdString(), gEngine->GetLanguage()->GetText(LANG_FILTEROPTION_RADIUS));
  // The temperature caption has its own text, not "undefined".
  EXPECT_EQ(panel->tbOpzione[2]->Label().toStdString(),
            gEngine->GetLanguage()->GetText(LANG_FILTEROPTION_TEMPERATURE));
  // The swatch goes below the last slider: 88 is the top of place 2, 34 under the 54 of place 1,
  // and 88 + 31 + 4 gives 123. The preset title follows 34 lower at 157 and the list 21 below that
  // at 178.
  EXPECT_EQ(panel->shapeFilterOptionsColor->y(), 88 + 31 + 4);
  EXPECT_TRUE(panel->shapeFilterOptionsColor->isVisibleTo(panel->gbFiltriOptions));
  EXPECT_FALSE(panel->shapeFilterOptionsColor2->isVisibleTo(panel->gbFiltriOptions));
  EXPECT_EQ(panel->shapeFilterOptionsColor->BrushColor(), 0x0A141E);  // B 10, G 20, R 30
  EXPECT_EQ(panel->stPresettingTitle->y(), 123 + 34);
  EXPECT_EQ(panel->cbPresetting->y(), 123 + 34 + 21);
  // One more than the presets added, as entry 0 is the "none" text.
  ASSERT_EQ(panel->cbPresetting->count(), 2);
  EXPECT_EQ(panel->cbPresetting->itemText(0).toStdString(), gEngine->GetLanguage()->GetText(LANG_PRESETTING_NONE));
  EXPECT_EQ(panel->cbPresetting->itemText(1), "Soft");
  EXPECT_TRUE(panel->toolbarChannel->isVisibleTo(panel->gbFiltriOptions));
  EXPECT_TRUE(panel->toolbutChannel_All->isChecked());
  // Opening a filter already previews it once, before anything is changed; later tests clear
  // g_seen after opening for this reason.
  EXPECT_EQ(Count(17), 1);

  // A filter without sliders starts its swatches and presets at the top of the panel.
  gEngine->GetPresets()->Add(ColourProbeFilter::kId, "Warm", 1, &preset);
  panel->ShowFilterOptions(ColourProbeFilter::kId);
  for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(panel->tbOpzione[i]->isVisibleTo(panel->gbFiltriOptions)) << i;
  EXPECT_FALSE(panel->toolbarChannel->isVisibleTo(panel->gbFiltriOptions));
  // The same steps as above from a start of 0: swatches at 0 and 34, title at 68, list at 68 + 21
  // = 89.
  EXPECT_EQ(panel->shapeFilterOptionsColor->y(), 0);
  EXPECT_EQ(panel->shapeFilterOptionsColor2->y(), 34);
  EXPECT_EQ(panel->shapeFilterOptionsColor2->BrushColor(), 0x040506);
  EXPECT_EQ(panel->stPresettingTitle->y(), 68);
  EXPECT_EQ(panel->cbPresetting->y(), 89);
  ASSERT_EQ(panel->cbPresetting->count(), 2);
  EXPECT_EQ(panel->cbPresetting->itemText(1), "Warm");
  // A filter without presets hides the list.
  panel->ShowFilterOptions(36);
  EXPECT_FALSE(panel->cbPresetting->isVisibleTo(panel->gbFiltriOptions));
}

TEST_F(FilterOptionsTest, EveryChangePreviewsTheSlotOfItsDescriptor) {
  SpyOnFilterCommands();
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  g_seen.clear();

  MoveSlider(1, 37);
  ASSERT_EQ(Count(17), 1);
  EXPECT_EQ(g_seen.back().filterId, PanelProbeFilter::kId);
  EXPECT_EQ(g_seen.back().values.Value[0], 37);
  EXPECT_EQ(g_seen.back().values.Value[1], 0);
  // The chosen value is written back into the descriptor's Default, which is how reopening the
  // filter further down shows 37 instead of 20.
  EXPECT_EQ(panel->OptionSliders[1].descriptor->Default, 37);

  // A colour change previews every slider again, each into its own slot.
  chosenColor = 0x0000C8;  // R 200
  panel->shapeFilterOptionsColorMouseUp(panel->shapeFilterOptionsColor);
  ASSERT_EQ(Count(17), 2);
  EXPECT_EQ(chooserAsked.back(), 0x0A141E);
  // The first slider's value must survive the colour change, and slot 1, which no descriptor uses,
  // must stay 0.
  EXPECT_EQ(g_seen.back().values.Value[0], 37);
  EXPECT_EQ(g_seen.back().values.Value[1], 0);
  EXPECT_EQ(g_seen.back().values.Value[2], 7);
  // A TColor keeps red in its lowest byte, so 0x0000C8 becomes B 0, G 0, R 200, with alpha filled
  // in as 255.
  EXPECT_EQ(g_seen.back().values.Color[0], (s_FilterColor{0, 0, 200, 255}));
  // A cancelled dialog changes nothing.
  chosenColor.reset();
  panel->shapeFilterOptionsColorMouseUp(panel->shapeFilterOptionsColor);
  EXPECT_EQ(Count(17), 2);
  EXPECT_EQ(panel->shapeFilterOptionsColor->BrushColor(), 0x0000C8);

  // Channels: Red alone sets the mask to 1.
  panel->toolbutChannel_Red->click();
  EXPECT_EQ(Count(17), 3);
  EXPECT_EQ(g_seen.back().values.ChannelMask, kChannelRed);
  EXPECT_TRUE(panel->toolbutChannel_Red->isChecked());
  EXPECT_FALSE(panel->toolbutChannel_All->isChecked());

  // Reopening the filter shows the last chosen value.
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  EXPECT_EQ(panel->tbOpzione[1]->Position(), 37);
  EXPECT_TRUE(panel->toolbutChannel_Red->isChecked());
  EXPECT_FALSE(panel->toolbutChannel_Green->isChecked());
}

// A preset reaches the filter by way of the sliders: closing the list moves each slider to the
// value in its own slot, then one preview is sent for them all together.
TEST_F(FilterOptionsTest, PresetsSetTheSlidersFromTheirSlotsAndPreviewOnce) {
  SpyOnFilterCommands();
  s_FiltriValues first = ViewOption()->Values, second = ViewOption()->Values;
  first.Value[0] = 11;
  second.Value[0] = 64;
  second.Value[1] = 99;  // no slider reads slot 1
  second.Value[2] = 130;
  gEngine->GetPresets()->Add(PanelProbeFilter::kId, "One", 1, &first);
  gEngine->GetPresets()->Add(PanelProbeFilter::kId, "Two", 2, &second);
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  g_seen.clear();

  panel->cbPresetting->setCurrentIndex(0);
  panel->cbPresettingCloseUp();
  // Entry 0 is "none": picking it leaves the sliders alone and sends no preview.
  EXPECT_TRUE(g_seen.empty());

  panel->cbPresetting->setCurrentIndex(2);
  panel->cbPresettingCloseUp();
  ASSERT_EQ(Count(17), 1);
  // List entry 2 is the preset "Two", since "none" takes entry 0. Place 1 reads its slot 0, which
  // holds 64, and place 2 its slot 2, which holds 130.
  EXPECT_EQ(panel->tbOpzione[1]->Position(), 64);
  EXPECT_EQ(panel->tbOpzione[2]->Position(), 130);
  EXPECT_EQ(g_seen.back().values.Value[0], 64);
  // The preset's 99 does not arrive, because only slots with a slider are taken over from it.
  EXPECT_EQ(g_seen.back().values.Value[1], 0);
  EXPECT_EQ(g_seen.back().values.Value[2], 130);
}

// Runs without the spy, so the real Apply writes to the image and the pixel proves that both
// sliders and the colour reached the filter.
TEST_F(FilterOptionsTest, ApplyRunsOnTheImageWithUndo) {
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  const uint32_t before = ImagePixel(7, 3);
  MoveSlider(1, 37);
  MoveSlider(2, 120);
  chosenColor = 0x0000C8;
  panel->shapeFilterOptionsColorMouseUp(panel->shapeFilterOptionsColor);

  panel->butFilterAll->OnClick(panel->butFilterAll);
  // 37 is 0x25, 120 is 0x78 and 200 is 0xC8, which under alpha 0xFF gives 0xFFC87825. The first
  // and last pixels are both checked, so the run has to cover the whole image.
  EXPECT_EQ(ImagePixel(0, 0), 0xFFC87825u);  // B 37, G 120, R 200
  EXPECT_EQ(ImagePixel(7, 3), 0xFFC87825u);
  window->ExecuteCommand(35);  // undo answers null
  EXPECT_EQ(ImagePixel(7, 3), before);
}

TEST_F(FilterOptionsTest, EscDuringApplyLeavesTheImageAndThePanel) {
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  const uint32_t before = ImagePixel(7, 3);
  MoveSlider(1, 37);
  // Qt makes its keyboard device with the first key event: here, not on the filter's worker.
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  PanelProbeFilter::pressEsc = true;
  panel->butFilterAll->OnClick(panel->butFilterAll);
  // The flag is static and would cancel the second Apply below, and those of later tests, if it
  // stayed set.
  PanelProbeFilter::pressEsc = false;
  EXPECT_EQ(ImagePixel(0, 0), before);
  EXPECT_EQ(ImagePixel(7, 3), before);
  // Nothing was recorded for undo, and the panel still works: the next Apply goes through.
  window->ExecuteCommand(35);
  EXPECT_EQ(ImagePixel(7, 3), before);
  EXPECT_EQ(panel->CurrentFilterId, PanelProbeFilter::kId);
  EXPECT_TRUE(panel->gbFiltriOptions->isVisible());
  panel->butFilterAll->OnClick(panel->butFilterAll);
  // Only the blue byte is compared, as it alone carries the moved slider; green and red come from
  // the probe's defaults.
  EXPECT_EQ(ImagePixel(7, 3) & 0xFFu, 37u);
}

// A command that, while the engine is busy with it, lets the user act on the panel.
class ReentrantCommand : public CCommandTemplate {
 public:
  ReentrantCommand(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) {}
  // Static because the command manager creates the command through a factory, leaving the test no
  // instance to set it on.
  static inline std::function<void()> duringRun;
  CommandResult Execute(s_CommandParams*) override {
    if (duringRun) duringRun();
    static int32_t ok = 1;
    return &ok;
  }
};

// The test acts on the panel from inside command 15, when the engine is already busy. Opening
// another filter must leave the current one shown, and a second command must be refused with null.
TEST_F(FilterOptionsTest, WhileTheEngineIsBusyTheOptionsStayAsTheyWere) {
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  MoveSlider(1, 44);
  // Installed only after the slider was moved, so that change still goes through with the engine
  // idle.
  gEngine->GetCommandManager()->Install(
      15, [](int32_t cid, CTavrixOzm* e) -> CCommandTemplate* { return new ReentrantCommand(cid, e); });
  int32_t shownDuringRun = 0;
  double sliderDuringRun = 0;
  bool previewRefused = false;
  ReentrantCommand::duringRun = [&] {
    // A catalogue choice and a slider change while Apply runs.
    panel->ShowFilterOptions(ColourProbeFilter::kId);
    shownDuringRun = panel->CurrentFilterId;
    // Read before the slider is moved to 90 below, so 44 proves that the refused filter change did
    // not touch it.
    sliderDuringRun = panel->tbOpzione[1]->Position();
    MoveSlider(1, 90);
    int32_t id = PanelProbeFilter::kId;
    previewRefused = window->ExecuteCommand(17, &id) == nullptr;
  };
  panel->butFilterAll->OnClick(panel->butFilterAll);
  // The function refers to this test's local variables, so it must not outlive them in the static
  // member.
  ReentrantCommand::duringRun = nullptr;
  EXPECT_EQ(shownDuringRun, PanelProbeFilter::kId);
  EXPECT_EQ(sliderDuringRun, 44);
  EXPECT_TRUE(previewRefused);
  // ColourProbeFilter has no sliders and would have hidden this one.
  EXPECT_TRUE(panel->tbOpzione[1]->isVisibleTo(panel->gbFiltriOptions));
}

// The filter brush button keeps the Art and Retouch workspaces but moves from Color to Retouch,
// then selects tool mode 130 and closes the options.
TEST_F(FilterOptionsTest, BrushButtonPreparesTheFilterBrushPerWorkspace) {
  SpyOnFilterCommands();
  struct Case {
    TWorkspace from;
    TWorkspace expected;
  };
  for (const Case c : {Case{wsArt, wsArt}, Case{wsColor, wsRetouch}, Case{wsRetouch, wsRetouch}}) {
    window->toolbutCategorieClick(window->WorkspaceButton(c.from));
    // The button hides and disables the options box at the end of each round, so the next round
    // has to open it again.
    panel->gbFiltriOptions->setEnabled(true);
    panel->gbFiltriOptions->show();
    panel->ShowFilterOptions(PanelProbeFilter::kId);
    MoveSlider(1, 55);
    g_seen.clear();
    panel->butFilterBrush->OnClick(panel->butFilterBrush);
    ASSERT_EQ(Count(16), 1);
    EXPECT_EQ(g_seen.back().values.Value[0], 55);  // the image set's record
    EXPECT_TRUE(window->WorkspaceButton(c.expected)->isChecked()) << c.from;
    EXPECT_EQ(window->GetToolMode(), 130);
    EXPECT_FALSE(panel->gbFiltriOptions->isVisible());
    EXPECT_FALSE(panel->gbFiltriOptions->isEnabled());
  }
}

TEST_F(FilterOptionsTest, WithoutAnImageTheButtonsDoNothing) {
  SpyOnFilterCommands();
  window->SetToolMode(130, 0);
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  MoveSlider(1, 40);  // a slider change leaves the filter brush tool
  EXPECT_EQ(window->GetToolMode(), 0);

  // Makes a new window that has no image yet. The panel pointer belonged to the former window and
  // is fetched again, and the spy is installed anew.
  MakeWindow();
  window->show();
  panel = window->frameMainRight;
  SpyOnFilterCommands();
  g_seen.clear();
  panel->ShowFilterOptions(PanelProbeFilter::kId);
  EXPECT_EQ(panel->CurrentFilterId, PanelProbeFilter::kId);
  // The filter id is remembered without an image, but there is no option record, so neither
  // opening nor the two buttons send a command.
  EXPECT_EQ(panel->CurrentFilterOption, nullptr);
  panel->butFilterAll->OnClick(panel->butFilterAll);
  panel->butFilterBrush->OnClick(panel->butFilterBrush);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(FilterOptionsTest, BuiltInPresetsAreOfferedInTheirOrder) {
  panel->ShowFilterOptions(27);
  // "None" and three built-in presets, which puts the first of them at index 1.
  ASSERT_EQ(panel->cbPresetting->count(), 4);
  EXPECT_EQ(panel->cbPresetting->itemText(1), "NIGHT");
  EXPECT_EQ(panel->cbPresetting->itemText(3), "FOG");
  panel->cbPresetting->setCurrentIndex(1);
  panel->cbPresettingCloseUp();
  EXPECT_EQ(panel->tbOpzione[0]->Position(), -57);

  // Each row holds a filter id, a preset number counted from 1, and the values expected in the
  // first four slots.
  struct Case {
    FilterId filter;
    int n;
    int32_t values[4];
  };
  const Case cases[] = {{753, 3, {18, 32, 54, 0}},   {30, 1, {0, -100, 0, 0}}, {116, 2, {51, 14, 30, 30}},
                        {902, 3, {55, -2, 6, 4}},    {47, 2, {22, 236, -44, 0}}};
  CTavrixPresettingFilter* presets = gEngine->GetPresets();
  for (const Case& c : cases) {
    const s_FiltriValues* values = presets->GetPreset(c.filter, c.n);
    ASSERT_NE(values, nullptr) << c.filter;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values->Value[i], c.values[i]) << c.filter << " " << i;
    // Built-in presets leave the channel mask as a fresh record has it.
    EXPECT_EQ(values->ChannelMask, s_FiltriValues().ChannelMask);
  }
  // Filter 47 ends at preset 2; a number past the end answers null.
  EXPECT_EQ(presets->GetPreset(47, 3), nullptr);
  EXPECT_EQ(presets->GetPresetList(721)->Count(), 3);
}

TEST_F(FilterOptionsTest, ShowFilterPanelOpensOnlyTheKnownCategories) {
  // SetUp left the box shown, so without hiding it first the refusal of category 6 could not be
  // seen.
  panel->gbFiltriOptions->hide();
  panel->ShowFilterPanel(27, 6, "Gamma");
  EXPECT_EQ(panel->CurrentFilterId, -1);
  EXPECT_FALSE(panel->gbFiltriOptions->isVisible());
  panel->ShowFilterPanel(27, 0, "Gamma");
  EXPECT_EQ(panel->CurrentFilterId, 27);
  EXPECT_TRUE(panel->gbFiltriOptions->isVisible());
  EXPECT_TRUE(panel->gbFiltriOptions->isEnabled());
  EXPECT_EQ(panel->gbFiltriOptions->Caption(), "Gamma");
  // Under the caption bar of the retouch filters panel, which is now open.
  TMyGroupBox* filters = panel->Panel("gbFiltri");
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(panel->PanelSlots[2].expanded, 1);
  // The options box lies over the body of the filters panel and leaves its caption bar free.
  EXPECT_EQ(panel->gbFiltriOptions->y(), filters->y() + filters->CaptionHeight());
}

TEST_F(FilterOptionsTest, ANewImageWhileShownRebuildsThePanel) {
  SpyOnFilterCommands();
  int32_t width = 6, height = 6;
  // A new image brings a new filter set with the built-in defaults: the next change rebuilds the
  // panel from it (and previews that) instead of writing into the old set's record.
  panel->ShowFilterOptions(27);
  const double start = panel->tbOpzione[0]->Position();
  // This change goes into the first image's filter set and is lost with it, which is why start,
  // not start + 10, is expected later.
  MoveSlider(0, start + 10);
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  g_seen.clear();
  MoveSlider(0, start + 20);
  ASSERT_EQ(Count(17), 1);
  // The move to start + 20 only triggers the rebuild: its value is dropped, and the single preview
  // carries the new set's default.
  EXPECT_EQ(g_seen.back().values.Value[0], start);
  EXPECT_EQ(panel->tbOpzione[0]->Position(), start);
  // Compares addresses: the panel must now point at the record of the current set, since the old
  // one went with its image.
  EXPECT_EQ(panel->CurrentFilterOption, gEngine->GetFilterParams(27));

  // Apply after another new image rebuilds too and applies nothing.
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  g_seen.clear();
  panel->butFilterAll->OnClick(panel->butFilterAll);
  EXPECT_EQ(Count(15), 0);
  EXPECT_EQ(Count(17), 1);
}

// Names must match exactly, including case and the closing underscores. Anything else, an empty or
// a null name included, gets the "undefined" text rather than a null caption.
TEST_F(FilterOptionsTest, ParamCaptionsReadTheirTexts) {
  const std::pair<const char*, int16_t> cases[] = {{"__DENSITA__", LANG_FILTEROPTION_DENSITY},
                                                   {"__COLORE_DESTINAZIONE__", LANG_FILTEROPTION_COLORDEST},
                                                   {"__FINE__", LANG_FILTEROPTION_END},
                                                   {"__INIZIO__", LANG_FILTEROPTION_BEGIN},
                                                   {"__TEMPERATURE__", LANG_FILTEROPTION_TEMPERATURE},
                                                   {"__raggio__", LANG_FILTEROPTION_UNDEFINED},
                                                   {"__COLORE", LANG_FILTEROPTION_UNDEFINED},
                                                   {"", LANG_FILTEROPTION_UNDEFINED},
                                                   {nullptr, LANG_FILTEROPTION_UNDEFINED}};
  for (const auto& [name, id] : cases) {
    EXPECT_STREQ(window->GetParamCaption(name), gEngine->GetLanguage()->GetText(id)) << (name ? name : "null");
  }
}

// {1, 2, 3} is B, G, R and gives 0x010203 with blue in the highest of the three bytes. TColor has
// no alpha, so the 0 is dropped on the way there and 255 is set on the way back.
TEST(FilterOptionColours, BgraAndColourConvertBothWays) {
  EXPECT_EQ(TframeMainRight::BgraToColor({1, 2, 3, 0}), 0x010203);
  EXPECT_EQ(TframeMainRight::ColorToBgra(0x010203), (s_FilterColor{1, 2, 3, 255}));
}

}  // namespace

namespace {

TEST_F(FilterOptionsTest, PhotoBrushSwatchTakesTheChosenColour) {
  TFilterSwatch swatch(panel);
  swatch.SetBrushColor(0x102030);
  chosenColor = std::nullopt;  // cancelled: nothing changes
  panel->shapePhotoColorMouseUp(&swatch);
  EXPECT_EQ(swatch.BrushColor(), TColor(0x102030));
  chosenColor = 0x00C800;
  panel->shapePhotoColorMouseUp(&swatch);
  EXPECT_EQ(swatch.BrushColor(), TColor(0x00C800));
  // The dialog starts from the swatch's current colour. Both calls see 0x102030, since the
  // cancelled first one left it as it was.
  EXPECT_EQ(chooserAsked, (std::vector<TColor>{0x102030, 0x102030}));
  EXPECT_EQ(panel->RememberedPhotoBrush, 0);  // none stays none
}

}  // namespace
