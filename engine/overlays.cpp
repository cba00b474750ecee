/*
 * Manages the pictures that the paper and the transform own, and converts between these objects
 * and their surface records. Each record getter refills one member record, so a returned reference
 * shows the values of the latest call.
 */
#include "engine/paper.h"
#include "engine/transform.h"
#include "surface/clist.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"

namespace {

bool HasPixels(const CSurfaceData* image) { return image && image->GetWidth() > 0 && image->GetHeight() > 0; }

void ResetRecord(s_TavrixSurface& record, const char* name) {
  record.name = name;
  record.resolution = 300;
  record.positionX = record.positionY = 0;
  record.opacity = 0;
}

}  // namespace

CTavrix_Paper::~CTavrix_Paper() { delete texture; }

bool CTavrix_Paper::HasTexture() const { return HasPixels(texture); }

void CTavrix_Paper::SetTexture(CSurfaceData* image) {
  // Without the same-pointer test, the delete below would free the picture about to be kept.
  if (!image || image == texture) return;
  // Widening comes before the delete, so a failure leaves the old texture in use.
  image = FourBytesDeep(image);
  if (!image) return;
  delete texture;
  texture = image;
}

const s_TavrixSurface& CTavrix_Paper::GetSurfaceRecord() {
  ResetRecord(record, "Paper");
  return record;
}

CTavrix_Transform::~CTavrix_Transform() { delete image; }

bool CTavrix_Transform::HasImage() const { return HasPixels(image); }

void CTavrix_Transform::SetImage(CSurfaceData* newImage) {
  if (!newImage || newImage == image) return;
  delete image;
  image = newImage;
}

void CTavrix_Transform::SetFromSurfaceRecord(s_TavrixSurface& surface) {
  SetImage(surface.image);
  // The overlay owns the picture now; clearing the record's pointer avoids a second owner.
  surface.image = nullptr;
  scaleX = surface.sizeX;
  scaleY = surface.sizeY;
  angle = surface.rotateAngle;
  composite = surface.composite;
  const float unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) texCoords[i][0] = unit[i][0], texCoords[i][1] = unit[i][1];
  applied = 0;
  enabled = 1;
}

const s_TavrixSurface& CTavrix_Transform::GetSurfaceRecord() {
  ResetRecord(record, "Transform");
  record.sizeX = scaleX;
  record.sizeY = scaleY;
  record.rotateAngle = angle;
  record.composite = composite;
  return record;
}

void CTavrix_Transform::SetPoints(const s_TavrixPoint (&corners)[4]) {
  for (int i = 0; i < 4; ++i) points[i] = corners[i];
  // The position follows the first corner: a first corner of (10, 20) gives position 10, 20.
  positionX = points[0].x;
  positionY = points[0].y;
}
