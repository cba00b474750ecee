// The engine reaches the album designer (album/) only through these entries, which the album library
// registers at start-up. Without them no album object is made and no album is ever open.
#pragma once

#include <cstdint>

class CCommandTemplate;
class CSurfaceData;
class CTavrixOzm;
class CTavrix_PhotoAlbum;
class CTavrix_PhotoAlbumLibrary;

struct s_AlbumHooks {
  // Makes the album document with its object manager, element accessor and renderers.
  CTavrix_PhotoAlbum* (*make)(CTavrixOzm& engine);
  // Closes the album and frees what make built.
  void (*free)(CTavrix_PhotoAlbum* album);
  // Makes the album's command of an id (null when the album has no class for it).
  CCommandTemplate* (*command)(int32_t id, CTavrixOzm* engine);
  // Makes and frees the album content libraries.
  CTavrix_PhotoAlbumLibrary* (*makeLibrary)(CTavrixOzm& engine);
  void (*freeLibrary)(CTavrix_PhotoAlbumLibrary* library);
  // Rebuilds the current spread's preview and draws the spread into the view surface at the scale,
  // moved by the offset (page pixels).
  void (*drawCurrentPage)(CTavrix_PhotoAlbum* album, CSurfaceData*& target, int32_t offsetX, int32_t offsetY,
                          float scale);
};

// Registered once, before the first engine is made; the hooks stay valid for the life of the program.
void RegisterAlbumHooks(const s_AlbumHooks* hooks);
const s_AlbumHooks* GetAlbumHooks();

// The command-table factory of the album's commands: the registered album makes them; without an
// album a command that does nothing stands in the slot (album commands are refused then anyway).
CCommandTemplate* MakeAlbumCommand(int32_t id, CTavrixOzm* engine);
