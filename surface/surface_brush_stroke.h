// The stroke brushes: each builds a circular tip from size (radius), opacity and hardness and draws
// every pointer segment as one textured band (half a tip at each end, the tip's profile across the
// band), rasterised as four textured triangles into the coverage. The kinds differ in the tip
// (smooth, or with random grain), in how a sample merges into the coverage and in two constants.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/surface_brush_template.h"

class CSurfaceBrushStrokeClass : public CSurfaceBrushTemplateClass {
 public:
  enum class Kind { Fast, Photo, Matita, Gesso, FastSmooth };

  ~CSurfaceBrushStrokeClass() override;

  void SetTip(int32_t reserved, int32_t size, int32_t opacity, int32_t hardness) override;
  void MakeTipImage(CSurfaceData*& out) override;
  void MakeTipOutline(CSurfaceData*& out) override;
  void Stroke(const s_BrushPressure& from, const s_BrushPressure& to) override;

  Kind GetKind() const { return kind_; }
  const CSurfaceData* GetTip() const { return tip_; }

  // Row entry of the span table: ends and the tip texture position at each end.
  struct s_RowEntry {
    static constexpr int32_t kEmpty = -100000000;
    int32_t x0 = kEmpty, x1 = kEmpty;
    double uL = 0, vL = 0, uR = 0, vR = 0;
  };
  struct s_Vertex {
    double x = 0, y = 0;
    float u = 0, v = 0;
  };

 protected:
  explicit CSurfaceBrushStrokeClass(Kind kind) : kind_(kind) {}
  // Grain multiplier (percent) of the next tip pixel; 0 for the kinds without grain.
  virtual int GrainPercent() { return 0; }
  virtual void SeedGrain() {}
  // False for the kinds whose tip has no grain (GrainPercent always 0): their tips are built by
  // FillSmoothTip, the same bytes from a quarter of the work, on the workers.
  virtual bool HasGrain() const { return false; }

 private:
  void ScanEdge(const s_Vertex& a, const s_Vertex& b, int32_t H);
  template <class Merge>
  void FillRow(int32_t y, s_RowEntry& e, Merge merge);
  void FillTriangle(const s_Vertex& a, const s_Vertex& b, const s_Vertex& c);
  void FillSmoothTip(const int* profile, int N, int res);

  Kind kind_;
  CSurfaceData* tip_ = nullptr;
  CSurfaceData* paintedOnce_ = nullptr;  // Fast, Matita, Gesso only
  std::vector<s_RowEntry> spans_;        // exists during one Stroke
  std::vector<const uint8_t*> tipRows_;  // the tip's rows, looked up once per Stroke
  int32_t lastRow_ = 0;
  int32_t firstRow_ = 0;
  // Rows and columns of the painted-once mask written by the last Stroke, cleared by the next.
  int32_t dirtyTop_ = 1, dirtyBottom_ = 0, dirtyLeft_ = 0, dirtyRight_ = 0;
};

class CSurfaceBrushFastClass : public CSurfaceBrushStrokeClass {
 public:
  CSurfaceBrushFastClass() : CSurfaceBrushStrokeClass(Kind::Fast) {}
};

class CSurfaceBrushPhotoClass : public CSurfaceBrushStrokeClass {
 public:
  CSurfaceBrushPhotoClass() : CSurfaceBrushStrokeClass(Kind::Photo) {}
};

class CSurfaceBrushFastSmoothClass : public CSurfaceBrushStrokeClass {
 public:
  CSurfaceBrushFastSmoothClass() : CSurfaceBrushStrokeClass(Kind::FastSmooth) {}
};

// The grain brushes reseed the project's generator at every SetTip: with the calendar time in
// seconds, or with a fixed seed set for reproducible tips.
class CSurfaceBrushGrainClass : public CSurfaceBrushStrokeClass {
 public:
  void SetGrainSeed(int64_t seed) { fixedSeed_ = seed; }  // negative: the calendar time

 protected:
  CSurfaceBrushGrainClass(Kind kind, int range, int base) : CSurfaceBrushStrokeClass(kind), range_(range), base_(base) {}
  int GrainPercent() override;
  void SeedGrain() override;
  bool HasGrain() const override { return true; }

 private:
  int range_, base_;
  int64_t fixedSeed_ = -1;
};

// Pencil: grain between 90 % and 109 % of the profile.
class CSurfaceBrushMatitaClass : public CSurfaceBrushGrainClass {
 public:
  CSurfaceBrushMatitaClass() : CSurfaceBrushGrainClass(Kind::Matita, 20, 90) {}
};

// Chalk: grain between 60 % and 139 % of the profile.
class CSurfaceBrushGessoClass : public CSurfaceBrushGrainClass {
 public:
  CSurfaceBrushGessoClass() : CSurfaceBrushGrainClass(Kind::Gesso, 80, 60) {}
};
