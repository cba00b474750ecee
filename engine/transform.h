// The transform overlay: an image drawn into a free quad over the project. Only the state the project
// file keeps is here; the overlay's editing and drawing come with its tool.
#pragma once

#include <cstdint>

#include "engine/project.h"

class CSurfaceData;

class CTavrix_Transform {
 public:
  CTavrix_Transform() = default;
  ~CTavrix_Transform();
  CTavrix_Transform(const CTavrix_Transform&) = delete;
  CTavrix_Transform& operator=(const CTavrix_Transform&) = delete;

  // Whether an image of non-zero width and height is held.
  bool HasImage() const;
  CSurfaceData* GetImage() const { return image; }
  // Adopts the image (the old one is freed); the pointer already held is ignored.
  void SetImage(CSurfaceData* newImage);
  // Takes a reloaded surface record: its image, scales, angle and composite mode; texture
  // coordinates the unit square, not applied, enabled.
  void SetFromSurfaceRecord(s_TavrixSurface& surface);

  // The surface record the project file stores the overlay as: "Transform", resolution 300,
  // position 0, 0, opacity 0, the overlay's scales, angle and composite mode. Its image slot stays
  // empty: the image is GetImage(), so the record never owns it.
  const s_TavrixSurface& GetSurfaceRecord();

  // The four corners, corner 0 to 3.
  s_TavrixPoint* GetPoints() { return points; }
  // Corners read back: the quad's position follows corner 0.
  void SetPoints(const s_TavrixPoint (&corners)[4]);

  double scaleX = 0;
  double scaleY = 0;
  double angle = 0;
  uint8_t composite = 0;
  float texCoords[4][2] = {};
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t applied = 0;
  int32_t enabled = 0;

 private:
  CSurfaceData* image = nullptr;  // owned
  s_TavrixPoint points[4];
  s_TavrixSurface record;
};
