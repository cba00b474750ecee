// The registry facade's album entries: each makes the album reader or writer for one call.
#include "album/load_photo_album.h"
#include "album/save_photo_album.h"
#include "classi/loadsave/record_keys.h"

int32_t CTavrixPhotoOzmLoadSaveProject::SaveAlbum(const char* path, const s_TavrixPhotoAlbumProject& album) {
  CSavePhotoAlbum writer(*this, album);
  return writer.Save(path);
}

int32_t CTavrixPhotoOzmLoadSaveProject::SavePageTemplate(const char* path, const s_TavrixPhotoAlbumProject& album,
                                                         const s_TavrixPhotoAlbumPage* page) {
  // The writer is built on the whole album even though a single page is to be saved.
  CSavePhotoAlbum writer(*this, album);
  return writer.SavePageTemplate(path, page);
}

int32_t CTavrixPhotoOzmLoadSaveProject::LoadAlbum(const char* path, s_TavrixPhotoAlbumProject* album,
                                                  CTavrix_PhotoAlbumLibrary* library, int32_t* missingLinks) {
  CLoadPhotoAlbum reader(*this, album, library);
  const int32_t result = reader.Load(path);
  // Read only after Load has run, and handed out even when Load fails, so the caller has to look
  // at the result as well.
  if (missingLinks) *missingLinks = reader.HasMissingLinks();
  return result;
}

// offset and size give the place of the template inside the file at path, so it can be read
// straight from a library pack. CTavrix_PhotoAlbumLibrary::LoadTemplate passes an item's values
// and takes only a result of 1 with a page as success.
int32_t CTavrixPhotoOzmLoadSaveProject::LoadPageTemplateFromLib(const char* path, int32_t offset, int32_t size,
                                                                s_TavrixPhotoAlbumPage** page,
                                                                s_TavrixPhotoAlbumProject* album,
                                                                CTavrix_PhotoAlbumLibrary* library) {
  CLoadPhotoAlbum reader(*this, album, library);
  return reader.LoadPageTemplateFromLib(path, offset, size, page);
}
