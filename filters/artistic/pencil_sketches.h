// Stroke sketches on white paper, drawn by pencil, wax crayon and marker:
// - CFilter_Matita32_2008 (129) and CFilter_MatitaColorata32_2008 (130), pencil and coloured pencil:
//   pairs of crossing strokes in the shadows (level below 16 x OMBRA, one pair every few pixels by
//   DENSITA), then strokes along Sobel edges above 3 x LIVELLO; LUNGHEZZA scales the strokes.
// - CFilter_PennarelloCera32_2008 (132), wax crayon: on every (DENSITA + 1)-th edge pixel a pair of
//   crayon strokes across the edge, dabs of radius DIMENSIONE, lengths by LUNGHEZZA.
// - CFilter_MarkerBlack32_2008 (134) and CFilter_MarkerColor32_2008 (135): marker dots on edges and in
//   dark areas (R x G x B / 3 below 3 x OMBRA), up to DIMENSIONE across, grey 34 or the photo's colour.
#pragma once

#include "filters/artistic/sketch_primitives.h"
#include "filters/filter_template.h"

// What the pencil and the coloured pencil share; `coloured` picks the colours of the strokes.
class CSketchPencilFilter : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 protected:
  CSketchPencilFilter(FilterId id, bool coloured);

 private:
  bool coloured_;
};

class CFilter_Matita32_2008 : public CSketchPencilFilter {
 public:
  class CFilter_Matita32_2008_Punto : public CSketchPencilPen {};
  CFilter_Matita32_2008() : CSketchPencilFilter(129, false) {}
};

class CFilter_MatitaColorata32_2008 : public CSketchPencilFilter {
 public:
  class CFilter_MatitaColorata32_2008_Punto : public CSketchPencilPen {};
  CFilter_MatitaColorata32_2008() : CSketchPencilFilter(130, true) {}
};

class CFilter_PennarelloCera32_2008 : public CFilterTemplate32 {
 public:
  class CFilter_PennarelloCera32_2008_Punto : public CSketchDabPen {
   public:
    void DrawStroke(const CSurfaceData& source, CSketchCanvas& destination, int x0, int y0, float angle, int steps,
                    int radius, const std::function<int()>& rand) const {
      SketchCrayonStroke(source, destination, x0, y0, angle, steps, radius, rand);
    }
  };

  CFilter_PennarelloCera32_2008();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// What the two markers share; `coloured` dabs the photo's colour instead of grey 34.
class CSketchMarkerFilter : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 protected:
  CSketchMarkerFilter(FilterId id, bool coloured);

 private:
  bool coloured_;
};

class CFilter_MarkerBlack32_2008 : public CSketchMarkerFilter {
 public:
  class CFilter_MarkerBlack32_2008_Punto : public CSketchDabPen {};
  CFilter_MarkerBlack32_2008() : CSketchMarkerFilter(134, false) {}
};

class CFilter_MarkerColor32_2008 : public CSketchMarkerFilter {
 public:
  class CFilter_MarkerColor32_2008_Punto {
   public:
    // The colour is read through the pointer (a source pixel).
    void DrawDot(CSketchCanvas& destination, int cx, int cy, int radius, const uint8_t* colour, float opacity) const {
      SketchDab(destination, cx, cy, radius, colour, opacity);
    }
  };
  CFilter_MarkerColor32_2008() : CSketchMarkerFilter(135, true) {}
};
