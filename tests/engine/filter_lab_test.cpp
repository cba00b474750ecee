// The filter lab: chain editing, the render order of filter, mask and composite commands, Preview,
// and Apply as one undoable step, through the lab and through its commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/command_table.h"
#include "engine/engine_fixtures.h"
#include "engine/filter_lab.h"
#include "engine/tavrix_undo_redo.h"
#include "filters/filtri.h"
#include "support/recording_ui.h"

namespace tvx::test {
namespace {

constexpr int32_t kInit = 207, kReset = 208, kSetInfo = 209, kPreview = 210, kApply = 211, kAdd = 212,
                  kInsert = 213, kMove = 214, kDelete = 215, kGet = 216, kList = 217, kScript = 218;
constexpr int32_t kUndo = 35, kRedo = 36;

class FilterLabTest : public EngineTest {
 protected:
  CTavrix_FilterLab& Lab() { return *engine->GetFilterLab(); }

  // The chain as letters (F filter, M mask, C colour, K composite) with each filter's id.
  std::string Chain() {
    std::string s;
    for (auto* e = Lab().GetCommandList()->GetHead(); e; e = e->next) {
      const int type = e->item->type;
      s += std::string(1, " FMCK"[type]);
      if (type == kFilterLabFilter) s += std::to_string(static_cast<cFilterLabCommandFilter*>(e->item)->filter);
      s += ' ';
    }
    return s;
  }

  // A chain of filter commands with ids 1..n (ids only mark them; rendering is not run).
  void Filters(int n) {
    for (int i = 1; i <= n; ++i) {
      Lab().AddCommand(kFilterLabFilter);
      static_cast<cFilterLabCommandFilter*>(Lab().GetCommandList()->GetTail()->item)->filter = FilterId(i);
    }
  }

  void Add(int type) {
    uint8_t t = uint8_t(type);
    Run(kAdd, &t);
  }

  cFilterLabCommandTemplate* Last() { return Lab().GetCommandList()->GetTail()->item; }

  // Appends a filter command running the inverting test filter.
  void AddInvert() {
    Lab().AddCommand(kFilterLabFilter);
    auto* f = static_cast<cFilterLabCommandFilter*>(Last());
    f->filters->ReplaceFilter32(std::make_unique<InvertFilter>());
    f->filter = InvertFilter::kId;
  }

  // The view copy the lab previews on: the pattern at 6 x 4.
  void MakeView() {
    CSurfaceData* view = PatternBuffer(6, 4);
    ASSERT_EQ(engine->GetProject().imageLayer->viewSurface->LoadData(&view), 1);
    delete view;
  }
};

TEST_F(FilterLabTest, AddingToAnEmptyChainPutsAFilterFirst) {
  OpenPattern(4, 4);
  Add(kFilterLabMask);
  EXPECT_EQ(Chain(), "F0 M ");
  Add(0);
  Add(5);
  EXPECT_EQ(Chain(), "F0 M ");
  Add(kFilterLabComposite);
  Add(kFilterLabColor);
  Add(kFilterLabFilter);
  Add(kFilterLabFilter);
  Add(kFilterLabFilter);
  EXPECT_EQ(Lab().GetCommandList()->Count(), 7);
  Add(kFilterLabFilter);  // an eighth is refused
  int32_t two = 2;
  uint8_t filter = kFilterLabFilter;
  Run(kInsert, &filter, &two);
  EXPECT_EQ(Lab().GetCommandList()->Count(), 7);
  Run(kReset);
  EXPECT_EQ(Chain(), "");
}

TEST_F(FilterLabTest, InsertMoveDeleteAndGetByPosition) {
  OpenPattern(4, 4);
  uint8_t type = kFilterLabComposite;
  int32_t one = 1;
  Run(kInsert, &type, &one);  // empty chain
  EXPECT_EQ(Chain(), "");
  int32_t nine = 9;
  EXPECT_EQ(Run(kGet, &one), nullptr);

  Filters(5);
  Run(kInsert, &type, &one);  // no composite in front of the first command
  EXPECT_EQ(Chain(), "F1 F2 F3 F4 F5 ");
  type = kFilterLabFilter;
  Run(kInsert, &type, &one);
  EXPECT_EQ(Chain(), "F0 F1 F2 F3 F4 F5 ");
  Run(kDelete, &one);
  EXPECT_EQ(Chain(), "F0 F1 F2 F3 F4 F5 ");
  Run(kDelete, &nine);  // outside the chain: the first command, refused
  EXPECT_EQ(Chain(), "F0 F1 F2 F3 F4 F5 ");
  int32_t three = 3;
  type = kFilterLabMask;
  Run(kInsert, &type, &three);
  EXPECT_EQ(Chain(), "F0 F1 M F2 F3 F4 F5 ");
  Run(kDelete, &three);
  EXPECT_EQ(Chain(), "F0 F1 F2 F3 F4 F5 ");

  const struct {
    int32_t from, to;
    const char* chain;
  } moves[] = {
      {3, 5, "F0 F1 F3 F4 F2 F5 "}, {5, 3, "F0 F1 F2 F3 F4 F5 "}, {1, 3, "F0 F1 F2 F3 F4 F5 "},
      {3, 1, "F0 F1 F2 F3 F4 F5 "}, {4, 4, "F0 F1 F2 F3 F4 F5 "}, {2, 9, "F0 F1 F2 F3 F4 F5 "},
      {2, 6, "F0 F2 F3 F4 F5 F1 "},
  };
  for (const auto& m : moves) {
    int32_t from = m.from, to = m.to;
    Run(kMove, &from, &to);
    EXPECT_EQ(Chain(), m.chain) << m.from << " -> " << m.to;
  }

  auto* first = Lab().GetCommandList()->GetHead()->item;
  int32_t zero = 0;
  EXPECT_EQ(Run(kGet, &zero), first);
  EXPECT_EQ(Run(kGet, &nine), first);
  int32_t two = 2;
  EXPECT_EQ(static_cast<cFilterLabCommandFilter*>(Run(kGet, &two))->filter, 2);
  EXPECT_EQ(Run(kList), Lab().GetCommandList());
  EXPECT_EQ(Run(kScript), Lab().GetCurrentScript());
  EXPECT_EQ(Run(kGet), nullptr);  // no argument
}

TEST_F(FilterLabTest, SetInfoCutsAndTakesNullAsEmpty) {
  OpenPattern(2, 2);
  const std::string name(300, 'n'), note(1100, 'o');
  Run(kSetInfo, const_cast<char*>(name.c_str()), nullptr, const_cast<char*>(note.c_str()));
  const s_TavrixOptions_FilterLab* s = Lab().GetCurrentScript();
  EXPECT_EQ(std::string(s->name), std::string(256, 'n'));
  EXPECT_EQ(std::string(s->author), "");
  EXPECT_EQ(std::string(s->note), std::string(1024, 'o'));
  Run(kReset);  // the texts stay
  EXPECT_EQ(std::string(s->name).size(), 256u);
}

TEST_F(FilterLabTest, GetFilterParamsOnlyForFilterCommands) {
  Lab().AddCommand(kFilterLabMask);
  EXPECT_NE(Lab().GetFilterParams(Lab().GetCommand(1)), nullptr);
  EXPECT_EQ(Lab().GetFilterParams(Lab().GetCommand(2)), nullptr);
  EXPECT_EQ(Lab().GetFilterParams(nullptr), nullptr);
}

// The pattern with alpha 255, and its inverse.
uint32_t Opaque(uint32_t p) { return p | 0xFF000000u; }
uint32_t Inverse(uint32_t p) { return (~p & 0x00FFFFFFu) | 0xFF000000u; }

// Blends per channel as the composite engines do.
template <class Blend>
uint32_t BlendPixel(uint32_t d, uint32_t s, int a, Blend blend) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int dc = int(d >> shift & 0xFF), sc = int(s >> shift & 0xFF);
    out |= uint32_t(uint8_t(dc + (blend(dc, sc) - dc) * a / 255)) << shift;
  }
  return out;
}

class FilterLabRenderTest : public FilterLabTest {
 protected:
  void SetUp() override {
    OpenPattern(5, 3);
    Lab().InitFull();
  }

  template <class Expected>
  void ExpectResult(Expected expected) {
    ASSERT_TRUE(Lab().RenderChain(nullptr));
    const CSurfaceData& r = *Lab().GetResult();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(Pixel(r, x, y), expected(PatternPixel(x, y))) << x << "," << y;
  }
};

TEST_F(FilterLabRenderTest, PassThroughGivesTheSourceOpaque) {
  Lab().AddCommand(kFilterLabFilter);
  ExpectResult([](uint32_t p) { return Opaque(p); });
}

TEST_F(FilterLabRenderTest, CompositeMultipliesTheSecondOutputIntoTheFirst) {
  Lab().AddCommand(kFilterLabFilter);
  Lab().AddCommand(kFilterLabComposite);
  static_cast<cFilterLabCommandComposite*>(Last())->mode = 2;
  AddInvert();
  ExpectResult([](uint32_t p) {
    return BlendPixel(Opaque(p), Inverse(p), 255, [](int d, int s) { return (d * s) >> 8; });
  });
}

TEST_F(FilterLabRenderTest, HalfMaskBlendsWithTheDefaultComposite) {
  Lab().AddCommand(kFilterLabFilter);
  Lab().AddCommand(kFilterLabMask);
  static_cast<cFilterLabCommandMask*>(Last())->opacity = 50;
  AddInvert();
  ExpectResult([](uint32_t p) { return BlendPixel(Opaque(p), Inverse(p), 127, [](int, int s) { return s; }); });
}

TEST_F(FilterLabRenderTest, TrailingCompositeBlendsIntoWhite) {
  AddInvert();
  Lab().AddCommand(kFilterLabComposite);
  static_cast<cFilterLabCommandComposite*>(Last())->mode = 2;
  Lab().AddCommand(kFilterLabColor);  // colours take no part
  ExpectResult([](uint32_t p) {
    return BlendPixel(0xFFFFFFFFu, Inverse(p), 255, [](int d, int s) { return (d * s) >> 8; });
  });
}

TEST_F(FilterLabRenderTest, OriginalFlagStartsAgainFromTheUnfilteredImage) {
  AddInvert();
  Lab().AddCommand(kFilterLabFilter);
  static_cast<cFilterLabCommandFilter*>(Last())->original = 1;
  ExpectResult([](uint32_t p) { return Opaque(p); });
  static_cast<cFilterLabCommandFilter*>(Last())->original = 0;
  ExpectResult([](uint32_t p) { return Inverse(p); });
}

TEST_F(FilterLabTest, ApplyIsOneUndoableStep) {
  OpenPattern(5, 3);
  AddInvert();
  EXPECT_EQ(Run(kApply), nullptr);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 1);
  const CSurfaceData* after = Image()->GetData();
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(*after, x, 1), Inverse(PatternPixel(x, 1)));
  Run(kUndo);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(*Image()->GetData(), x, 1), PatternPixel(x, 1));
  Run(kRedo);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(*Image()->GetData(), x, 1), Inverse(PatternPixel(x, 1)));
}

TEST_F(FilterLabTest, CancelledRunsChangeNothing) {
  RecordingUi ui;  // before the filter registries: their progress binds the bar when made
  OpenPattern(6, 4);
  MakeView();
  AddInvert();
  Run(kInit);
  Run(kPreview);
  const CSurfaceData* preview = engine->GetProject().imageLayer->viewSource;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(Pixel(*preview, 2, 1), Inverse(PatternPixel(2, 1)));

  // Change the chain, then cancel its run: the old preview stays, Apply records nothing.
  static_cast<cFilterLabCommandFilter*>(Last())->filter = 0;
  ui.escAtPump = ui.pumps + 1;
  Run(kPreview);
  EXPECT_EQ(Pixel(*engine->GetProject().imageLayer->viewSource, 2, 1), Inverse(PatternPixel(2, 1)));
  ui.escAtPump = ui.pumps + 1;
  const CSurfaceData* before = Image()->GetData();
  Run(kApply);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 0);
  EXPECT_EQ(Image()->GetData(), before);

  // The next uncancelled preview renders again.
  ui.escAtPump = 0;
  Run(kPreview);
  EXPECT_EQ(Pixel(*engine->GetProject().imageLayer->viewSource, 2, 1), Opaque(PatternPixel(2, 1)));
}

TEST_F(FilterLabTest, NothingToReadBeforeInitOrWithoutAnImage) {
  AddInvert();
  Lab().Preview();  // no project
  EXPECT_EQ(Lab().Apply(), 0);
  Lab().Init();
  EXPECT_FALSE(Lab().RenderChain(nullptr));
  OpenPattern(4, 4);
  Run(kPreview);  // before Init, and without a view copy
  EXPECT_EQ(engine->GetProject().imageLayer->viewSource, nullptr);
  Run(kApply);  // renders at full size without a view copy or a mask image
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 1);
}

}  // namespace
}  // namespace tvx::test
