/*
 * Turns album command ids into command objects and runs the handle drag, whose untyped parameters
 * are unpacked and handed to the album's element accessor. The factory tries its own id first,
 * then the object commands, and leaves the last word to the page commands.
 */
#include "album/album_commands.h"

#include "album/album_element.h"
#include "album/album_object_commands.h"
#include "album/album_page_commands.h"
#include "album/photo_album.h"
#include "engine/command_table.h"
#include "engine/tavrix_ozm.h"

namespace {

int32_t IntOr(const void* p, int32_t fallback) { return p ? *static_cast<const int32_t*>(p) : fallback; }

}  // namespace

CCommand_AlbumObject_Transform::CCommand_AlbumObject_Transform(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) {
  SetFlagsOfTable();
}

CommandResult CCommand_AlbumObject_Transform::Execute(s_CommandParams* params) {
  CTavrix_PhotoAlbum* album = engine->GetAlbum();
  // Pointer, angle and handle must all be present, while p4 and p5 may be null and then count as
  // 0.
  if (!album || !params->p1 || !params->p2 || !params->p3 || !engine->GetAlbumProject().selectedObject) return nullptr;
  album->GetElement()->TransformObject(static_cast<const int32_t*>(params->p1), static_cast<double*>(params->p2),
                                       IntOr(params->p3, -1), IntOr(params->p4, 0), IntOr(params->p5, 0));
  return nullptr;
}

CCommandTemplate* MakeAlbumCommandOf(int32_t id, CTavrixOzm* engine) {
  switch (id) {
    case 272: return MakeCommand<CCommand_AlbumObject_Transform>(id, engine);
    default:
      if (CCommandTemplate* c = MakeAlbumObjectCommandOf(id, engine)) return c;
      return MakeAlbumPageCommandOf(id, engine);
  }
}
