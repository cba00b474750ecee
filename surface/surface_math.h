// Small helpers shared by the pixel code.
#pragma once

#include <cstdint>

inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int Min3Int(int a, int b, int c) { return MinInt(a, MinInt(b, c)); }
inline int Max2Int(int a, int b) { return b < a ? a : b; }
inline int Max3Int(int a, int b, int c) { return Max2Int(a, Max2Int(b, c)); }

// Pairwise maximum: a when a > b, else b. Pairwise minimum: b when a >= b, else a.
inline float Max3(float a, float b, float c) {
  float bc = b > c ? b : c;
  return a > bc ? a : bc;
}
inline float Min3(float a, float b, float c) {
  float bc = b >= c ? c : b;
  return a >= bc ? bc : a;
}

// The grey value of a colour, used everywhere in the system.
inline uint8_t GreyOf(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
}
