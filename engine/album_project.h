// The album records: a project of spreads ("pages"), each a background object plus a stack of
// objects, every object four quads ("containers") that carry a picture, a mask or a frame. All
// geometry is in pixels of the spread at the album dpi. The project record is embedded in the engine;
// the album operations (album/) change it.
//
// Ownership: the project owns its page list and the pages; a page owns its background, its object
// list with every object, and its preview surface and bitmap; an object owns its four containers and
// its thumbnail; a container owns its point list (not the points, which it holds itself), both
// surfaces and its filter registry. currentPage, selectedObject, cover.page and a page's
// selectedObject are plain references.
#pragma once

#include <cstdint>
#include <string>

#include "filters/filter_values.h"
#include "surface/clist.h"
#include "surface/surface_draw.h"

class CFiltri;
class CSurfaceData;

// Thumbnails and page previews are 4-byte CSurfaceData buffers.

struct s_AlbumUV {
  float u = 0;
  float v = 0;
};

// A file's last-write time as 100-ns ticks since 1601-01-01 UTC, split into two 32-bit halves.
struct s_AlbumFileTime {
  uint32_t low = 0;
  uint32_t high = 0;
};
s_AlbumFileTime FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

struct s_TavrixPhotoAlbumContainer {
  explicit s_TavrixPhotoAlbumContainer(int8_t containerType, int8_t containerDepth);
  ~s_TavrixPhotoAlbumContainer();
  s_TavrixPhotoAlbumContainer(const s_TavrixPhotoAlbumContainer&) = delete;
  s_TavrixPhotoAlbumContainer& operator=(const s_TavrixPhotoAlbumContainer&) = delete;

  // The quad becomes the upright rectangle (left, top, width, height), scale 1, angle 0.
  void ResetToRect(int32_t left, int32_t top, int32_t w, int32_t h);
  // Moves the centre to (x, y) and the points with it; the base rectangle stays.
  void MoveCentre(int32_t x, int32_t y);
  // Multiplies the base rectangle and the points (about their centre) by `factor`.
  void Scale(double factor);
  // Sets dimension normalised, and width and height from it.
  void SetDimension(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Frees both surfaces and the filter registry.
  void FreePicture();

  int8_t type;
  std::string id;
  std::string parentId;
  int32_t countId = 0;
  s_Point center;
  int32_t dimension[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int32_t width = 0;
  int32_t height = 0;
  double angle = 0.0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  cList<s_Point*>* pointList;
  s_Point points[4];
  s_AlbumUV uvs[4];
  s_FilterColor color{255, 255, 255, 0};
  int32_t opacity = 100;
  std::string link;
  int32_t linked = 0;
  int32_t linkNew = 0;
  s_AlbumFileTime timeFile;
  int32_t reserved = 0;
  FilterId filter = 0;
  s_FiltriValues filterValues;
  CFiltri* filtri = nullptr;
  int8_t depth;
  int32_t invert = 0;
  CSurfaceData* workSurface = nullptr;
  CSurfaceData* previewSurface = nullptr;
};

struct s_TavrixPhotoAlbumObject {
  explicit s_TavrixPhotoAlbumObject(const std::string& objectName);
  ~s_TavrixPhotoAlbumObject();
  s_TavrixPhotoAlbumObject(const s_TavrixPhotoAlbumObject&) = delete;
  s_TavrixPhotoAlbumObject& operator=(const s_TavrixPhotoAlbumObject&) = delete;

  // Rebuilds the thumbnail from the image container's preview: 48 on the longer side, nearest
  // neighbour; a blank 48 x 36 bitmap without a picture.
  void UpdateThumbnail();
  // The container of type 1 frame, 2 mask, 3 image, 4 extra; null for any other type.
  s_TavrixPhotoAlbumContainer* Container(int containerType) const;

  int32_t visible = 1;
  int32_t deleted = 0;
  std::string name;
  std::string id;
  int8_t type = 0;
  s_FilterColor color{255, 255, 255, 255};
  FilterId filter = 0;
  s_TavrixPhotoAlbumContainer* extra = nullptr;
  s_TavrixPhotoAlbumContainer* frame = nullptr;
  s_TavrixPhotoAlbumContainer* mask = nullptr;
  s_TavrixPhotoAlbumContainer* image = nullptr;
  CSurfaceData* thumbnail = nullptr;
};

struct s_TavrixPhotoAlbumPage {
  s_TavrixPhotoAlbumPage();
  ~s_TavrixPhotoAlbumPage();
  s_TavrixPhotoAlbumPage(const s_TavrixPhotoAlbumPage&) = delete;
  s_TavrixPhotoAlbumPage& operator=(const s_TavrixPhotoAlbumPage&) = delete;

  int32_t deleted = 0;
  std::string name;
  s_TavrixPhotoAlbumObject* background = nullptr;
  cList<s_TavrixPhotoAlbumObject*>* objects;
  s_TavrixPhotoAlbumObject* selectedObject = nullptr;
  CSurfaceData* previewSurface = nullptr;
  CSurfaceData* previewBitmap = nullptr;
  float previewScale = 0;
};

struct s_TavrixPhotoAlbumProjectCover {
  int8_t unit = 2;
  int32_t width = 0;
  int32_t height = 0;
  int32_t edgeWidth = 0;
  int32_t edgeHeight = 0;
  int32_t spine = 0;
  int32_t foldWidth = 0;
  int32_t foldHeight = 0;
  s_TavrixPhotoAlbumPage* page = nullptr;
};

struct s_TavrixPhotoAlbumProject {
  s_TavrixPhotoAlbumProject();
  // Frees the pages still listed (Close normally emptied the list before) and the list.
  ~s_TavrixPhotoAlbumProject();
  s_TavrixPhotoAlbumProject(const s_TavrixPhotoAlbumProject&) = delete;
  s_TavrixPhotoAlbumProject& operator=(const s_TavrixPhotoAlbumProject&) = delete;

  int8_t unit = 2;
  int32_t width = 0;   // two pages side by side plus the bleed on the left and right edge
  int32_t height = 0;  // page height plus twice the bleed
  int32_t bleed = 0;
  int32_t safety = 0;
  int32_t gum = 0;
  int32_t dpi = 0;
  int32_t numberPages = 0;
  cList<s_TavrixPhotoAlbumPage*>* pages;
  s_TavrixPhotoAlbumPage* currentPage = nullptr;
  s_TavrixPhotoAlbumObject* selectedObject = nullptr;
  s_TavrixPhotoAlbumProjectCover cover;
};

// A new 16-character object id: four "%4x" groups (a random value, the time mod 65535, a random
// value, the time div 65535). Drawn from a private stream seeded once, so the process generator is
// left alone and two ids of one second differ.
std::string MakeObjectId();

// Resets the container and loads a picture file fitted into 256 x 256; a 1-byte container keeps a
// PNG's alpha or takes the grey of any other picture. Returns 1 or the load's failure code.
int LoadContainerImage(s_TavrixPhotoAlbumContainer* container, const char* path);

// The reader of picture files for containers: the file fitted into the container's 256 x 256 box,
// as it is before any reduction to a mask; 1 or the failure code. Every container picture read from
// a file goes through it, so a test can put a reader of its own in its place (to count the reads or
// make one fail); null puts the usual one back. Returns the reader that was in force.
using ContainerPictureReader = int (*)(CSurfaceData*& out, const char* path);
ContainerPictureReader SetContainerPictureReader(ContainerPictureReader reader);
int ReadContainerPicture(CSurfaceData*& out, const char* path);

// What every picture load first does to a container: no surfaces, filter or registry, `invert` 0,
// no link, `linked` 0, `linkNew` 1.
void ResetContainerPicture(s_TavrixPhotoAlbumContainer* container);
// The rest of LoadContainerImage with a picture already read by ReadContainerPicture (copied, so one
// read can serve many containers): the container is reset and takes the picture, reduced to a mask
// when it holds one byte, its link and `time` as the file's last-write time. 1, or 0x20000 when no
// memory could be had for the copies (the container then stays reset).
int PlaceContainerImage(s_TavrixPhotoAlbumContainer* container, const char* path, const CSurfaceData& fitted,
                        const s_AlbumFileTime& time);

// Makes a 4-byte picture the one byte a mask holds, the same way wherever a mask is read: a PNG
// (told by `name`, the file or library item it came from) gives its alpha, where PNG masks keep their
// shape; any other picture gives its grey. A picture of another depth stays as it is.
void ReduceToMask(CSurfaceData& picture, const char* name);

// Helpers of the album geometry: a half truncated toward zero, and a 64-bit value saturated to int32.
constexpr int64_t HalfOf(int64_t v) { return v / 2; }
constexpr int32_t SaturateInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
// A floating-point value truncated toward zero, saturated to int32 (NaN gives 0).
constexpr int32_t TruncToInt32(double v) {
  return !(v == v) ? 0 : v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(v);
}
