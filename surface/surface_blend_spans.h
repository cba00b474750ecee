// The 29 span routines of the quad renderer: one routine per blend mode, each stepping along one
// target row span, sampling the tiled source and blending by its mode and the source-alpha weight.
#pragma once

#include <cstdint>

class CSurfaceData;

// One row span: target columns left x .. right x (both drawn) and the source positions at both
// ends. Kept in 64 bits so corners far outside the target cannot overflow the 16.16 stepping.
struct s_QuadSpan {
  static constexpr int64_t kEmpty = -100000000;
  int64_t leftX = kEmpty, rightX = kEmpty;
  int64_t leftU = 0, leftV = 0, rightU = 0, rightV = 0;

  bool IsEmpty() const { return leftX == kEmpty; }
  void MakeEmpty() { leftX = rightX = kEmpty; }
};

// What a span routine reads besides its span: the source rows and size and the weight per alpha.
struct s_QuadSource {
  const uint8_t* const* rows = nullptr;
  int64_t width = 0;
  int64_t height = 0;
  const int32_t* weight = nullptr;  // 256 entries
};

using QuadSpanRoutine = void (*)(const s_QuadSource& source, CSurfaceData& target, int row, s_QuadSpan& span);

constexpr int kQuadBlendModes = 29;

// The routine of a blend mode; any mode outside 0..28 gets the normal mode's routine.
QuadSpanRoutine GetQuadSpanRoutine(int mode);
