// The object manager: creates, copies, hit-tests, fits and reorders the objects of the current spread.
#pragma once

#include <cstdint>

#include "engine/album_project.h"

class CTavrixOzm;

class CTavrix_PhotoAlbumObject {
 public:
  CTavrix_PhotoAlbumObject(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project);

  void AddObject();
  void CloneObject(s_TavrixPhotoAlbumObject* source = nullptr);
  void Paste();
  void PasteSamePosition();
  void SelectAt(int32_t x, int32_t y);
  int32_t IsMouseOver(int32_t x, int32_t y) const;
  int32_t IsMouseOverNoSelect(int32_t x, int32_t y) const;
  void FitProportional(s_TavrixPhotoAlbumObject* object = nullptr);
  void MoveObject(s_TavrixPhotoAlbumObject* a, s_TavrixPhotoAlbumObject* b);

  // True when (x, y) lies inside the frame outline of the object; points on an edge count.
  static bool IsInsideOutline(const s_TavrixPhotoAlbumObject& object, int32_t x, int32_t y);

  s_TavrixPhotoAlbumObject* clipboard = nullptr;  // a reference into a page, never owned
  s_FilterColor placeholderColors[10];
  int32_t createCounter = 0;

 private:
  s_TavrixPhotoAlbumObject* NewObject();
  void CopyOnto(const s_TavrixPhotoAlbumObject* source, bool offset);

  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
};
