// An engine with the album registered, for the album tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "album/album_object.h"
#include "album/photo_album.h"
#include "engine/tavrix_ozm.h"
#include "support/temp_folder.h"

namespace tvx::test {

class AlbumTest : public ::testing::Test {
 protected:
  AlbumTest() {
    RegisterAlbum();
    folder.MakeProgramFolder();
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    album = engine->GetAlbum();
    project = &engine->GetAlbumProject();
  }

  s_TavrixPhotoAlbumPage* PageAt(int i) { return *project->pages->GetAt(i); }
  CTavrix_PhotoAlbumObject& Objects() { return *album->GetObjects(); }

  TempFolder folder{"album"};
  std::unique_ptr<CTavrixOzm> engine;
  CTavrix_PhotoAlbum* album = nullptr;
  s_TavrixPhotoAlbumProject* project = nullptr;
};

}  // namespace tvx::test
