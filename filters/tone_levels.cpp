/*
 * Runs per-pixel colour changes over a region of 32-bit pixels stored B, G, R, A. Most filters
 * turn the values in Work into 256-entry tables and give them to the shared table passes; the
 * negative and the fast variants compute each pixel directly. Auto contrast depends on order: its
 * Setup scans the whole source for the channel ranges that its Apply then turns into tables. Alpha
 * differs by path: the fast variants write 0, auto contrast leaves the destination's, and the
 * other table passes copy the source's.
 */
#include "filters/tone_levels.h"

#include <algorithm>
#include <mutex>

#include "filters/grey_rows.h"
#include "filters/tone_tables.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

namespace {

// Gamma and brightness/contrast: the table on every channel, or on the selected ones only.
bool ApplyByMask(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                 CSurfaceData& destination, const ToneTable& table, int mask) {
  // An equality test, not a bit test: a partial mask takes the slower choice of a table per
  // channel, and a mask of 0 selects no channel, so the source pixels come out unchanged.
  return mask == kChannelAll ? ApplyTableAll(progress, region, source, destination, table)
                             : ApplyTableChannels(progress, region, source, destination, table, mask);
}

// The grey of GrayScale: (77 R + 150 G + 29 B) / 256 plus the offset, limited to 0..255.
inline uint8_t GreyWithOffset(const uint8_t* s, int offset) {
  // The bytes lie as B, G, R, so they are passed in reverse. The sum is limited before it is
  // narrowed: grey 200 with offset 100 is 300 and gives 255, where a bare cast would wrap to 44.
  return static_cast<uint8_t>(std::clamp(GreyOf(s[2], s[1], s[0]) + offset, 0, 255));
}

// The four-pixel loop of the ApplyFast variants; a region width that is not a multiple of 4 ends
// with single pixels instead of running past the region.
template <class PixelFn>
void FourAtATime(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                 CSurfaceData& destination, PixelFn&& pixel) {
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = source.GetPixelPtr(region.Left, y);
    uint8_t* d = destination.GetPixelPtr(region.Left, y);
    int x = region.Left;
    // A width of 10 takes two steps of four and leaves two pixels to the loop below, which carries
    // on from the same x, s and d. An empty region enters neither loop.
    for (; x + 4 <= region.Right; x += 4, s += 16, d += 16) {
      pixel(s, d);
      pixel(s + 4, d + 4);
      pixel(s + 8, d + 8);
      pixel(s + 12, d + 12);
    }
    for (; x < region.Right; ++x, s += 4, d += 4) pixel(s, d);
  });
}

// The smallest and largest B, G and R of a set of pixels (255 and 0 when there are none).
struct s_ChannelRange {
  // The limits start crossed over, so the first pixel replaces both, and merging a range without
  // pixels changes nothing.
  uint8_t lo[3] = {255, 255, 255};
  uint8_t hi[3] = {0, 0, 0};
  void Merge(const s_ChannelRange& other) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], other.lo[c]);
      hi[c] = std::max(hi[c], other.hi[c]);
    }
  }
};

// Takes rows first up to but not including last, over the full width. Alpha is not examined.
s_ChannelRange RangeOfRows(const CSurfaceData& src, int first, int last) {
  uint8_t loB = 255, loG = 255, loR = 255, hiB = 0, hiG = 0, hiR = 0;  // kept in registers
  const int w = src.GetWidth();
  for (int y = first; y < last; ++y) {
    const uint8_t* s = src.GetRowPtr(y);
    for (int x = 0; x < w; ++x, s += 4) {
      loB = std::min(loB, s[0]), hiB = std::max(hiB, s[0]);
      loG = std::min(loG, s[1]), hiG = std::max(hiG, s[1]);
      loR = std::min(loR, s[2]), hiR = std::max(hiR, s[2]);
    }
  }
  return {{loB, loG, loR}, {hiB, hiG, hiR}};
}

}  // namespace

CFilter_AdjustRGB32::CFilter_AdjustRGB32() {
  SetIdentity(25, "03.10.00");
  option.OptionFlag = 1;
  option.AddSlider(0, -255, 255, 0, "__RED__");
  option.AddSlider(1, -255, 255, 0, "__GREEN__");
  option.AddSlider(2, -255, 255, 0, "__BLU__");
}

void CFilter_AdjustRGB32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The tables go in as red, green, blue, matching the slider order and not the byte order of the
  // pixel.
  ApplyTables(*progress, *region, **Source, **Destination, OffsetTone(Work.Value[0]), OffsetTone(Work.Value[1]),
              OffsetTone(Work.Value[2]), ToneAlpha::Copy);
}

CFilter_AutoContrast32::CFilter_AutoContrast32() { SetIdentity(29, "03.00.00"); }

// The range covers the whole image and not one region, so all regions are stretched by the same
// curve and no seams appear between them. Without a source the range stays at 255 and 0, for which
// StretchTone returns the identity.
void CFilter_AutoContrast32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  // A fresh range for each call, so the limits of an earlier image cannot widen this one.
  s_ChannelRange range;
  if (const CSurfaceData* src = source ? *source : nullptr) {
    // Bands of rows in parallel; a row file is mapped first so the bands do not race to map it.
    src->MapPixels();
    std::mutex merge;
    // At least one worker, even when the setting is 0 or negative.
    const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
    tvx::os::ParallelRows(0, src->GetHeight(), workers, [&](int first, int last) {
      // The scan works on locals outside the lock; only the short merge is serialised. Minimum and
      // maximum do not depend on order, so the bands may finish in any sequence.
      const s_ChannelRange band = RangeOfRows(*src, first, last);
      std::lock_guard<std::mutex> lock(merge);
      range.Merge(band);
    });
  }
  MinB = range.lo[0], MinG = range.lo[1], MinR = range.lo[2];
  MaxB = range.hi[0], MaxG = range.hi[1], MaxR = range.hi[2];
}

void CFilter_AutoContrast32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // Each channel is stretched by its own limits, so the balance between the colours can shift.
  ApplyTables(*progress, *region, **Source, **Destination, StretchTone(MinR, MaxR), StretchTone(MinG, MaxG),
              StretchTone(MinB, MaxB), ToneAlpha::Keep);
}

CFilter_Gamma32::CFilter_Gamma32() {
  SetIdentity(27, "03.00.00");
  option.OptionFlag = 1;
  option.ShowChannels = 1;
  option.AddSlider(0, -500, 500, 0, "__LIVELLO__");
}

void CFilter_Gamma32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ApplyByMask(*progress, *region, **Source, **Destination, GammaTone(Work.Value[0]), Work.ChannelMask);
}

CFilter_LuminositaContrasto32::CFilter_LuminositaContrasto32() {
  SetIdentity(28, "03.00.00");
  option.OptionFlag = 1;
  option.ShowChannels = 1;
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, -100, 100, 0, "__CONTRASTO__");
}

// Brightness, then contrast on its result: both tables act on the same channels, so one pass
// through the composed table gives the pixels of the two passes.
void CFilter_LuminositaContrasto32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The order matters: with both sliders at 50, level 100 becomes 150 and then 161, while contrast
  // first would give 86 and then 129.
  const ToneTable table = ComposeTones(BrightnessTone(Work.Value[0]), ContrastTone(Work.Value[1]));
  ApplyByMask(*progress, *region, **Source, **Destination, table, Work.ChannelMask);
}

CFilter_GrayScale32::CFilter_GrayScale32() {
  SetIdentity(18, "03.00.00");
  option.ShowChannels = 1;
  option.AddSlider(0, 0, 255, 128, "__CONTRASTO__");
}

void CFilter_GrayScale32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The slider's 128 means no change, and 178 adds 50. The subtraction is done in 64 bits so that
  // an extreme value cannot overflow, and the limit of 512 loses nothing, since an offset of 255
  // already drives every level to an end.
  const int offset = static_cast<int>(std::clamp<int64_t>(int64_t(Work.Value[0]) - 128, -512, 512));
  uint8_t level[256];
  uint32_t words[256];
  // The offset is folded into the levels here, before the words are made from them, so the row
  // pass needs no arithmetic for it. With offset 50, level 230 becomes 255.
  for (int i = 0; i < 256; ++i) level[i] = static_cast<uint8_t>(std::clamp(i + offset, 0, 255));
  GreyWords(level, words);
  ForEachGreyRow(**Source, **Destination, *progress, *region, words, 0xFF000000u);
}

void CFilter_GrayScale32::ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int offset = static_cast<int>(std::clamp<int64_t>(int64_t(Work.Value[0]) - 128, -512, 512));
  FourAtATime(*progress, *region, **Source, **Destination, [offset](const uint8_t* s, uint8_t* d) {
    // The grey is complete before a byte is written, so s and d may be the same pixel.
    const uint8_t g = GreyWithOffset(s, offset);
    d[0] = d[1] = d[2] = g;
    d[3] = 0;
  });
}

CFilter_Negative32::CFilter_Negative32() { SetIdentity(19, "03.10.00"); }

void CFilter_Negative32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
      // 255 - c stays within a byte, so no limit is needed, and a second run restores the colours:
      // 200 gives 55, then 200 again.
      d[0] = static_cast<uint8_t>(255 - s[0]);
      d[1] = static_cast<uint8_t>(255 - s[1]);
      d[2] = static_cast<uint8_t>(255 - s[2]);
      // Alpha is carried over, not inverted.
      d[3] = s[3];
    }
  });
}

void CFilter_Negative32::ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The same colours as Apply; only the alpha differs.
  FourAtATime(*progress, *region, **Source, **Destination, [](const uint8_t* s, uint8_t* d) {
    d[0] = static_cast<uint8_t>(255 - s[0]);
    d[1] = static_cast<uint8_t>(255 - s[1]);
    d[2] = static_cast<uint8_t>(255 - s[2]);
    d[3] = 0;
  });
}

TVX_DEFINE_FILTER(CFilter_AdjustRGB32)
TVX_DEFINE_FILTER(CFilter_AutoContrast32)
TVX_DEFINE_FILTER(CFilter_Gamma32)
TVX_DEFINE_FILTER(CFilter_LuminositaContrasto32)
TVX_DEFINE_FILTER(CFilter_GrayScale32)
TVX_DEFINE_FILTER(CFilter_Negative32)
