/*
 * Answers where the program's files live: the override if one is set, else the folder of the
 * running executable. The mutex guards only the override; the executable's folder is looked up
 * once, on the first call that needs it, and kept.
 */
#include "platform/os/program_folder.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace tvx::os {

namespace {
std::mutex g_mutex;
std::string g_override;

std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

std::string ProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  static const std::string folder = ExecutableFolder();
  return folder;
}

void SetProgramFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = folder;
  if (!g_override.empty() && g_override.back() != '/') g_override += '/';
}

std::string TempFolder() {
  std::string dir = ProgramFolder() + "tmp/";
  std::error_code ec;
  // With the error code form a failure does not throw; the path is returned either way.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace tvx::os
