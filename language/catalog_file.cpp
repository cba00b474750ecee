// Catalogue files (cat/*.cat): the scan of their header lines and the loading of one catalogue.
//
// A catalogue is 8-bit text (UTF-8 in practice): line 1 "-<display name>", line 2 "-<language code>", then
// comment lines ";...", entries "<key>:><text>" and anything else, which is ignored.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "language/dir_file_list.h"
#include "language/language.h"
#include "platform/os/ui_hooks.h"

namespace fs = std::filesystem;

namespace {

// Reads whole lines of any length; a CR before the line feed and a UTF-8 byte-order mark at the start of
// the file are not part of a line.
class CatalogLines {
 public:
  // Only regular files (or links to one) are read: a FIFO or device named *.cat would block the scan.
  explicit CatalogLines(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) in_.open(path, std::ios::binary);
  }
  bool IsOpen() const { return in_.is_open(); }

  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    first_ = false;
    return true;
  }

 private:
  std::ifstream in_;
  bool first_ = true;
};

std::string DropFirstChar(const std::string& s) { return s.empty() ? s : s.substr(1); }

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

void CLanguage::ScanCatalogs(const std::string& folder) {
  std::vector<std::string> files;
  CDirFileList().ListFiles(folder, files, false);
  languages_.clear();

  // Entries carry the folder in its normal form; the ".cat" test looks only at the part below it, so where
  // the program is installed does not decide what counts as a catalogue.
  std::error_code ec;
  const std::string base = fs::absolute(folder, ec).lexically_normal().string();
  for (const std::string& path : files) {
    if (GetLanguageCount() >= kMaxLanguages) break;
    // The lower-case form is only for the test; the file is opened by its real name (names are
    // case-sensitive here).
    const std::string below = path.size() > base.size() ? path.substr(base.size()) : path;
    if (AsciiLower(below).find(".cat") == std::string::npos) continue;

    CatalogLines lines(path);
    std::string name, code;
    if (!lines.IsOpen() || !lines.Next(name) || !lines.Next(code)) continue;  // not a catalogue
    code = DropFirstChar(code);
    if (!IsNewLanguageId(code)) continue;
    languages_.push_back({code, DropFirstChar(name), path});
  }
}

bool CLanguage::LoadCatalog(const std::string& path, TextTable& texts, int takeHeader, int convertNewLines) {
  CatalogLines lines(path);
  if (!lines.IsOpen()) {
    tvx::os::Ui().MessageBox(kCannotOpenText, path);
    return false;
  }
  if (texts.size() < static_cast<size_t>(kMaxTextIds)) texts.resize(kMaxTextIds);

  bool haveName = false;
  bool headerDone = !takeHeader;
  int previousHit = 0;
  std::string line;
  while (lines.Next(line)) {
    if (!headerDone) {
      // Lines before the two header lines are ignored, entries included.
      if (!line.starts_with('-')) continue;
      if (!haveName) {
        haveName = true;
      } else {
        SetLanguageCode(std::string_view(line).substr(1));
        headerDone = true;
      }
      continue;
    }
    if (line.starts_with(';') || line.starts_with('-')) continue;
    const size_t sep = line.find(":>");
    if (sep == std::string::npos) continue;
    std::string text = line.substr(sep + 2);
    if (convertNewLines) ConvertNewLines(text);
    const int id = FindKey(std::string_view(line).substr(0, sep), previousHit);
    previousHit = std::max(id, 0);
    if (id >= 0) texts[id] = std::move(text);
  }
  return true;
}
