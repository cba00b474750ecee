// FilterId 980: fills the pixels marked in an 8-bit mask (the working values' Mask, one byte per
// pixel, not 0 = marked) with 17 x 17 patches copied from the unmarked rest of the image. The fill
// runs from the rim of the marked area inwards, always taking the rim pixel whose confidence times
// isophote strength is highest and copying onto it the fully known patch that best matches its known
// surroundings, so lines running into the hole are continued across it.
//
// The whole image is worked on one worker; the region is ignored. The mask is read into a private
// copy: a complete run clears the caller's mask (everything was filled), a cancelled run leaves it as
// it was. A missing mask, or one of another depth or size, gives a copy of the image.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"
#include "surface/surface_math.h"

class CFilter_InpaintSimple32 : public CFilterTemplate32 {
 public:
  CFilter_InpaintSimple32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  struct s_Vector2 {
    float X = 0, Y = 0;
  };

  int InitState();
  void BuildCandidateMap();
  double Priority(int x, int y) const;
  double Confidence(int x, int y) const;
  double DataTerm(int x, int y) const;
  s_Vector2 Gradient(int x, int y) const;
  s_Vector2 FrontNormal(int x, int y) const;
  bool FindBestExemplar(int x, int y, int& sourceX, int& sourceY) const;
  void CopyPatch(int x, int y, int sourceX, int sourceY, double confidence);
  void CopyNearestKnown(int x, int y, double confidence);
  void UpdateFront(int x, int y);
  void UpdatePriorities(int x, int y);
  void MarkFront(int x0, int y0, int x1, int y1);
  void FreeMaps();

  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  bool IsHole(int x, int y) const { return (state_[Index(x, y)] & 0x80) != 0; }
  uint8_t* Pixel(int x, int y) const { return rows_[y] + 4 * static_cast<size_t>(x); }
  int Grey(int x, int y) const {
    const uint8_t* p = Pixel(x, y);
    return GreyOf(p[2], p[1], p[0]);
  }

  static constexpr uint8_t kKnown = 0, kFront = 254, kHole = 255;
  static constexpr int kRadius = 8;
  static constexpr int kPatchPixels = (2 * kRadius + 1) * (2 * kRadius + 1);

  int width_ = 0, height_ = 0;
  const int radius_ = kRadius;
  int minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1;  // bounding box of the marked pixels, inclusive
  std::vector<uint8_t> state_;
  std::vector<double> confidence_;
  std::vector<double> priority_;
  std::vector<uint32_t> candidates_;  // the candidate map: indices of the source centres, row-major
  std::vector<uint8_t> mask_;         // private copy of the mask, cleared as pixels are filled
  std::vector<uint8_t*> rows_;        // destination rows
};
