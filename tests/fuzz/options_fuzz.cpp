// The options file lies in the program folder where anything can change it: reading it must take any
// bytes and keep every text within its field.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/main_configuration.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramFolder folder("options");
  static const bool made = [] {
    std::filesystem::create_directories(folder.path + "cfg");
    return true;
  }();
  (void)made;
  const std::string path = folder.path + CMain_Configuration::kOptionsFile;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  s_TavrixOptions options;
  options.prefsImported = 1;  // no prefs.ini here: nothing to import
  CMain_Configuration config;
  config.LoadOptions(&options);
  if (std::strlen(config.GetVersion()) >= 256 || std::strlen(options.language) >= sizeof options.language ||
      std::strlen(options.browserFolder) >= sizeof options.browserFolder)
    __builtin_trap();
  return 0;
}
