/*
 * Paints line glyphs with QPainter and carries finished pictures into 4-byte-per-pixel surfaces
 * that can be saved as bitmaps. PaintGlyph sets up a 24-unit grid and an ink pen, then builds each
 * glyph from shape helpers and direct painter calls. The helpers take grid units and start from
 * the painter's current pen, so they depend on that setup. GlyphIcon puts one glyph on a filled
 * square image; SavePainted takes a picture, such as a strip of these icons, through Blit into a
 * surface and on to Save. The one glyph with text needs a QGuiApplication to exist first.
 */
#include "app/pictures/line_icons.h"

#include <QFont>
#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <tuple>

#include "app/pictures/picture_set.h"
#include "surface/surface_data.h"

namespace tvx::pictures {
namespace {

// A sheet of paper with a folded corner, in the w x h box at (x, y).
void Sheet(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 5, y);
  path.lineTo(x + w, y + 5);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.drawPath(path);
  // The path above only cuts the corner diagonally; this adds the flap. For the box (4, 2, 14, 19)
  // it runs (13, 2), (13, 7), (18, 7). The fold is a fixed 5 units, so a box must be larger than
  // that both ways.
  p.drawPolyline(QPolygonF({{x + w - 5, y}, {x + w - 5, y + 5}, {x + w, y + 5}}));
}

// The body spans y 8.5 to 19.5 below the tab. Callers place their accent inside it: the arrow of
// Open and the album of OpenAlbum both lie between 11 and 17.
void Folder(QPainter& p) {
  QPainterPath path;
  path.moveTo(2, 6);
  path.lineTo(9, 6);
  path.lineTo(11, 8.5);
  path.lineTo(22, 8.5);
  path.lineTo(22, 19.5);
  path.lineTo(2, 19.5);
  path.closeSubpath();
  p.drawPath(path);
}

// `r` is half the length of each stroke, so centre 17 with r 4 spans 13 to 21; the pen's round
// caps add half its width at each end.
void Plus(QPainter& p, QPointF c, qreal r) {
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

// An arrow head at `tip`, pointing along the angle `degrees` (0 = right, 90 = down).
void Head(QPainter& p, QPointF tip, qreal degrees, qreal size = 4) {
  const qreal a = qDegreesToRadians(degrees);
  // `back` points from the tip against the arrow's direction and `side` is at right angles to it,
  // 0.8 as long. With 0 degrees and size 4 the barbs end 4 units left of the tip and 3.2 above and
  // below it.
  const QPointF back(-std::cos(a) * size, -std::sin(a) * size), side(-std::sin(a) * size * 0.8, std::cos(a) * size * 0.8);
  p.drawPolyline(QPolygonF({tip + back + side, tip, tip + back - side}));
}

// The lens is centred on (10, 10), where ZoomIn and ZoomOut centre their signs; move them
// together.
void Magnifier(QPainter& p) {
  p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
  QPen pen = p.pen();
  pen.setWidthF(pen.widthF() * 1.6);
  // The thicker handle pen, 1.7 * 1.6 = 2.72 units, stays between save and restore so that it does
  // not leak into later strokes.
  p.save();
  p.setPen(pen);
  p.drawLine(QPointF(15, 15), QPointF(21, 21));
  p.restore();
}

// One continuous outline: down the left page, through the foot of the spine at (12, 20), up the
// right page and back to (12, 7). The last line then draws the spine itself.
void Book(QPainter& p) {
  QPainterPath path;
  path.moveTo(12, 7);
  path.cubicTo(9, 5, 5, 5, 2, 6);
  path.lineTo(2, 19);
  path.cubicTo(5, 18, 9, 18, 12, 20);
  path.cubicTo(15, 18, 19, 18, 22, 19);
  path.lineTo(22, 6);
  path.cubicTo(19, 5, 15, 5, 12, 7);
  path.lineTo(12, 20);
  p.drawPath(path);
}

void Globe(QPainter& p) {
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.drawEllipse(QPointF(12, 12), 4, 9);
  p.drawLine(QPointF(3, 12), QPointF(21, 12));
  p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
  p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
}

// Hills are placed as fractions of `r`, the sun's radius is fixed. The accent comes in as a
// parameter because PaintGlyph's withAccent is local to that function; save and restore bring the
// ink pen back.
void Landscape(QPainter& p, const QRectF& r, QColor accent) {
  p.drawRect(r);
  p.drawPolyline(QPolygonF({{r.left(), r.bottom() - 2}, {r.left() + r.width() * 0.35, r.top() + r.height() * 0.45},
                            {r.left() + r.width() * 0.6, r.bottom() - 3}, {r.left() + r.width() * 0.75, r.top() + r.height() * 0.6},
                            {r.right(), r.bottom() - 2}}));
  p.save();
  p.setPen(QPen(accent, p.pen().widthF()));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.28), 1.6, 1.6);
  p.restore();
}

void Curl(QPainter& p, bool right) {
  // A half-turn arrow: undo curls to the left, redo to the right.
  QPainterPath path;
  // `s` mirrors every x about the centre line x = 12. The tip c - s * 7 is therefore 5 for undo
  // and 19 for redo, and the head's angle must switch along with it.
  const qreal s = right ? -1 : 1, c = 12;
  path.moveTo(c - s * 7, 9);
  path.lineTo(c + s * 3, 9);
  path.cubicTo(c + s * 10, 9, c + s * 10, 19, c + s * 3, 19);
  path.lineTo(c - s * 2, 19);
  p.drawPath(path);
  Head(p, QPointF(c - s * 7, 9), right ? 0 : 180);
}

}  // namespace

// Transform, pen, brush, font and render hint are all changed here and undone by the final
// restore, so cases must leave the switch with break, not return. The switch has no default: a
// value outside the enumeration draws nothing.
void PaintGlyph(QPainter& p, Glyph glyph, const QRectF& box, QColor ink, QColor accent) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Translate comes before scale so that the box's offset stays in the caller's units. For a
  // 32-pixel GlyphIcon the box starts at 2.67 and is 26.67 wide, so one grid unit is 1.11 pixels
  // and the 1.7 pen comes out about 1.9 pixels wide.
  p.translate(box.topLeft());
  p.scale(box.width() / 24.0, box.height() / 24.0);
  QPen pen(ink, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QPen inkPen = pen;
  QPen accentPen = pen;
  accentPen.setColor(accent);
  p.setPen(pen);
  // Without a brush closed shapes stay outlines, so overlapping parts show through each other and
  // a brush set by the caller cannot fill them.
  p.setBrush(Qt::NoBrush);
  // Runs `draw` at once with the accent pen, then sets the ink pen again, so code after the call
  // draws in ink. Nested calls would not work: the inner one would leave the outer one with ink.
  auto withAccent = [&](auto draw) {
    p.setPen(accentPen);
    draw();
    p.setPen(inkPen);
  };
  switch (glyph) {
    case Glyph::NewSheet:
      Sheet(p, 4, 2, 14, 19);
      withAccent([&] { Plus(p, {17, 17}, 4); });
      break;
    case Glyph::Open:
      Folder(p);
      withAccent([&] {
        p.drawLine(QPointF(14, 17), QPointF(14, 11));
        Head(p, {14, 11}, -90, 3);
      });
      break;
    case Glyph::SaveAs:
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
      p.drawRect(QRectF(7, 3, 10, 6));
      withAccent([&] { p.drawRect(QRectF(7, 13, 10, 8)); });
      break;
    case Glyph::Export:
      Sheet(p, 3, 3, 12, 18);
      withAccent([&] {
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        Head(p, {21, 12}, 0);
      });
      break;
    case Glyph::Tools: {
      // A wrench.
      QPainterPath path;
      path.moveTo(14, 4.5);
      // Path angles run counter-clockwise from three o'clock. The arc goes from 150 through 270
      // degrees to 60, leaving the jaw open at the top; arcTo also joins the current point (14,
      // 4.5) to the arc's start.
      path.arcTo(QRectF(12, 2.5, 9, 9), 150, 270);
      p.drawPath(path);
      p.drawLine(QPointF(13.5, 10.5), QPointF(4, 20));
      withAccent([&] { p.drawEllipse(QPointF(16.5, 7), 1.2, 1.2); });
      break;
    }
    case Glyph::Undo: Curl(p, false); break;
    case Glyph::Redo: Curl(p, true); break;
    case Glyph::Language:
      Globe(p);
      break;
    case Glyph::Manual:
      Book(p);
      withAccent([&] {
        p.drawLine(QPointF(5, 10), QPointF(9, 10.5));
        p.drawLine(QPointF(15, 10.5), QPointF(19, 10));
      });
      break;
    case Glyph::Info:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      withAccent([&] {
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        // The round cap turns a point into a dot as wide as the pen.
        p.drawPoint(QPointF(12, 7.5));
      });
      break;
    case Glyph::Learning:
      p.drawPolygon(QPolygonF({{12, 4}, {22, 9}, {12, 14}, {2, 9}}));
      p.drawPolyline(QPolygonF({{6, 11}, {6, 17}, {12, 20}, {18, 17}, {18, 11}}));
      withAccent([&] { p.drawLine(QPointF(22, 9), QPointF(22, 16)); });
      break;
    case Glyph::NewAlbum:
      Book(p);
      // The plus reaches up to y = 0.5, and its cap about 0.35 units beyond the grid. Nothing
      // clips it here; the margin GlyphIcon leaves takes it up.
      withAccent([&] { Plus(p, {18, 4}, 3.5); });
      break;
    case Glyph::OpenAlbum:
      Folder(p);
      withAccent([&] {
        p.drawRect(QRectF(8, 11, 9, 6));
        p.drawLine(QPointF(12.5, 11), QPointF(12.5, 17));
      });
      break;
    case Glyph::Pdf:
      Sheet(p, 4, 2, 16, 20);
      withAccent([&] {
        p.drawLine(QPointF(7, 10), QPointF(17, 10));
        p.drawLine(QPointF(7, 14), QPointF(17, 14));
        p.drawLine(QPointF(7, 18), QPointF(13, 18));
      });
      break;
    case Glyph::Select:
      p.drawPolygon(QPolygonF({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15.5, 20}, {12.5, 14}, {18, 14}}));
      break;
    case Glyph::ZoomFit:
      // Each tuple is a corner and the direction inward from it. {21, 3, -1, 1} gives the bracket
      // (21, 8), (21, 3), (16, 3).
      for (const auto& [cx, cy, dx, dy] : {std::tuple{3, 3, 1, 1}, {21, 3, -1, 1}, {3, 21, 1, -1}, {21, 21, -1, -1}})
        p.drawPolyline(QPolygonF({{qreal(cx), qreal(cy + 5 * dy)}, {qreal(cx), qreal(cy)}, {qreal(cx + 5 * dx), qreal(cy)}}));
      withAccent([&] { p.drawRect(QRectF(8, 8, 8, 8)); });
      break;
    case Glyph::Zoom100: {
      p.drawRect(QRectF(2.5, 4.5, 19, 15));
      QFont font("DejaVu Sans");
      // The size is in grid units, since the painter's scale applies to text too: about 9 real
      // pixels in a 32-pixel icon.
      font.setPixelSize(8);
      font.setBold(true);
      p.setFont(font);
      withAccent([&] { p.drawText(QRectF(2.5, 4.5, 19, 15), Qt::AlignCenter, "1:1"); });
      break;
    }
    case Glyph::ZoomIn:
      Magnifier(p);
      withAccent([&] { Plus(p, {10, 10}, 3); });
      break;
    case Glyph::ZoomOut:
      Magnifier(p);
      withAccent([&] { p.drawLine(QPointF(7, 10), QPointF(13, 10)); });
      break;
    case Glyph::Pan:
      p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
      p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
      Head(p, {12, 2.5}, -90, 3.5);
      Head(p, {12, 21.5}, 90, 3.5);
      Head(p, {2.5, 12}, 180, 3.5);
      Head(p, {21.5, 12}, 0, 3.5);
      break;
    case Glyph::Help: {
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      withAccent([&] {
        QPainterPath q;
        q.moveTo(9, 9.5);
        q.cubicTo(9, 5.5, 15.5, 5.5, 15, 9.5);
        q.cubicTo(14.7, 11.5, 12, 11.5, 12, 14);
        p.drawPath(q);
        p.drawPoint(QPointF(12, 17.5));
      });
      break;
    }
    case Glyph::Flip:
      // The two triangles mirror each other about y = 12: bases at 10 and 14, tips at 3 and 21.
      // Mirror does the same about x = 12.
      p.drawPolygon(QPolygonF({{4, 10}, {20, 10}, {12, 3}}));
      withAccent([&] { p.drawPolygon(QPolygonF({{4, 14}, {20, 14}, {12, 21}})); });
      break;
    case Glyph::Mirror:
      p.drawPolygon(QPolygonF({{10, 4}, {10, 20}, {3, 12}}));
      withAccent([&] { p.drawPolygon(QPolygonF({{14, 4}, {14, 20}, {21, 12}})); });
      break;
    case Glyph::Crop:
      p.drawPolyline(QPolygonF({{6, 2}, {6, 18}, {22, 18}}));
      p.drawPolyline(QPolygonF({{2, 6}, {18, 6}, {18, 22}}));
      withAccent([&] { p.drawRect(QRectF(9, 9, 6, 6)); });
      break;
    case Glyph::Rotate: {
      QPainterPath path;
      // arcMoveTo starts the path on the arc, so no joining line appears. The sweep from 60 ends
      // at 350 degrees, leaving a 70-degree gap, and pointAtPercent(1.0) keeps the head on that
      // end if the rectangle changes.
      path.arcMoveTo(QRectF(4, 4, 16, 16), 60);
      path.arcTo(QRectF(4, 4, 16, 16), 60, 290);
      p.drawPath(path);
      withAccent([&] { Head(p, path.pointAtPercent(1.0), -15, 4); });
      break;
    }
    case Glyph::Resize:
      p.drawRect(QRectF(3, 9, 12, 12));
      withAccent([&] {
        p.drawLine(QPointF(11, 13), QPointF(21, 3));
        p.drawPolyline(QPolygonF({{15, 3}, {21, 3}, {21, 9}}));
      });
      break;
    case Glyph::Site:
      Globe(p);
      // Repeats the globe's outer circle in the accent colour over the ink one, which is what sets
      // this glyph apart from Language.
      withAccent([&] { p.drawEllipse(QPointF(12, 12), 9, 9); });
      break;
    case Glyph::Social:
      p.drawRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
      p.drawPolyline(QPolygonF({{8, 17}, {7, 21}, {12, 17}}));
      withAccent([&] {
        p.drawPoint(QPointF(8, 10.5));
        p.drawPoint(QPointF(12, 10.5));
        p.drawPoint(QPointF(16, 10.5));
      });
      break;
    case Glyph::Newsletter:
      p.drawRect(QRectF(3, 6, 18, 13));
      withAccent([&] { p.drawPolyline(QPolygonF({{3, 6}, {12, 13}, {21, 6}})); });
      break;
    case Glyph::Buy:
      p.drawPolyline(QPolygonF({{2, 4}, {5, 4}, {8, 16}, {19, 16}, {21, 8}, {6.5, 8}}));
      withAccent([&] {
        p.drawEllipse(QPointF(9, 19.5), 1.5, 1.5);
        p.drawEllipse(QPointF(17, 19.5), 1.5, 1.5);
      });
      break;
    case Glyph::Brush:
      p.drawLine(QPointF(20, 3), QPointF(11, 13));
      withAccent([&] {
        QPainterPath tip;
        tip.moveTo(11, 13);
        tip.cubicTo(7, 11, 4, 15, 5, 20);
        tip.cubicTo(9, 21, 13, 18, 11, 13);
        p.drawPath(tip);
      });
      break;
    case Glyph::Eraser:
      p.drawPolygon(QPolygonF({{3, 15}, {12, 5}, {21, 12}, {13, 21}, {8, 21}}));
      withAccent([&] { p.drawLine(QPointF(7, 11), QPointF(16, 18)); });
      p.drawLine(QPointF(13, 21), QPointF(21, 21));
      break;
    case Glyph::Wand:
      p.drawLine(QPointF(3, 21), QPointF(15, 9));
      withAccent([&] {
        Plus(p, {18, 6}, 3);
        p.drawPoint(QPointF(21, 12));
        p.drawPoint(QPointF(12, 3));
      });
      break;
    case Glyph::Lasso:
      p.drawEllipse(QPointF(13, 9), 8, 5.5);
      withAccent([&] {
        QPainterPath tail;
        tail.moveTo(7, 13);
        tail.cubicTo(4, 16, 8, 18, 6, 22);
        p.drawPath(tail);
      });
      break;
    case Glyph::Print:
      p.drawRect(QRectF(7, 3, 10, 6));
      p.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
      withAccent([&] { p.drawRect(QRectF(7, 14, 10, 7)); });
      break;
    case Glyph::Browser:
      // `k` counts a 2 x 2 grid row by row with a step of 9.5, so k = 3 lands on (13, 13), the
      // square the accent then repaints.
      for (int k = 0; k < 4; ++k) p.drawRect(QRectF(3.5 + (k % 2) * 9.5, 3.5 + (k / 2) * 9.5, 7.5, 7.5));
      withAccent([&] { p.drawRect(QRectF(13, 13, 7.5, 7.5)); });
      break;
    case Glyph::Download:
      p.drawPolyline(QPolygonF({{3, 14}, {3, 21}, {21, 21}, {21, 14}}));
      withAccent([&] {
        p.drawLine(QPointF(12, 3), QPointF(12, 16));
        Head(p, {12, 16}, 90);
      });
      break;
    case Glyph::Filters:
      Landscape(p, QRectF(3, 5, 18, 14), accent);
      break;
  }
  p.restore();
}

QImage GlyphIcon(Glyph glyph, int side, QRgb background) {
  QImage icon(side, side, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the fill must come before painting.
  icon.fill(background);
  QPainter painter(&icon);
  // Dividing by 12.0 keeps the margin fractional: 2.67 for side 32, not 2.
  PaintGlyph(painter, glyph, QRectF(0, 0, side, side).adjusted(side / 12.0, side / 12.0, -side / 12.0, -side / 12.0));
  return icon;
}

void Blit(CSurfaceData& surface, const QImage& picture, int left, int top) {
  // Fixes the pixel layout so that each scan line below can be read as an array of QRgb.
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    if (top + y < 0 || top + y >= surface.GetHeight()) continue;
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* row = surface.GetRowPtr(top + y);
    for (int x = 0; x < image.width(); ++x) {
      // Clipping is per pixel, so negative offsets work: with `left` -3 the first three columns
      // are skipped and the fourth lands in column 0.
      if (left + x < 0 || left + x >= surface.GetWidth()) continue;
      uint8_t* to = row + 4 * (left + x);
      // Bytes go in as blue, green, red, the order Fill also writes. The source's alpha is
      // dropped, not blended, so a fully transparent black pixel becomes opaque black.
      to[0] = static_cast<uint8_t>(qBlue(from[x]));
      to[1] = static_cast<uint8_t>(qGreen(from[x]));
      to[2] = static_cast<uint8_t>(qRed(from[x]));
      to[3] = 255;
    }
  }
}

// The surface has the picture's exact size, so Blit at (0, 0) overwrites every pixel and no
// background fill is needed.
bool SavePainted(const QImage& picture, const std::string& path) {
  CSurfaceData surface(picture.width(), picture.height(), 4);
  Blit(surface, picture, 0, 0);
  return Save(&surface, path, false);
}

}  // namespace tvx::pictures
