/*
 * Checks the registered painting filters against one table of expected descriptors, which also
 * supplies the ids and slot counts for the runs. One test walks each filter's control chain and
 * compares it with the table; the others run the filters on generated images, over a
 * sub-rectangle, at tiny sizes and with extreme values. Those runs look at pixels outside the
 * region or at the cancelled state, not at the painted result. The run seed is shared state, so
 * each of them sets it first and puts it to -1 at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// What a slider control should hold. Live controls are copied into the same type, so expected and
// actual lists can be compared whole.
struct Slider {
  int slot, min, max, def;
  std::string caption;
  // Expected state of the slot's ScaleFlag: true stands for 1, false for anything else.
  bool length;
  bool operator==(const Slider&) const = default;
};

struct Described {
  FilterId id;
  // Compared as text, not by pointer. It is kept per filter because 107 and 104 carry 03.10.00 and
  // the others 03.00.00.
  const char* version;
  uint8_t partition;
  int multithread;
  // Order matters, as it must follow the control chain, and entry n must describe slot n because
  // OutOfRangeValues counts slots by this size.
  std::vector<Slider> sliders;
};

const std::vector<Described>& PaintingFilters() {
  static const std::vector<Described> filters = {
      {121, "03.00.00", kPartitionRows, 1, {{0, 2, 100, 10, "__PENNELLATA__", true}}},
      {110, "03.00.00", kPartitionRows, 1, {{0, 2, 100, 10, "__PENNELLATA__", true}}},
      {109, "03.00.00", kPartitionRows, 1, {{0, 2, 100, 10, "__PENNELLATA__", true}, {1, 0, 255, 30, "__SOGLIA__", false}}},
      {102, "03.00.00", kPartitionRows, 1, {{0, 2, 100, 10, "__DETTAGLIO__", true}}},
      {117, "03.00.00", kPartitionRows, 1, {{0, 2, 32, 4, "__DETTAGLIO__", true}}},
      {123, "03.00.00", kPartitionGrid, 1,
       {{0, 3, 64, 8, "__LUNGHEZZATRATTO__", true}, {1, 2, 16, 4, "__DIMENSIONETRATTO__", true}}},
      {124, "03.00.00", kPartitionGrid, 1,
       {{0, 3, 64, 8, "__LUNGHEZZATRATTO__", true}, {1, 2, 16, 4, "__DIMENSIONETRATTO__", true}}},
      {125, "03.00.00", kPartitionGrid, 0, {{0, 1, 10, 1, "__DENSITA__", false}, {1, 4, 50, 8, "__DIMENSIONE__", true}}},
      {112, "03.00.00", kPartitionColumns, 1, {{0, 2, 200, 20, "__DETTAGLIO__", true}}},
      {118, "03.00.00", kPartitionGrid, 1, {{0, 2, 128, 32, "__DETTAGLIO__", true}}},
      {122, "03.00.00", kPartitionGrid, 1, {{0, 2, 32, 5, "__DETTAGLIO__", false}}},
      {120, "03.00.00", kPartitionGrid, 1, {{0, 10, 50, 15, "__DETTAGLIO__", false}}},
      {101, "03.00.00", kPartitionGrid, 1, {{0, 1, 50, 20, "__DETTAGLIO__", false}}},
      {119, "03.00.00", kPartitionGrid, 1, {{0, 8, 50, 15, "__DETTAGLIO__", false}}},
      {138, "03.00.00", kPartitionGrid, 1, {{0, 8, 50, 35, "__DETTAGLIO__", true}}},
      {103, "03.00.00", kPartitionRows, 1, {{0, 1, 20, 5, "__LINEA__", true}, {1, 2, 75, 15, "__DETTAGLIO__", false}}},
      {107, "03.10.00", kPartitionGrid, 1, {{0, 1, 100, 20, "__DIMENSIONETRATTO__", true}}},
      {114, "03.00.00", kPartitionGrid, 1, {{0, 5, 100, 20, "__DETTAGLIO__", true}}},
      {108, "03.00.00", kPartitionGrid, 1, {{0, 1, 100, 20, "__DIMENSIONETRATTO__", true}, {1, 0, 10, 0, "__COLORE__", false}}},
      {104, "03.10.00", kPartitionGrid, 1, {{0, 2, 75, 5, "__DETTAGLIO__", true}}},
      {113, "03.00.00", kPartitionGrid, 1, {{0, 5, 100, 20, "__DETTAGLIO__", false}}},
      {137, "03.00.00", kPartitionGrid, 1,
       {{0, 1, 128, 10, "__DETTAGLIO__", true}, {1, 4, 32, 8, "__COLORE__", false},
        {2, -64, 64, 0, "__DEFINIZIONEIMMAGINE__", true}}},
      {105, "03.00.00", kPartitionRows, 1, {{0, 3, 32, 5, "__DETTAGLIO__", true}}},
      {116, "03.00.00", kPartitionGrid, 1,
       {{0, 5, 100, 30, "__COLORE__", false}, {1, 5, 100, 10, "__LUNGHEZZATRATTO__", true},
        {2, 2, 96, 5, "__DIMENSIONETRATTO__", true}, {3, 1, 32, 8, "__DEFINIZIONEIMMAGINE__", false}}},
      {106, "03.00.00", kPartitionGrid, 1, {{0, 2, 10, 5, "__DETTAGLIO__", true}}},
  };
  return filters;
}

TEST(PaintingFilters, DescriptorsAndFlags) {
  CFiltri registry;
  for (const auto& c : PaintingFilters()) {
    CFilterTemplate32* f = registry.GetFilter32(c.id);
    // Stops the test at a wrong filter, before its fields are compared with another filter's row.
    ASSERT_EQ(f->option.FilterId, c.id);
    EXPECT_STREQ(f->Version, c.version) << c.id;
    EXPECT_EQ(f->PartitionMode, c.partition) << c.id;
    EXPECT_EQ(f->Multithread, c.multithread) << c.id;
    // One OR covers four fields, so none of these filters may set an option flag or show colours
    // or channels; the table therefore has no column for them.
    EXPECT_EQ(f->option.OptionFlag | f->option.ShowColor1 | f->option.ShowColor2 | f->option.ShowChannels, 0) << c.id;
    std::vector<Slider> sliders;
    for (cFilterControl* k = f->option.Head; k; k = k->Next) {
      // Guards the unchecked cast below; a control of another kind ends the test here.
      ASSERT_EQ(k->Kind, kControlSlider) << c.id;
      auto* s = static_cast<s_FiltroSlider*>(k);
      EXPECT_EQ(s->Type, 0) << c.id;
      // The slot's starting value and the slider's Default are stored separately and must agree.
      EXPECT_EQ(f->option.Values.Value[s->Slot], s->Default) << c.id;
      sliders.push_back({s->Slot, s->Min, s->Max, s->Default, s->Caption, f->option.Values.ScaleFlag[s->Slot] == 1});
    }
    EXPECT_EQ(sliders, c.sliders) << c.id;
  }
}

// Every filter but the felt pen (whose strokes start anywhere in the image) writes only the pixels of
// the region it is given, on one worker and on eight.
TEST(PaintingFilters, WriteOnlyTheirRegion) {
  SetFilterRunSeed(7);
  auto src = Busy(37, 29);
  for (const auto& c : PaintingFilters()) {
    // Skipped by id, since strokes that start outside the region would fail the check below.
    if (c.id == 116) continue;
    for (int workers : {1, 8}) {
      // Columns 5 to 29 and rows 4 to 20 of the 37 x 29 image, with Right and Bottom exclusive. It
      // is declared inside the loop so that each run gets its own copy through the pointer.
      s_FilterRegion region{5, 4, 30, 21, 37, 29};
      auto dst = RunPaint(c.id, *src, DefaultValues(c.id), workers, &region);
      // Relies on RunPaint's default fill of 0x5A, the value looked for in all four channels
      // outside the region.
      ASSERT_TRUE(OnlyRegionWritten(*dst, region)) << c.id << " " << workers;
    }
  }
  SetFilterRunSeed(-1);
}

// Thin and tiny images: no read outside the image (the sanitizer build checks), every run ends.
TEST(PaintingFilters, ThinImages) {
  SetFilterRunSeed(3);
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 40}, {40, 3}}) {
    auto src = Busy(w, h);
    for (const auto& c : PaintingFilters())
      for (int workers : {1, 8}) {
        auto dst = RunPaint(c.id, *src, DefaultValues(c.id), workers);
        EXPECT_FALSE(dst->IsCancelled()) << c.id;
      }
  }
  SetFilterRunSeed(-1);
}

// Hand-made values below the sliders' ranges (0 and negative) where the filters divide or take a
// remainder by them, wrapped low bytes and the ends of the int range: no fault (the sanitizer build
// checks for overflow), every run ends. Strokes and drops that many or that long take their time.
TEST(PaintingFilters, OutOfRangeValues) {
  SetFilterRunSeed(5);
  auto src = Busy(24, 18);
  for (const auto& c : PaintingFilters())
    for (int v : {0, -3, 300, 100000, INT32_MAX, INT32_MIN})
      for (int slot = 0; slot < static_cast<int>(c.sliders.size()); ++slot) {
        // True for 100000 and both ends of the int range. INT32_MIN needs its own test because it
        // is negative and v >= 100000 misses it.
        const bool huge = v >= 100000 || v == INT32_MIN;
        // Leaves out only the slow runs: 116, 123 and 124 still get 0, -3 and 300 in every slot.
        // Filter 125 skips the huge values in slot 0 alone, so it has 3 + 6 = 9 runs.
        if (huge && (c.id == 116 || c.id == 123 || c.id == 124 || (c.id == 125 && slot == 0))) continue;
        s_FiltriValues values = DefaultValues(c.id);
        // 300 is above every maximum in the table, and its low byte is 300 - 256 = 44, so a value
        // cut to a byte would look ordinary.
        values.Value[slot] = v;
        auto dst = RunPaint(c.id, *src, values, 2);
        EXPECT_FALSE(dst->IsCancelled()) << c.id << " slot " << slot << " = " << v;
      }
  SetFilterRunSeed(-1);
}

}  // namespace
