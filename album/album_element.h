// The element accessor: turns a handle drag on the page into new geometry of one container of the
// selected object, or of the whole object; and reads or empties a container.
#pragma once

#include <cstdint>

#include "engine/album_project.h"

class CTavrixOzm;

struct s_AlbumRect {
  int32_t left, top, right, bottom, width, height;
};

class CTavrix_PhotoAlbumElement {
 public:
  CTavrix_PhotoAlbumElement(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project, double keepRatio = 1.0);

  // 2 mask, 3 image, anything else frame, of the selected object; null without one.
  s_TavrixPhotoAlbumContainer* GetContainer(uint8_t type) const;
  // Handles: 0..7 corners and edges, 8 move, 9 rotate, -1 ends a drag. keep 1 holds keepRatio on a
  // corner; noMove 1 makes handle 8 leave the position alone.
  void TransformElement(uint8_t type, const int32_t* position, double* angle, int32_t handle, int32_t keep,
                        int32_t noMove);
  // Transforms the frame and carries the mask and image along (the object transform of the page).
  void TransformObject(const int32_t* position, double* angle, int32_t handle, int32_t keep, int32_t noMove);
  void SetTransformRatio(uint8_t type);

  void Clear(uint8_t type);
  double* GetAngle(uint8_t type);
  cList<s_Point*>* GetPointList(uint8_t type);
  s_Point* GetPoints(uint8_t type);
  // Storage that outlives the call.
  s_AlbumRect* GetRect(uint8_t type);

  double keepRatio;

 private:
  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
  int32_t lastHandle = -1;
  s_Point rotationCentre;
  s_AlbumRect rect{};
};
