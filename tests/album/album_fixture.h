// An engine with the album registered, for the album tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "album/album_object.h"
#include "album/photo_album.h"
#include "engine/command_template.h"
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
  // Sends a command through the engine's dispatcher with the arguments in p1, p2, .. p5, a, b.
  CommandResult Send(int32_t id, std::initializer_list<void*> args = {}) {
    s_CommandParams p;
    p.id = id;
    void** slots[] = {&p.p1, &p.p2, &p.p3, &p.p4, &p.p5, &p.a, &p.b};
    int i = 0;
    for (void* arg : args) *slots[i++] = arg;
    return engine->ExecuteCommand(&p);
  }
  CTavrix_PhotoAlbumObject& Objects() { return *album->GetObjects(); }

  TempFolder folder{"album"};
  std::unique_ptr<CTavrixOzm> engine;
  CTavrix_PhotoAlbum* album = nullptr;
  s_TavrixPhotoAlbumProject* project = nullptr;
};

}  // namespace tvx::test
