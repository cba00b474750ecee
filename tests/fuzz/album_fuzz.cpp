// Album files and page templates come from outside: both readers must take any bytes, end at the end
// of the stream, free what they do not keep and write no value outside the records.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "album/album_library.h"
#include "album/load_photo_album.h"
#include "classi/loadsave/record_keys.h"
#include "engine/album_project.h"
#include "formats/io_manager.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramFolder folder("album");
  static const CTavrixPhotoOzmLoadSaveProject keys;
  s_TavrixPhotoAlbumProject project;
  CTavrix_PhotoAlbumLibrary library(nullptr, &project);
  library.ScanLibraries(folder.path);
  {
    CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
    CLoadPhotoAlbum(keys, &project, &library).Load(in);
  }
  {
    CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
    s_TavrixPhotoAlbumPage* page = nullptr;
    const int result = CLoadPhotoAlbum(keys, &project, &library).LoadPageTemplateFromLib(in, &page);
    if (result == 0 && page) __builtin_trap();
  }
  // Every spread read is complete and owned by the project, which frees it.
  if (project.cover.page && !project.pages->Find(project.cover.page).element) __builtin_trap();
  return 0;
}
