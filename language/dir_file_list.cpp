#include "language/dir_file_list.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Lists one folder; `folder` is in normal form without a trailing '/' (except the root "/").
void ListFolder(const std::string& folder, std::vector<std::string>& list, bool includeFolders) {
  std::vector<std::pair<std::string, bool>> entries;  // name, is a real folder
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeEc;
    // symlink_status: a link to a folder is an entry of its own, never a way into another tree.
    const bool isFolder = it->symlink_status(typeEc).type() == fs::file_type::directory;
    entries.emplace_back(it->path().filename().string(), isFolder);
  }
  if (ec) return;  // an unreadable folder adds nothing rather than a part of itself
  std::sort(entries.begin(), entries.end());

  const std::string prefix = folder == "/" ? folder : folder + "/";
  for (const auto& [name, isFolder] : entries) {
    std::string path = prefix + name;
    if (!isFolder) {
      list.push_back(std::move(path));
      continue;
    }
    if (includeFolders) list.push_back(path);
    ListFolder(path, list, includeFolders);
  }
}

}  // namespace

void CDirFileList::ListFiles(const std::string& folder, std::vector<std::string>& list, bool includeFolders) {
  std::error_code ec;
  std::string normal = fs::absolute(folder, ec).lexically_normal().string();
  if (ec || normal.empty()) return;
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  // The folder the caller names is listed even when it is reached through a link.
  if (!fs::is_directory(normal, ec)) return;
  ListFolder(normal, list, includeFolders);
}

void CDirFileList::ListFilesMatching(const std::string& folder, std::vector<std::string>& list,
                                     const std::string& text, bool includeFolders) {
  std::vector<std::string> all;
  ListFiles(folder, all, includeFolders);
  for (std::string& path : all) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path, ec).type();
    const bool keep = type == fs::file_type::directory
                          ? includeFolders
                          : type == fs::file_type::regular &&
                                fs::path(path).filename().string().find(text) != std::string::npos;
    if (keep) list.push_back(std::move(path));
  }
}
