// Start-up steps of the main window that reach beyond the window itself: the album libraries the
// album workspace offers.
#include <string>
#include <vector>

#include "album/album_library.h"
#include "app/main_window.h"
#include "engine/tavrix_ozm.h"
#include "platform/os/program_folder.h"

// Every pack under album/ takes a slot and the first is selected; the names go to the album
// workspace's library menu and list, whose first entry selects its library again.
void TfrmMain::LoadAlbumLibraries() {
  CTavrix_PhotoAlbumLibrary* library = gEngine ? gEngine->GetAlbumLibrary() : nullptr;
  if (!library) return;
  library->ScanLibraries(tvx::os::ProgramFolder() + "album/");
  library->SelectLibrary(0);
  library->GetLibraryNames(&albumLibraryNames);
  RebuildAlbumLibraryLists();
  if (!albumLibraryNames.empty()) library->SelectLibrary(0);
}
