/*
 * Draws on a QImage in two ways: lines, rectangles, fills and picture copies write 32-bit pixels
 * straight into its scan lines, while ellipses, polygons and text go through a short-lived
 * QPainter. Both read the canvas's public Pen, Brush and Font at the moment of the call, so a
 * caller sets these first. Direct writes rely on four bytes a pixel with alpha on top, kept at
 * 255. A bitmap owns an image together with a canvas that points at it.
 */
#include "platform/vcl/graphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The alpha byte at 255, OR-ed in wherever an operation could clear it.
constexpr uint32_t kOpaque = 0xFF000000u;

// The diagonal cross-hatch: lines both ways every 8 pixels, fixed to the picture's origin.
bool DiagCrossAt(int x, int y) { return ((x + y) & 7) == 0 || ((x - y) & 7) == 0; }

}  // namespace

QFont TFont::ToQFont() const {
  QFont font(Name);
  // Qt refuses pixel sizes of zero or less.
  font.setPixelSize(std::max(1, Height));
  font.setBold(Bold);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

TFont TFont::FromQFont(const QFont& font, TColor color) {
  TFont f;
  f.Name = font.family();
  // A font set in points answers -1 for its pixel size; its line height stands in then.
  f.Height = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  f.Bold = font.bold();
  f.Color = color;
  return f;
}

TFont DefaultFont() { return TFont{}; }

// --- pixels -------------------------------------------------------------------------------------

void TCanvas::Plot(int x, int y, uint32_t pixel) {
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
  auto* p = reinterpret_cast<uint32_t*>(target_->scanLine(y)) + x;
  switch (Pen.Mode) {
    case pmCopy: *p = pixel; break;
    // XOR of two opaque pixels clears the alpha, so it is set again. White over 0xFF0000FF gives
    // 0xFFFFFF00, and white once more gives 0xFF0000FF back.
    case pmXor: *p = (*p ^ pixel) | kOpaque; break;
    // Inverts what is there; the pen's colour plays no part.
    case pmNot: *p = ~*p | kOpaque; break;
  }
}

void TCanvas::PaintBrushPixel(int x, int y, uint32_t pixel) {
  // A clear brush and the gaps of the hatch leave the picture as it was. The pixels that remain go
  // through Plot, so the pen mode applies to the brush too.
  if (Brush.Style == bsClear) return;
  if (Brush.Style == bsDiagCross && !DiagCrossAt(x, y)) return;
  Plot(x, y, pixel);
}

TColor TCanvas::Pixel(int x, int y) const {
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return -1;
  const uint32_t p = reinterpret_cast<const uint32_t*>(target_->constScanLine(y))[x];
  // A TColor has red in its low byte, a pixel has blue there, so the two swap: 0xFF112233 becomes
  // 0x332211.
  return static_cast<TColor>((p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  // Writes the colour directly, whatever the pen mode.
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
  reinterpret_cast<uint32_t*>(target_->scanLine(y))[x] = ToPixel(color);
}

// --- lines and rectangles -----------------------------------------------------------------------

void TCanvas::LineTo(int x, int y) {
  const int x0 = PenPos.x(), y0 = PenPos.y();
  // The pen moves before the style is tested, so a clear pen still advances the position.
  PenPos = {x, y};
  if (Pen.Style == psClear) return;
  const int dx = std::abs(x - x0), dy = std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  const int steps = std::max(dx, dy);
  const uint32_t pixel = ToPixel(Pen.Color);
  // Bresenham along the major axis; the end point is not drawn.
  int cx = x0, cy = y0;
  // From (0, 0) to (4, 2) err starts at 2 and the loop plots (0, 0), (1, 0), (2, 1) and (3, 1).
  int err = (dx > dy ? dx : -dy) / 2;
  for (int i = 0; i < steps; ++i) {
    // A dotted pen draws every second step, counted afresh from the start of each line.
    if (Pen.Style == psSolid || (i & 1) == 0) Plot(cx, cy, pixel);
    // Both tests use the error from before this step, so one pass can move in x and in y.
    const int e = err;
    if (e > -dx) err -= dy, cx += sx;
    if (e < dy) err += dx, cy += sy;
  }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  // Rectangle(0, 0, 4, 3) fills columns 1 to 2 of row 1 inside an outline; without one it fills
  // columns 0 to 2 of rows 0 and 1.
  const bool outline = Pen.Style != psClear;
  // Without an outline the inside reaches the left and top edges.
  const int inset = outline ? 1 : 0;
  const uint32_t fill = ToPixel(Brush.Color);
  // A clear brush leaves the inside alone (and a large frame costs only its outline).
  if (Brush.Style == bsSolid && Pen.Mode == pmCopy && target_) {
    // A solid copy brush writes every inside pixel within the picture: whole row spans at once.
    const int left = std::max(x1 + inset, 0), right = std::min(x2 - 1, target_->width());
    const int top = std::max(y1 + inset, 0), bottom = std::min(y2 - 1, target_->height());
    // For a rectangle beside the picture left can exceed right, and std::fill must not get a
    // reversed range.
    for (int y = top; y < bottom && left < right; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(target_->scanLine(y));
      std::fill(row + left, row + right, fill);
    }
  } else if (Brush.Style != bsClear) {
    for (int y = y1 + inset; y < y2 - 1; ++y)
      for (int x = x1 + inset; x < x2 - 1; ++x) PaintBrushPixel(x, y, fill);
  }
  if (!outline) return;
  const TPenStyle style = Pen.Style;
  if (style == psSolid) {
    const uint32_t pen = ToPixel(Pen.Color);
    // Each outline pixel once, so an XOR pen drawn twice restores the picture.
    for (int x = x1; x < x2; ++x) Plot(x, y1, pen);
    // A rectangle one pixel high has the same row as top and bottom; a second pass would undo an
    // XOR outline.
    if (y2 - 1 > y1)
      for (int x = x1; x < x2; ++x) Plot(x, y2 - 1, pen);
    // The corners belong to the rows above, so the sides start and stop one pixel short of them.
    for (int y = y1 + 1; y < y2 - 1; ++y) {
      Plot(x1, y, pen);
      if (x2 - 1 > x1) Plot(x2 - 1, y, pen);
    }
    return;
  }
  // A dotted outline runs round the rectangle like four lines.
  const TPoint saved = PenPos;
  // Each line leaves its end point to the next one, which starts there. LineTo moves PenPos, hence
  // the saved copy.
  MoveTo(x1, y1);
  LineTo(x2 - 1, y1);
  LineTo(x2 - 1, y2 - 1);
  LineTo(x1, y2 - 1);
  LineTo(x1, y1);
  PenPos = saved;
}

void TCanvas::FillRect(const TRect& r) {
  if (!target_ || Brush.Style == bsClear) return;
  // Corners are not swapped as in Rectangle: a reversed rectangle leaves the loops empty.
  const int x1 = std::max(r.Left, 0), x2 = std::min(r.Right, target_->width());
  const int y1 = std::max(r.Top, 0), y2 = std::min(r.Bottom, target_->height());
  const uint32_t fill = ToPixel(Brush.Color);
  for (int y = y1; y < y2; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target_->scanLine(y));
    for (int x = x1; x < x2; ++x)
      if (Brush.Style == bsSolid || DiagCrossAt(x, y)) row[x] = fill;
  }
}

// --- QPainter-drawn shapes and text -------------------------------------------------------------

void TCanvas::SetupPainter(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (Pen.Style == psClear) {
    painter.setPen(Qt::NoPen);
  } else {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    QPen pen(ToQColor(Pen.Color), 0, Pen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
  }
  switch (Brush.Style) {
    case bsSolid: painter.setBrush(ToQColor(Brush.Color)); break;
    case bsClear: painter.setBrush(Qt::NoBrush); break;
    case bsDiagCross: painter.setBrush(QBrush(ToQColor(Brush.Color), Qt::DiagCrossPattern)); break;
  }
  // The composition mode belongs to the whole painter, so it affects the brush as well as the pen.
  if (Pen.Mode == pmXor) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (Pen.Mode == pmNot) painter.setCompositionMode(QPainter::RasterOp_NotDestination);
}

// Raster operations also combine the alpha bytes; the pictures stay opaque.
void TCanvas::RestoreAlpha(const QRect& area) {
  if (Pen.Mode == pmCopy) return;
  // Rows are addressed directly below, so the area must lie within the picture; an empty
  // intersection runs no loop.
  const QRect r = area.intersected(target_->rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target_->scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) row[x] |= kOpaque;
  }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!target_ || target_->isNull()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 - x1 < 2 || y2 - y1 < 2) return;
  {
    // The inner block ends the painter before RestoreAlpha writes to the same image.
    QPainter painter(target_);
    SetupPainter(painter);
    // An aliased one-pixel outline of a w x h rectangle covers w + 1 columns.
    painter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  }
  RestoreAlpha(QRect(x1, y1, x2 - x1, y2 - y1));
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (!target_ || target_->isNull() || points.size() < 2) return;
  QPolygon polygon(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) polygon.setPoint(static_cast<int>(i), points[i]);
  {
    QPainter painter(target_);
    SetupPainter(painter);
    painter.drawPolygon(polygon);
  }
  // The bounding rectangle of a QPolygon includes its outermost points, so the outline pixels are
  // covered.
  RestoreAlpha(polygon.boundingRect());
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const QString& text) {
  if (!target_ || target_->isNull()) return;
  // Done before a painter opens on the image. A clear brush fills nothing, so the text then lies
  // over the old pixels.
  FillRect(clip);
  const QFont font = Font.ToQFont();
  QPainter painter(target_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setClipRect(QRect(clip.Left, clip.Top, std::max(clip.Width(), 0), std::max(clip.Height(), 0)));
  painter.setFont(font);
  painter.setPen(ToQColor(Font.Color));
  // drawText takes the baseline, so the ascent is added to put the top of the text at y. PenPos
  // stays put, unlike in TextOut.
  painter.drawText(x, y + QFontMetrics(font).ascent(), text);
}

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(Font.ToQFont()).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString& text) const {
  (void)text;
  // The line height of the font, the same for every text, even an empty one.
  return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  if (!target_ || target_->isNull()) return;
  const QFont font = Font.ToQFont();
  const QFontMetrics metrics(font);
  // Only a solid brush fills here; a hatched one, which TextRect would draw, is passed over.
  if (Brush.Style == bsSolid) FillRect({x, y, x + metrics.horizontalAdvance(text), y + metrics.height()});
  QPainter painter(target_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(ToQColor(Font.Color));
  painter.drawText(x, y + metrics.ascent(), text);
  // Leaves the pen at the text's right end, where a following piece can start.
  PenPos = {x + metrics.horizontalAdvance(text), y};
}

// --- copying pictures ---------------------------------------------------------------------------

void TCanvas::StretchFrom(const TRect& dest, const TBitmap& bitmap, const TRect& source, bool transparent) {
  // Rejecting empty rectangles also keeps the divisions below from dividing by zero.
  if (!target_ || dest.Width() <= 0 || dest.Height() <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  const QImage& src = bitmap.Image();
  // Read once before any pixel is written, so the key stays the same throughout the copy.
  const uint32_t key = transparent ? bitmap.TransparentPixel() : 0;
  // Clipping leaves the scale alone, as offsets still count from dest's own edge: with Left -2 and
  // 2 source columns over 4, column 0 reads source column 1.
  const int x1 = std::max(dest.Left, 0), x2 = std::min(dest.Right, target_->width());
  const int y1 = std::max(dest.Top, 0), y2 = std::min(dest.Bottom, target_->height());
  for (int y = y1; y < y2; ++y) {
    // Nearest source pixel, computed in 64 bits.
    const int64_t sy = source.Top + int64_t(y - dest.Top) * source.Height() / dest.Height();
    // Where the source rectangle reaches beyond its picture, the destination keeps its pixels.
    if (sy < 0 || sy >= src.height()) continue;
    const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(static_cast<int>(sy)));
    auto* out = reinterpret_cast<uint32_t*>(target_->scanLine(y));
    for (int x = x1; x < x2; ++x) {
      const int64_t sx = source.Left + int64_t(x - dest.Left) * source.Width() / dest.Width();
      if (sx < 0 || sx >= src.width()) continue;
      // Alpha is forced before the comparison, so only the colour decides whether a pixel matches
      // the key.
      const uint32_t p = in[sx] | kOpaque;
      if (!transparent || p != key) out[x] = p;
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  StretchFrom({x, y, x + whole.Right, y + whole.Bottom}, bitmap, whole, bitmap.Transparent);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  StretchFrom(dest, bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, bitmap.Transparent);
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& bitmap, const TRect& source) {
  StretchFrom(dest, bitmap, source, false);
}

// --- bitmaps ------------------------------------------------------------------------------------

TBitmap::TBitmap() : canvas_(&image_) {}

// The canvas keeps the address of image_, which is why a bitmap cannot be copied.
TBitmap::TBitmap(int width, int height) : canvas_(&image_) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0), height = std::max(height, 0);
  if (width == image_.width() && height == image_.height()) return;
  QImage next(width, height, QImage::Format_ARGB32);
  // A new QImage starts with undefined contents, so it is blackened before the old pixels go in.
  next.fill(kOpaque);
  const int w = std::min(width, image_.width()), h = std::min(height, image_.height());
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(image_.constScanLine(y)), w, reinterpret_cast<uint32_t*>(next.scanLine(y)));
  // Assigning into image_ keeps the object at its address, so the canvas goes on drawing to the
  // resized picture.
  image_ = std::move(next);
}

uint32_t TBitmap::TransparentPixel() const {
  if (TransparentColor != clDefault) return ToPixel(TransparentColor);
  if (image_.isNull()) return 0;
  // Rows run from the top, so the last one is the bottom. The pixel is read at each call and
  // follows later drawing.
  return reinterpret_cast<const uint32_t*>(image_.constScanLine(image_.height() - 1))[0] | kOpaque;
}
