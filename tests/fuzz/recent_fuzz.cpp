// Recent-file lists are plain files anyone can edit: any bytes must give a list whose entries are
// whole paths, and a list written back must read back the same.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "classi/loadsave/recent_files.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ProgramFolder folder("recent");
  if (folder.path.empty()) return 0;
  std::filesystem::create_directories(folder.path + "cfg");
  std::ofstream(folder.path + "cfg/recent.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CRecentFiles list("cfg/recent.ini");
  bool ended = false;
  for (int i = 0; i < CRecentFiles::kItems; ++i) {
    const char* item = list.GetItem(i);
    if (!item) {
      ended = true;
      continue;
    }
    const size_t n = std::strlen(item);
    if (ended || n <= 3 || n > CRecentFiles::kMaxPath || std::strpbrk(item, "\r\n")) __builtin_trap();
  }
  // The input's first bytes as one more path.
  list.AddRecent(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64).c_str());
  std::string before[CRecentFiles::kItems];
  for (int i = 0; i < CRecentFiles::kItems; ++i) before[i] = list.GetItem(i) ? list.GetItem(i) : "";
  if (list.Save() != 1) return 0;
  list.Load();
  for (int i = 0; i < CRecentFiles::kItems; ++i)
    if (before[i] != (list.GetItem(i) ? list.GetItem(i) : "")) __builtin_trap();
  return 0;
}
