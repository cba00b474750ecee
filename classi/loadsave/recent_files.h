// A most-recently-used list of up to 10 file paths, kept in a text file of the program folder (one
// path a line, CR LF, most recent first). The list reads its file when built and writes it when
// destroyed; opens and saves put their path in front in between.
#pragma once

#include <cstddef>
#include <string>

class CRecentFiles {
 public:
  static constexpr int kItems = 10;
  static constexpr int kSlots = 12;         // slot 10 takes the path pushed off the end
  static constexpr size_t kMaxPath = 1031;  // longer paths are not kept
  // Enough for ten paths of the longest kept length with their CR LF: a list written whole reads back
  // whole.
  static constexpr size_t kMaxFileBytes = kItems * (kMaxPath + 2);

  // `listFile` is relative to the program folder ("cfg/photoozm3.ini").
  explicit CRecentFiles(const char* listFile);
  ~CRecentFiles();
  CRecentFiles(const CRecentFiles&) = delete;
  CRecentFiles& operator=(const CRecentFiles&) = delete;

  // Fills the list from the file; a missing or unreadable file gives an empty list.
  void Load();
  // Writes the list through a temporary file and a rename; the result codes of SaveFileSafely.
  int Save() const;

  // The path of entry `index` (0-9), or null when there is none.
  const char* GetItem(int index) const;
  // Puts the path in front: an entry already in the list moves there, a new one pushes the others
  // down and the tenth drops off. A path that could not come back from the file as it is (3 bytes or
  // fewer, longer than kMaxPath, with a line break) is not added.
  void AddRecent(const char* path);

 private:
  std::string FilePath() const;

  std::string listFile_;
  std::string slots_[kSlots];
};
