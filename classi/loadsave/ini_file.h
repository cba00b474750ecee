// A small reader and writer of Windows-style initialisation files ("[SECTION]" lines, "KEY=value"
// lines, ";" comments). Section and key names are compared without regard to case, as Windows does;
// a value loses the blanks around it and one pair of matching quotes. Erasing a section rewrites the
// file with every other line left byte for byte as it was; a file that is not there is never created.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CIniFile {
 public:
  // Larger files are not read (they are no settings file of ours).
  static constexpr size_t kMaxFileSize = 16u << 20;

  // Reads the file; false (and an empty file in memory) when it is missing, unreadable or too large.
  bool Load(const std::string& path);
  // Takes the text of a file (for files that do not come from disk).
  void LoadText(std::string_view text);

  bool HasSection(std::string_view section) const;
  // The value of `key` in the first section named `section`, or `fallback` when there is none.
  std::string GetValue(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Removes every section of that name with all its lines; true when there was one.
  bool EraseSection(std::string_view section);

  // The text as it now stands.
  std::string Text() const;
  // Writes the text back over the file Load read, through a temporary file and a rename. Returns 1,
  // 0 when the file is no longer there (or none was loaded), 0x10004 when writing failed.
  int Save() const;

 private:
  struct Line {
    std::string raw;      // with its line ending
    std::string section;  // for a section line, its name; empty otherwise
    bool isSection = false;
  };
  int FindSection(std::string_view section, size_t from) const;

  std::string path_;
  std::vector<Line> lines_;
};
