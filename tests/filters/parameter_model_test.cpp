/*
 * Pins down the parameter record that filters receive and the option list that describes their
 * controls. Adding a control appends a descriptor to a linked list and also writes its default
 * into the record under the same index. The length flag set there later decides which slots
 * ScaleFiltriValues resizes.
 */
#include <gtest/gtest.h>

#include "filters/filter_values.h"

namespace {

TEST(FilterValues, DefaultRecord) {
  const s_FiltriValues v;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(v.Value[i], 0);
    EXPECT_EQ(v.ValueF[i], 0.0f);
    EXPECT_EQ(v.ScaleFlag[i], 0);
    // The first three colours start as opaque white, the other five as a value-initialised colour.
    EXPECT_EQ(v.Color[i], i < 3 ? (s_FilterColor{255, 255, 255, 255}) : s_FilterColor{}) << i;
  }
  EXPECT_EQ(v.ChannelMask, 15);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(v.Curve[i], i);
  EXPECT_EQ(v.Mask, nullptr);
}

TEST(FilterOption, DescriptorsAppendInOrderAndStoreTheirDefaults) {
  s_FiltriOption o;
  EXPECT_EQ(o.Head, nullptr);
  EXPECT_EQ(o.Count, 0);

  o.AddColor(1, {10, 20, 30, 255}, "__COLORE__");
  o.AddSlider(2, 0, 50, 7, "__RAGGIO__", kSliderLength);
  o.AddSlider(3, -100, 100, -40, 512, kSliderFloat);

  ASSERT_EQ(o.Count, 3);
  ASSERT_EQ(o.Head->Kind, kControlColor);
  const auto* c = static_cast<const s_FiltroColorRGB*>(o.Head);
  EXPECT_EQ(c->Type, 2);
  EXPECT_STREQ(c->Caption, "__COLORE__");
  // The static casts rely on Kind, which is asserted before the fields of the first two
  // descriptors are read.
  const auto* s1 = static_cast<const s_FiltroSlider*>(c->Next);
  ASSERT_EQ(s1->Kind, kControlSlider);
  EXPECT_EQ(s1->Type, 0);
  EXPECT_EQ(s1->Slot, 2);
  EXPECT_STREQ(s1->Caption, "__RAGGIO__");
  EXPECT_EQ(s1->CaptionId, -1);
  const auto* s2 = static_cast<const s_FiltroSlider*>(s1->Next);
  EXPECT_EQ(o.Tail, s2);
  EXPECT_EQ(s2->Next, nullptr);
  EXPECT_NE(s2->Type, 0);
  EXPECT_EQ(s2->CaptionId, 512);
  EXPECT_STREQ(s2->Caption, "");

  EXPECT_EQ(o.Values.Color[1], (s_FilterColor{10, 20, 30, 255}));
  EXPECT_EQ(o.Values.Value[2], 7);
  EXPECT_EQ(o.Values.ScaleFlag[2], 1);
  // A float slider's default also lands in Value; ValueF is the panel's business.
  EXPECT_EQ(o.Values.Value[3], -40);
  EXPECT_EQ(o.Values.ValueF[3], 0.0f);
  EXPECT_EQ(o.Values.ScaleFlag[3], 0);

  o.ClearParameterList();
  EXPECT_EQ(o.Head, nullptr);
  EXPECT_EQ(o.Count, 0);
}

TEST(FilterOption, ColourClearsTheLengthFlagOfItsIndex) {
  s_FiltriOption o;
  o.AddSlider(4, 1, 9, 3, "__LINEA__", kSliderLength);
  // Index 4 was marked as a length by the slider. Without the reset, a colour's slot would still
  // be scaled.
  o.AddColor(4, {1, 2, 3, 4}, "__A__");
  EXPECT_EQ(o.Values.ScaleFlag[4], 0);
}

TEST(FilterOption, OverlongCaptionIsCutToTheField) {
  s_FiltriOption o;
  const std::string longCaption(100, 'x');
  auto* s = o.AddSlider(0, 1, 2, 1, longCaption.c_str());
  EXPECT_EQ(std::string(s->Caption), std::string(63, 'x'));
}

TEST(FilterValues, LengthSlotsScaleForReducedCopies) {
  s_FiltriValues v;
  v.ScaleFlag[0] = v.ScaleFlag[1] = v.ScaleFlag[2] = 1;
  v.Value[0] = 10;
  v.Value[1] = 9;
  v.Value[2] = -9;
  v.ValueF[1] = 3.0f;
  v.Value[3] = 10;  // not a length
  v.ValueF[3] = 3.0f;
  v.Color[5] = {1, 2, 3, 4};
  // Flagged integers become value x scale + 0.5, truncated, while flagged floats are only
  // multiplied: 3.0 x 0.25 = 0.75. Slot 3 has no flag, so both its values stay.
  const s_FiltriValues s = ScaleFiltriValues(v, 0.25);
  EXPECT_EQ(s.Value[0], 3);   // 2.5 + 0.5
  EXPECT_EQ(s.Value[1], 2);   // 2.25 + 0.5, truncated
  EXPECT_EQ(s.Value[2], -1);  // -2.25 + 0.5 truncated toward zero
  EXPECT_EQ(s.ValueF[1], 0.75f);
  EXPECT_EQ(s.Value[3], 10);
  EXPECT_EQ(s.ValueF[3], 3.0f);
  EXPECT_EQ(s.Color[5], v.Color[5]);
}

}  // namespace
