// CDirFileList: lists the files of a folder and of all its subfolders as full paths.
#pragma once

#include <string>
#include <vector>

class CDirFileList {
 public:
  // Appends to `list` (not cleared) the full path of every entry of `folder` and, depth first, of its
  // subfolders; with `includeFolders` a subfolder's own path comes before its contents. Each folder's
  // entries come sorted by name, so the order does not depend on the file system. `folder` may carry a
  // trailing or doubled '/'; entries carry it in its normal form. Symbolic links are listed as entries and
  // never entered. A folder that does not exist or cannot be read adds nothing. The working folder is
  // never changed, so listings may run from any thread.
  void ListFiles(const std::string& folder, std::vector<std::string>& list, bool includeFolders);
  // The same walk, keeping only regular files whose name contains `text` (compared with case), and
  // with `includeFolders` the folders too.
  void ListFilesMatching(const std::string& folder, std::vector<std::string>& list, const std::string& text,
                         bool includeFolders);
};
