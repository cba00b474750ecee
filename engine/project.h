// The records of a photo-effects project: the project itself, its four layers and the named overlay
// surfaces (masks, eraser layers, saved overlays). Fields that no operation sets yet still exist so
// that the project file can store and restore them.
#pragma once

#include <cstdint>
#include <string>

#include "filters/filter_values.h"
#include "formats/exif.h"
#include "surface/clist.h"

class CLanguage;
class CSurface;
class CSurfaceData;
class CTavrix_Paper;
class CTavrix_Transform;

struct s_TavrixPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A placement quad of a layer or surface.
struct s_TavrixQuad {
  int32_t first[2] = {};
  int32_t second[2] = {};
  int32_t rect[4] = {};
  int32_t third[2] = {};
  s_TavrixPoint corners[4];
};

// The leading fields that layers and overlay surfaces share.
struct s_TavrixPlacement {
  std::string name;
  int32_t resolution = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t opacity = 100;  // percent
  double sizeX = 1.0;     // scale factors
  double sizeY = 1.0;
  int32_t bounds[6] = {};  // x0, y0, x1, y1, width, height
  int32_t rotateCenterX = 0;
  int32_t rotateCenterY = 0;
  double rotateAngle = 0;  // degrees
  int32_t spare = 0;
  s_TavrixQuad quads[2];
  s_TavrixPoint corners[4];
  int32_t extra[2] = {};
  int32_t visible = 1;
  int32_t lock = 0;
};

// One of the four layers: a full-size image surface with its pixel history and a view-size copy.
struct s_TavrixLayer : s_TavrixPlacement {
  // Makes the two surfaces of the given depth (4 or 1 bytes per pixel).
  explicit s_TavrixLayer(uint8_t bytesPerPixel);
  ~s_TavrixLayer();
  s_TavrixLayer(const s_TavrixLayer&) = delete;
  s_TavrixLayer& operator=(const s_TavrixLayer&) = delete;

  uint8_t composite = 0;  // blend mode
  int32_t extra3[3] = {};
  int32_t extra4 = 0;
  int32_t reserved = 0;
  CSurface* imageSurface = nullptr;    // owned
  CSurface* viewSurface = nullptr;     // owned
  CSurfaceData* fullSource = nullptr;  // owned: filter-brush result or clone source, full size
  CSurfaceData* viewSource = nullptr;  // owned: the same at view size; also the filter preview
  CSurfaceData* spareSource = nullptr; // owned
  int32_t extra5[2] = {};
  uint8_t extraByte = 0;
  CSurfaceData* cachedObject = nullptr;  // owned
  int32_t extra6 = 0;
  s_FiltriValues filterValues;
  FilterId filterId = 0;
};

// A named overlay surface: a helper mask, an eraser layer or a saved overlay.
struct s_TavrixSurface : s_TavrixPlacement {
  s_TavrixSurface() = default;
  ~s_TavrixSurface();
  s_TavrixSurface(const s_TavrixSurface&) = delete;
  s_TavrixSurface& operator=(const s_TavrixSurface&) = delete;

  int32_t deleted = 0;             // 1: deleted but kept in its list
  CSurfaceData* image = nullptr;   // owned
  uint8_t composite = 0;
  CSurfaceData* cachedBitmap = nullptr;  // owned preview
};

// The font of the main window, copied by the engine.
struct s_TavrixFont {
  enum : int32_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
  std::string family;
  int32_t pixelHeight = 0;
  int32_t style = 0;
};

enum : uint8_t { kUnitInch = 0, kUnitCm = 1, kUnitMm = 2, kUnitPixel = 3 };

struct s_TavrixPhotoOzmProject {
  s_TavrixPhotoOzmProject();
  // Frees what CloseProject left: layers, thumbnail and cursor images, lists, font, view bitmap.
  ~s_TavrixPhotoOzmProject();
  s_TavrixPhotoOzmProject(const s_TavrixPhotoOzmProject&) = delete;
  s_TavrixPhotoOzmProject& operator=(const s_TavrixPhotoOzmProject&) = delete;

  int32_t width = 0;
  int32_t height = 0;
  int32_t resolution = 0;
  int32_t bleed = 0;
  uint8_t measureUnit = kUnitPixel;
  double zoom = 1.0;
  double viewCopyScale = 1.0;
  int32_t viewOriginX = 0;
  int32_t viewOriginY = 0;
  CSurfaceData* thumbnail = nullptr;  // owned
  CSurfaceData* brushTip = nullptr;   // owned
  CSurfaceData* cloneTip = nullptr;   // owned
  s_TavrixLayer* imageLayer = nullptr;  // owned, 4 bytes per pixel
  cList<s_TavrixSurface*>* maskList;    // owned; its items belong to the mask manager
  s_TavrixSurface* currentMask = nullptr;
  s_TavrixLayer* maskLayer = nullptr;  // owned, 1 byte per pixel
  uint8_t helperColour[4] = {};        // B, G, R, A
  int32_t helperAlpha = 128;
  int32_t helperAlphaComplement = 127;
  cList<s_TavrixSurface*>* eraserList;  // owned; its items belong to the eraser manager
  s_TavrixSurface* currentEraser = nullptr;
  s_TavrixLayer* eraserLayer = nullptr;  // owned, 4 bytes per pixel
  s_TavrixLayer* cutoutLayer = nullptr;  // owned, 1 byte per pixel
  CTavrix_Transform* transform = nullptr;
  CTavrix_Paper* paper = nullptr;
  s_TavrixFont* font = nullptr;  // owned
  s_ExifInfo exif;               // its last byte, IsExif, says whether an EXIF block was read
  CSurfaceData* viewBitmap;      // owned, 4 bytes per pixel
  uint32_t viewBackground = 0x656565;
  CLanguage* language = nullptr;  // the engine's
};
