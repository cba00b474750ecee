// Catalogue files come from outside: the scan and the loader must take any bytes.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "language/language.h"

namespace {

// The folder the input is written to as a catalogue, removed at exit.
struct InputFolder {
  InputFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-catalog-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern + "/";
  }
  ~InputFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InputFolder folder;
  if (folder.path.empty()) return 0;
  const std::string path = folder.path + "input.cat";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  CLanguage lang;
  lang.ScanCatalogs(folder.path);
  lang.SelectLanguage(0);
  for (int id = 0; id <= kLastTextKeyId; ++id) lang.GetText(id);
  return 0;
}
