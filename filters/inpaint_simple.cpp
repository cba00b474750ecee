#include "filters/inpaint_simple.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "surface/surface_data.h"

namespace {

void CopyImage(const CSurfaceData& src, CSurfaceData& dst) {
  const auto [dpiX, dpiY] = src.GetDpi();
  dst.SetDpi(dpiX, dpiY);
  const size_t bytes = static_cast<size_t>(src.GetWidth()) * 4;
  for (int y = 0; y < src.GetHeight(); ++y) {
    const uint8_t* s = src.GetPixelPtr(0, y);
    uint8_t* d = dst.GetPixelPtr(0, y);
    if (s != d) std::memcpy(d, s, bytes);
  }
}

}  // namespace

CFilter_InpaintSimple32::CFilter_InpaintSimple32() {
  SetIdentity(980, "03.00.00");
  Multithread = 0;
}

void CFilter_InpaintSimple32::FreeMaps() {
  state_ = {};
  confidence_ = {};
  priority_ = {};
  candidates_ = {};
  mask_ = {};
  rows_ = {};
}

void CFilter_InpaintSimple32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  const CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  CSurfaceData* mask = Work.Mask;
  CopyImage(*src, *dst);
  // Only a mask of one byte per pixel and of the image's size can be read.
  if (!mask || mask->GetBytesPerPixel() != 1 || mask->GetWidth() != src->GetWidth() ||
      mask->GetHeight() != src->GetHeight()) {
    progress->Finish();
    return;
  }
  width_ = src->GetWidth();
  height_ = src->GetHeight();
  const size_t pixels = static_cast<size_t>(width_) * height_;
  try {
    state_.assign(pixels, kKnown);
    confidence_.assign(pixels, 0.0);
    priority_.assign(pixels, 0.0);
    mask_.resize(pixels);
    rows_.resize(static_cast<size_t>(height_));
  } catch (const std::bad_alloc&) {
    FreeMaps();  // the image stays the copy made above
    progress->Finish();
    return;
  }
  for (int y = 0; y < height_; ++y) {
    rows_[y] = dst->GetPixelPtr(0, y);
    std::memcpy(&mask_[Index(0, y)], mask->GetPixelPtr8(0, y), static_cast<size_t>(width_));
  }

  const int total = InitState();
  // Without a known pixel there is nothing to copy from; the image and the mask stay as they are.
  bool complete = total > 0 && static_cast<size_t>(total) < pixels;
  if (complete) {
    try {
      BuildCandidateMap();
    } catch (const std::bad_alloc&) {
      FreeMaps();  // nothing is filled yet: the image stays the copy
      progress->Finish();
      return;
    }
    for (int y = minY_; y <= maxY_ && complete; ++y) {
      if (progress->Stopped()) complete = false;
      for (int x = minX_; x <= maxX_ && complete; ++x)
        if (state_[Index(x, y)] == kFront) priority_[Index(x, y)] = Priority(x, y);
    }
  }
  const float step = total > 0 ? 100.0f / static_cast<float>(total) : 0.0f;
  while (complete) {
    if (progress->Stopped()) {
      complete = false;
      break;
    }
    // The front pixel of highest priority, the first of equal ones; when every front pixel has
    // priority 0 (flat surroundings) the first front pixel, so every step fills something.
    int bestX = -1, bestY = -1, firstX = -1, firstY = -1, remaining = 0;
    double best = 0.0;
    bool hole = false;
    for (int y = minY_; y <= maxY_; ++y)
      for (int x = minX_; x <= maxX_; ++x) {
        const size_t i = Index(x, y);
        if (mask_[i] != 0) ++remaining;
        if (state_[i] == kKnown) continue;
        hole = true;
        if (state_[i] != kFront) continue;
        if (firstX < 0) firstX = x, firstY = y;
        if (priority_[i] > best) best = priority_[i], bestX = x, bestY = y;
      }
    if (!hole) break;
    if (bestX < 0) bestX = firstX, bestY = firstY;
    if (bestX < 0) break;  // a hole without a rim cannot occur; never loop on it

    const double confidence = Confidence(bestX, bestY);
    int sourceX, sourceY;
    if (FindBestExemplar(bestX, bestY, sourceX, sourceY)) CopyPatch(bestX, bestY, sourceX, sourceY, confidence);
    else CopyNearestKnown(bestX, bestY, confidence);  // no fully known patch anywhere in the image
    UpdateFront(bestX, bestY);
    UpdatePriorities(bestX, bestY);
    progress->Set(100.0f - static_cast<float>(remaining) * step);
  }
  // Every marked pixel was filled: the caller's mask is cleared as the private one was.
  if (complete)
    for (int y = 0; y < height_; ++y)
      std::memcpy(mask->GetPixelPtr8(0, y), &mask_[Index(0, y)], static_cast<size_t>(width_));
  FreeMaps();
  progress->Finish();
}

int CFilter_InpaintSimple32::InitState() {
  int count = 0;
  minX_ = width_, minY_ = height_, maxX_ = -1, maxY_ = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const size_t i = Index(x, y);
      if (mask_[i] != 0) {
        state_[i] = kHole;
        confidence_[i] = 0.0;
        ++count;
        minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
      } else {
        state_[i] = kKnown;
        confidence_[i] = 1.0;
      }
    }
  MarkFront(0, 0, width_ - 1, height_ - 1);
  return count;
}

// A hole pixel of the rectangle joins the front when it lies on the image edge or touches a known
// pixel above, left, right or below (a neighbour already on the front counts as a hole).
void CFilter_InpaintSimple32::MarkFront(int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      uint8_t& s = state_[Index(x, y)];
      if (s != kHole) continue;
      if (x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1 || state_[Index(x, y - 1)] == kKnown ||
          state_[Index(x - 1, y)] == kKnown || state_[Index(x + 1, y)] == kKnown ||
          state_[Index(x, y + 1)] == kKnown)
        s = kFront;
    }
}

// Centres whose whole window lies inside the image and holds no hole pixel, by running window sums
// of hole pixels (column sums over 2r + 1 rows, then a sum of 2r + 1 columns).
void CFilter_InpaintSimple32::BuildCandidateMap() {
  const int r = radius_, side = 2 * r + 1;
  candidates_.clear();
  if (width_ < side || height_ < side) return;
  std::vector<int> columns(static_cast<size_t>(width_), 0);
  auto addRow = [&](int y, int sign) {
    for (int x = 0; x < width_; ++x) columns[x] += sign * (state_[Index(x, y)] != kKnown);
  };
  for (int y = 0; y < side - 1; ++y) addRow(y, 1);
  for (int y = r; y < height_ - r; ++y) {
    addRow(y + r, 1);
    if (y > r) addRow(y - r - 1, -1);
    int sum = 0;
    for (int x = 0; x < side - 1; ++x) sum += columns[x];
    for (int x = r; x < width_ - r; ++x) {
      sum += columns[x + r];
      if (x > r) sum -= columns[x - r - 1];
      if (sum == 0) candidates_.push_back(static_cast<uint32_t>(Index(x, y)));
    }
  }
}

double CFilter_InpaintSimple32::Priority(int x, int y) const { return Confidence(x, y) * DataTerm(x, y); }

// Divided by the full window's 289 also where the image edge clips the window.
double CFilter_InpaintSimple32::Confidence(int x, int y) const {
  const int r = radius_;
  double sum = 0.0;
  for (int v = std::max(y - r, 0); v <= std::min(y + r, height_ - 1); ++v)
    for (int u = std::max(x - r, 0); u <= std::min(x + r, width_ - 1); ++u) sum += confidence_[Index(u, v)];
  return sum / ((2 * r + 1) * (2 * r + 1));
}

// The strongest gradient of the known pixels around, turned into an isophote and weighed against the
// front's normal. A pixel on the image edge takes part when its neighbours inside the image are
// known; its gradient is one-sided there.
double CFilter_InpaintSimple32::DataTerm(int x, int y) const {
  const int r = radius_;
  s_Vector2 strongest;
  double strongestSquare = 0.0;
  auto known = [&](int u, int v) {
    return u < 0 || v < 0 || u >= width_ || v >= height_ || state_[Index(u, v)] == kKnown;
  };
  for (int v = std::max(y - r, 0); v <= std::min(y + r, height_ - 1); ++v)
    for (int u = std::max(x - r, 0); u <= std::min(x + r, width_ - 1); ++u) {
      if (state_[Index(u, v)] != kKnown || !known(u, v - 1) || !known(u - 1, v) || !known(u + 1, v) ||
          !known(u, v + 1))
        continue;
      const s_Vector2 g = Gradient(u, v);
      const double square = static_cast<double>(g.X) * g.X + static_cast<double>(g.Y) * g.Y;
      if (square > strongestSquare) strongestSquare = square, strongest = g;
    }
  const s_Vector2 n = FrontNormal(x, y);
  return std::fabs(static_cast<double>(n.X) * strongest.Y - static_cast<double>(n.Y) * strongest.X) / 255.0;
}

// Central differences of the grey values, one-sided on the image edge; 0 across a side of one pixel.
CFilter_InpaintSimple32::s_Vector2 CFilter_InpaintSimple32::Gradient(int x, int y) const {
  s_Vector2 g;
  if (width_ > 1) {
    if (x == 0) g.X = static_cast<float>(Grey(1, y) - Grey(0, y));
    else if (x == width_ - 1) g.X = static_cast<float>(Grey(x, y) - Grey(x - 1, y));
    else g.X = static_cast<float>((Grey(x + 1, y) - Grey(x - 1, y)) * 0.5);
  }
  if (height_ > 1) {
    if (y == 0) g.Y = static_cast<float>(Grey(x, 1) - Grey(x, 0));
    else if (y == height_ - 1) g.Y = static_cast<float>(Grey(x, y) - Grey(x, y - 1));
    else g.Y = static_cast<float>((Grey(x, y + 1) - Grey(x, y - 1)) * 0.5);
  }
  return g;
}

// From the first two front pixels of the 3 x 3 neighbourhood; (0.6, 0.8) with fewer than two.
CFilter_InpaintSimple32::s_Vector2 CFilter_InpaintSimple32::FrontNormal(int x, int y) const {
  int found = 0, fx[2] = {0, 0}, fy[2] = {0, 0};
  for (int v = std::max(y - 1, 0); v <= std::min(y + 1, height_ - 1) && found < 2; ++v)
    for (int u = std::max(x - 1, 0); u <= std::min(x + 1, width_ - 1) && found < 2; ++u) {
      if ((u == x && v == y) || state_[Index(u, v)] != kFront) continue;
      fx[found] = u, fy[found] = v;
      ++found;
    }
  s_Vector2 n{0.6f, 0.8f};
  if (found < 2) return n;
  const float dx = static_cast<float>(fx[1] - fx[0]), dy = static_cast<float>(fy[1] - fy[0]);
  const float length = std::sqrt(dx * dx + dy * dy);
  n.X = dy / length;
  n.Y = dx / length;
  return n;
}

// The candidate centre whose patch differs least (sum of squared R, G, B differences over the known
// pixels of the target's window) from the target's; the first of equal ones. False without any
// candidate.
bool CFilter_InpaintSimple32::FindBestExemplar(int x, int y, int& sourceX, int& sourceY) const {
  struct Known {
    int dx, dy;
    uint8_t b, g, r;
  };
  const int r = radius_;
  Known known[kPatchPixels];
  int count = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= width_ || v >= height_ || state_[Index(u, v)] != kKnown) continue;
      const uint8_t* p = Pixel(u, v);
      known[count++] = {dx, dy, p[0], p[1], p[2]};
    }
  int64_t best = 99999999;
  bool found = false;
  for (uint32_t index : candidates_) {
    const int cx = static_cast<int>(index % static_cast<uint32_t>(width_));
    const int cy = static_cast<int>(index / static_cast<uint32_t>(width_));
    int64_t distance = 0;
    // A partial sum that already reaches the best cannot become strictly smaller.
    for (int i = 0; i < count; ++i) {
      const Known& k = known[i];
      const uint8_t* p = Pixel(cx + k.dx, cy + k.dy);
      const int db = p[0] - k.b, dg = p[1] - k.g, dr = p[2] - k.r;
      distance += db * db + dg * dg + dr * dr;
      if (distance >= best) break;
    }
    if (distance < best) {
      best = distance;
      sourceX = cx, sourceY = cy;
      found = true;
    }
  }
  return found;
}

void CFilter_InpaintSimple32::CopyPatch(int x, int y, int sourceX, int sourceY, double confidence) {
  const int r = radius_;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int tx = x + dx, ty = y + dy, ux = sourceX + dx, uy = sourceY + dy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_ || ux < 0 || uy < 0 || ux >= width_ ||
          uy >= height_ || !IsHole(tx, ty))
        continue;
      std::memcpy(Pixel(tx, ty), Pixel(ux, uy), 4);
      mask_[Index(tx, ty)] = 0;
      confidence_[Index(tx, ty)] = confidence;
    }
}

// Without any fully known patch each hole pixel of the window takes its nearest known pixel (the
// first in row-major order among equally near ones), known as of the start of the step.
void CFilter_InpaintSimple32::CopyNearestKnown(int x, int y, double confidence) {
  const int r = radius_, reach = std::max(width_, height_);
  for (int ty = std::max(y - r, 0); ty <= std::min(y + r, height_ - 1); ++ty)
    for (int tx = std::max(x - r, 0); tx <= std::min(x + r, width_ - 1); ++tx) {
      if (!IsHole(tx, ty)) continue;
      int64_t best = -1;
      int bx = 0, by = 0;
      for (int k = 1; k <= reach; ++k) {
        if (best >= 0 && int64_t{k} * k > best) break;  // ring k is at least k away
        for (int v = std::max(ty - k, 0); v <= std::min(ty + k, height_ - 1); ++v) {
          const bool edgeRow = v == ty - k || v == ty + k;
          for (int u = tx - k; u <= tx + k; u += edgeRow ? 1 : 2 * k) {
            if (u < 0 || u >= width_ || state_[Index(u, v)] != kKnown) continue;
            const int64_t d = int64_t{u - tx} * (u - tx) + int64_t{v - ty} * (v - ty);
            if (best < 0 || d < best || (d == best && (v < by || (v == by && u < bx)))) best = d, bx = u, by = v;
          }
        }
      }
      if (best < 0) continue;  // no known pixel at all (the run does not start then)
      std::memcpy(Pixel(tx, ty), Pixel(bx, by), 4);
      mask_[Index(tx, ty)] = 0;
      confidence_[Index(tx, ty)] = confidence;
    }
}

void CFilter_InpaintSimple32::UpdateFront(int x, int y) {
  const int reach = radius_ + 2;
  const int x0 = std::max(x - reach, 0), x1 = std::min(x + reach, width_ - 1);
  const int y0 = std::max(y - reach, 0), y1 = std::min(y + reach, height_ - 1);
  for (int v = y0; v <= y1; ++v)
    for (int u = x0; u <= x1; ++u) state_[Index(u, v)] = mask_[Index(u, v)] != 0 ? kHole : kKnown;
  MarkFront(x0, y0, x1, y1);
}

void CFilter_InpaintSimple32::UpdatePriorities(int x, int y) {
  const int reach = radius_ + 3;
  for (int v = std::max(y - reach, 0); v <= std::min(y + reach, height_ - 1); ++v)
    for (int u = std::max(x - reach, 0); u <= std::min(x + reach, width_ - 1); ++u)
      if (state_[Index(u, v)] == kFront) priority_[Index(u, v)] = Priority(u, v);
}

TVX_DEFINE_FILTER(CFilter_InpaintSimple32)
