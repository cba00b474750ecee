// A canvas over 32-bit pictures. Lines, rectangles and fills follow the classic raster rules, so
// that what a control paints can be checked pixel by pixel: a line leaves out its end point, a
// rectangle covers its left and top edges but not its right and bottom ones. Text, ellipses and
// polygons go through QPainter without antialiasing. Everything clips to the picture.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <span>

#include "platform/vcl/colors.h"
#include "platform/vcl/export.h"

// Right and bottom are exclusive: (0, 0, 4, 2) holds 4 x 2 pixels.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
  bool operator==(const TRect&) const = default;
};

using TPoint = QPoint;

enum TPenStyle { psSolid, psDot, psClear };
enum TPenMode { pmCopy, pmXor, pmNot };
enum TBrushStyle { bsSolid, bsClear, bsDiagCross };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// A font by its pixel height. The window fonts of the program map to the Liberation families.
struct QUENMORA_API TFont {
  QString Name = QStringLiteral("Liberation Sans");
  int Height = 11;  // pixels
  bool Bold = false;
  TColor Color = clWindowText;

  QFont ToQFont() const;
  static TFont FromQFont(const QFont& font, TColor color);
};

// The controls' standard font: 8 points at 96 dots per inch.
QUENMORA_API TFont DefaultFont();

class TBitmap;

class QUENMORA_API TCanvas {
 public:
  explicit TCanvas(QImage* target = nullptr) : target_(target) {}
  void SetTarget(QImage* target) { target_ = target; }
  QImage* Target() const { return target_; }

  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;

  void MoveTo(int x, int y) { PenPos = {x, y}; }
  // Draws from the pen position to (x, y) without (x, y) itself, which becomes the pen position.
  void LineTo(int x, int y);
  // Outline in the pen, inside in the brush; without a pen the inside grows by the outline's
  // left and top edge only.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // The rectangle in the brush, whatever the pen mode.
  void FillRect(const TRect& r);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Polygon(std::span<const TPoint> points);

  // The colour at (x, y); -1 outside the picture.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // Text with its top-left corner at (x, y); a solid brush fills the text's box first.
  void TextOut(int x, int y, const QString& text);
  // TextOut clipped to `clip`: a solid brush fills `clip` first, nothing is drawn outside it.
  void TextRect(const TRect& clip, int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;

  // Copies `bitmap` with its top-left corner at (x, y). A transparent bitmap leaves out the pixels
  // of its transparent colour.
  void Draw(int x, int y, const TBitmap& bitmap);
  // Copies `bitmap` scaled to `dest` (nearest pixel), transparency as for Draw.
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);
  // Copies the `source` part of `bitmap` scaled onto `dest` (nearest pixel), every pixel.
  void CopyRect(const TRect& dest, const TBitmap& bitmap, const TRect& source);

 private:
  void Plot(int x, int y, uint32_t pixel);
  void PaintBrushPixel(int x, int y, uint32_t pixel);
  void StretchFrom(const TRect& dest, const TBitmap& bitmap, const TRect& source, bool transparent);
  void RestoreAlpha(const QRect& area);
  void SetupPainter(class QPainter& painter) const;

  QImage* target_;
};

// A 32-bit picture (QImage ARGB32, always opaque) with its own canvas.
class QUENMORA_API TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Keeps the pixels that still fit; new pixels are black.
  void SetSize(int width, int height);
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  TCanvas* Canvas() { return &canvas_; }
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  uint32_t* ScanLine(int y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }

  bool Transparent = false;
  // clDefault: the bottom-left pixel's colour.
  TColor TransparentColor = clDefault;
  // The colour left out when transparent, as a pixel.
  uint32_t TransparentPixel() const;

 private:
  QImage image_;
  TCanvas canvas_;
};
