// The arithmetic of the canvas view: the zoom steps (in, out, fit, slider), the part of the document
// that the scroll bars show, the point kept at the view's centre while zooming, and the caption that
// carries the zoom and the document name. Pure functions, so that the window and its tests share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "surface/view_rect.h"

namespace tvx::app {

// The zoom slider's steps.
inline constexpr int kZoomSteps = 40;
inline constexpr std::array<double, 50> ZoomTable = {
    0.005, 0.01, 0.02, 0.025, 0.03, 0.05, 0.1, 0.2, 0.25, 0.33, 0.4, 0.5, 0.6, 0.66,
    0.75,  0.8,  0.9,  1.0,   1.2,  1.4,  1.5, 1.6, 1.8,  2.0,  2.25, 2.5, 2.75, 3.0,
    3.5,   4.0,  4.5,  5.0,   6.0,  7.0,  8.0, 9.0, 10.0, 12.0, 14.0, 16.0};

// Every zoom the view uses lies here: each conversion between view and image pixels divides by it.
inline constexpr double kMinZoom = 0.005;
inline constexpr double kMaxZoom = 32.0;
double ClampZoom(double zoom);

// One step of 0.05 up or down, snapped to a multiple of 0.05.
double ZoomInFrom(double zoom);
double ZoomOutFrom(double zoom);
// The largest zoom, in steps of 0.01 and a little under the exact ratio, that shows the whole document.
double FitZoom(int32_t viewWidth, int32_t viewHeight, int32_t documentWidth, int32_t documentHeight);
// The slider step nearest to `zoom` (an interval is split at its middle).
int ZoomSliderStep(double zoom);
// The zoom of a slider step; the index is clamped to the table.
double ZoomOfStep(int index);
// True when the engine may be told this zoom.
bool ZoomInTable(double zoom);

// One scroll bar's state as the view sees it.
struct s_ScrollAxis {
  bool enabled = false;
  int32_t position = 0;
  int32_t maximum = 0;
};

// The zoomed size of a document side: trunc(side x zoom).
int32_t ZoomedSide(int32_t side, double zoom);
// Scroll bar settings for one axis of the zoomed document of `zoomedSide` pixels shown in `viewSide`
// pixels, centred on `centre` (view pixels of the zoomed document).
s_ScrollAxis LayoutAxis(int32_t zoomedSide, int32_t viewSide, int32_t centre);
// The centre in zoomed pixels that keeps the image point at the view's centre when the zoom goes
// from `lastZoom` to `zoom`, for an axis scrolled to `position`.
int32_t KeptCentre(int32_t position, int32_t viewSide, double lastZoom, double zoom);

// What one refresh shows.
struct s_ViewPlacement {
  int32_t visibleWidth = 0, visibleHeight = 0;  // view pixels of the document shown (vw, vh)
  int32_t offsetX = 0, offsetY = 0;             // scroll offset: positions, or a negative half margin
  s_ViewRect visiblePart;                       // image pixels: left, top, width, height
  s_ViewRect viewRect;                          // the document on the canvas, in view pixels
};
// From the document size, the zoom, the view size, the canvas size and the two bars.
s_ViewPlacement PlaceView(int32_t documentWidth, int32_t documentHeight, double zoom, int32_t viewWidth,
                          int32_t viewHeight, int32_t canvasWidth, int32_t canvasHeight, const s_ScrollAxis& horizontal,
                          const s_ScrollAxis& vertical);

// The zoom as a percentage in its shortest form: 2.5 for 0.025, 200 for 2.0.
std::string ZoomPercentText(double zoom);
// The window caption. `captionLimit` is -1 until the first caption was built; that first caption
// ends in 78 spaces and its length becomes the limit, past which a long name is cut in the middle.
std::string BuildZoomCaption(const std::string& baseCaption, double zoom, const std::string& documentName,
                             int32_t& captionLimit);

}  // namespace tvx::app
