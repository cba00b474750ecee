// A temporary program folder for fuzz targets that read files from it, removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/os/program_folder.h"

namespace fuzz {

struct ProgramFolder {
  explicit ProgramFolder(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("tvx-") + tag + "-fuzz-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path = pattern + "/";
    if (!path.empty()) tvx::os::SetProgramFolder(path);
  }
  ~ProgramFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace fuzz
