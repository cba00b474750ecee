// The album project record embedded in the engine, as far as the engine itself reads it; the album
// adds its pages, objects and the rest of its state.
#pragma once

#include <cstdint>

#include "surface/clist.h"

struct s_TavrixPhotoAlbumPage;
struct s_TavrixPhotoAlbumObject;

struct s_TavrixPhotoAlbumCover {
  uint8_t unit = 2;
  int32_t width = 0;
  int32_t height = 0;
  int32_t spine = 0;
  int32_t bleed = 0;
};

struct s_TavrixPhotoAlbumProject {
  s_TavrixPhotoAlbumProject() : pages(new cList<s_TavrixPhotoAlbumPage*>()) {}
  ~s_TavrixPhotoAlbumProject() { delete pages; }
  s_TavrixPhotoAlbumProject(const s_TavrixPhotoAlbumProject&) = delete;
  s_TavrixPhotoAlbumProject& operator=(const s_TavrixPhotoAlbumProject&) = delete;

  uint8_t unit = 2;
  int32_t pageWidth = 0;  // a spread, in pixels at the album dpi
  int32_t pageHeight = 0;
  cList<s_TavrixPhotoAlbumPage*>* pages;  // owned list; the album owns the pages
  s_TavrixPhotoAlbumPage* currentPage = nullptr;
  s_TavrixPhotoAlbumObject* currentObject = nullptr;
  s_TavrixPhotoAlbumCover cover;
};
