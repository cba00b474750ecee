// The line icons of the dark interface, painted with QPainter: each glyph is drawn on a 24-unit
// grid and scaled to the icon's side (24 or 32 pixels), light strokes with a blue accent, so every
// strip of the generator shares one look.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <string>

#include "app/pictures/picture_set.h"

class QPainter;
class CSurfaceData;

namespace tvx::pictures {

enum class Glyph {
  NewSheet, Open, SaveAs, Export, Tools, Undo, Redo, Language, Manual, Info, Learning,
  NewAlbum, OpenAlbum, Pdf, Select,
  ZoomFit, Zoom100, ZoomIn, ZoomOut, Pan, Help,
  Flip, Mirror, Crop, Rotate, Resize,
  Site, Social, Newsletter, Buy, Brush, Eraser, Wand, Lasso, Print, Browser, Filters, Download,
};

inline constexpr QRgb kIconInk = 0xFFE8E8E8, kIconAccent = 0xFF5B9BD8, kIconBack = 0xFF3E3E3E;

// Paints `glyph` into `box` (a square; the glyph keeps 1/12 of it as margin).
void PaintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, QColor ink = QColor::fromRgb(kIconInk),
                QColor accent = QColor::fromRgb(kIconAccent));

// A side x side icon of `glyph` on an opaque `background`.
QImage GlyphIcon(Glyph glyph, int side, QRgb background = kIconBack);

// Copies `picture` into the surface with its top left at (x, y), clipped, every pixel opaque.
void Blit(CSurfaceData& surface, const QImage& picture, int x, int y);

// Saves a picture painted with QPainter as a Windows bitmap (every pixel opaque); false on failure.
bool SavePainted(const QImage& picture, const std::string& path);

}  // namespace tvx::pictures
