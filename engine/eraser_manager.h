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

  CTavrixOzm* engine;
  int32_t nameCounter = 0;
  CSurfaceEnumerator enumerator;
};
