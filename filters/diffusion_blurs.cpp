#include "filters/diffusion_blurs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "filters/pixel_loop.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

namespace {

// Where a line of `len` values is read at the fractional positions i + s (ahead) and i - s (behind)
// of each index i, linear between two neighbours. Positions are compared as reals before any
// conversion: s grows to e^30, and anything beyond the line gives its end value (a weight of 0 on
// the end value itself, which leaves it exact).
struct LineSamples {
  struct Sample {
    int base, other;
    double t;
  };
  void Build(int len, double s) {
    ahead.resize(static_cast<size_t>(len));
    behind.resize(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) {
      const double a = i + s;
      if (a < len - 1) {
        const int f = static_cast<int>(std::floor(a));
        ahead[i] = {f, f + 1, a - f};
      } else {
        ahead[i] = {len - 1, len - 1, 0.0};
      }
      const double b = i - s;
      if (b > 0) {
        const int c = static_cast<int>(std::ceil(b));
        behind[i] = {c, c - 1, b - c};
      } else {
        behind[i] = {0, 0, 0.0};
      }
    }
  }
  // v(f) + t (v(f + 1) - v(f)) ahead, v(c) + t (v(c) - v(c - 1)) behind.
  static double Ahead(const Sample& a, double base, double other) { return base + a.t * (other - base); }
  static double Behind(const Sample& b, double base, double other) { return base + b.t * (base - other); }

  std::vector<Sample> ahead, behind;
};

// N passes of `pass(P, y)` over every row, P the source in the first pass and the destination after.
template <class PassRow>
void RunPasses(CFilterTemplate32& f, CFilterProgress& progress, int passes, PassRow&& passRow) {
  const CSurfaceData& src = **f.Source;
  const int h = src.GetHeight();
  const float step = passes > 0 && h > 0 ? 100.0f / (static_cast<float>(passes) * h) : 0.0f;
  for (int p = 1; p <= passes; ++p) {
    const CSurfaceData& P = p == 1 ? src : **f.Destination;
    for (int y = 0; y < h; ++y) {
      if (progress.Stopped()) {
        progress.Finish();
        return;
      }
      passRow(P, p, y);
      progress.Add(step);
    }
  }
  progress.Finish();
}

// A real position as a pixel index held in 0..last; NaN (an infinite zoom times 0) gives 0.
int HoldIndex(double v, int last) {
  if (!(v > 0.0)) return 0;
  return v >= last ? last : static_cast<int>(v);
}

// With no pass the destination is the source.
void CopyWhole(CFilterTemplate32& f) {
  const CSurfaceData& src = **f.Source;
  for (int y = 0; y < src.GetHeight(); ++y)
    std::memmove((*f.Destination)->GetRowPtr(y), src.GetRowPtr(y), static_cast<size_t>(src.GetWidth()) * 4);
}

// d[x] = the mean of p[x] and q[qx[x]], byte by byte rounded down, x = 0..n-1 in turn: each pixel of
// p and q is read just before d[x] is written, so rows that are one and the same read their new left part.
void ZoomMeanRow(uint8_t* d, const uint8_t* p, const uint8_t* q, const int* qx, int n) {
  for (int x = 0; x < n; ++x) {
    uint32_t a, b;
    std::memcpy(&a, q + 4 * static_cast<ptrdiff_t>(qx[x]), 4);
    std::memcpy(&b, p + 4 * static_cast<ptrdiff_t>(x), 4);
    const uint32_t mean = (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
    std::memcpy(d + 4 * static_cast<ptrdiff_t>(x), &mean, 4);
  }
}

// LensBaby's passes run at once in groups of at most this many.
constexpr int64_t kPassGroup = 256;

// Diffusion passes run at once in groups of at most this many.
constexpr int kDiffusionGroup = 16;

// The pass count: a hand-made record's negative count runs none.
int Passes(const s_FiltriValues& v) { return std::max(v.Value[0], 0); }

// Row y of a pass's picture and the rows its vertical samples read, ahead and behind.
struct RowNeighbours {
  RowNeighbours(const CSurfaceData& P, const LineSamples& down, int y)
      : va(down.ahead[y]),
        vb(down.behind[y]),
        row(P.GetRowPtr(y)),
        aheadRow{P.GetRowPtr(va.base), P.GetRowPtr(va.other)},
        behindRow{P.GetRowPtr(vb.base), P.GetRowPtr(vb.other)} {}
  const LineSamples::Sample& va;
  const LineSamples::Sample& vb;
  const uint8_t* row;
  const uint8_t* aheadRow[2];
  const uint8_t* behindRow[2];
};


// A diffusion pass's sample tables and, for each row, how far the rows it waits for must be done
// (every row above the count): `same` of its own pass, `prev` of the pass before.
struct DiffusionPass {
  LineSamples across, down;
  std::vector<int> same, prev;
};

// The rows row y of a pass reads through `down`: its own, two behind and two ahead.
template <class Visit>
void ForRowsRead(const LineSamples& down, int y, Visit&& visit) {
  const LineSamples::Sample &a = down.ahead[y], &b = down.behind[y];
  for (int r : {b.other, b.base, y, a.base, a.other}) visit(r);
}

// Which rows each row of pass `pass` (from 1) waits for when the passes run at once. In place a
// row reads rows above it as this pass left them and rows below (and itself) as the pass before
// left them, so it waits for those; and it may overwrite its row only once every row of this pass
// above it and of the pass before below it that reads the row has read it. The first pass reads
// the source and waits for nothing.
void WorkOutWaits(DiffusionPass& d, const LineSamples* before, int pass, int h) {
  d.same.assign(static_cast<size_t>(h), 0);
  d.prev.assign(static_cast<size_t>(h), 0);
  if (pass == 1) return;
  auto raise = [](std::vector<int>& v, int at, int to) {
    v[static_cast<size_t>(at)] = std::max(v[static_cast<size_t>(at)], to);
  };
  for (int y = 0; y < h; ++y)
    ForRowsRead(d.down, y, [&](int r) {
      if (r < y) {
        raise(d.same, y, r + 1);
      } else {
        raise(d.prev, y, r + 1);
        if (r > y) raise(d.same, r, y + 1);
      }
    });
  if (before && pass > 2)
    for (int y = 0; y < h; ++y)
      ForRowsRead(*before, y, [&](int r) {
        if (r < y) raise(d.prev, r, y + 1);
      });
}

// Diffusion passes of `row(P, pass, y)` with the sample distance s stepped by `next(s)` before
// each pass: P the source in the first pass and the destination in place after, the passes' rows
// in scan order. On one worker the rows simply run in turn. On more, the passes run at once, each
// on one worker in the order of its rows, and a row starts once the rows it waits for
// (`WorkOutWaits`) are done, so each row sees the very values it saw with the rows in turn. A
// worker takes the earliest pass nobody has taken, so a pass only waits for one that is running.
// (Rows of one pass spread over workers ran slower: every row then moves between cores' caches.)
// Passes run in groups, one group after the other, so that a hand-made count keeps the tables small.
template <class Next, class Row>
void Diffuse(CFilterTemplate32& f, CFilterProgress& progress, int passes, Next&& next, Row&& row) {
  const CSurfaceData& src = **f.Source;
  CSurfaceData& dst = **f.Destination;
  const int w = dst.GetWidth(), h = dst.GetHeight();
  if (passes == 0) CopyWhole(f);
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  double s = 1.0;
  if (workers == 1 || h == 0) {
    int lastPass = 0;
    DiffusionPass d;
    RunPasses(f, progress, passes, [&](const CSurfaceData& P, int pass, int y) {
      if (pass != lastPass) {
        s = next(s), lastPass = pass;
        d.across.Build(w, s);
        d.down.Build(h, s);
      }
      row(P, d, y);
    });
    return;
  }
  const int group = std::min(passes, kDiffusionGroup);
  std::vector<DiffusionPass> pass(static_cast<size_t>(group));
  std::vector<std::atomic<int>> prefix(static_cast<size_t>(group));
  std::vector<std::atomic<int>> doneRow(static_cast<size_t>(h));
  for (auto& d : doneRow) d.store(0, std::memory_order_relaxed);
  std::atomic<int64_t> rowsWritten{0};
  std::atomic<bool> stopped{false};
  const float step = passes > 0 ? 100.0f / (static_cast<float>(passes) * static_cast<float>(h)) : 0.0f;
  for (int first = 1; first <= passes && !stopped.load(); first += group) {
    const int count = std::min(group, passes - first + 1);
    for (int k = 0; k < count; ++k) {
      DiffusionPass& d = pass[static_cast<size_t>(k)];
      s = next(s);
      d.across.Build(w, s);
      d.down.Build(h, s);
      WorkOutWaits(d, k > 0 ? &pass[static_cast<size_t>(k) - 1].down : nullptr, first + k, h);
      prefix[static_cast<size_t>(k)].store(0, std::memory_order_relaxed);
    }
    std::atomic<int> nextPass{0};
    tvx::os::RunOnWorkers(std::min(workers, count), [&](int) {
      for (int k; !stopped.load(std::memory_order_relaxed) && (k = nextPass.fetch_add(1)) < count;) {
        const DiffusionPass& d = pass[static_cast<size_t>(k)];
        for (int y = 0; y < h; ++y) {
          const int needSame = d.same[static_cast<size_t>(y)];
          // The group's first pass follows a pass that has ended.
          const int needPrev = k > 0 ? d.prev[static_cast<size_t>(y)] : 0;
          // Spin a little, then sleep until the count waited for moves (a worker put off by the
          // system would otherwise keep the others spinning).
          auto waitFor = [&](std::atomic<int>& rows, int need) {
            for (int spins = 0, seen; (seen = rows.load()) < need; ++spins) {
              if (stopped.load()) return false;
              if (spins > 64) rows.wait(seen);
            }
            return true;
          };
          if (!waitFor(prefix[static_cast<size_t>(k)], needSame) ||
              (needPrev > 0 && !waitFor(prefix[static_cast<size_t>(k) - 1], needPrev)))
            return;
          if (stopped.load() || progress.Stopped()) {
            // Every count moves past any row, so that no worker sleeps on it for ever.
            stopped.store(true);
            for (int i = 0; i < count; ++i) {
              prefix[static_cast<size_t>(i)].store(std::numeric_limits<int>::max());
              prefix[static_cast<size_t>(i)].notify_all();
            }
            return;
          }
          row(first + k == 1 ? src : dst, d, y);
          // The count of this pass's rows done from the top moves on over every row done.
          const int gp = first + k;
          doneRow[static_cast<size_t>(y)].store(gp);
          std::atomic<int>& done = prefix[static_cast<size_t>(k)];
          bool moved = false;
          for (int n = done.load(); n < h && doneRow[static_cast<size_t>(n)].load() >= gp; n = done.load())
            moved |= done.compare_exchange_weak(n, n + 1);
          if (moved) done.notify_all();
          const int64_t written = rowsWritten.fetch_add(1) + 1;
          if ((written & 15) == 0) progress.Set(step * static_cast<float>(written));
        }
      }
    });
  }
  progress.Finish();
}
}  // namespace

CFilter_Gaussian32::CFilter_Gaussian32() {
  SetIdentity(601, "03.00.00");
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 100, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_Gaussian32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const int w = dst.GetWidth();
  const double k = 0.225, g = std::exp(0.225);
  auto next = [g](double s) { return s + g; };
  Diffuse(*this, *progress, Passes(Work), next, [&](const CSurfaceData& P, const DiffusionPass& pass, int y) {
    const LineSamples& across = pass.across;
    const RowNeighbours n(P, pass.down, y);
    const LineSamples::Sample &va = n.va, &vb = n.vb;
    const uint8_t *row = n.row, *const *aheadRow = n.aheadRow, *const *behindRow = n.behindRow;
    uint8_t* d = dst.GetRowPtr(y);
    for (int x = 0; x < w; ++x) {
      const LineSamples::Sample& ha = across.ahead[x];
      const LineSamples::Sample& hb = across.behind[x];
      for (int c = 0; c < 4; ++c) {
        const double centre = row[4 * x + c];  // read now: earlier channels of this pixel are its own
        const double hd = LineSamples::Ahead(ha, row[4 * ha.base + c], row[4 * ha.other + c]) +
                          LineSamples::Behind(hb, row[4 * hb.base + c], row[4 * hb.other + c]) - 2 * centre;
        const double vd = LineSamples::Ahead(va, aheadRow[0][4 * x + c], aheadRow[1][4 * x + c]) +
                          LineSamples::Behind(vb, behindRow[0][4 * x + c], behindRow[1][4 * x + c]) - 2 * centre;
        d[4 * x + c] = TruncClampByte((hd + vd) * k + centre);
      }
    }
  });
}

CFilter_GaussianGlow32::CFilter_GaussianGlow32() {
  SetIdentity(612, "03.00.00");
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 100, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianGlow32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const int w = dst.GetWidth();
  const double k = 0.3, g = std::exp(0.3);
  auto next = [g](double s) { return s * g; };
  auto grey = [](const uint8_t* row, int x) {
    const uint8_t* p = row + 4 * x;
    return static_cast<double>(GreyOf(p[2], p[1], p[0]));
  };
  Diffuse(*this, *progress, Passes(Work), next, [&](const CSurfaceData& P, const DiffusionPass& pass, int y) {
    const LineSamples& across = pass.across;
    const RowNeighbours n(P, pass.down, y);
    const LineSamples::Sample &va = n.va, &vb = n.vb;
    const uint8_t *row = n.row, *const *aheadRow = n.aheadRow, *const *behindRow = n.behindRow;
    uint8_t* d = dst.GetRowPtr(y);
    for (int x = 0; x < w; ++x) {
      const LineSamples::Sample& ha = across.ahead[x];
      const LineSamples::Sample& hb = across.behind[x];
      const double centre = grey(row, x);
      const double delta =
          ((LineSamples::Ahead(ha, grey(row, ha.base), grey(row, ha.other)) +
            LineSamples::Behind(hb, grey(row, hb.base), grey(row, hb.other)) - 2 * centre) +
           (LineSamples::Ahead(va, grey(aheadRow[0], x), grey(aheadRow[1], x)) +
            LineSamples::Behind(vb, grey(behindRow[0], x), grey(behindRow[1], x)) - 2 * centre)) *
          k;
      const uint8_t* p = row + 4 * x;
      uint8_t out[4];
      for (int c = 0; c < 4; ++c) out[c] = TruncClampByte(p[c] + delta);
      std::memcpy(d + 4 * x, out, 4);
    }
  });
}

CFilter_LensBaby32::CFilter_LensBaby32() {
  SetIdentity(613, "03.00.00");
  PartitionMode = kPartitionRows;
  Multithread = 0;
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 75, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_LensBaby32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData& dst = **Destination;
  const CSurfaceData& src = **Source;
  const int w = dst.GetWidth(), h = dst.GetHeight();
  const int passes = Passes(Work);
  // One column has no zoom factor: the image is copied.
  if (passes == 0 || w < 2) {
    CopyWhole(*this);
    progress->Finish();
    return;
  }
  // Pass p (from 1) writes the mean of row y and row qy of its picture, the source in the first pass
  // and the destination in place after: a row read above the one being written (or to its left)
  // already holds this pass's values, one read below (or right) the last pass's.
  struct Zoom {
    double inv, ox, oy;
    int reach;  // the largest |qy - y| of the pass
  };
  const double f = (w + 3.0) / (w - 1.0);
  auto rowOf = [h](const Zoom& q, int y) { return HoldIndex(std::trunc(q.oy + y * q.inv), h - 1); };
  // The passes run at once, each on one worker in the order of the rows, pass p some rows behind
  // pass p - 1: far enough that every row it reads below holds pass p - 1's last values, and that it
  // overwrites no row pass p - 1 has still to read. A worker takes the earliest pass nobody has
  // taken, so a pass only ever waits for one that is running. Each row so sees the very values it
  // saw with the passes one after another. A hand-made count of passes runs in groups, one group
  // after the other, so that the passes' tables stay small.
  const int64_t group = std::min<int64_t>(passes, kPassGroup);
  std::vector<Zoom> zoom(static_cast<size_t>(group));
  std::vector<std::atomic<int>> rowsDone(static_cast<size_t>(group));
  std::atomic<int64_t> rowsWritten{0};
  std::atomic<bool> stopped{false};
  const float step = 100.0f / (static_cast<float>(passes) * static_cast<float>(h));
  double z = 1.0;
  for (int64_t first = 1; first <= passes && !stopped.load(); first += group) {
    const int count = static_cast<int>(std::min<int64_t>(group, passes - first + 1));
    for (int k = 0; k < count; ++k) {
      z *= f;
      Zoom& q = zoom[static_cast<size_t>(k)];
      q.inv = w / (w * z);
      // Offsets are reals: on small images the zoom grows past int. Positions stay in the image.
      q.ox = std::trunc(std::trunc((w * z - w) * 0.5) * q.inv);
      q.oy = std::trunc(std::trunc((h * z - h) * 0.5) * q.inv);
      q.reach = 0;
      for (int y = 0; y < h; ++y) q.reach = std::max(q.reach, std::abs(rowOf(q, y) - y));
      rowsDone[static_cast<size_t>(k)].store(0, std::memory_order_relaxed);
    }
    std::atomic<int> nextPass{0};
    const int workers = std::min(std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers), count);
    tvx::os::RunOnWorkers(workers, [&](int) {
      std::vector<int> qx(static_cast<size_t>(w));
      for (int k; !stopped.load(std::memory_order_relaxed) && (k = nextPass.fetch_add(1)) < count;) {
        const Zoom& q = zoom[static_cast<size_t>(k)];
        for (int x = 0; x < w; ++x) qx[static_cast<size_t>(x)] = HoldIndex(q.ox + std::trunc(x * q.inv), w - 1);
        // The group's first pass follows a pass that has ended.
        const int lag = k > 0 ? std::max(q.reach, zoom[static_cast<size_t>(k) - 1].reach) + 1 : 0;
        const std::atomic<int>* before = k > 0 ? &rowsDone[static_cast<size_t>(k) - 1] : nullptr;
        const CSurfaceData& P = first + k == 1 ? src : dst;
        for (int y = 0; y < h; ++y) {
          if (before) {
            const int need = std::min(h, y + lag);
            for (int spins = 0; before->load(std::memory_order_acquire) < need; ++spins) {
              if (stopped.load(std::memory_order_relaxed)) return;
              if (spins > 64) std::this_thread::yield();
            }
          }
          if (progress->Stopped()) {
            stopped.store(true, std::memory_order_relaxed);
            return;
          }
          ZoomMeanRow(dst.GetPixelPtr(0, y), P.GetPixelPtr(0, y), P.GetPixelPtr(0, rowOf(q, y)), qx.data(), w);
          rowsDone[static_cast<size_t>(k)].store(y + 1, std::memory_order_release);
          if ((y & 15) == 15) progress->Set(step * static_cast<float>(rowsWritten.fetch_add(16) + 16));
        }
      }
    });
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Gaussian32)
TVX_DEFINE_FILTER(CFilter_GaussianGlow32)
TVX_DEFINE_FILTER(CFilter_LensBaby32)
