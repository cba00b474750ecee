// The kernels of the filtered resize methods and the weights table one pass builds from a kernel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSurfaceResizeFilters {
 public:
  explicit CSurfaceResizeFilters(double width) : width_(width) {}
  virtual ~CSurfaceResizeFilters() = default;
  virtual double Filter(double x) const = 0;
  double GetWidth() const { return width_; }

  // The kernel of resize type 2..8; null for any other type.
  static std::unique_ptr<CSurfaceResizeFilters> Create(uint8_t type);

 protected:
  double width_;
};

class CSurfaceResizeBoxFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeBoxFilters() : CSurfaceResizeFilters(0.5) {}
  double Filter(double x) const override;
};

class CSurfaceResizeBilinearFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeBilinearFilters() : CSurfaceResizeFilters(1.0) {}
  double Filter(double x) const override;
};

// Mitchell-Netravali with B = C = 1/3.
class CSurfaceResizeBicubicFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeBicubicFilters(double b = 1.0 / 3.0, double c = 1.0 / 3.0);
  double Filter(double x) const override;

 private:
  double p0_, p2_, p3_, q0_, q1_, q2_, q3_;
};

class CSurfaceResizeBSplineFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeBSplineFilters() : CSurfaceResizeFilters(2.0) {}
  double Filter(double x) const override;
};

class CSurfaceResizeCatmullRomFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeCatmullRomFilters() : CSurfaceResizeFilters(2.0) {}
  double Filter(double x) const override;
};

class CSurfaceResizeLanczos3Filters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeLanczos3Filters() : CSurfaceResizeFilters(3.0) {}
  double Filter(double x) const override;
};

class CSurfaceResizeBlackmanFilters : public CSurfaceResizeFilters {
 public:
  CSurfaceResizeBlackmanFilters() : CSurfaceResizeFilters(0.5) {}
  double Filter(double x) const override;
};

// For every destination index of one line, the source indices [left, right] that contribute and
// their weights (normalised to a sum of 1 when they do not already add up to it).
class CSurfaceResizeWeightsTable {
 public:
  CSurfaceResizeWeightsTable(const CSurfaceResizeFilters& kernel, int destSize, int sourceSize);

  int GetWindowSize() const { return window_; }
  int GetLineLength() const { return length_; }
  int GetLeft(int u) const { return left_[u]; }
  int GetRight(int u) const { return right_[u]; }  // inclusive; below left when nothing contributes
  const double* GetWeights(int u) const { return &weights_[static_cast<size_t>(u) * window_]; }

 private:
  int window_ = 0;
  int length_ = 0;
  std::vector<double> weights_;
  std::vector<int32_t> left_;
  std::vector<int32_t> right_;
};
