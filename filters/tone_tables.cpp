/*
 * Builds tone curves as lookup tables, so the arithmetic runs once per level instead of once per
 * pixel, and applies them to a region. ApplyTables holds the only pixel loop; the other two passes
 * just choose the table for each channel.
 */
#include "filters/tone_tables.h"

#include <algorithm>
#include <cmath>

#include "filters/filter_values.h"
#include "surface/surface_data.h"

namespace {

// Limits before the cast, because converting an out-of-range double to a byte is undefined. The
// cast drops fractions, so callers round first.
uint8_t Limit(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }
uint8_t Limit(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

ToneTable IdentityTone() {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  return t;
}

ToneTable OffsetTone(int offset) {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(std::clamp<int64_t>(int64_t(i) + offset, 0, 255));
  return t;
}

ToneTable StretchTone(int lo, int hi) {
  // Also catches the crossed limits of an empty range, and keeps the division below from dividing
  // by zero.
  if (hi <= lo) return IdentityTone();
  ToneTable t;
  // Integer division truncates: with 50..200, level 125 gives 75 x 255 / 150 = 127.
  for (int i = 0; i < 256; ++i) t[i] = Limit(i < lo ? 0 : i > hi ? 255 : (i - lo) * 255 / (hi - lo));
  return t;
}

ToneTable GammaTone(int level) {
  double g = level * 0.01 + 1.0;
  // Levels of -100 and below would make g zero or negative; the floor keeps 1 / g at 100 or less.
  if (g < 0.01) g = 0.01;
  const double inv = 1.0 / g;
  // Chosen so that 255 maps to itself. At level 100, g is 2 and 64 becomes 128.
  const double scale = 255.0 * std::pow(255.0, -inv);
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[i] = Limit(std::floor(std::min(std::pow(double(i), inv) * scale, 255.0) + 0.5));
  return t;
}

ToneTable BrightnessTone(int brightness) {
  ToneTable t;
  // The 64-bit product cannot overflow for any int brightness. Values below -100 give negative
  // products, which end at 0.
  for (int i = 0; i < 256; ++i) t[i] = Limit(std::floor(double(int64_t(i) * (int64_t(brightness) + 100)) * 0.01 + 0.5));
  return t;
}

ToneTable ContrastTone(int contrast) {
  ToneTable t;
  // Distances from 128 are scaled: contrast 100 doubles them, so 150 becomes 172, while 40 would
  // reach -48 and ends at 0.
  for (int i = 0; i < 256; ++i)
    t[i] = Limit(std::floor(double(int64_t(i - 128) * (int64_t(contrast) + 100)) * 0.01 + 128.0 + 0.5));
  return t;
}

ToneTable ComposeTones(const ToneTable& first, const ToneTable& then) {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[i] = then[first[i]];
  return t;
}

bool ApplyTables(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                 CSurfaceData& destination, const ToneTable& red, const ToneTable& green, const ToneTable& blue,
                 ToneAlpha alpha) {
  const bool copyAlpha = alpha == ToneAlpha::Copy;
  return ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = source.GetPixelPtr(region.Left, y);
    uint8_t* d = destination.GetPixelPtr(region.Left, y);
    for (int x = region.Left; x < region.Right; ++x, s += 4, d += 4) {
      // Picked before the writes; with Keep the destination's own alpha is written back.
      const uint8_t a = copyAlpha ? s[3] : d[3];
      d[0] = blue[s[0]];
      d[1] = green[s[1]];
      d[2] = red[s[2]];
      d[3] = a;
    }
  });
}

bool ApplyTableAll(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                   CSurfaceData& destination, const ToneTable& table) {
  return ApplyTables(progress, region, source, destination, table, table, table, ToneAlpha::Copy);
}

bool ApplyTableChannels(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                        CSurfaceData& destination, const ToneTable& table, int mask) {
  // Built on the first call and then shared read-only; C++ makes this initialisation thread-safe.
  static const ToneTable kIdentity = IdentityTone();
  // Unselected channels go through the identity instead of being skipped, so a separate
  // destination still receives their source bytes.
  return ApplyTables(progress, region, source, destination, mask & kChannelRed ? table : kIdentity,
                     mask & kChannelGreen ? table : kIdentity, mask & kChannelBlue ? table : kIdentity,
                     ToneAlpha::Copy);
}
