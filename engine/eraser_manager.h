// The eraser manager: named full-colour copies of the picture that the eraser brush paints back from.
// The current one is copied into the full-size source buffer of the project's eraser layer, where the
// brush reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/mask_manager.h"

class CSurface;

// Eraser layers and the images a geometry step took from them (or gave them back): swapping the two
// images of each pair moves the layers between the step's two sides.
using TEraserImageSwaps = std::vector<std::pair<s_TavrixSurface*, CSurfaceData*>>;

class CTavrix_Eraser {
 public:
  explicit CTavrix_Eraser(CTavrixOzm* engine);
  ~CTavrix_Eraser();
  CTavrix_Eraser(const CTavrix_Eraser&) = delete;
  CTavrix_Eraser& operator=(const CTavrix_Eraser&) = delete;

  // A new layer at the end, made current: `image` (4 bytes per pixel, owned from now on) or a copy of
  // the picture as it is now.
  void NewEraser(CSurfaceData* image);
  // The first layer of a project opened through the command bus: the same record as NewEraser(nullptr)
  // (name, thumbnail, made current), but its copy of the picture and the eraser layer's source are
  // made by EnsureEraserCopies when something first needs them. Until then the picture must not
  // change: the dispatcher makes the copies before every command that could change it or read them.
  void NewDeferredEraser();
  // Makes the copies a deferred first layer still owes (nothing when none are owed). Every reader of a
  // layer's pixels or of the eraser layer's source calls it first.
  void EnsureEraserCopies();
  bool CopiesOwed() const { return owedRecord != nullptr; }
  void DeleteEraser();
  // The reader's or writer's result code; save without a current layer writes nothing and answers 0.
  int32_t LoadEraser(const char* path);
  int32_t SaveEraser(const char* path);
  void SetCurrentEraser(s_TavrixSurface* record);
  static void SetEraserName(std::string* target, const std::string& name);
  void Recreate();
  void SyncEraserLayer();
  int32_t GetEraserCount() const;
  s_TavrixSurface* GetCurrentEraser() const;
  s_TavrixSurface* EnumErasers(int32_t restart, int32_t skip);
  void BuildThumbnail(s_TavrixSurface* record);
  void RebuildThumbnails();
  // The layers follow a flip, mirror, crop, resize or rotation of the picture: `turn` acts on a
  // surface holding a copy of each layer's image (it gets the layer's own width and height). The
  // turned images replace the old ones, which come back paired with their records; a layer that
  // `turn` left alone is not listed.
  TEraserImageSwaps FollowPicture(const std::function<void(CSurface&, int width, int height)>& turn);
  // Exchanges each record's image with its pair's and rebuilds their thumbnails; the eraser layer's
  // source is the caller's to sync (Recreate).
  void SwapImages(TEraserImageSwaps& swaps);
  // Frees the eraser layer of the project and every record; the list stays, empty.
  void DeleteAllErasers();

 private:
  s_TavrixPhotoOzmProject& Project() const;
  // The picture's current buffer, or null without one.
  CSurfaceData* Picture() const;
  // A 4-byte copy of the picture with its resolution; null without a picture.
  CSurfaceData* CopyOfPicture() const;
  // Appends a named record holding `image` (may be null) and makes it current.
  s_TavrixSurface* AddRecord(CSurfaceData* image);

  CTavrixOzm* engine;
  int32_t nameCounter = 0;
  CSurfaceEnumerator enumerator;
  s_TavrixSurface* owedRecord = nullptr;  // a deferred first layer whose copies are not made yet
};
