// The eraser manager: named full-colour copies of the picture that the eraser brush paints back from.
// The current one is copied into the full-size source buffer of the project's eraser layer, where the
// brush reads it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/mask_manager.h"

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
