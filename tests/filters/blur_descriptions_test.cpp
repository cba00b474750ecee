/*
 * Checks what the blur and retouch filters declare about themselves, and that their output does
 * not depend on the worker count. A table holds the expected id, version, partition, threading and
 * sliders; one loop takes each filter from the registry or from the row's own factory and compares
 * it field by field, walking its linked list of controls beside the expected sliders. A second
 * test runs the registered filters with default values on small pictures, once on 1 worker and
 * once on 8, and compares the bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filter_test_support.h"
#include "filters/filtri.h"
#include "filters/skin_pipelines.h"
#include "filters/soft_focus_repair.h"
#include "filters/wrinkle_remover.h"
#include "run_filter.h"

namespace {

// `slot` is the index into `Values.Value` and `Values.ScaleFlag`, not the slider's place in the
// list: FotografiaAdSkinComposite32 has a single slider and it uses slot 1. The loop reads `def`
// and `scaled` through that index, because the default and the scale flag are kept in the option's
// values and not in the control.
struct Slider {
  const char* caption;
  int slot, min, max, def, scaled;
};

// The rows with a factory repeat the id of another row, as 750 does, so the id alone could not
// tell the two apart.
struct Description {
  const char* name;
  std::function<CFilterTemplateBase*()> make;  // null: the registry's 32-bit filter of `id`
  int id;
  const char* version;
  int partition, multithread, optionFlag;
  std::vector<Slider> sliders;
};

// Ids, versions, splits and parameters of every blur and retouch class, the stages included.
TEST(BlurDescriptions, EveryClass) {
  // The sliders of a row stand in the order of the filter's control list, because the loop below
  // steps through both together.
  const Description table[] = {
      {"GaussianSimple32", nullptr, 614, "03.00.00", 1, 1, 0, {{"__RAGGIO__", 0, 2, 100, 10, 1}}},
      {"Median32", nullptr, 600, "03.00.00", 0, 1, 0, {{"__DETTAGLIO__", 0, 2, 16, 4, 1}}},
      {"SoftBlur32", nullptr, 607, "03.00.00", 0, 1, 0, {}},
      {"GaussianBox32", nullptr, 611, "03.00.00", 0, 1, 1, {{"__RAGGIO__", 0, 5, 500, 10, 1}}},
      {"GaussianBlur32", nullptr, 603, "03.00.00", 0, 1, 0, {}},
      {"GaussianBlurHi32", nullptr, 604, "03.00.00", 0, 1, 0, {}},
      {"Nagao32", nullptr, 605, "03.00.00", 0, 1, 0, {}},
      {"GaussianLens32", nullptr, 615, "03.00.00", 0, 0, 0, {{"__RAGGIO__", 0, 5, 500, 10, 1}}},
      {"GaussianLensBezier32", nullptr, 616, "03.00.00", 0, 0, 0, {{"__RAGGIO__", 0, 5, 500, 10, 1}}},
      {"Gaussian32", nullptr, 601, "03.00.00", 0, 0, 1, {{"__RAGGIO__", 0, 5, 100, 10, 1}}},
      {"GaussianGlow32", nullptr, 612, "03.00.00", 0, 0, 1, {{"__RAGGIO__", 0, 5, 100, 10, 1}}},
      {"LensBaby32", nullptr, 613, "03.00.00", 1, 0, 1, {{"__RAGGIO__", 0, 5, 75, 10, 1}}},
      {"FotografiaSkin32", nullptr, 710, "03.00.00", 0, 0, 0, {{"__LIVELLO__", 0, 1, 50, 5, 0}, {"__DETTAGLIO__", 1, 2, 30, 5, 1}}},
      {"FotografiaAdSkin32", nullptr, 750, "03.00.00", 0, 0, 0,
       {{"__LIVELLO__", 0, 1, 50, 5, 0}, {"__DETTAGLIO__", 1, 3, 20, 5, 1}, {"__RAGGIO__", 2, 10, 100, 25, 1}}},
      {"FotografiaAdSkinComposite32", [] { return new CFilter_FotografiaAdSkinComposite32; }, 750, "03.00.00", 0, 1, 0,
       {{"__DETTAGLIO__", 1, 3, 20, 5, 1}}},
      {"FotografiaAdSkinModel32", nullptr, 751, "03.00.00", 0, 0, 0, {{"__LIVELLO__", 0, 1, 75, 30, 0}, {"__RAGGIO__", 1, 10, 120, 50, 0}}},
      {"FotografiaAdSkinModel32Composite", [] { return new CFilter_FotografiaAdSkinModel32Composite; }, 751, "03.00.00",
       0, 0, 0, {{"__LIVELLO__", 0, 1, 100, 60, 0}, {"__RAGGIO__", 1, 10, 500, 250, 0}}},
      {"FotografiaUnSharpen32", nullptr, 706, "03.00.00", 0, 0, 0, {{"__RAGGIO__", 0, 5, 300, 200, 0}}},
      {"FotografiaUnSharpenComposite32", [] { return new CFilter_FotografiaUnSharpenComposite32; }, 706, "03.00.00", 0,
       1, 0, {{"__RAGGIO__", 0, 5, 500, 250, 0}}},
      {"FotografiaAdRiparaScatto32", nullptr, 754, "03.00.00", 0, 0, 0,
       {{"__LIVELLO__", 0, 1, 100, 2, 0}, {"__DETTAGLIO__", 1, 1, 50, 2, 0}, {"__RAGGIO__", 2, 1, 100, 10, 0}}},
      {"FotografiaAdRiparaScattoComposite32", [] { return new CFilter_FotografiaAdRiparaScattoComposite32; }, 754,
       "03.00.00", 0, 1, 0,
       {{"__LIVELLO__", 0, 1, 100, 2, 0}, {"__DETTAGLIO__", 1, 1, 50, 2, 0}, {"__RAGGIO__", 2, 1, 100, 10, 0}}},
      {"FotografiaAdWrinkelsRemover32", nullptr, 752, "03.00.00", 0, 0, 0,
       {{"__LIVELLO__", 0, 1, 128, 27, 0}, {"__RAGGIO__", 1, 10, 500, 50, 1}, {"__DETTAGLIO__", 2, 10, 500, 100, 0}}},
      {"FotografiaAdWrinkelsRemoverNoise32", [] { return new CFilter_FotografiaAdWrinkelsRemoverNoise32; }, 752,
       "03.00.00", 0, 1, 0, {{"__LIVELLO__", 0, 1, 50, 5, 0}}},
      {"FotografiaAdWrinkelsRemoverComposite32", [] { return new CFilter_FotografiaAdWrinkelsRemoverComposite32; }, 752,
       "03.00.00", 0, 1, 0, {{"__LIVELLO__", 0, 1, 50, 5, 0}}},
      {"FotografiaMigliora32", nullptr, 703, "03.00.00", 0, 0, 0, {{"__COLORE__", 0, 1, 100, 20, 0}}},
      {"FotografiaDeRetinatura32", nullptr, 730, "01.00.00", 0, 0, 0, {}},
      {"FotografiaRepair32", nullptr, 705, "03.00.00", 0, 0, 0,
       {{"__RAGGIO__", 0, 1, 100, 45, 1}, {"__DEFINIZIONEIMMAGINE__", 1, 1, 20, 5, 1}, {"__LIVELLO__", 2, 1, 100, 75, 0},
        {"__DETTAGLIO__", 3, 1, 100, 1, 1}}},
      {"Emboss32", nullptr, 300, "03.10.00", 0, 1, 0, {{"__DETTAGLIO__", 0, 0, 60, 28, 0}}},
      {"Snow32", nullptr, 301, "03.10.00", 0, 1, 0, {{"__DETTAGLIO__", 0, 1, 8, 4, 0}}},
  };
  CFiltri registry;
  for (const Description& d : table) {
    // Holds, and deletes at the end of the pass, only what a row's factory built. For registry
    // rows it stays null and the filter is merely borrowed, so `registry` has to live as long as
    // the loop.
    std::unique_ptr<CFilterTemplateBase> own(d.make ? d.make() : nullptr);
    const CFilterTemplateBase* f = own ? own.get() : registry.GetFilter32(static_cast<FilterId>(d.id));
    SCOPED_TRACE(d.name);
    EXPECT_EQ(f->option.FilterId, d.id);
    EXPECT_STREQ(f->Version, d.version);
    EXPECT_EQ(f->PartitionMode, d.partition);
    EXPECT_EQ(f->Multithread, d.multithread);
    EXPECT_EQ(f->option.OptionFlag, d.optionFlag);
    EXPECT_EQ(f->option.ShowChannels, 0);
    EXPECT_EQ(f->option.ShowColor1 + f->option.ShowColor2, 0);
    // A wrong count ends the test here: the walk below goes by the expected list and would not
    // notice extra controls after its end.
    ASSERT_EQ(f->option.Count, static_cast<int>(d.sliders.size()));
    const cFilterControl* c = f->option.Head;
    for (const Slider& s : d.sliders) {
      ASSERT_NE(c, nullptr);
      // The cast below is valid only for a slider, so another kind of control has to stop the test
      // first.
      ASSERT_EQ(c->Kind, kControlSlider);
      const auto* slider = static_cast<const s_FiltroSlider*>(c);
      EXPECT_STREQ(slider->Caption, s.caption);
      EXPECT_EQ(slider->Type, 0);
      EXPECT_EQ(slider->Slot, s.slot);
      EXPECT_EQ(slider->Min, s.min);
      EXPECT_EQ(slider->Max, s.max);
      EXPECT_EQ(f->option.Values.Value[s.slot], s.def);
      EXPECT_EQ(f->option.Values.ScaleFlag[s.slot], s.scaled);
      c = c->Next;
    }
  }
  // The mask blur of the 8-bit table.
  const CFilterTemplateBase* mask = registry.GetFilter8(614);
  // It shares its id with GaussianSimple32 but has its own settings: the range starts at 1 instead
  // of 2, and the radius carries no scale flag.
  EXPECT_EQ(mask->option.FilterId, 614);
  EXPECT_EQ(mask->PartitionMode, kPartitionRows);
  ASSERT_EQ(mask->option.Count, 1);
  const auto* slider = static_cast<const s_FiltroSlider*>(mask->option.Head);
  EXPECT_EQ(slider->Min, 1);
  EXPECT_EQ(slider->Max, 100);
  EXPECT_EQ(mask->option.Values.Value[0], 10);
  EXPECT_EQ(mask->option.Values.ScaleFlag[0], 0);
}

}  // namespace

namespace {

// Every blur and retouch filter at its defaults: the same bytes on 1 and 8 workers, and tiny or
// one-pixel-thin images go through without reading or writing outside them.
TEST(BlurFilters, WorkerCountsAndTinyImages) {
  SetFilterRunSeed(3);  // the wrinkle noise repeats under one seed
  // The ids of the table rows above that have no factory, in the same order; a filter added there
  // with a null `make` belongs here too.
  const int ids[] = {614, 600, 607, 611, 603, 604, 605, 615, 616, 601, 612, 613, 710,
                     750, 751, 706, 754, 752, 703, 730, 705, 300, 301};
  // The first size is the ordinary case, with odd sides that 8 workers cannot share out evenly.
  // The others are narrower than most blur windows, down to a single pixel.
  for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {2, 2}, {1, 5}, {5, 1}, {3, 2}}) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(w, h, 4));
    for (int id : ids) {
      auto v = tvx::test::DefaultsOf(static_cast<FilterId>(id));
      const auto one = tvx::test::Bytes(*tvx::test::RunFilter(static_cast<FilterId>(id), *src, v, 1));
      EXPECT_EQ(tvx::test::Bytes(*tvx::test::RunFilter(static_cast<FilterId>(id), *src, v, 8)), one)
          << id << " on " << w << "x" << h;
    }
  }
  // The seed outlives this test, so it is set back for the tests that follow. The checks above are
  // EXPECTs, so a mismatch does not skip this line.
  SetFilterRunSeed(-1);
}

}  // namespace
