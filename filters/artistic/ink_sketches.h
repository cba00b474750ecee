// Stroke sketches on white paper, drawn by ink, chalk, charcoal and pencil lines:
// - CFilter_China32_2008 (133), India ink: solid shadows where (B + G + R) / 48 < OMBRA, ink dots of
//   radius DIMENSIONE where the sqrt(2) edge measure exceeds 3 x LIVELLO.
// - CFilter_GessoGraffiato32_2008 (131), scratched chalk: level strokes of width DIMENSIONE in the mean
//   colour of each level (R + G + B) / (3 LIVELLO), one direction per level.
// - CFilter_Carboncino32_2009 (170), charcoal: grain stamps of side DIMENSIONE laid where the paper is
//   still light, darkened by the brightness under their centre.
// - CFilter_Schizzo32_2008 (127), sketch: pencil lines along Sobel edges above 3 x LIVELLO, then
//   hatching where the sketch came out darker than 16 x OMBRA; LUNGHEZZA bounds the line lengths.
#pragma once

#include "filters/artistic/sketch_primitives.h"
#include "filters/filter_template.h"

class CFilter_China32_2008 : public CFilterTemplate32 {
 public:
  class CFilter_China32_2008_Punto : public CSketchDabPen {
   public:
    // The threshold scan line; the int after the angle is not read.
    void DrawLine(CSketchCanvas& destination, const CSurfaceData& source, int x0, int y0, const s_FilterRegion* region,
                  float angle, int, s_Pixel32 colour, int threshold) const {
      SketchScanLine(destination, source, x0, y0, *region, angle, colour, threshold);
    }
  };

  CFilter_China32_2008();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GessoGraffiato32_2008 : public CFilterTemplate32 {
 public:
  class CFilter_GessoGraffiato32_2008_Linea {
   public:
    void DrawStroke(CSketchCanvas& destination, const CSurfaceData& source, int x0, int y0, float angle, int steps,
                    int width, s_Pixel32 colour, unsigned levelStep) const {
      SketchLevelStroke(destination, source, x0, y0, angle, steps, width, colour, levelStep);
    }
    void DrawStroke(CSketchCanvas& destination, const CSurfaceData& source, int x0, int y0,
                    const s_LevelStrokeDirection& direction, int steps, int width, s_Pixel32 colour,
                    unsigned levelStep) const {
      SketchLevelStroke(destination, source, x0, y0, direction, steps, width, colour, levelStep);
    }
  };

  CFilter_GessoGraffiato32_2008();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Carboncino32_2009 : public CFilterTemplate32 {
 public:
  CFilter_Carboncino32_2009();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Schizzo32_2008 : public CFilterTemplate32 {
 public:
  class CFilter_Schizzo32_2008_Linea : public CSketchPencilPen {};

  CFilter_Schizzo32_2008();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
