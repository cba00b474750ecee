// CFilter_AcquarelloGrigio32_2008 (140): a grey wash. Brightness maps to six grey tones (thresholds
// 10 + i x DETTAGLIO, i = 0..4) with a little random grain, small ragged brush patches of side
// DIMENSIONE are dragged LUNGHEZZATRATTO pixels in random directions, and the Frei-Chen edges of the
// source darken the wash. Written pixels have alpha 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "filters/artistic/sketch_primitives.h"
#include "filters/filter_template.h"

class CFilter_AcquarelloGrigio32_2008 : public CFilterTemplate32 {
 public:
  // The brush: a ragged disc in a D x D mask, and the drag that copies the wash under it.
  class CFilter_AcquarelloGrigio32_2008_Punto {
   public:
    // A new mask of side D: cells inside the disc of radius (D + 1) >> 1 around ((D + 1) >> 1, same)
    // are set where rand() is odd.
    void MakeBrush(uint8_t side, const std::function<int()>& rand);
    // Copies the masked patch at (x, y) and lays it again every two pixels along direction a
    // (a x 180 / pi radians) for `length` pixels; stops where the brush would leave the image.
    void Drag(CSketchCanvas& destination, int x, int y, int a, uint8_t length) const;

    const uint32_t* Mask() const { return mask_.get(); }
    uint8_t Side() const { return side_; }

   private:
    std::unique_ptr<uint32_t[]> mask_;
    // The mask's set cells (column, row) in row order, and the patch a drag lays over them.
    struct s_Cell {
      int X, Y;
    };
    std::vector<s_Cell> cells_;
    mutable std::vector<uint32_t> patch_;
    uint8_t side_ = 0;
  };

  CFilter_AcquarelloGrigio32_2008();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  uint8_t BrushSide = 0;
};
