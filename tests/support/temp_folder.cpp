/*
 * Creates a uniquely named folder under the system's temporary path and, on destruction, puts back
 * any program folder it replaced before deleting the folder.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/os/program_folder.h"

namespace tvx::test {

TempFolder::TempFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("tvx-" + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer; when it fails, the
  // path stays empty and nothing is deleted later.
  char* made = ::mkdtemp(pattern.data());
  path_ = made ? std::string(made) + "/" : std::string();
}

TempFolder::~TempFolder() {
  if (isProgramFolder_) tvx::os::SetProgramFolder(previousProgramFolder_);
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempFolder::MakeProgramFolder() {
  previousProgramFolder_ = tvx::os::ProgramFolder();
  tvx::os::SetProgramFolder(path_);
  isProgramFolder_ = true;
}

int TempFolder::CountFiles(const std::string& sub) const {
  std::error_code ec;
  int n = 0;
  for (auto it = std::filesystem::directory_iterator(path_ + sub, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) ++n;
  return n;
}

}  // namespace tvx::test
