// The album reader: album files (.tmva) into the album project, and page templates (items of a content
// pack) as one new spread. Each nesting level of the file has its own loop that ends at its closing
// record or at the end of the stream. Pictures are not in the file: each container loads its picture
// again from its link, a picture file or a library item.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/album_project.h"

class CIOManager;
class CLoadSaveProject;
class CRecordReader;
class CSurfaceData;
class CTavrix_PhotoAlbumLibrary;

class CLoadPhotoAlbum {
 public:
  CLoadPhotoAlbum(const CLoadSaveProject& keys, s_TavrixPhotoAlbumProject* project, CTavrix_PhotoAlbumLibrary* library);
  ~CLoadPhotoAlbum();
  CLoadPhotoAlbum(const CLoadPhotoAlbum&) = delete;
  CLoadPhotoAlbum& operator=(const CLoadPhotoAlbum&) = delete;

  // 1 when the file was read to its "[END]"; 0 when it cannot be opened (with a message box), its
  // header is not an album's, or it ends before "[END]" (the spread or object being read is freed;
  // what was complete stays in the project).
  int Load(const char* path);
  int Load(CIOManager& in);
  // Reads the page template stored as `size` bytes at `offset` of the pack `path`; the new spread is
  // appended to the album and returned through `page` (null unless the read succeeded).
  int LoadPageTemplateFromLib(const char* path, int64_t offset, int64_t size, s_TavrixPhotoAlbumPage** page);
  // The same from a stream that holds only the template.
  int LoadPageTemplateFromLib(CIOManager& in, s_TavrixPhotoAlbumPage** page);
  // 1 when a linked picture could not be found or loaded.
  int HasMissingLinks() const { return missingLinks; }

 private:
  // Each loop answers true at its closing record, false at the end of the stream.
  bool LoadPages(CRecordReader& r);
  bool LoadPage(CRecordReader& r, std::unique_ptr<s_TavrixPhotoAlbumPage>& page, s_TavrixPhotoAlbumPage** appended);
  bool LoadObjects(CRecordReader& r, s_TavrixPhotoAlbumPage& page);
  bool LoadContainer(CRecordReader& r, s_TavrixPhotoAlbumObject* object);
  void ReloadPicture(s_TavrixPhotoAlbumContainer& c);
  void RestoreFilter(s_TavrixPhotoAlbumContainer& c, FilterId filter, int32_t invert);

  // A linked file read once for the whole load, whatever number of containers link it: the picture
  // fitted into the containers' box (null when it could not be read). Files are told apart by path,
  // size and last-write time, so a file changed during the load is read again. The pictures kept
  // take at most the budget below: past it the least recently used go (and are read again when
  // linked again), so an album of many different photos does not hold each one twice.
  using PictureKey = std::tuple<std::string, int64_t, int64_t, int64_t>;
  const CSurfaceData* LinkedPicture(const PictureKey& key);
  struct s_KeptPicture {
    PictureKey key;
    std::unique_ptr<CSurfaceData> picture;
    int64_t bytes = 0;
  };

 public:
  // The bytes of pictures one load keeps for reuse (tests make it small).
  static int64_t PictureBudget;

 private:

  const CLoadSaveProject& keys;
  s_TavrixPhotoAlbumProject* project;
  CTavrix_PhotoAlbumLibrary* library;
  int32_t missingLinks = 0;
  std::list<s_KeptPicture> kept_;  // the most recently used first
  std::map<PictureKey, std::list<s_KeptPicture>::iterator> pictures_;
  int64_t keptBytes_ = 0;
};
