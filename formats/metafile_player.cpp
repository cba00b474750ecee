/*
 * Replays the drawing records of Windows metafiles, in both the 16-bit WMF and the 32-bit EMF
 * layout, onto a QPainter. The two entry points at the end set up a Player with its coordinate
 * mapping and run the record loop for their format; the loop reads fields through Fields and turns
 * records into Player calls. Player holds what records share: the current device-context state,
 * the saved states, the object table and the open path. Records must run in file order, because
 * drawing uses whatever earlier records selected or set. A loop stops at the end record or at a
 * record size that does not fit the remaining data.
 */
#include "formats/metafile_player.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Little-endian fields of a record, read within its bounds (anything beyond reads as 0).

struct Fields {
  // Borrowed, not owned: the metafile bytes must outlive the view. Sub-views are made by moving
  // the pointer and shrinking the size by the same amount.
  const uint8_t* data;
  size_t size;

  uint32_t U32(size_t at) const {
    if (at + 4 > size) return 0;
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  uint16_t U16(size_t at) const { return at + 2 > size ? 0 : static_cast<uint16_t>(data[at] | data[at + 1] << 8); }
  int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  // The bits are copied because a record's bytes are not a float object. NaN and infinity become
  // 0, so they cannot spread through the world transform into every later coordinate.
  float F32(size_t at) const {
    const uint32_t v = U32(at);
    float f;
    std::memcpy(&f, &v, 4);
    return std::isfinite(f) ? f : 0.0f;
  }
  // The length is compared with what remains after the offset, not added to it, so a huge length
  // from the file cannot wrap round and pass. With size 12, Has(10, 2) holds and Has(10, 3) does
  // not.
  bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
};

// Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, the reverse of QRgb. The
// top byte is ignored and the colour is opaque.
QColor ColorOf(uint32_t colorref) {
  return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// Device-independent bitmaps (BITMAPINFOHEADER, colour table, bits) of 1, 4, 8, 16, 24 and 32 bits.

QImage DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  // The header and colour table come separately from the pixel bits, since EMF records may store
  // them apart. Whatever cannot be decoded returns a null image, which callers test with isNull.
  const Fields h{info, infoSize};
  const uint32_t headerSize = h.U32(0);
  // An empty block reads as header size 0 and ends here too. Passing this check guarantees that
  // the fixed 40-byte fields read below are present.
  if (headerSize < 40 || headerSize > infoSize) return QImage();
  const int32_t width = h.I32(4), height = h.I32(8);
  const int bitCount = h.U16(14);
  const uint32_t compression = h.U32(16);
  uint32_t used = h.U32(32);
  if (width <= 0 || height == 0 || height == INT32_MIN) return QImage();
  if (compression != 0 && compression != 3) return QImage();  // run-length and embedded JPEG/PNG are not played
  // The sign of the height gives the row order, so the row count is its magnitude; it is widened
  // to 64 bits before the sign is dropped.
  const int64_t rows = std::abs(static_cast<int64_t>(height));
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return QImage();
  // Sides and pixel count are bounded before any product of them; then every row must be in the
  // record, so the picture never grows beyond the file.
  if (width > 65535 || rows > 65535 || int64_t(width) * rows > (int64_t(1) << 26)) return QImage();
  // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, which gives
  // (120 + 31) / 32 = 4 words, so 16 bytes.
  const int64_t stride = ((int64_t(width) * bitCount + 31) / 32) * 4;
  // The pixel loop reads without further checks and relies on this test to keep each row inside
  // the bits.
  if (stride * rows > static_cast<int64_t>(bitsSize)) return QImage();
  // A count of zero stands for the full table, 16 entries at 4 bits; a count larger than the depth
  // can index is cut to the same limit.
  if (bitCount <= 8 && (used == 0 || used > (1u << bitCount))) used = 1u << bitCount;
  // The table has 256 entries whatever the depth, so any index a pixel can hold is valid. Entries
  // absent from the file stay black.
  std::vector<QRgb> table(256, qRgb(0, 0, 0));
  size_t at = headerSize;
  if (bitCount <= 8) {
    // Entries are four bytes in the order blue, green, red, unused, hence the reversed indices.
    for (uint32_t i = 0; i < used && at + 4 <= infoSize; ++i, at += 4) table[i] = qRgb(info[at + 2], info[at + 1], info[at]);
  }
  // Default layout for 16-bit pixels without masks of their own: five bits per channel with red on
  // top.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == 3) {
    // The masks start at byte 40 either way: inside a header of 52 bytes or more, or directly
    // after a 40-byte one. A mask that lies beyond the block reads as 0 and its channel comes out
    // 0.
    const Fields m = headerSize >= 52 ? Fields{info + 40, infoSize - 40} : Fields{info + headerSize, infoSize - headerSize};
    for (int i = 0; i < 3; ++i) masks[i] = m.U32(size_t(i) * 4);
  }
  // Moves a masked field down to bit 0 and stretches it to 0..255. With mask 0x7C00 the shift is
  // 10 and the maximum 31, so a field of 16 gives 16 * 255 / 31 = 131 and 31 gives 255.
  auto channel = [](uint32_t v, uint32_t mask) -> int {
    // Without a set bit the shift loop below would never find its end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<int>(((v & mask) >> shift) * 255 / max);
  };
  QImage image(width, static_cast<int>(rows), QImage::Format_RGB32);
  // Qt returns a null image when the allocation fails; writing its scan lines would crash.
  if (image.isNull()) return image;
  for (int64_t r = 0; r < rows; ++r) {
    const uint8_t* src = bits + r * stride;
    // A positive height means that the first stored row is the bottom one, so it goes to the last
    // scan line; a negative height stores rows top down.
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height > 0 ? rows - 1 - r : r)));
    for (int x = 0; x < width; ++x) {
      switch (bitCount) {
        // The leftmost pixel is the highest bit: x = 3 takes bit 4 of byte 0.
        case 1: dst[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        // Two pixels share a byte, with the even x in the upper four bits.
        case 4: dst[x] = table[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: dst[x] = table[src[x]]; break;
        case 16: {
          const uint32_t v = src[x * 2] | src[x * 2 + 1] << 8;
          dst[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
          break;
        }
        case 24: dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
        default: {
          const uint32_t v = uint32_t(src[x * 4]) | uint32_t(src[x * 4 + 1]) << 8 | uint32_t(src[x * 4 + 2]) << 16 |
                             uint32_t(src[x * 4 + 3]) << 24;
          dst[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
          break;
        }
      }
    }
  }
  return image;
}

// A packed DIB: header, colour table and bits in one block.
QImage DecodePackedDib(const uint8_t* dib, size_t size) {
  // Finds where the bits begin and hands both parts to DecodeDib. A 4-bit image with a 40-byte
  // header and a zero colour count has 16 * 4 = 64 table bytes, so its bits start at 104.
  const Fields h{dib, size};
  const uint32_t headerSize = h.U32(0);
  if (headerSize < 40 || headerSize > size) return QImage();
  const int bitCount = h.U16(14);
  uint32_t used = h.U32(32);
  if (bitCount <= 8 && (used == 0 || used > (1u << bitCount))) used = 1u << bitCount;
  size_t tableBytes = bitCount <= 8 ? size_t(used) * 4 : 0;
  // With compression 3 a 40-byte header is followed by three 32-bit masks; longer headers are
  // taken to hold them inside, so nothing is added for those.
  if (h.U32(16) == 3 && headerSize == 40) tableBytes = 12;
  const size_t bitsAt = headerSize + tableBytes;
  if (bitsAt > size) return QImage();
  // The info part runs up to the bits, so that the colour table or the masks after the header are
  // visible to DecodeDib.
  return DecodeDib(dib, bitsAt, dib + bitsAt, size - bitsAt);
}

// ---------------------------------------------------------------------------------------------
// Graphics objects and the device-context state.

struct FontSpec {
  double height = 0;  // logical units; negative: character height, positive: cell height
  // Tenths of a degree, counter-clockwise: 900 makes the text run upwards.
  double escapement = 0;
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  // When empty, Player::Text falls back to a fixed face.
  QString face;
};

// One tagged value type serves pens, brushes and fonts, so a table slot can be reused for another
// kind. Objects are copied when selected, which lets a record delete a slot while its object stays
// in use. Kind None marks an empty slot or a placeholder that draws nothing.
struct GdiObject {
  enum Kind { None, Pen, Brush, Font } kind = None;
  // For pens 0 to 4 index the line patterns and 5 draws nothing. For brushes 0 is solid, 2
  // hatched, 3 and 5 use the pattern image, and others paint nothing. In a WMF table, -1 together
  // with kind None marks a freed slot.
  int style = 0;          // pen or brush style
  double width = 0;       // pen width in logical units; 0 is one pixel
  bool cosmetic = false;  // a pen one pixel wide whatever the mapping
  QColor color = Qt::black;
  int hatch = 0;
  QImage pattern;
  FontSpec font;
};

GdiObject MakePen(int style, double width, QColor color, bool cosmetic = false) {
  GdiObject o;
  o.kind = GdiObject::Pen;
  o.style = style;
  o.width = width;
  o.color = color;
  o.cosmetic = cosmetic;
  return o;
}

GdiObject MakeBrush(int style, QColor color, int hatch = 0) {
  GdiObject o;
  o.kind = GdiObject::Brush;
  o.style = style;
  o.color = color;
  o.hatch = hatch;
  return o;
}

// The stock objects an enhanced metafile selects by 0x80000000 + number.
GdiObject StockObject(uint32_t n) {
  switch (n) {
    case 0: return MakeBrush(0, Qt::white);
    case 1: return MakeBrush(0, QColor(0xC0, 0xC0, 0xC0));
    case 2: return MakeBrush(0, QColor(0x80, 0x80, 0x80));
    case 3: return MakeBrush(0, QColor(0x40, 0x40, 0x40));
    case 4: return MakeBrush(0, Qt::black);
    case 5: return MakeBrush(1, Qt::black);
    case 6: return MakePen(0, 0, Qt::white);
    case 7: return MakePen(0, 0, Qt::black);
    case 8: return MakePen(5, 0, Qt::black);
    case 18: return MakeBrush(0, Qt::white);
    case 19: return MakePen(0, 0, Qt::black);
    // The remaining numbers, including the 13 that DcState starts with, give a font of 12 units
    // and no face name.
    default: {
      GdiObject font;
      font.kind = GdiObject::Font;
      font.font.height = -12;
      return font;
    }
  }
}

// Everything that saving and restoring a device context covers, copied whole. The object table and
// the path belong to Player, so a restore leaves them alone.
struct DcState {
  int mapMode = 1;
  double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
  double viewOrgX = 0, viewOrgY = 0, viewExtX = 1, viewExtY = 1;
  // Changed by EMF records; the WMF mapping does not use it.
  QTransform world;
  GdiObject pen = MakePen(0, 0, Qt::black);
  GdiObject brush = MakeBrush(0, Qt::white);
  GdiObject font = StockObject(13);
  QColor textColor = Qt::black, bkColor = Qt::white;
  int bkMode = 2;    // 1 transparent, 2 opaque
  int fillMode = 1;  // 1 alternate, 2 winding
  int textAlign = 0;
  QPointF position;
};

// Playback shared by both record sets.
class Player {
 public:
  // The painter is held by reference and must outlive the player. Smoothing is switched off so
  // that edges fall on whole pixels.
  Player(QPainter& painter, bool wmf, int w, int h) : p_(painter), wmf_(wmf), w_(w), h_(h) {
    p_.setRenderHint(QPainter::Antialiasing, false);
  }

  // Public because the record loops write mapping, colour and mode settings straight into it.
  // Transform, Pen and Brush derive their results from it at each call, so no cached value has to
  // be refreshed.
  DcState dc;
  std::vector<DcState> saved;
  // The position in this vector is the object number that records use, so deleting clears a slot
  // and never erases it.
  std::vector<GdiObject> objects;
  QTransform base;  // reference device to image (enhanced metafiles)
  // Holds points in logical units; FillPath applies the mapping. It outlives the end of path
  // recording, because the fill or stroke record comes after it.
  QPainterPath path;
  bool inPath = false;

  // Logical coordinates to image pixels.
  QTransform Transform() const {
    // For WMF the mapping mode, viewport and world transform play no part; the window alone
    // decides the scale.
    if (wmf_) {
      // The window fills the picture.
      const double sx = dc.winExtX != 0 ? w_ / dc.winExtX : 1, sy = dc.winExtY != 0 ? h_ / dc.winExtY : 1;
      // With window origin 100, extent 200 and a picture 400 wide, sx is 2: logical 100 lands on 0
      // and 300 on 400. A negative extent makes the scale negative and mirrors that axis.
      return QTransform(sx, 0, 0, sy, -dc.winOrgX * sx, -dc.winOrgY * sy);
    }
    double sx = 1, sy = 1;
    const double dpi = CMetafilePlayer::kScreenDpi;
    // Modes 2 to 6 have fixed physical units and a y axis that points up, hence the negative sy.
    // In mode 3, 2540 units make one inch and so kScreenDpi pixels.
    switch (dc.mapMode) {
      case 2: sx = dpi / 254, sy = -sx; break;     // 0.1 mm
      case 3: sx = dpi / 2540, sy = -sx; break;    // 0.01 mm
      case 4: sx = dpi / 100, sy = -sx; break;     // 0.01 inch
      case 5: sx = dpi / 1000, sy = -sx; break;    // 0.001 inch
      case 6: sx = dpi / 1440, sy = -sx; break;    // twips
      case 7:
      case 8:
        sx = dc.winExtX != 0 ? dc.viewExtX / dc.winExtX : 1;
        sy = dc.winExtY != 0 ? dc.viewExtY / dc.winExtY : 1;
        if (dc.mapMode == 7) {
          // Mode 7 keeps both axes at the same scale by taking the smaller one, while each axis
          // keeps its own direction: 2 and -3 become 2 and -2.
          const double s = std::min(std::fabs(sx), std::fabs(sy));
          sx = std::copysign(s, sx);
          sy = std::copysign(s, sy);
        }
        break;
      default: break;
    }
    // Takes the window origin to the viewport origin: x becomes (x - winOrgX) * sx + viewOrgX.
    const QTransform page(sx, 0, 0, sy, dc.viewOrgX - dc.winOrgX * sx, dc.viewOrgY - dc.winOrgY * sy);
    // Qt multiplies points from the left, so the leftmost matrix acts first: world, then page,
    // then device to image. Swapping factors would apply the offsets at the wrong scale.
    return dc.world * page * base;
  }

  // Copies the object into the state. An object of kind None matches no branch, so selecting an
  // empty or placeholder slot keeps the current tools.
  void Select(const GdiObject& o) {
    if (o.kind == GdiObject::Pen) dc.pen = o;
    else if (o.kind == GdiObject::Brush) dc.brush = o;
    else if (o.kind == GdiObject::Font) dc.font = o;
  }

  void SaveDc() {
    // The cap stops a file of endless save records from using up memory.
    if (saved.size() < 4096) saved.push_back(dc);
  }
  // With three saved states, -1 restores the third and keeps two, while 1 restores the first and
  // keeps none. Numbers that name no saved state are ignored.
  void RestoreDc(int n) {
    // Negative: relative to the newest saved state; positive: the n-th saved state.
    size_t keep;
    if (n < 0) {
      // Widened before negating, because the most negative int has no positive counterpart in 32
      // bits.
      if (static_cast<size_t>(-static_cast<int64_t>(n)) > saved.size()) return;
      keep = saved.size() - static_cast<size_t>(-static_cast<int64_t>(n));
    } else {
      if (n == 0 || static_cast<size_t>(n) > saved.size()) return;
      keep = static_cast<size_t>(n) - 1;
    }
    dc = saved[keep];
    // Drops the restored state and those saved after it. The copy above has to come first, since
    // this destroys the source.
    saved.resize(keep);
  }

  QPen Pen() const {
    const GdiObject& o = dc.pen;
    if (o.style == 5) return Qt::NoPen;
    QPen pen(o.color);
    pen.setWidthF(o.cosmetic ? 0 : std::fabs(o.width));
    // A width of 0 is cosmetic in Qt and stays one pixel wide at any scale; other widths grow with
    // the mapping.
    pen.setCosmetic(o.cosmetic || o.width == 0);
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // Styles without an entry in the table are drawn solid.
    pen.setStyle(o.style >= 0 && o.style < 5 ? styles[o.style] : Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }

  QBrush Brush() const {
    const GdiObject& o = dc.brush;
    switch (o.style) {
      case 0: return QBrush(o.color);
      case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch number outside the table gives a plain fill of the same colour.
        return QBrush(o.color, o.hatch >= 0 && o.hatch < 6 ? hatches[o.hatch] : Qt::SolidPattern);
      }
      case 3:
      case 5:
        // A pattern that could not be decoded leaves the interior unpainted.
        return o.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(o.pattern);
      default: return QBrush(Qt::NoBrush);
    }
  }

  // Sets transform, pen and brush from the current state before a shape is drawn. Text and
  // SetPixel leave the painter with another transform, so a shape must not count on what the
  // previous call left behind.
  void Begin(bool fill) {
    p_.setWorldTransform(Transform());
    p_.setPen(Pen());
    p_.setBrush(fill ? Brush() : QBrush(Qt::NoBrush));
  }

  Qt::FillRule Rule() const { return dc.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

  // While a path is open, shapes are added to it and nothing is painted until FillPath; the other
  // outline methods follow the same pattern.
  void Polygon(const QPolygonF& poly) {
    if (inPath) {
      path.addPolygon(poly);
      path.closeSubpath();
      return;
    }
    Begin(true);
    p_.drawPolygon(poly, Rule());
  }
  void Polyline(const QPolygonF& poly) {
    if (inPath) {
      if (!poly.isEmpty()) {
        path.moveTo(poly.first());
        for (const QPointF& q : poly) path.lineTo(q);
      }
      return;
    }
    Begin(false);
    p_.drawPolyline(poly);
  }
  // The polygons go into one path so that the fill rule works across them: under the alternate
  // rule a square inside another leaves a hole. Drawn one by one, the inner square would be
  // painted over.
  void PolyPolygon(const std::vector<QPolygonF>& polys) {
    QPainterPath pp;
    pp.setFillRule(Rule());
    for (const QPolygonF& poly : polys) {
      pp.addPolygon(poly);
      pp.closeSubpath();
    }
    if (inPath) {
      path.addPath(pp);
      return;
    }
    Begin(true);
    p_.drawPath(pp);
  }
  void LineTo(QPointF to) {
    if (inPath) {
      // A fresh path has no start point and Qt would begin the line at (0, 0), so the current
      // position is put in first.
      if (path.elementCount() == 0) path.moveTo(dc.position);
      path.lineTo(to);
    } else {
      Begin(false);
      p_.drawLine(dc.position, to);
    }
    dc.position = to;
  }
  void MoveTo(QPointF to) {
    // Inside a path this also starts a new figure.
    if (inPath) path.moveTo(to);
    dc.position = to;
  }
  // Bezier points after a start point: groups of three (two controls and an end).
  void Bezier(const QPolygonF& pts, bool fromCurrent) {
    QPainterPath pp;
    int i = 0;
    if (fromCurrent) {
      pp.moveTo(dc.position);
    } else {
      if (pts.isEmpty()) return;
      pp.moveTo(pts[0]);
      i = 1;
    }
    // An incomplete last group is dropped. Seven points with their own start give two curves, from
    // points 1 to 3 and 4 to 6.
    for (; i + 2 < pts.size(); i += 3) pp.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    dc.position = pp.currentPosition();
    if (inPath) {
      path.addPath(pp);
      return;
    }
    Begin(false);
    p_.drawPath(pp);
  }

  void Rectangle(QRectF r, double rx = 0, double ry = 0) {
    // Records may give corners in either order, so the rectangle gets a positive width and height
    // first.
    r = r.normalized();
    if (inPath) {
      path.addRect(r);
      return;
    }
    Begin(true);
    // The record gives the full width and height of the corner ellipse, while Qt expects radii.
    if (rx > 0 && ry > 0) p_.drawRoundedRect(r, rx / 2, ry / 2);
    else p_.drawRect(r);
  }
  void Ellipse(QRectF r) {
    r = r.normalized();
    if (inPath) {
      path.addEllipse(r);
      return;
    }
    Begin(true);
    p_.drawEllipse(r);
  }
  // kind 0 arc, 1 chord, 2 pie; counter-clockwise from the start radial to the end radial.
  void Arc(QRectF r, QPointF start, QPointF end, int kind) {
    r = r.normalized();
    // The angle computation divides by both sides, so a flat rectangle must leave here.
    if (r.width() <= 0 || r.height() <= 0) return;
    const QPointF c = r.center();
    // Angles in the logical plane; Qt measures counter-clockwise with y up on the screen, so a
    // y axis that points down (as in GDI logical units by default) reverses the sense.
    auto angle = [&](QPointF q) {
      // Dividing by the sides turns the ellipse into a circle, which gives the angle on that
      // circle that Qt's arc calls expect. A point right of the centre gives 0, one straight above
      // it, with smaller y, gives 90.
      return std::atan2(-(q.y() - c.y()) / r.height(), (q.x() - c.x()) / r.width()) * 180 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    double span = a1 - a0;
    // Keeps the sweep positive: from 90 to 0 it is -90 + 360 = 270. Equal radials give 360, the
    // whole ellipse.
    if (span <= 0) span += 360;
    const QTransform t = Transform();
    // A mapping that flips one axis turns the drawing direction over.
    const bool flipped = t.determinant() < 0;
    // QPainter counts in sixteenths of a degree, so 90 becomes 1440; the path calls below take
    // plain degrees.
    const int startAngle = static_cast<int>(std::lround(a0 * 16));
    const int spanAngle = static_cast<int>(std::lround((flipped ? -span : span) * 16));
    if (inPath) {
      path.arcMoveTo(r, a0);
      path.arcTo(r, a0, flipped ? -span : span);
      return;
    }
    // An open arc has no interior, so it gets no brush.
    Begin(kind != 0);
    if (kind == 0) p_.drawArc(r, startAngle, spanAngle);
    else if (kind == 1) p_.drawChord(r, startAngle, spanAngle);
    else p_.drawPie(r, startAngle, spanAngle);
  }

  void FillPath(bool fill, bool stroke) {
    Begin(fill);
    // Has to follow Begin, which sets the current pen.
    if (!stroke) p_.setPen(Qt::NoPen);
    path.setFillRule(Rule());
    p_.drawPath(path);
    // Painting uses the path up, so a second fill record without a new path draws nothing.
    path = QPainterPath();
  }

  void SetPixel(QPointF at, uint32_t color) {
    const QPointF d = Transform().map(at);
    // The point is already in image pixels; without the reset, the one-pixel square would be
    // scaled by the mapping.
    p_.resetTransform();
    p_.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), ColorOf(color));
  }

  void PatBlt(QRectF r) {
    p_.setWorldTransform(Transform());
    // fillRect draws no outline, so the pen does not matter here.
    p_.fillRect(r.normalized(), Brush());
  }

  void Bitmap(const QImage& image, QRectF dest, QRectF source) {
    if (image.isNull()) return;
    p_.setWorldTransform(Transform());
    // A source without area stands for the whole image.
    if (source.width() == 0 || source.height() == 0) source = QRectF(0, 0, image.width(), image.height());
    p_.drawImage(dest, image, source);
  }

  // Text at a logical point, drawn upright whatever the mapping does to the y axis.
  void Text(QPointF at, const QString& text) {
    if (text.isEmpty()) return;
    if (dc.textAlign & 1) at = dc.position;  // update-current-position alignment
    // Fonts need the windowing system's font database: without an application no text is drawn.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const QTransform t = Transform();
    // Font size is one number, so unequal axis scales are averaged geometrically: 2 and 8 give 4.
    const double scale = std::sqrt(std::fabs(t.determinant()));
    const FontSpec& f = dc.font.font;
    QFont font(f.face.isEmpty() ? QStringLiteral("DejaVu Sans") : f.face);
    double pixels = std::fabs(f.height) * scale;
    // A height of 0 or below one pixel falls back to 12 logical units, or to 12 pixels when those
    // would be too small as well: scale 2 gives 24, scale 0.05 gives 12.
    if (pixels < 1) pixels = 12 * scale > 1 ? 12 * scale : 12;
    // The upper limit keeps a damaged height from asking for enormous glyphs, and Qt rejects pixel
    // sizes below 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels, 4000.0)))));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // Offsets in pixels from the reference point to the left end of the baseline, which is where
    // drawText starts.
    double x = 0, y = 0;
    switch (dc.textAlign & 6) {
      case 2: x = -width; break;
      case 6: x = -width / 2; break;
      default: break;
    }
    switch (dc.textAlign & 24) {
      case 8: y = -metrics.descent(); break;  // bottom
      case 24: y = 0; break;                   // baseline
      // The reference point is the top edge, so the baseline lies one ascent below it.
      default: y = metrics.ascent(); break;    // top
    }
    // Just the reference point goes through the mapping. The glyphs are laid out in unscaled
    // pixels, so a flipped axis cannot mirror them.
    const QPointF origin = t.map(at);
    p_.resetTransform();
    p_.translate(origin);
    // Comes after the translation so that the text turns about its reference point. Qt turns
    // clockwise for positive angles, hence the minus sign.
    if (f.escapement != 0) p_.rotate(-f.escapement / 10.0);
    p_.setFont(font);
    if (dc.bkMode == 2)
      p_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), dc.bkColor);
    p_.setPen(dc.textColor);
    p_.drawText(QPointF(x, y), text);
    // The position is kept in logical units, so the pixel advance is mapped back through the
    // inverse transform.
    if (dc.textAlign & 1) dc.position = t.inverted().map(origin + QPointF(width, 0));
  }

 private:
  QPainter& p_;
  bool wmf_;
  int w_, h_;
};

// Stops at the first zero byte or after n bytes, whichever comes first. Byte values are used
// directly as character codes.
QString Latin1(const uint8_t* s, size_t n) {
  QString text;
  for (size_t i = 0; i < n && s[i]; ++i) text.append(QChar(s[i]));
  return text;
}

// ---------------------------------------------------------------------------------------------
// WMF records: a 32-bit size in 16-bit words, a 16-bit function, then 16-bit parameters.

void PlayWmfRecords(Player& pl, const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 6 <= size) {
    const Fields head{data + at, size - at};
    // Held in 64 bits so that doubling the word count cannot overflow.
    const uint64_t words = head.U32(0);
    const uint16_t function = head.U16(4);
    // Three words are the record's own header; a smaller size, zero above all, would keep the loop
    // from moving forward.
    if (words < 3 || words * 2 > size - at) break;
    // Offsets in r start behind the six header bytes, unlike the EMF loop, where they count from
    // the record start.
    const Fields r{data + at + 6, static_cast<size_t>(words * 2 - 6)};
    // Advancing before the switch lets a case break out early without losing the next record.
    at += static_cast<size_t>(words * 2);
    // Parameters are stored in the reverse order of the drawing call's arguments, so y comes
    // before x and the bottom right corner before the top left. Point lists are the exception,
    // with x first.
    auto P = [&](size_t i) { return static_cast<double>(r.I16(i * 2)); };  // i-th parameter word
    // The count comes from the file, so reading stops at the end of the record and a short record
    // yields fewer points.
    auto points = [&](size_t first, size_t n) {
      QPolygonF poly;
      for (size_t i = 0; i < n && r.Has((first + 2 * i) * 2, 4); ++i) poly << QPointF(P(first + 2 * i), P(first + 2 * i + 1));
      return poly;
    };
    // WMF creation records carry no object number; it follows from the order of creation and
    // deletion. Both conditions are needed: palette and region placeholders also have kind None,
    // but their style 0 keeps the slot occupied.
    auto create = [&](const GdiObject& o) {
      // A new object takes the lowest free slot.
      for (GdiObject& slot : pl.objects)
        if (slot.kind == GdiObject::None && slot.style == -1) {
          slot = o;
          return;
        }
      if (pl.objects.size() < 65535) pl.objects.push_back(o);
    };
    switch (function) {
      case 0x0000: return;  // end of file
      case 0x020B: pl.dc.winOrgY = P(0), pl.dc.winOrgX = P(1); break;
      case 0x020C:
        // Zero extents are ignored, since the scale divides by them.
        if (P(0) != 0 && P(1) != 0) pl.dc.winExtY = P(0), pl.dc.winExtX = P(1);
        break;
      case 0x0211: pl.dc.winOrgY += P(0), pl.dc.winOrgX += P(1); break;
      case 0x0410:
        // A zero divisor cannot be used and a zero multiplier would collapse the window. A valid
        // pair scales it: an extent of 100 with multiplier 1 and divisor 2 becomes 50.
        if (P(0) != 0 && P(2) != 0 && P(1) != 0 && P(3) != 0) {
          pl.dc.winExtY = pl.dc.winExtY * P(1) / P(0);
          pl.dc.winExtX = pl.dc.winExtX * P(3) / P(2);
        }
        break;
      case 0x0103: pl.dc.mapMode = r.U16(0); break;
      case 0x0201: pl.dc.bkColor = ColorOf(r.U32(0)); break;
      case 0x0209: pl.dc.textColor = ColorOf(r.U32(0)); break;
      case 0x0102: pl.dc.bkMode = r.U16(0); break;
      case 0x0106: pl.dc.fillMode = r.U16(0); break;
      case 0x012E: pl.dc.textAlign = r.U16(0); break;
      case 0x001E: pl.SaveDc(); break;
      case 0x0127: pl.RestoreDc(r.I16(0)); break;
      // The low four bits hold the line pattern. The width is a point whose y is unused, so the
      // colour starts at byte 6.
      case 0x02FA: create(MakePen(r.U16(0) & 0xF, P(1), ColorOf(r.U32(6)))); break;
      case 0x02FC: create(MakeBrush(r.U16(0), ColorOf(r.U32(2)), r.U16(6))); break;
      case 0x02FB: {
        GdiObject o;
        o.kind = GdiObject::Font;
        o.font.height = P(0);
        o.font.escapement = P(2);
        o.font.weight = r.I16(8);
        o.font.italic = r.Has(10, 1) && r.data[10];
        o.font.underline = r.Has(11, 1) && r.data[11];
        o.font.strikeOut = r.Has(12, 1) && r.data[12];
        if (r.size > 18) o.font.face = Latin1(r.data + 18, std::min<size_t>(32, r.size - 18));
        create(o);
        break;
      }
      case 0x0142: {  // a brush of a bitmap pattern
        GdiObject o = MakeBrush(5, Qt::black);
        if (r.size > 4) o.pattern = DecodePackedDib(r.data + 4, r.size - 4);
        create(o);
        break;
      }
      case 0x00F7:  // palette
      case 0x01F9:  // pattern brush of a device bitmap
      case 0x06FF: {  // region
        // The slot must be taken even though nothing is drawn with it; otherwise the objects
        // created later would get wrong numbers.
        GdiObject o;
        o.style = 0;  // takes a slot, draws nothing
        create(o);
        break;
      }
      case 0x012D: {
        const size_t i = r.U16(0);
        if (i < pl.objects.size()) pl.Select(pl.objects[i]);
        break;
      }
      case 0x01F0: {
        const size_t i = r.U16(0);
        if (i < pl.objects.size()) {
          pl.objects[i] = GdiObject();
          // Tells create that the slot may be used again; a default object alone would look like a
          // placeholder.
          pl.objects[i].style = -1;  // free
        }
        break;
      }
      case 0x0214: pl.MoveTo(QPointF(P(1), P(0))); break;
      case 0x0213: pl.LineTo(QPointF(P(1), P(0))); break;
      // Words 3 and 2 are left and top, 1 and 0 are right and bottom.
      case 0x041B: pl.Rectangle(QRectF(QPointF(P(3), P(2)), QPointF(P(1), P(0)))); break;
      case 0x061C: pl.Rectangle(QRectF(QPointF(P(5), P(4)), QPointF(P(3), P(2))), P(1), P(0)); break;
      case 0x0418: pl.Ellipse(QRectF(QPointF(P(3), P(2)), QPointF(P(1), P(0)))); break;
      case 0x0817:
      case 0x0830:
      case 0x081A:
        pl.Arc(QRectF(QPointF(P(7), P(6)), QPointF(P(5), P(4))), QPointF(P(3), P(2)), QPointF(P(1), P(0)),
               function == 0x0817 ? 0 : function == 0x0830 ? 1 : 2);
        break;
      case 0x0324: pl.Polygon(points(1, r.U16(0))); break;
      case 0x0325: pl.Polyline(points(1, r.U16(0))); break;
      case 0x0538: {
        const size_t n = r.U16(0);
        std::vector<QPolygonF> polys;
        // The points follow the list of counts. Two polygons of 4 and 3 points have them at words
        // 3 and 11.
        size_t first = 1 + n;
        for (size_t i = 0; i < n && r.Has((1 + i) * 2, 2); ++i) {
          const size_t count = r.U16((1 + i) * 2);
          polys.push_back(points(first, count));
          first += 2 * count;
        }
        pl.PolyPolygon(polys);
        break;
      }
      case 0x0521: {
        const size_t n = r.U16(0);
        // The string fills whole words, so 5 characters take 6 bytes; y then sits at byte 8 and x
        // at byte 10.
        const size_t padded = (n + 1) & ~size_t(1);
        if (!r.Has(2, padded + 4)) break;
        const QString text = Latin1(r.data + 2, n);
        pl.Text(QPointF(r.I16(2 + padded + 2), r.I16(2 + padded)), text);
        break;
      }
      case 0x0A32: {
        const size_t n = r.U16(4);
        const size_t options = r.U16(6);
        // Either option bit means that a rectangle of four words stands between the options and
        // the string.
        const size_t textAt = (options & 0x0006) ? 16 : 8;
        if (!r.Has(textAt, n)) break;
        pl.Text(QPointF(P(1), P(0)), Latin1(r.data + textAt, n));
        break;
      }
      case 0x061D: pl.PatBlt(QRectF(P(5), P(4), P(3), P(2))); break;
      case 0x041F: pl.SetPixel(QPointF(P(3), P(2)), r.U32(0)); break;
      case 0x0F43: {  // stretched DIB: rop, usage, source and destination rectangles, packed DIB
        if (r.size <= 22) break;
        const QImage image = DecodePackedDib(r.data + 22, r.size - 22);
        pl.Bitmap(image, QRectF(P(10), P(9), P(8), P(7)), QRectF(P(6), P(5), P(4), P(3)));
        break;
      }
      case 0x0B41: {  // stretched block transfer of a DIB
        if (r.size <= 20) break;
        // The DIB starts two bytes earlier than in the record above, as there is no usage word.
        const QImage image = DecodePackedDib(r.data + 20, r.size - 20);
        pl.Bitmap(image, QRectF(P(9), P(8), P(7), P(6)), QRectF(P(5), P(4), P(3), P(2)));
        break;
      }
      case 0x0940: {  // block transfer of a DIB
        if (r.size <= 16) break;
        const QImage image = DecodePackedDib(r.data + 16, r.size - 16);
        // This record has no separate source size, so the destination size is used for both.
        pl.Bitmap(image, QRectF(P(7), P(6), P(5), P(4)), QRectF(P(3), P(2), P(5), P(4)));
        break;
      }
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// EMF records: 32-bit type and size, then the record's fields.

GdiObject EmfFont(const Fields& r, size_t at) {
  // Offsets are relative to the start of the font structure. The face is up to 32 UTF-16 units
  // from byte 28 and may lack a terminating zero.
  GdiObject o;
  o.kind = GdiObject::Font;
  o.font.height = r.I32(at);
  o.font.escapement = r.I32(at + 8);
  o.font.weight = r.I32(at + 16);
  o.font.italic = r.Has(at + 20, 1) && r.data[at + 20];
  o.font.underline = r.Has(at + 21, 1) && r.data[at + 21];
  o.font.strikeOut = r.Has(at + 22, 1) && r.data[at + 22];
  for (size_t i = 0; i < 32 && r.Has(at + 28 + i * 2, 2); ++i) {
    const uint16_t c = r.U16(at + 28 + i * 2);
    if (!c) break;
    o.font.face.append(QChar(c));
  }
  return o;
}

// Offsets count from the record start. A header size of zero means that the record carries no
// bitmap, which returns a null image just like a damaged one.
QImage EmfBitmap(const Fields& r, size_t offBmi, size_t cbBmi, size_t offBits, size_t cbBits) {
  if (!cbBmi || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return QImage();
  return DecodeDib(r.data + offBmi, cbBmi, r.data + offBits, cbBits);
}

void PlayEmfRecords(Player& pl, const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 8 <= size) {
    const Fields head{data + at, size - at};
    const uint32_t type = head.U32(0);
    const uint64_t bytes = head.U32(4);
    // Eight bytes are the type and size fields; a smaller size would stall the loop.
    if (bytes < 8 || bytes > size - at) break;
    const Fields r{data + at, static_cast<size_t>(bytes)};  // offsets below count from the record start
    at += static_cast<size_t>(bytes);
    auto point32 = [&](size_t o) { return QPointF(r.I32(o), r.I32(o + 4)); };
    auto rect32 = [&](size_t o) { return QRectF(point32(o), point32(o + 8)); };
    auto points = [&](size_t o, size_t n, bool small) {
      QPolygonF poly;
      const size_t step = small ? 4 : 8;
      for (size_t i = 0; i < n && r.Has(o + i * step, step); ++i)
        poly << (small ? QPointF(r.I16(o + i * 4), r.I16(o + i * 4 + 2)) : point32(o + i * 8));
      return poly;
    };
    // EMF records name the slot they fill, so the table grows to fit. The limit keeps one bad
    // number from allocating a huge table. The pointer holds until the table next grows.
    auto slot = [&](uint32_t i) -> GdiObject* {
      if (i >= 65536) return nullptr;
      if (i >= pl.objects.size()) pl.objects.resize(i + 1);
      return &pl.objects[i];
    };
    switch (type) {
      case 14: return;  // end of file
      case 2:
      case 88:
        pl.Bezier(points(24, r.U32(20), type == 88), false);
        break;
      case 5:
      case 85:
        pl.Bezier(points(24, r.U32(20), type == 85), true);
        break;
      case 3:
      case 86:
        pl.Polygon(points(24, r.U32(20), type == 86));
        break;
      case 4:
      case 87:
        pl.Polyline(points(24, r.U32(20), type == 87));
        break;
      case 6:
      case 89: {
        const QPolygonF poly = points(24, r.U32(20), type == 89);
        // Goes through LineTo so that the current position ends at the last point.
        for (const QPointF& q : poly) pl.LineTo(q);
        break;
      }
      case 7:
      case 8:
      case 90:
      case 91: {
        const size_t n = r.U32(20);
        const bool small = type >= 90;
        // Ties the polygon count to the record's real size before the loop trusts it.
        if (!r.Has(28, n * 4)) break;
        size_t first = 28 + n * 4;
        std::vector<QPolygonF> polys;
        for (size_t i = 0; i < n; ++i) {
          const size_t count = r.U32(28 + i * 4);
          polys.push_back(points(first, count, small));
          first += count * (small ? 4 : 8);
          if (first > r.size) break;
        }
        // Polygons are filled together, while the polyline types are stroked one at a time.
        if (type == 8 || type == 91) pl.PolyPolygon(polys);
        else
          for (const QPolygonF& poly : polys) pl.Polyline(poly);
        break;
      }
      case 9:
        if (r.I32(8) != 0 && r.I32(12) != 0) pl.dc.winExtX = r.I32(8), pl.dc.winExtY = r.I32(12);
        break;
      case 10: pl.dc.winOrgX = r.I32(8), pl.dc.winOrgY = r.I32(12); break;
      case 11:
        if (r.I32(8) != 0 && r.I32(12) != 0) pl.dc.viewExtX = r.I32(8), pl.dc.viewExtY = r.I32(12);
        break;
      case 12: pl.dc.viewOrgX = r.I32(8), pl.dc.viewOrgY = r.I32(12); break;
      case 15: pl.SetPixel(point32(8), r.U32(16)); break;
      case 17: pl.dc.mapMode = r.I32(8); break;
      case 18: pl.dc.bkMode = r.I32(8); break;
      case 19: pl.dc.fillMode = r.I32(8); break;
      case 22: pl.dc.textAlign = r.I32(8); break;
      case 24: pl.dc.textColor = ColorOf(r.U32(8)); break;
      case 25: pl.dc.bkColor = ColorOf(r.U32(8)); break;
      case 27: pl.MoveTo(point32(8)); break;
      case 33: pl.SaveDc(); break;
      case 34: pl.RestoreDc(r.I32(8)); break;
      case 35:
      case 36: {
        // The six floats come in the order of QTransform's constructor: the 2x2 part, then the
        // offsets.
        const QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
        const uint32_t mode = type == 35 ? 4 : r.U32(32);
        // Mode 1 resets, 2 applies the new matrix before the existing one, 3 applies it after, and
        // 4 replaces it. Other modes change nothing.
        if (mode == 1) pl.dc.world = QTransform();
        else if (mode == 2) pl.dc.world = x * pl.dc.world;
        else if (mode == 3) pl.dc.world = pl.dc.world * x;
        else if (mode == 4) pl.dc.world = x;
        break;
      }
      case 37: {
        const uint32_t i = r.U32(8);
        // The high bit marks a stock object, whose number is in the remaining bits; otherwise the
        // value is a table index.
        if (i & 0x80000000u) pl.Select(StockObject(i & 0x7FFFFFFF));
        else if (i < pl.objects.size()) pl.Select(pl.objects[i]);
        break;
      }
      case 38:
        if (GdiObject* o = slot(r.U32(8))) *o = MakePen(r.I32(12) & 0xF, r.I32(16), ColorOf(r.U32(24)));
        break;
      case 95:
        if (GdiObject* o = slot(r.U32(8))) {
          // Without the 0x10000 bit the pen is cosmetic and stays one pixel wide under any
          // mapping.
          const uint32_t style = r.U32(28);
          *o = MakePen(style & 0xF, r.U32(32), ColorOf(r.U32(40)), !(style & 0x10000));
        }
        break;
      case 39:
        if (GdiObject* o = slot(r.U32(8))) *o = MakeBrush(r.I32(12), ColorOf(r.U32(16)), r.I32(20));
        break;
      case 94:  // a brush of a bitmap pattern
        if (GdiObject* o = slot(r.U32(8))) {
          *o = MakeBrush(5, Qt::black);
          o->pattern = EmfBitmap(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28));
        }
        break;
      case 82:
        if (GdiObject* o = slot(r.U32(8))) *o = EmfFont(r, 12);
        break;
      case 40:
        // No free mark is needed here, because later records name their slot. A copy already
        // selected stays in use.
        if (r.U32(8) < pl.objects.size()) pl.objects[r.U32(8)] = GdiObject();
        break;
      case 42: pl.Ellipse(rect32(8)); break;
      case 43: pl.Rectangle(rect32(8)); break;
      case 44: pl.Rectangle(rect32(8), r.I32(24), r.I32(28)); break;
      case 45:
      case 46:
      case 47:
      case 55:
        pl.Arc(rect32(8), point32(24), point32(32), type == 46 ? 1 : type == 47 ? 2 : 0);
        break;
      case 54: pl.LineTo(point32(8)); break;
      case 59:
        pl.inPath = true;
        pl.path = QPainterPath();
        break;
      // Stops recording but keeps the path for the fill and stroke records.
      case 60: pl.inPath = false; break;
      case 61: pl.path.closeSubpath(); break;
      case 62: pl.FillPath(true, false); break;
      case 63: pl.FillPath(true, true); break;
      case 64: pl.FillPath(false, true); break;
      case 83:
      case 84: {
        // EMRTEXT after the bounds, graphics mode and scales: reference, length, string offset.
        const QPointF ref = point32(36);
        const size_t n = r.U32(44), offset = r.U32(48);
        QString text;
        // Type 84 holds 16-bit characters and 83 single bytes, so the length is checked in the
        // matching unit. Text that does not fit stays empty and is not drawn.
        if (type == 84 && r.Has(offset, n * 2))
          for (size_t i = 0; i < n; ++i) text.append(QChar(r.U16(offset + i * 2)));
        else if (type == 83 && r.Has(offset, n))
          text = Latin1(r.data + offset, n);
        pl.Text(ref, text);
        break;
      }
      case 76:
      case 77: {
        const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        const QImage image = EmfBitmap(r, r.U32(84), r.U32(88), r.U32(92), r.U32(96));
        // These records also serve for plain brush fills, in which case they have no bitmap.
        if (image.isNull()) {
          pl.PatBlt(dest);
          break;
        }
        // Type 76 copies at the same size and has no source size of its own.
        const double sw = type == 77 ? r.I32(100) : dest.width(), sh = type == 77 ? r.I32(104) : dest.height();
        pl.Bitmap(image, dest, QRectF(r.I32(44), r.I32(48), sw, sh));
        break;
      }
      case 81: {
        const QImage image = EmfBitmap(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
        pl.Bitmap(image, QRectF(r.I32(24), r.I32(28), r.I32(72), r.I32(76)),
                  QRectF(r.I32(32), r.I32(36), r.I32(40), r.I32(44)));
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// The data must start at a record, with any file header already skipped. The box holds left, top,
// right and bottom and becomes the starting window; later window records can replace it.
void CMetafilePlayer::PlayWmf(QPainter& painter, const uint8_t* records, size_t size, const int box[4], int w, int h) {
  Player pl(painter, true, w, h);
  pl.dc.winOrgX = box[0];
  pl.dc.winOrgY = box[1];
  pl.dc.winExtX = box[2] - box[0];
  pl.dc.winExtY = box[3] - box[1];
  PlayWmfRecords(pl, records, size);
}

// The data starts with the header record, which is read here for the frame. The loop then meets it
// again and skips it as an unhandled type.
void CMetafilePlayer::PlayEmf(QPainter& painter, const uint8_t* data, size_t size, int w, int h) {
  Player pl(painter, false, w, h);
  const Fields head{data, size};
  // The picture frame (0.01 mm) in reference-device pixels fills the picture.
  const double devW = head.I32(72), devH = head.I32(76), mmW = head.I32(80), mmH = head.I32(84);
  // Starting values are the drawing bounds, already in device pixels; they remain if the frame or
  // the device size is unusable.
  double left = head.I32(8), top = head.I32(12), right = head.I32(16), bottom = head.I32(20);
  if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0 && head.I32(32) > head.I32(24) && head.I32(36) > head.I32(28)) {
    // Divides hundredths of a millimetre by the device width in the same unit. A frame edge at
    // 10000 on a device 1920 pixels and 480 mm wide falls at 10000 * 1920 / 48000 = 400.
    left = head.I32(24) * devW / (mmW * 100);
    top = head.I32(28) * devH / (mmH * 100);
    right = head.I32(32) * devW / (mmW * 100);
    bottom = head.I32(36) * devH / (mmH * 100);
  }
  // Moves the frame's top left corner to 0, 0 and its bottom right to w, h. An empty frame leaves
  // the identity, so device pixels are used as image pixels.
  if (right > left && bottom > top)
    pl.base = QTransform(w / (right - left), 0, 0, h / (bottom - top), -left * w / (right - left), -top * h / (bottom - top));
  PlayEmfRecords(pl, data, size);
}
