/*
 * Turns zooms, sizes and scroll positions into what the canvas shows. On a zoom change, KeptCentre
 * gives the centre to hold, LayoutAxis turns it into scroll bar settings for each axis, and
 * PlaceView combines both axes into the visible image part and its place on the canvas. Sizes are
 * truncated to whole pixels, and the functions hold no state; the caption's limit is kept by the
 * caller and passed by reference.
 */
#include "app/zoom_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tvx::app {

namespace {

// The snap of the zoom-in and zoom-out steps: to the multiple of 0.05 at or below z + 0.01.
double SnapZoom(double zoom) {
  // The added 10 absorbs rounding: 1.0 less the float step is a hair under 0.95, giving 959 / 50 =
  // 19 and so 0.95, where 949 / 50 = 18 would skip to 0.9. From 0.33, zooming in gives 390 / 50 =
  // 7, so 0.35.
  const auto k = static_cast<int64_t>(std::trunc(zoom * 1000 + 10)) / 50;
  return ClampZoom(static_cast<double>(k * 50) * 0.001);
}

// The single-precision step of the zoom menu items.
constexpr float kZoomStep = 0.05f;

}  // namespace

double ClampZoom(double zoom) {
  if (!(zoom >= kMinZoom)) return kMinZoom;  // a NaN lands at the bottom as well
  return std::min(zoom, kMaxZoom);
}

double ZoomInFrom(double zoom) { return SnapZoom(zoom + kZoomStep); }

double ZoomOutFrom(double zoom) { return SnapZoom(zoom - kZoomStep); }

double FitZoom(int32_t viewWidth, int32_t viewHeight, int32_t documentWidth, int32_t documentHeight) {
  if (documentWidth <= 0 || documentHeight <= 0) return 1.0;
  const float fx = static_cast<float>(viewWidth) / static_cast<float>(documentWidth);
  const float fy = static_cast<float>(viewHeight) / static_cast<float>(documentHeight);
  const double f = std::min(fx, fy);
  // Taking 5 off before rounding down leaves a margin: 800 view pixels for 1000 image pixels give
  // 795 / 10, floored to 79, so 0.79 rather than 0.8. A tiny ratio that floors to 0 is raised to
  // kMinZoom.
  return ClampZoom(std::floor((f * 1000 - 5) / 10) * 10 * 0.001);
}

int ZoomSliderStep(double zoom) {
  if (zoom < ZoomTable[0]) return 0;
  if (zoom > ZoomTable[kZoomSteps - 1]) return kZoomSteps - 1;
  int step = 0;
  // Bounded by kZoomSteps, not the array's size, because the slots past the 40th are zero. A zoom
  // equal to an entry matches two intervals, and both give that entry's index. For 1.15, between
  // 1.0 (17) and 1.2 (18), t is about 0.75 and the step is 18.
  for (int i = 1; i < kZoomSteps; ++i) {
    if (ZoomTable[i - 1] <= zoom && zoom <= ZoomTable[i]) {
      const double t = (zoom - ZoomTable[i - 1]) / (ZoomTable[i] - ZoomTable[i - 1]);
      step = t >= 0.5 ? i : i - 1;
    }
  }
  return step;
}

double ZoomOfStep(int index) { return ZoomTable[std::clamp(index, 0, kZoomSteps - 1)]; }

// Narrower than ClampZoom's range: the table ends at 16, so a zoom of 20 is valid for the view but
// false here.
bool ZoomInTable(double zoom) { return zoom >= ZoomTable[0] && zoom <= ZoomTable[kZoomSteps - 1]; }

int32_t ZoomedSide(int32_t side, double zoom) {
  const double zoomed = std::trunc(side * zoom);
  // Limited before the cast, as converting a double beyond the int32_t range is undefined.
  return zoomed >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(zoomed);
}

s_ScrollAxis LayoutAxis(int32_t zoomedSide, int32_t viewSide, int32_t centre) {
  s_ScrollAxis axis;
  if (zoomedSide <= viewSide) return axis;
  axis.enabled = true;
  axis.maximum = zoomedSide - viewSide;
  // With 3000 zoomed pixels in a view of 800, maximum is 2200; centre 2900 asks for 2500 and is
  // held at 2200.
  axis.position = std::min(std::max(0, centre - viewSide / 2), axis.maximum);
  return axis;
}

int32_t KeptCentre(int32_t position, int32_t viewSide, double lastZoom, double zoom) {
  // Works in image pixels: position 1000 in a view of 800 at zoom 1 has its centre at 1000 + 400 =
  // 1400, which becomes 2800 at zoom 2. lastZoom must not be 0.
  const int64_t column = static_cast<int64_t>(std::trunc(position / lastZoom)) +
                         static_cast<int64_t>(std::trunc(viewSide / lastZoom)) / 2;
  return static_cast<int32_t>(std::trunc(static_cast<double>(column) * zoom));
}

namespace {

// Left (or top) image pixel shown by one axis, kept so that the visible width still fits the document.
int32_t VisibleStart(const s_ScrollAxis& axis, int32_t documentSide, double zoom) {
  if (!axis.enabled) return 0;
  auto start = static_cast<int32_t>(std::trunc(axis.position / zoom));
  // maximum / zoom is the image length that lies outside the view, so the rest is what the view
  // shows.
  const auto shown = static_cast<int32_t>(std::trunc(documentSide - axis.maximum / zoom));
  if (start + shown > documentSide) start = documentSide - shown;
  return start;
}

}  // namespace

s_ViewPlacement PlaceView(int32_t documentWidth, int32_t documentHeight, double zoom, int32_t viewWidth,
                          int32_t viewHeight, int32_t canvasWidth, int32_t canvasHeight, const s_ScrollAxis& horizontal,
                          const s_ScrollAxis& vertical) {
  s_ViewPlacement placement;
  const int32_t vw = std::min(ZoomedSide(documentWidth, zoom), viewWidth);
  const int32_t vh = std::min(ZoomedSide(documentHeight, zoom), viewHeight);
  if (vw < 1 || vh < 1) return placement;
  placement.visibleWidth = vw;
  placement.visibleHeight = vh;
  // Without a scroll bar the document is centred: 400 shown pixels on a canvas of 800 give -200.
  placement.offsetX = horizontal.enabled ? horizontal.position : (vw - canvasWidth) / 2;
  placement.offsetY = vertical.enabled ? vertical.position : (vh - canvasHeight) / 2;
  placement.visiblePart.x0 = VisibleStart(horizontal, documentWidth, zoom);
  placement.visiblePart.y0 = VisibleStart(vertical, documentHeight, zoom);
  placement.visiblePart.w = static_cast<int32_t>(std::trunc(vw / zoom));
  placement.visiblePart.h = static_cast<int32_t>(std::trunc(vh / zoom));
  placement.viewRect = {placement.offsetX, placement.offsetY, placement.offsetX + vw, placement.offsetY + vh, 0, 0};
  placement.viewRect.Normalise();
  return placement;
}

std::string ZoomPercentText(double zoom) {
  char text[64];
  // Fifteen digits hide binary noise: 0.07 * 100 prints as 7. to_chars writes no terminating zero,
  // hence the end pointer.
  const auto end = std::to_chars(text, text + sizeof text, zoom * 100, std::chars_format::general, 15).ptr;
  return std::string(text, end);
}

std::string BuildZoomCaption(const std::string& baseCaption, double zoom, const std::string& documentName,
                             int32_t& captionLimit) {
  std::string caption = baseCaption + " ( Zoom : " + ZoomPercentText(zoom) + "% )";
  std::string name = documentName;
  if (captionLimit >= 0 && static_cast<int64_t>(caption.size() + name.size()) > captionLimit - 12) {
    const int64_t k = static_cast<int64_t>(captionLimit) - 12 - static_cast<int64_t>(caption.size());
    // With a limit of 120 and 40 characters before the name, k is 68 and keep is 35, so a name of
    // 100 becomes 35 + 4 + 35. Names of up to 2 * keep stay whole, and a strongly negative k
    // leaves just the dots.
    const size_t keep = static_cast<size_t>(std::max<int64_t>(0, k / 2 + 1));
    if (2 * keep < name.size()) name = name.substr(0, keep) + " .. " + name.substr(name.size() - keep);
  }
  caption += " " + name;
  if (captionLimit < 0) {
    caption.append(78, ' ');
    captionLimit = static_cast<int32_t>(caption.size());
  }
  return caption;
}

}  // namespace tvx::app
