// Tone tables: 256-byte maps of one channel value, the curves of the tone and level filters, and the
// passes that run such tables over a filter's region. Other filters build on them too (the glow
// filter's brightness and contrast stage, curve-driven filters).
#pragma once

#include <array>
#include <cstdint>

#include "filters/filter_progress.h"
#include "filters/filter_region.h"

class CSurfaceData;

using ToneTable = std::array<uint8_t, 256>;

ToneTable IdentityTone();
// i + offset, limited to 0..255.
ToneTable OffsetTone(int offset);
// Stretches lo..hi to 0..255: (i - lo) x 255 / (hi - lo), limited to 0..255 outside lo..hi; the
// identity when hi <= lo (a channel that holds one value keeps it).
ToneTable StretchTone(int lo, int hi);
// 255 x (i / 255)^(1 / g) rounded, g = level x 0.01 + 1 and at least 0.01 (level 0 is the identity).
ToneTable GammaTone(int level);
// i x (brightness + 100) / 100 rounded half up, limited to 0..255 (-100 is black, 0 the identity).
ToneTable BrightnessTone(int brightness);
// (i - 128) x (contrast + 100) / 100 + 128 rounded half up, limited to 0..255 (-100 is flat 128).
ToneTable ContrastTone(int contrast);
// `first`, then `then`: the table of two passes in one.
ToneTable ComposeTones(const ToneTable& first, const ToneTable& then);

// Every pixel of `region`: R, G and B of the destination become table[R], table[G], table[B] of the
// source pixel; alpha is copied. Source and destination may be the same surface. Runs the rows
// through ForEachRow (progress per row, 100 at the end); false when the run was stopped.
bool ApplyTableAll(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                   CSurfaceData& destination, const ToneTable& table);
// As ApplyTableAll for the channels whose bit is set in `mask` (kChannelRed, kChannelGreen,
// kChannelBlue); the other channels and alpha are copied from the source.
bool ApplyTableChannels(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                        CSurfaceData& destination, const ToneTable& table, int mask);

enum class ToneAlpha { Copy, Keep };  // alpha from the source, or the destination's left as it was
// One table per channel; the pass both of the above use.
bool ApplyTables(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                 CSurfaceData& destination, const ToneTable& red, const ToneTable& green, const ToneTable& blue,
                 ToneAlpha alpha);
