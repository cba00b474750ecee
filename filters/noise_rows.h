// The noise filters' pixel pass a row at a time (AVX2 where the processor has it): each of B, G
// and R moves by offsets[draw], the draws made beforehand in the filter's order.
#pragma once

#include <cstddef>
#include <cstdint>

// For n pixels: B += offsets[blue[k]], G += offsets[green[k]], R += offsets[red[k]], each clamped to a
// byte; the destination's alpha stays. The three draw rows may be one row (one offset for all three
// channels). Source and destination are the same row or do not overlap.
void NoiseRow(const uint8_t* src, uint8_t* dst, size_t n, const uint16_t* blue, const uint16_t* green,
              const uint16_t* red, const int* offsets);
