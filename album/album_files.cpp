// The registry facade's album entries: each makes the album reader or writer for one call.
#include "album/save_photo_album.h"
#include "classi/loadsave/record_keys.h"

int32_t CTavrixPhotoOzmLoadSaveProject::SaveAlbum(const char* path, const s_TavrixPhotoAlbumProject& album) {
  CSavePhotoAlbum writer(*this, album);
  return writer.Save(path);
}

int32_t CTavrixPhotoOzmLoadSaveProject::SavePageTemplate(const char* path, const s_TavrixPhotoAlbumProject& album,
                                                         const s_TavrixPhotoAlbumPage* page) {
  CSavePhotoAlbum writer(*this, album);
  return writer.SavePageTemplate(path, page);
}
