// The engine reaches the album designer (album/) only through these entries, which the album library
// registers at start-up. Without them no album object is made and no album is ever open.
#pragma once

class CTavrixOzm;
class CTavrix_PhotoAlbum;

struct s_AlbumHooks {
  // Makes the album document with its object manager, element accessor and renderers.
  CTavrix_PhotoAlbum* (*make)(CTavrixOzm& engine);
  // Closes the album and frees what make built.
  void (*free)(CTavrix_PhotoAlbum* album);
};

// Registered once, before the first engine is made; the hooks stay valid for the life of the program.
void RegisterAlbumHooks(const s_AlbumHooks* hooks);
const s_AlbumHooks* GetAlbumHooks();
