// Filters on the project: size scaling and slider clamping, the preview on the view copy, the
// recorded whole-image run and the two sources of the filter brush.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "filters/filtri.h"
#include "support/recording_ui.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::InvertFilter;
using tvx::test::PatternPixel;
using tvx::test::Pixel;

// Writes what it was given: B = Value[0] (a length), G = ValueF[1] x 100 (a float length),
// R = Value[2] (not a length), A = 255.
class ProbeFilter : public CFilterTemplate32 {
 public:
  static constexpr FilterId kId = 3998;
  ProbeFilter() {
    SetIdentity(kId, "03.00.00");
    option.AddSlider(0, 1, 100, 20, "__RAGGIO__", kSliderLength);
    option.AddSlider(1, 0, 50, 10, "__FORZA__", kSliderLength | kSliderFloat);
    option.AddSlider(2, 0, 255, 7, "__LIVELLO__");
  }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    ForEachRow(*progress, *region, [&](int y) {
      for (int x = region->Left; x < region->Right; ++x) {
        uint8_t* d = (*Destination)->GetPixelPtr(x, y);
        d[0] = static_cast<uint8_t>(Work.Value[0]);
        d[1] = static_cast<uint8_t>(Work.ValueF[1] * 100);
        d[2] = static_cast<uint8_t>(Work.Value[2]);
        d[3] = 255;
      }
    });
  }
};

class FilterOpsTest : public tvx::test::EngineTest {
 protected:
  // A 40 x 20 image with a 10 x 5 view copy (a quarter of its width); both filter sets know the
  // probe and the inverting filter.
  void OpenWithView() {
    OpenPattern(40, 20);
    std::unique_ptr<CSurfaceData> view(tvx::test::PatternBuffer(10, 5));
    CSurfaceData* slot = view.get();
    ASSERT_EQ(Layer()->viewSurface->LoadData(&slot), 1);
    for (CSurface* s : {Image(), Layer()->viewSurface}) {
      s->GetFilters()->ReplaceFilter32(std::make_unique<ProbeFilter>());
      s->GetFilters()->ReplaceFilter32(std::make_unique<InvertFilter>());
    }
  }
  s_TavrixLayer* Layer() { return engine->GetProject().imageLayer; }
  int Applied() { return engine->GetPhotoHistory()->Position(); }
};

TEST(FilterScaling, FlaggedSlotsScaleAndSlidersClamp) {
  ProbeFilter probe;
  s_FiltriValues v = probe.option.Values;
  v.Value[0] = 20;
  v.ValueF[1] = 3.0f;
  v.Value[2] = 9;
  s_FiltriValues scaled;
  CTavrixOzm::ScaleSizeParameters(&scaled, &v, 0.25);
  EXPECT_EQ(scaled.Value[0], 5);  // 20 x 0.25 + 0.5 = 5.5, truncated
  EXPECT_EQ(scaled.ValueF[1], 0.75f);
  EXPECT_EQ(scaled.Value[2], 9);  // not a length

  // The integer value of every slider is clamped, float sliders included.
  struct Case {
    int32_t in[3];
    int32_t out[3];
  };
  const Case cases[] = {{{0, -4, 256}, {1, 0, 255}}, {{101, 51, 7}, {100, 50, 7}}, {{1, 0, 0}, {1, 0, 0}}};
  for (const Case& c : cases) {
    s_FiltriValues w = v;
    for (int i = 0; i < 3; ++i) w.Value[i] = c.in[i];
    CTavrixOzm::ClampToSliders(&probe.option, &w);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Value[i], c.out[i]) << c.in[i];
  }
  // Without values the option's own are clamped.
  probe.option.Values.Value[0] = -3;
  CTavrixOzm::ClampToSliders(&probe.option, nullptr);
  EXPECT_EQ(probe.option.Values.Value[0], 1);
  CTavrixOzm::ClampToSliders(nullptr, &v);  // nothing to clamp by
}

TEST_F(FilterOpsTest, LookupsUseTheirOwnFilterSets) {
  EXPECT_EQ(engine->GetFilterParams(ProbeFilter::kId), nullptr);  // no project
  EXPECT_EQ(engine->GetApplyFilterParams(ProbeFilter::kId), nullptr);
  OpenWithView();
  s_FiltriOption* view = engine->GetFilterParams(ProbeFilter::kId);
  s_FiltriOption* image = engine->GetApplyFilterParams(ProbeFilter::kId);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_NE(view, image);
  EXPECT_EQ(view->FilterId, ProbeFilter::kId);
}

TEST_F(FilterOpsTest, PreviewRunsOnTheViewCopyWithScaledValues) {
  OpenWithView();
  s_FiltriOption* option = engine->GetFilterParams(ProbeFilter::kId);
  option->Values.Value[0] = 20;
  option->Values.ValueF[1] = 0.4f;
  FilterId id = ProbeFilter::kId;
  const int32_t* cell = static_cast<const int32_t*>(Run(17, &id));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 1);
  CSurfaceData* preview = Layer()->viewSource;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetWidth(), 10);
  EXPECT_EQ(preview->GetHeight(), 5);
  EXPECT_EQ(Pixel(*preview, 9, 4), 0xFF070A05u);  // B 5, G 0.1 x 100, R 7
  // The filter keeps the values of the full image; the engine remembers them with the id.
  EXPECT_EQ(option->Values.Value[0], 20);
  EXPECT_EQ(option->Values.ValueF[1], 0.4f);
  EXPECT_EQ(engine->GetPreviewFilterId(), ProbeFilter::kId);
  EXPECT_EQ(engine->GetPreviewValues().Value[0], 20);
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);  // nothing recorded
  EXPECT_EQ(Applied(), 0);

  // A radius that scales to 0 is lifted to the slider's minimum.
  option->Values.Value[0] = 1;
  Run(17, &id);
  EXPECT_EQ(Pixel(*Layer()->viewSource, 0, 0) & 0xFF, 1u);
  EXPECT_EQ(option->Values.Value[0], 1);
}

TEST_F(FilterOpsTest, PreviewWithoutViewPixelsAnswersZero) {
  OpenPattern(8, 8);
  FilterId id = InvertFilter::kId;
  EXPECT_EQ(engine->FilterPrjPreview(id), 0);
  EXPECT_EQ(Layer()->viewSource, nullptr);
  EXPECT_EQ(Run(17), nullptr);  // no id
}

TEST_F(FilterOpsTest, FilterProjectIsOneUndoableStep) {
  tvx::test::RecordingUi ui;  // before the layers: their progress objects bind the bar when made
  OpenWithView();
  FilterId id = InvertFilter::kId;
  const int32_t* cell = static_cast<const int32_t*>(Run(15, &id));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 1);
  EXPECT_EQ(Applied(), 1);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 19), ~PatternPixel(39, 19) & 0x00FFFFFFu);
  Run(35);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 19), PatternPixel(39, 19));
  Run(36);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 19), ~PatternPixel(39, 19) & 0x00FFFFFFu);
  EXPECT_EQ(Layer()->fullSource, nullptr);  // the caches are left alone

  // A cancelled run pushes nothing and is not recorded, so undo still lands on the pattern.
  ui.pumps = 0;
  ui.escAtPump = 1;
  EXPECT_EQ(Run(15, &id), nullptr);
  EXPECT_EQ(Applied(), 1);
  Run(35);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 19), PatternPixel(39, 19));
}

TEST_F(FilterOpsTest, FilterBrushMakesBothSources) {
  OpenWithView();
  EXPECT_EQ(engine->HasFilterPreview(), 0);
  FilterId id = InvertFilter::kId;
  const int32_t* cell = static_cast<const int32_t*>(Run(16, &id));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 1);
  ASSERT_NE(Layer()->viewSource, nullptr);
  ASSERT_NE(Layer()->fullSource, nullptr);
  EXPECT_EQ(Layer()->viewSource->GetWidth(), 10);
  EXPECT_EQ(Pixel(*Layer()->viewSource, 3, 2), ~PatternPixel(3, 2) & 0x00FFFFFFu);
  EXPECT_EQ(Pixel(*Layer()->fullSource, 39, 19), ~PatternPixel(39, 19) & 0x00FFFFFFu);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 19), PatternPixel(39, 19));  // the image is untouched
  EXPECT_EQ(engine->HasFilterPreview(), 1);

  // Recorded, and undoing it changes nothing; without an id nothing is recorded.
  EXPECT_EQ(Run(16), nullptr);
  EXPECT_EQ(Applied(), 1);
  Run(35);
  EXPECT_EQ(Applied(), 0);
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);

  // A source of another size than the image no longer counts; freeing it clears it.
  int32_t w = 20, h = 10;
  Run(45, &w, &h);
  EXPECT_EQ(engine->HasFilterPreview(), 0);
  Run(16, &id);
  EXPECT_EQ(engine->HasFilterPreview(), 1);
  engine->FreeFilterPreview();
  EXPECT_EQ(Layer()->fullSource, nullptr);
  EXPECT_EQ(engine->HasFilterPreview(), 0);
}

// Presses Esc once the engine has made the full-size source, so only the second run is cancelled.
class EscDuringFullRun : public tvx::test::RecordingUi {
 public:
  int PumpMessages() override {
    if (layer) return layer->fullSource ? 1 : 0;
    return RecordingUi::PumpMessages();
  }
  s_TavrixLayer* layer = nullptr;
};

TEST_F(FilterOpsTest, CancelledFilterBrushFreesItsPartialSource) {
  EscDuringFullRun ui;  // before the layers: their progress objects bind the bar when made
  OpenWithView();
  FilterId id = InvertFilter::kId;
  ui.pumps = 0;
  ui.escAtPump = 1;  // the view run
  EXPECT_EQ(engine->FilterBrush(Layer(), id), 39);
  EXPECT_EQ(Layer()->viewSource, nullptr);

  ui.layer = Layer();
  engine->FreeFilterPreview();
  const int32_t* cell = static_cast<const int32_t*>(Run(16, &id));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 39);
  ASSERT_NE(Layer()->viewSource, nullptr);
  EXPECT_EQ(Pixel(*Layer()->viewSource, 3, 2), ~PatternPixel(3, 2) & 0x00FFFFFFu);
  EXPECT_EQ(Layer()->fullSource, nullptr);
  EXPECT_EQ(engine->HasFilterPreview(), 0);
}

// Every byte of two buffers: the rows with their ends past the width, the spare row under the
// image, the resolution and the flags.
void ExpectSameBytes(const CSurfaceData& a, const CSurfaceData& b, const char* what) {
  ASSERT_EQ(a.GetWidth(), b.GetWidth()) << what;
  ASSERT_EQ(a.GetHeight(), b.GetHeight()) << what;
  ASSERT_EQ(a.GetRowBytes(), b.GetRowBytes()) << what;
  for (int y = 0; y <= a.GetHeight(); ++y)
    EXPECT_EQ(std::memcmp(a.GetRowPtr(y), b.GetRowPtr(y), a.GetRowBytes()), 0) << what << ", row " << y;
  EXPECT_EQ(a.GetDpi(), b.GetDpi()) << what;
  EXPECT_EQ(a.GetFormatCode(), b.GetFormatCode()) << what;
  EXPECT_EQ(a.IsCancelled(), b.IsCancelled()) << what;
}

// The cut-out filter writes every pixel, so its preview steps write into the buffer of the preview
// before the last one: each step must give the bytes of a run into a new buffer, whatever the used
// buffer held, and a cancelled step must leave the shown preview as it was.
TEST_F(FilterOpsTest, WholeWriterPreviewStepsReuseTheEarlierBufferWithTheBytesOfNewRuns) {
  EscDuringFullRun ui;
  OpenWithView();
  FilterId id = 950;  // the cut-out
  s_FiltriOption* option = engine->GetFilterParams(id);
  ASSERT_NE(option, nullptr);
  // A trimap over the view copy: certain background, undecided and certain foreground.
  std::unique_ptr<CSurfaceData> trimap(tvx::test::PatternBuffer(10, 5, 1));
  option->Values.Mask = trimap.get();

  const auto plainRun = [&](CSurface* view) {
    s_FiltriValues values = option->Values;
    CSurfaceData* fresh = nullptr;
    view->ApplyFilterTo(id, &values, &fresh, 0, 0);
    return std::unique_ptr<CSurfaceData>(fresh);
  };
  CSurfaceData* shown[4] = {};
  const int32_t levels[] = {80, 1, 40, 2};
  for (int step = 0; step < 4; ++step) {
    option->Values.Value[0] = levels[step];
    if (step == 2) {
      // The buffer about to be reused carries leftovers a new buffer would not have.
      CSurfaceData* used = Layer()->spareSource;
      ASSERT_EQ(used, shown[0]);
      for (int y = 0; y <= used->GetHeight(); ++y) std::memset(used->GetRowPtr(y), 0x5A, used->GetRowBytes());
      used->SetDpi(300, 300);
      used->SetFormatCode(7);
    }
    Run(17, &id);
    shown[step] = Layer()->viewSource;
    ASSERT_NE(shown[step], nullptr);
    const std::string what = "step " + std::to_string(step);
    ExpectSameBytes(*shown[step], *plainRun(Layer()->viewSurface), what.c_str());
    EXPECT_EQ(engine->GetPreviewFilterId(), id);
  }
  // Two buffers take turns.
  EXPECT_EQ(shown[2], shown[0]);
  EXPECT_EQ(shown[3], shown[1]);
  EXPECT_EQ(Layer()->spareSource, shown[2]);

  // A cancelled step leaves the shown preview's bytes and drops the written buffer.
  std::unique_ptr<CSurfaceData> before(tvx::test::PatternBuffer(10, 5));
  before->CopyPixels(*Layer()->viewSource);
  option->Values.Value[0] = 90;
  ui.pumps = 0;
  ui.escAtPump = 1;
  Run(17, &id);
  ui.escAtPump = 0;
  EXPECT_EQ(Layer()->viewSource, shown[3]);
  EXPECT_TRUE(tvx::test::SamePixels(*Layer()->viewSource, *before));
  EXPECT_EQ(Layer()->spareSource, nullptr);
  EXPECT_EQ(engine->GetPreviewFilterId(), CTavrixOzm::kNoPreviewFilter);

  // A view copy of another size: the buffers of the old size are not used.
  std::unique_ptr<CSurfaceData> larger(tvx::test::PatternBuffer(12, 6));
  CSurfaceData* slot = larger.get();
  ASSERT_EQ(Layer()->viewSurface->LoadData(&slot), 1);
  std::unique_ptr<CSurfaceData> largerTrimap(tvx::test::PatternBuffer(12, 6, 1));
  option->Values.Mask = largerTrimap.get();
  for (int step = 0; step < 3; ++step) {
    option->Values.Value[0] = levels[step];
    Run(17, &id);
    ASSERT_NE(Layer()->viewSource, nullptr);
    EXPECT_EQ(Layer()->viewSource->GetWidth(), 12);
    const std::string what = "larger view, step " + std::to_string(step);
    ExpectSameBytes(*Layer()->viewSource, *plainRun(Layer()->viewSurface), what.c_str());
  }

  // A filter that may leave pixels unwritten keeps to new buffers and holds no spare.
  FilterId probe = ProbeFilter::kId;
  Run(17, &probe);
  EXPECT_EQ(engine->GetPreviewFilterId(), probe);
  EXPECT_EQ(Layer()->spareSource, nullptr);
  option->Values.Mask = nullptr;
}

}  // namespace
