// The transform and frame overlays: an image drawn into a free quad over the project, placed, scaled
// and rotated with the canvas's handles, and written into the photo when the user rasterises it.
// The transform overlay is drawn where it is placed; the frame is fitted around the whole photo and
// grows the photo to the frame's extent when rasterised. The project file keeps the transform.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/project.h"

class CSurface;
class CSurfaceData;
class CSurfaceResize;
class CSurfaceRotate;
class CTavrixOzm;
template <class T>
class cList;

// What a drag changes: the rectangle, position, scales, corners, texture coordinates and angle.
struct s_TavrixOverlayGeometry {
  int32_t rect[6] = {};  // x, y, right, bottom, width, height
  int32_t positionX = 0;
  int32_t positionY = 0;
  double scaleX = 0;
  double scaleY = 0;
  s_TavrixPoint corners[4];
  float texCoords[4][2] = {};
  double angle = 0;
};

// The four corners followed by their four (u, v) texture coordinates, as the canvas reads them.
struct s_TavrixOverlayPoints {
  s_TavrixPoint corners[4];
  float texCoords[4][2] = {};
};

class CTavrix_Transform {
 public:
  explicit CTavrix_Transform(CTavrixOzm* engine = nullptr);
  virtual ~CTavrix_Transform();
  CTavrix_Transform(const CTavrix_Transform&) = delete;
  CTavrix_Transform& operator=(const CTavrix_Transform&) = delete;

  // Whether an image of non-zero width and height is held.
  bool HasImage() const;
  CSurfaceData* GetImage() const { return image; }
  CSurfaceData** GetImageRef() { return &image; }
  // Adopts the image (the old one is freed); null and the pointer already held are ignored.
  void SetImage(CSurfaceData* newImage);
  // Takes a reloaded surface record: its image, scales, angle and composite mode; texture
  // coordinates the unit square, not applied, enabled.
  void SetFromSurfaceRecord(s_TavrixSurface& surface);

  // The surface record the project file stores the overlay as: "Transform", resolution 300,
  // position 0, 0, opacity 0, the overlay's scales, angle and composite mode. Its image slot stays
  // empty: the image is GetImage(), so the record never owns it.
  const s_TavrixSurface& GetSurfaceRecord();

  // Loads the overlay image (a null path removes it): the format result, 1 on success. A first image
  // gets the corners of its own rectangle at the position; a later one keeps the quad.
  int32_t Load(const char* path);
  // Remembers the present geometry as the drag start.
  void Begin();
  const s_TavrixOverlayGeometry& GetSavedGeometry() const { return saved; }
  s_TavrixOverlayGeometry GetGeometry();
  void RestoreGeometry(const s_TavrixOverlayGeometry& geometry);
  // The corners saved by Begin.
  const s_TavrixPoint* GetSavedPoints() const { return saved.corners; }
  // Copies the corners and the texture coordinates that are given (null: left alone).
  void RestorePoints(const s_TavrixPoint* corners, const float (*uvs)[2]);
  // Back to the image's own rectangle at the position, scale 1, no angle; false without an image.
  bool Reset();
  void Repeat();
  void SetEnabled(int32_t value);
  // Keeps the present width-to-height scale ratio unless one is kept already.
  void SetRatio();
  // x, y, right, bottom, width, height of the unrotated overlay; null without an image.
  const int32_t* GetRect();
  // The four corners, corner 0 to 3 (top-left, top-right, bottom-right, bottom-left), built from the
  // position and the scaled size while all are 0; null without an image.
  s_TavrixPoint* GetPoints();
  // The corners and the texture coordinates in one record; null without an image.
  const s_TavrixOverlayPoints* GetPointsAndUVs();
  // Corners read back: the quad's position follows corner 0.
  void SetPoints(const s_TavrixPoint (&corners)[4]);
  cList<s_TavrixPoint*>* GetPointList() const { return pointList.get(); }
  const float (*GetUVs() const)[2] { return HasImage() ? texCoords : nullptr; }
  double GetAngle() const { return angle; }
  uint8_t GetCompositeMode() const { return composite; }
  int32_t IsApplied() const { return applied; }
  double GetRatio() const { return ratio; }
  // Whether the view draws it: an image held and the overlay not hidden or rasterised.
  bool IsShown() const { return enabled == 1 && HasImage(); }
  // Writes the overlay into the image layer as one new pixel state and hides it; false when nothing
  // was written (no image, no photo, a size out of range).
  virtual bool Rasterise();

  // The crossing of the quad's diagonals, with the rule for collapsed quads.
  static s_TavrixPoint Centre(const s_TavrixPoint (&p)[4]);
  // (x, y) turned by `degrees` about (cx, cy), each product truncated by itself.
  static s_TavrixPoint RotatePoint(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees);

  double scaleX = 0;
  double scaleY = 0;
  double angle = 0;
  uint8_t composite = 0;
  float texCoords[4][2] = {};
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t applied = 0;
  int32_t enabled = 0;
  double ratio = 0;

 protected:
  friend void DragOverlayHandle(CTavrix_Transform* overlay, int32_t x, int32_t y, double* angle, int32_t handle,
                                int32_t keep, int32_t hold);
  // The image layer's surface while it holds a photo, else null.
  CSurface* PhotoSurface() const;
  // The corners of the scaled image's rectangle at the position, with the unit texture square.
  void BuildCorners();
  // The image resized to the quad's size and turned by the angle, with where it lands; null when the
  // size is out of range. With `softEdge` the resized image's outer rows and columns (and its row
  // h - 2) are made partly transparent before it is turned, as the transform blends in.
  CSurfaceData* TurnedImage(CSurfaceData* source, s_TavrixPoint& placement, bool softEdge);

  CTavrixOzm* engine;
  CSurfaceData* image = nullptr;  // owned
  int32_t rect[6] = {};
  s_TavrixPoint points[4];
  s_TavrixOverlayPoints pointsAndUVs;
  std::unique_ptr<cList<s_TavrixPoint*>> pointList;
  s_TavrixOverlayGeometry saved;
  std::unique_ptr<CSurfaceResize> resizer;
  std::unique_ptr<CSurfaceRotate> rotator;
  s_TavrixSurface record;
};

class CTavrix_Frame : public CTavrix_Transform {
 public:
  explicit CTavrix_Frame(CTavrixOzm* engine = nullptr) : CTavrix_Transform(engine) {}
  // Stretches the frame over the whole photo from the position; false without a frame image or photo.
  bool FitToImage();
  // Writes photo and frame onto a canvas of the quad's extent, which becomes the photo.
  bool Rasterise() override;
};

// Moves a corner, a side, the whole overlay (8) or its rotation (9) to the pointer (x, y) in photo
// pixels; -1 ends the drag. `angle` is read and, for the rotation handle, written.
void DragOverlayHandle(CTavrix_Transform* overlay, int32_t x, int32_t y, double* angle, int32_t handle,
                       int32_t keep, int32_t hold);
