// What the sharpen, colour-look, hue/saturation and tone filters share: their place in the registry
// and results that do not depend on the number of workers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

#include "filters/channel_looks.h"
#include "filters/colour_noise.h"
#include "filters/hue_saturation.h"
#include "filters/neon.h"
#include "filters/sharpen.h"
#include "filters/tone_levels.h"
#include "run_filter.h"

namespace {

using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::RunFilter;

TEST(AdjustmentFilters, RegisteredWithTheirDescriptions) {
  const struct {
    FilterId id;
    const std::type_info& type;
    const char* version;
    int optionFlag, showChannels, count;
  } cases[] = {
      {400, typeid(CFilter_Sharpen32), "03.00.00", 0, 0, 0},
      {401, typeid(CFilter_Sharp32), "03.00.00", 0, 0, 0},
      {13, typeid(CFilter_Acqua32), "03.00.00", 0, 0, 1},
      {14, typeid(CFilter_Africa32), "03.00.00", 0, 0, 1},
      {12, typeid(CFilter_Ice32), "03.00.00", 0, 0, 1},
      {34, typeid(CFilter_Neon32), "03.00.00", 0, 0, 2},
      {39, typeid(CFilter_Noise32), "03.00.00", 0, 0, 1},
      {42, typeid(CFilter_AddHue32), "03.00.00", 0, 0, 1},
      {36, typeid(CFilter_ChangeHue32), "03.00.00", 0, 0, 2},
      {30, typeid(CFilter_HueSaturation32), "03.00.00", 1, 0, 3},
      {25, typeid(CFilter_AdjustRGB32), "03.10.00", 1, 0, 3},
      {29, typeid(CFilter_AutoContrast32), "03.00.00", 0, 0, 0},
      {27, typeid(CFilter_Gamma32), "03.00.00", 1, 1, 1},
      {28, typeid(CFilter_LuminositaContrasto32), "03.00.00", 1, 1, 2},
      {18, typeid(CFilter_GrayScale32), "03.00.00", 0, 1, 1},
      {19, typeid(CFilter_Negative32), "03.10.00", 0, 0, 0},
  };
  CFiltri registry;
  for (const auto& c : cases) {
    CFilterTemplate32* f = registry.GetFilter32(c.id);
    EXPECT_EQ(typeid(*f), c.type) << c.id;
    EXPECT_STREQ(f->Version, c.version) << c.id;
    EXPECT_EQ(f->option.OptionFlag, c.optionFlag) << c.id;
    EXPECT_EQ(f->option.ShowChannels, c.showChannels) << c.id;
    EXPECT_EQ(f->option.ShowColor1 + f->option.ShowColor2, 0) << c.id;
    EXPECT_EQ(f->option.Count, c.count) << c.id;
    EXPECT_EQ(f->PartitionMode, kPartitionGrid) << c.id;
    EXPECT_EQ(f->Multithread, 1) << c.id;
  }
  // The edge stage belongs to the composites that make their own object.
  EXPECT_EQ(typeid(*registry.GetFilter32(1000)), typeid(*registry.GetFilter32(0)));
}

// Every deterministic filter gives the same bytes on 1, 3 and 8 workers, with values away from the
// defaults and a channel selection where the filter has one.
TEST(AdjustmentFilters, WorkerCountDoesNotChangeTheResult) {
  const struct { FilterId id; std::initializer_list<int> values; int mask; } cases[] = {
      {400, {}, 15}, {401, {}, 15}, {13, {7}, 15}, {14, {40}, 15}, {12, {13}, 15}, {34, {3, 1}, 15},
      {42, {10}, 15}, {36, {-30}, 15}, {30, {40, -20, 10}, 15}, {25, {30, -40, 50}, 15}, {29, {}, 15},
      {27, {-70}, 5}, {27, {150}, 15}, {28, {15, 30}, 6}, {28, {-10, 60}, 15}, {18, {100}, 15}, {19, {}, 15},
  };
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(37, 23, 4));
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id, c.values);
    v.ChannelMask = c.mask;
    v.Color[0] = {200, 40, 90, 255};
    const auto one = Bytes(*RunFilter(c.id, *src, v, 1, {1, 2, 3, 4}));
    EXPECT_NE(one, Bytes(*src)) << c.id;  // the case does change the image
    for (int workers : {3, 8}) EXPECT_EQ(Bytes(*RunFilter(c.id, *src, v, workers, {1, 2, 3, 4})), one) << c.id;
  }
}

}  // namespace
