// Content packs come from outside: the header, the contents table, the items and the templates in
// them must be read within the pack's bytes whatever the pack says.
#include <cstdint>
#include <fstream>
#include <string>

#include "album/album_library.h"
#include "album/photo_album.h"
#include "engine/album_project.h"
#include "fuzz/fuzz_folder.h"
#include "surface/surface_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramFolder folder("albumpack");
  const std::string path = folder.path + "pack.dat";
  {
    // The inner block closes the stream at its end, so the whole pack is on disk before
    // ScanLibraries goes through the folder.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  s_TavrixPhotoAlbumProject project;
  project.width = 2000;
  project.height = 1000;
  project.currentPage = MakeAlbumPage(project);
  project.pages->Add(project.currentPage);
  CTavrix_PhotoAlbumLibrary library(nullptr, &project);
  library.ScanLibraries(folder.path);
  if (library.GetCount() != 1 || !library.SelectLibrary(0)) return 0;
  s_TavrixPhotoAlbumContainer image(3, 4), mask(2, 1);
  int items = 0;
  // At most 16 entries are tried, which bounds the work per input: a table of 40 stops after items
  // 0 to 15.
  for (auto* e = library.GetContents()->GetHead(); e && items < 16; e = e->next, ++items) {
    const s_TOCItem* item = e->item;
    if (item->offset < 0 || item->size < 0) __builtin_trap();
    // Even items load into the image container and odd ones into the mask, so both are reused with
    // whatever the previous item left in them.
    s_TavrixPhotoAlbumContainer* c = items % 2 ? &mask : &image;
    library.LoadContainerFromItem(e->item, &c);
    // The length test comes first because size() - 5 is unsigned and would wrap for shorter names;
    // "a.tmvp" compares from index 1.
    if (item->name.size() > 5 && item->name.compare(item->name.size() - 5, 5, ".tmvp") == 0) {
      s_TavrixPhotoAlbumPage* page = nullptr;
      library.LoadTemplate(item->name, &page);
    }
    CSurfaceData* full = nullptr;
    if (library.LoadItemImage(library.MakeLibLink(item->name), &full)) delete full;
  }
  return 0;
}
