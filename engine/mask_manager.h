// The mask manager: the project's named 8-bit masks, the current one, and the mask layer that holds a
// working copy of it. While masks are enabled the mask layer's two surfaces are bound as the mask of
// the image layer's surfaces, so filters and strokes act where the mask is set. The mask brush, the
// wand, the blur and the lasso change the mask layer; UpdateFromMaskLayer copies it back.
#pragma once

#include <cstdint>
#include <string>

#include "surface/clist.h"

class CSurfaceData;
class CTavrixOzm;
struct s_TavrixPhotoOzmProject;
struct s_TavrixSurface;

// Thumbnails of masks and eraser layers fit in this square.
constexpr int kThumbnailSide = 48;
// The thumbnail size of a w x h image: the longer side kThumbnailSide, the other scaled by integer
// division and at least 1.
void ThumbnailSize(int w, int h, int& tw, int& th);
// Rebuilds the record's thumbnail (4 bytes per pixel; a 1-byte image shows as grey with a zero top
// byte) with a nearest-neighbour scaling.
void BuildSurfaceThumbnail(s_TavrixSurface* record);
// The same from a picture with the same pixels as the record's (which may not exist yet).
void BuildSurfaceThumbnail(s_TavrixSurface* record, CSurfaceData* image);
// The records of an overlay list whose deleted flag is not 1 (0 for a missing list).
int32_t CountLive(const cList<s_TavrixSurface*>* list);
// Frees every record of the list and its nodes; the list stays, empty.
void FreeSurfaces(cList<s_TavrixSurface*>* list);
// Copies the common rows and columns of two buffers of one depth, rows split over `workers`.
void CopyCommonArea(const CSurfaceData& from, CSurfaceData& to, int workers = 1);

// A cursor over a list of overlay surfaces that skips soft-deleted records; owned by its manager and
// reset whenever the manager frees the list's nodes.
class CSurfaceEnumerator {
 public:
  // restart 1: from the first record, then `skip` further live records; restart 0: the next live
  // record. Null past the end (again and again), or for a missing or empty list.
  s_TavrixSurface* Next(cList<s_TavrixSurface*>* list, int32_t restart, int32_t skip);
  void Reset() { cursor = nullptr; started = 0; }

 private:
  cList<s_TavrixSurface*>::cListElement* cursor = nullptr;
  int32_t started = 0;
};

class CTavrix_Assistenti {
 public:
  static constexpr int32_t kBlurFilter = 614;

  explicit CTavrix_Assistenti(CTavrixOzm* engine);
  ~CTavrix_Assistenti();
  CTavrix_Assistenti(const CTavrix_Assistenti&) = delete;
  CTavrix_Assistenti& operator=(const CTavrix_Assistenti&) = delete;

  // A new mask made current (masks enabled): `image` (1 byte per pixel, owned from now on) or a blank
  // one of the image's size, inserted after `after` or at the end.
  void NewMask(CSurfaceData* image, cList<s_TavrixSurface*>::cListElement* after);
  void NewMaskFromAlpha();
  void CloneMask();
  void DeleteMask();
  void FillAll();
  void ClearMask();
  void InvertMask();
  void InvertMaskLayer();
  void UpdateFromMaskLayer();
  // A Gaussian blur of the mask layer: one new pixel state unless cancelled.
  void Blur(int32_t radius);
  // Seeds outside the image select nothing and push nothing.
  void MagicWand(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract);
  void MagicWandColor(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract);
  // The reader's or writer's result code. Save and export without a current mask write nothing and
  // answer 0.
  int32_t LoadMask(const char* path);
  int32_t ImportMask(const char* path);
  int32_t SaveMask(const char* path);
  int32_t ExportMask(const std::string& path);

  void SetEnabled(int32_t flag);
  int32_t IsEnabled() const { return enabled; }
  void SetOverlay(int32_t flag) { overlay = flag; }
  int32_t GetOverlay() const { return overlay; }
  void SetCurrentMask(s_TavrixSurface* mask);
  s_TavrixSurface* GetCurrentMask() const;
  static void SetMaskName(std::string* target, const std::string& name);
  int32_t GetMaskCount() const;
  s_TavrixSurface* EnumMasks(int32_t restart, int32_t skip);
  void SetHelperColor(const uint8_t colour[4], int32_t alpha);
  void GetHelperColor(uint8_t colour[4], int32_t* opacity) const;
  void SyncMaskLayer();
  void RefreshBinding();
  void BuildThumbnail(s_TavrixSurface* record);
  void RebuildThumbnails();
  void DeleteAllMasks();

  // The mask layer's current buffer, or null.
  CSurfaceData* GetMaskLayerData() const;

 private:
  s_TavrixPhotoOzmProject& Project() const;
  void Bind(bool on);
  // SyncMaskLayer without the copy: makes the mask layer's buffer of the image size (rebinding when it
  // is remade) and a current mask when there is none. Returns the buffer, or null when the current
  // mask has nowhere to go (no image, no mask layer or no mask).
  CSurfaceData* PrepareMaskLayer();
  // Names the new mask record, puts it in the list (after `after`, else at the end) and makes it current.
  s_TavrixSurface* AddMaskRecord(CSurfaceData* image, cList<s_TavrixSurface*>::cListElement* after);
  // Changes every pixel of the current mask, then refreshes its thumbnail and the mask layer.
  template <class Change>
  void ChangeCurrentMask(Change change);
  void Wand(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract, bool byColour);

  CTavrixOzm* engine;
  int32_t nameCounter = 0;
  int32_t enabled = 0;
  int32_t overlay = 0;
  CSurfaceEnumerator enumerator;
};
