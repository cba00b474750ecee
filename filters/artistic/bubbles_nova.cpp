/*
 * Two picture effects: bubbles that magnify what lies under them, scattered over the whole image,
 * and a burst of 32 coloured rays around a chosen centre. The bubble filter first settles every
 * size and place in one serial sequence of draws, then builds the lens tables, and only then
 * paints, level by level on several workers. The burst filter draws its ray colours and
 * brightnesses in Setup, so Setup has to run before Apply. Its Apply then only reads them and
 * lights the region row by row.
 */
#include "filters/artistic/bubbles_nova.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/artistic/lens_stamps.h"
#include "filters/artistic/nova_row.h"
#include "filters/artistic/rain_drops.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// A shade can be negative, so the sum may leave the byte range at either end before it is stored.
inline uint8_t Clamp255(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

}  // namespace

CFilter_Bolle32::CFilter_Bolle32() {
  SetIdentity(906, "03.00.00");
  Multithread = 0;  // one set of bubbles, drawn over the whole image
  option.AddSlider(0, 1, 250, 100, "__DIMENSIONE__", kSliderLength);
  option.AddSlider(1, 1, 250, 100, "__RAGGIO__", kSliderLength);
  option.AddSlider(2, 1, 250, 50, "__DETTAGLIO__");
}

// The region is ignored: places are drawn over the full width and height. Destination rows are
// filled from the source first, so pixels no bubble reaches keep the picture.
void CFilter_Bolle32::Apply(CFilterProgress* progress, s_FilterRegion*, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t size = Work.Value[0];
  const int64_t count = std::max(Work.Value[1], 1);                        // hand-made 0 would divide by zero
  const float detail = static_cast<float>(std::max(Work.Value[2], 1) * 0.01);  // and strength 0 has no lens
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  CopyWithClearAlphaRows(src, dst, workers);
  auto distance = [](int64_t dx, int64_t dy) {
    return std::sqrt(static_cast<float>(double(dx) * double(dx) + double(dy) * double(dy)));
  };
  // The lens of a bubble of radius r maps distance dist to (e^(dist / K) - 1) / detail, K = r / ln(r detail + 1).
  struct Angle {
    float dist, a;
    double cos, sin;
  };
  // Distance and direction depend on the offset alone, not on the sliders, which is why one static
  // table can serve every run. The scale table below depends on the detail setting and is rebuilt
  // each time.
  auto angle = [&](int64_t dx, int64_t dy) {
    const float a = dx != 0 ? static_cast<float>(std::atan2(double(dy), double(dx))) : 0.0f;
    return Angle{distance(dx, dy), a, std::cos(double(a)), std::sin(double(a))};
  };
  static const COffsetTable<Angle> angles(angle);
  auto scaleOf = [&](int64_t r) { return static_cast<float>(double(r) / std::log(double(r) * detail + 1.0)); };
  std::vector<float> scale(COffsetTable<Angle>::kReach + 1);
  for (size_t r = 1; r < scale.size(); ++r) scale[r] = scaleOf(int64_t(r));
  CLensShapes shapes([&](int64_t dx, int64_t dy, int64_t r) { return !(distance(dx, dy) > float(r)); },
                     [&](int64_t dx, int64_t dy, int64_t r) {
                       const bool tabled = COffsetTable<Angle>::Holds(dx, dy) && size_t(r) < scale.size();
                       const Angle o = tabled ? angles.At(dx, dy) : angle(dx, dy);
                       const float K = tabled ? scale[size_t(r)] : scaleOf(r);
                       // At dist = r the exponential gives back r detail + 1, so the rim maps onto
                       // itself and the inside is magnified. With r = 50 and detail 0.5, K is 50 /
                       // ln 26 = 15.35, and a pixel 25 out takes its colour from about 8.2 out.
                       const double s = (std::exp(double(o.dist / K)) - 1.0) / double(detail);  // at most r
                       s_LensShape::Cell cell;
                       // The cast truncates towards zero, so 8.2 and -8.2 become 8 and -8 and
                       // opposite sides of the lens stay symmetrical.
                       cell.ox = static_cast<int32_t>(static_cast<int64_t>(o.cos * s));
                       cell.oy = static_cast<int32_t>(static_cast<int64_t>(o.sin * s));
                       // The rain drop's rim shades, halved.
                       cell.shade = static_cast<int8_t>(RainDropRimShade(o.dist, static_cast<int>(r), o.a) / 2);
                       return cell;
                     });
  // The bubbles' sizes and places first, in order, as the rain drops' (a bubble of radius 0 has a
  // rim but no lens), then the bubbles painted level by level.
  struct Bubble {
    int64_t X, Y, d;
  };
  // Both lists grow together: index i must mean the same bubble in each, because the painting
  // takes the box and the centre by one index.
  std::vector<Bubble> bubbles;
  std::vector<s_StampBox> boxes;
  std::vector<uint8_t>& taken = ThreadBuffer[threadIndex];  // kept between runs: no fresh pages
  CDrawLog draw([&] { return Rand(threadIndex); });
  // May run twice, so it starts by emptying the lists and the map; leftovers of the first pass
  // would otherwise block places in the second.
  auto place = [&](bool exact) {
    bubbles.clear(), boxes.clear();
    taken.assign(static_cast<size_t>(W) * H, 0);
    const float step = 100.0f / static_cast<float>(count);
    for (int64_t bubble = 0; bubble <= count; ++bubble) {
      if (progress->Stopped()) break;
      // The loop runs count + 1 times, so the last step would pass 100 without the limit: a count
      // of 100 would end at 101.
      progress->Set(std::min(100.0f, step * static_cast<float>(bubble + 1)));
      // With size 100, a draw of 16384 gives 47.5 + 5, cut to d = 52 and r = 26. Sizes below 5
      // turn the slope negative, so larger draws give smaller bubbles.
      const int64_t d = static_cast<int64_t>(draw() * (double(size - 5) * (1.0 / 32767)) + 5);
      const int64_t r = d / 2;
      int64_t X = 0, Y = 0;
      int attempts = 0;
      bool busy;
      do {
        X = static_cast<int64_t>(draw() * ((W - 1) * (1.0 / 32767)));
        Y = static_cast<int64_t>(draw() * ((H - 1) * (1.0 / 32767)));
        busy = SquareTaken(taken, W, H, X, Y, r);
        ++attempts;
      } while (busy && attempts < 10000);
      // Ends the placing altogether, not just this bubble; those already listed are still painted.
      if (attempts >= 10000) break;
      if (r > 0) MarkLens(shapes, d, taken, W, H, X, Y, exact);
      // The rim's averaging reach, added on all sides of the lens square. For d = 52 it is 3, so
      // the box runs from X - 29 up to but not including X + 29, before clipping to the image.
      const int64_t q = d / 25 + 1;
      boxes.push_back({std::max<int64_t>(X - r - q, 0), std::max<int64_t>(Y - r - q, 0),
                       std::min<int64_t>(X + d - r + q, W), std::min<int64_t>(Y + d - r + q, H), q});
      bubbles.push_back({X, Y, d});
    }
  };
  place(false);
  shapes.BuildTables(workers);
  // Bubbles without a lens pass at once. If any other fails the test, all places are settled again
  // with exact marking, and the tables are built once more for the diameters that pass uses.
  if (!std::all_of(bubbles.begin(), bubbles.end(), [&](const Bubble& b) {
        return b.d / 2 == 0 || LensSourcesInside(shapes, b.d, W, H, b.X, b.Y);
      })) {
    draw.Replay();
    place(true);
    shapes.BuildTables(workers);
  }
  const std::vector<uint8_t*> srcRows = RowPointers(src), dstRows = RowPointers(dst);
  PaintStampLevels(StampLevels(boxes, W, H), workers, *progress, [&](int i) {
    const int64_t X = bubbles[i].X, Y = bubbles[i].Y, d = bubbles[i].d, r = d / 2;
    // Lens (none for a radius of 0); offsets whose pixel is off the image write nothing.
    const s_LensShape* shape = r > 0 && d <= CLensShapes::kMaxTabled ? &shapes.Table(d) : nullptr;
    for (int64_t dy = std::max(-r, -Y); r > 0 && dy < std::min(d - r, H - Y); ++dy)
      for (int64_t dx = std::max(-r, -X); dx < std::min(d - r, W - X); ++dx) {
        // The table is a d by d square stored by rows, with the centre at (r, r): for d = 5,
        // offset (-2, -2) is cell 0 and (2, 2) is cell 24.
        const s_LensShape::Cell cell =
            shape ? shape->cells[static_cast<size_t>((dy + r) * d + dx + r)] : shapes.At(d, dx, dy);
        const int64_t sx = X + cell.ox, sy = Y + cell.oy;
        if (!cell.in || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
        uint8_t* p = dstRows[static_cast<size_t>(Y + dy)] + 4 * (X + dx);
        // Taken from the source, not the destination, so a lens never magnifies what an earlier
        // bubble painted.
        std::memcpy(p, srcRows[static_cast<size_t>(sy)] + 4 * sx, 4);
        for (int ch = 0; ch < 3; ++ch) p[ch] = Clamp255(p[ch] + cell.shade);
      }
    // Rim: the local average laid over the source in overlay, in place. Float sums of whole bytes
    // are exact below 2^24; a box too large for that (hand-made sizes) sums in float as it goes.
    const s_StampBox& b = boxes[i];
    const int64_t q = b.reach;
    // The limit holds up to q = 127, where 255 * 255 * 255 is 16581375; that covers diameters up
    // to 3174.
    const bool exactSums = (2 * q + 1) * (2 * q + 1) * 255 < (int64_t(1) << 24);
    std::vector<int64_t> columns;
    InPlaceBoxMean(
        dst, b.left, b.top, b.right, b.bottom, q,
        [&](int64_t x, int64_t y) { return !(distance(x - X, y - Y) > 1.1 * double(r)); },
        [&](uint8_t* p, int64_t x, int64_t y, const int64_t* sums, int64_t n) {
          float sum[3] = {float(sums[0]), float(sums[1]), float(sums[2])};
          if (!exactSums) {
            sum[0] = sum[1] = sum[2] = 0;
            for (int64_t v = std::max<int64_t>(y - q, 0); v <= std::min<int64_t>(y + q, H - 1); ++v)
              for (int64_t u = std::max<int64_t>(x - q, 0); u <= std::min<int64_t>(x + q, W - 1); ++u) {
                const uint8_t* o = dst.GetPixelPtr(static_cast<int>(u), static_cast<int>(v));
                sum[0] += o[0], sum[1] += o[1], sum[2] += o[2];
              }
          }
          // The base is the untouched source pixel, while the average comes from the destination,
          // lens included. A base of 100 under an average of 200 gives 20000 >> 7 = 156; a base of
          // 200 gives 255 - (3025 >> 7) = 232. Both branches stay within a byte.
          const uint8_t* base = srcRows[static_cast<size_t>(y)] + 4 * x;
          for (int ch = 0; ch < 3; ++ch) {
            const int avg = static_cast<int>(sum[ch] / static_cast<float>(n));
            const int c = base[ch];
            p[ch] = static_cast<uint8_t>(c < 128 ? (c * avg) >> 7 : 255 - (((255 - c) * (255 - avg)) >> 7));
          }
        },
        columns);
  });
  progress->Finish();
}

CFilter_SuperNova32::CFilter_SuperNova32() {
  SetIdentity(908, "03.00.00");
  option.AddSlider(0, 1, 1000, 500, "__POSIZIONEX__");
  option.AddSlider(1, 0, 1000, 500, "__POSIZIONEY__");
  option.AddSlider(2, 1, 100, 10, "__RAGGIO__", kSliderLength);
}

// The mean of six draws, which gathers around 0.5 far more than a single draw does.
long double CFilter_SuperNova32::GaussianRandom(int threadIndex) {
  double sum = 0.0;
  for (int i = 0; i < 6; ++i) sum += Rand(threadIndex) * (1.0 / 32767);
  return static_cast<long double>(sum) / 6.0L;
}

void CFilter_SuperNova32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  s_Pixel32 base;
  base.B = 200, base.G = 100, base.R = 230, base.A = 255;
  s_Hsv8 hsv = RgbToHsv(base);
  int hue = hsv.H;
  // Hue is carried from ray to ray, while saturation and value stay those of the base colour. Each
  // ray uses six draws for brightness and then one for hue, so reordering these lines changes the
  // picture.
  for (int i = 0; i < 32; ++i) {
    Brightness[i] = static_cast<double>(GaussianRandom(0));
    hue = static_cast<int>(hue + (Rand(0) * (1.0 / 32767) - 0.5) * (32 * (1.0 / 90)));
    s_Hsv8 ray = hsv;
    ray.H = static_cast<uint8_t>(hue);
    RayColour[i] = HsvToRgb(ray);
  }
}

void CFilter_SuperNova32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  // Centre and radius come from the whole image, not the region, so separately lit regions join
  // without a seam. An 800 x 600 image has a half diagonal of 500, and a setting of 10 makes R 50.
  const int64_t cx = int64_t(W) * Work.Value[0] / 1000, cy = int64_t(H) * Work.Value[1] / 1000;
  const int64_t hw = W / 2, hh = H / 2;
  // A radius of 0 (tiny images, small previews) is taken as 1.
  const int64_t R = std::max<int64_t>(static_cast<int64_t>(std::sqrt(double(hw * hw + hh * hh))) * Work.Value[2] / 100, 1);
  // Each column's offset from the centre in radii, and its square, taken once for all rows.
  const size_t columns = static_cast<size_t>(std::max(region->Width(), 0));
  std::vector<double> us(columns), uus(columns);
  for (size_t k = 0; k < columns; ++k) {
    us[k] = double(region->Left + int64_t(k) - cx) / double(R);
    uus[k] = us[k] * us[k];
  }
  tvx::SuperNovaRays rays;
  // Entry 32 repeats entry 0, closing the circle of rays so that the neighbour after the last one
  // is the first.
  for (int r = 0; r <= 32; ++r) {
    const uint8_t* c = reinterpret_cast<const uint8_t*>(&RayColour[r % 32]);
    rays.brightness[r] = Brightness[r % 32];
    for (int ch = 0; ch < 3; ++ch) rays.colour[ch][r] = c[ch];
  }
  // These two buffers are shared by all rows of this call, so the rows must be handled one after
  // another.
  std::vector<uint64_t> unsure(columns);
  std::vector<uint8_t> inPlace;
  ForEachRow(*progress, *region, [&](int y) {
    const double v = double(y - cy) / double(R);
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    // The second pass below also needs the copy: without it, a corrected pixel would be lit on top
    // of its already lit value.
    if (s == d) {  // lit in place: the kernels read a copy of the row
      inPlace.assign(s, s + 4 * columns);
      s = inPlace.data();
    }
    // The ray position from a fast arc tangent, and from the library's where the fast one's error
    // bound could change a byte.
    tvx::SuperNovaAngleRow(s, d, us.data(), uus.data(), v, double(R), rays, unsure.data(), columns);
    for (size_t k = 0; k < columns; ++k)
      if (unsure[k]) {
        // The angle is measured from the vertical: straight below the centre it is 0, so t is 0.51
        // R, or 25.5 for R = 50. The single-pixel call then overwrites what the fast kernel wrote
        // there.
        const double t = (std::atan2(us[k], v) * 0.5 * M_PI + 0.51) * double(R);
        tvx::SuperNovaRow(s + 4 * k, d + 4 * k, &t, &uus[k], v * v, rays, 1);
      }
  });
}

TVX_DEFINE_FILTER(CFilter_Bolle32)
TVX_DEFINE_FILTER(CFilter_SuperNova32)
