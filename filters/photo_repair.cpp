#include "filters/photo_repair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

bool CFilter_FotografiaRepair32::CFilter_FotografiaRepair32_Repair::Diffuse(
    const CSurfaceData* source, uint8_t* plane, float dt, int k, const s_FilterRegion* region, int workers,
    CFilterProgress* progress) {
  const int w = source->GetWidth(), h = source->GetHeight();
  const size_t size = static_cast<size_t>(w) * h;
  std::vector<uint8_t> out(size + 256, 0);
  const int top = region->Top, left = region->Left, right = region->Right, bottom = region->Bottom;
  const int top2 = std::max(0, top - k), left2 = std::max(0, left - k);
  const int right2 = right + k >= w ? w - 1 : right + k;
  const int bottom2 = bottom + k >= h ? h - 1 : bottom + k;

  // The frame the passes do not compute, clipped to the plane (which may be narrower than 2k).
  auto copySpan = [&](int y, int x0, int x1) {
    x0 = std::max(x0, 0), x1 = std::min(x1, w);
    if (y < 0 || y >= h || x0 >= x1) return;
    std::memcpy(&out[static_cast<size_t>(y) * w + x0], &plane[static_cast<size_t>(y) * w + x0], static_cast<size_t>(x1 - x0));
  };
  for (int y = top + k; y < bottom - k; ++y) {
    copySpan(y, left, left + k);
    copySpan(y, right - k, right);
  }
  for (int y = top; y < std::min(top + k, bottom); ++y) copySpan(y, left, right);
  for (int y = std::max(bottom - k, top + k); y < bottom; ++y) copySpan(y, left, right);

  for (int s = 1; s < k; ++s) {
    const s_FilterRegion pass{left2 + s, top2 + s, right2 - s, bottom2 - s, w, h};
    if (pass.IsEmpty()) break;  // nothing left to compute: every later pass would copy the plane onto itself
    // Small planes are not worth starting threads for; the split never changes a byte.
    const int64_t pixels = int64_t(pass.Width()) * pass.Height();
    const int count = static_cast<int>(std::clamp<int64_t>(pixels / 4096, 1, workers));
    const bool done = RunPartsThreaded(count, kPartitionRows, pass, progress,
        [&](const s_FilterRegion& part, CFilterProgress& p, int) {
          const ptrdiff_t ds = s, dsw = static_cast<ptrdiff_t>(s) * w;
          ForEachRow(p, part, [&](int y) {
            const uint8_t* c = plane + static_cast<size_t>(y) * w + part.Left;
            uint8_t* q = out.data() + static_cast<size_t>(y) * w + part.Left;
            for (int x = part.Left; x < part.Right; ++x, ++c, ++q) {
              const int m = *c;
              const double dx = (c[ds] - c[-ds]) * 0.5;
              const double dy = (c[dsw] - c[-dsw]) * 0.5;
              const double dxx = c[ds] - 2 * m + c[-ds];
              const double dyy = c[dsw] - 2 * m + c[-dsw];
              const double dxy = (c[dsw + ds] + c[-dsw - ds] - c[dsw - ds] - c[-dsw + ds]) * 0.25;
              const double curvature =
                  ((dy * dy + 1) * dxx - dx * dy * dxy + (dx * dx + 1) * dyy) / (dx * dx + 1 + dy * dy);
              *q = TruncClampByte(std::trunc(m + dt * curvature + 0.5));
            }
          });
        });
    if (!done) return false;
    std::memcpy(plane, out.data(), size);
  }
  return true;
}

CFilter_FotografiaRepair32::CFilter_FotografiaRepair32() {
  SetIdentity(705, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 100, 45, "__RAGGIO__", kSliderLength);
  option.AddSlider(1, 1, 20, 5, "__DEFINIZIONEIMMAGINE__", kSliderLength);
  option.AddSlider(2, 1, 100, 75, "__LIVELLO__");
  option.AddSlider(3, 1, 100, 1, "__DETTAGLIO__", kSliderLength);
}

void CFilter_FotografiaRepair32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion whole{0, 0, w, h, w, h};
  const float dt = static_cast<float>(Work.Value[0] * 0.01);
  const int rounds = Work.Value[1];
  const float weight = static_cast<float>(Work.Value[2] * 0.01);
  const float rest = 1.0f - weight;
  const int threshold = static_cast<int>(std::trunc(Work.Value[3] * 255 * 0.01));
  const int half = threshold / 2;
  const int workers = GlobalWorkerCount();
  const size_t size = static_cast<size_t>(w) * h + 256;

  std::vector<uint8_t> planes[3];  // red, green, blue
  try {
    for (auto& p : planes) p.assign(size, 0);
  } catch (const std::bad_alloc&) {
    dst.SetCancelled();
    progress->Finish();
    return;
  }
  bool running = RunPartsThreaded(workers, kPartitionRows, whole, progress,
      [&](const s_FilterRegion& part, CFilterProgress& p, int) {
        ForEachRow(p, part, [&](int y) {
          const uint8_t* s = src.GetPixelPtr(part.Left, y);
          for (int x = part.Left; x < part.Right; ++x, s += 4) {
            const size_t i = static_cast<size_t>(y) * w + x;
            planes[0][i] = s[2], planes[1][i] = s[1], planes[2][i] = s[0];
          }
        });
      });
  CFilter_FotografiaRepair32_Repair repair;
  for (int k = 1; running && k < rounds; ++k)
    for (auto& p : planes)
      if (running) running = repair.Diffuse(&src, p.data(), dt, k, &whole, workers, progress);
  if (running) {
    RunPartsThreaded(workers, kPartitionRows, whole, progress,
        [&](const s_FilterRegion& part, CFilterProgress& p, int) {
          ForEachRow(p, part, [&](int y) {
            const uint8_t* s = src.GetPixelPtr(part.Left, y);
            uint8_t* d = dst.GetPixelPtr(part.Left, y);
            for (int x = part.Left; x < part.Right; ++x, s += 4, d += 4) {
              const size_t i = static_cast<size_t>(y) * w + x;
              const int smoothed[3] = {planes[2][i], planes[1][i], planes[0][i]};  // B, G, R
              const int change = Max3Int(std::abs(s[2] - smoothed[2]), std::abs(s[1] - smoothed[1]),
                                         std::abs(s[0] - smoothed[0]));
              for (int c = 0; c < 3; ++c) {
                if (change >= threshold) d[c] = TruncClampByte(smoothed[c] * double(weight) + s[c] * double(rest));
                else if (change >= half) d[c] = TruncClampByte(smoothed[c] * double(rest) + s[c] * double(weight));
                else d[c] = s[c];
              }
              d[3] = s[3];
            }
          });
        });
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_FotografiaRepair32)
