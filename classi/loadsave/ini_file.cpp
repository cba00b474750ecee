/*
 * Holds an initialisation file as a list of raw lines, line endings included, so that joining them
 * gives the text back unchanged. Loading only marks which lines are section headers; keys are
 * parsed from the raw text at each lookup. Erasing drops whole lines, and saving writes the joined
 * rest to the path that the last successful Load recorded.
 */
#include "classi/loadsave/ini_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "classi/loadsave/record_writer.h"

namespace {

// The result points into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
  return t;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

bool CIniFile::Load(const std::string& path) {
  // Cleared first and set again only on success, so after a failed Load, Save has no path and
  // returns 0.
  path_.clear();
  lines_.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxFileSize)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Checks the size again because the file may have grown since stat.
  if (in.bad() || text.size() > kMaxFileSize) return false;
  LoadText(text);
  path_ = path;
  return true;
}

void CIniFile::LoadText(std::string_view text) {
  lines_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Keeps the newline with its line: "a\nb" becomes "a\n" and "b".
    end = end == std::string_view::npos ? text.size() : end + 1;
    Line line;
    line.raw.assign(text.substr(start, end - start));
    std::string_view t = Trim(line.raw);
    // Only the trimmed view loses the mark; raw keeps it, so Save writes it back.
    if (start == 0 && t.substr(0, 3) == "\xEF\xBB\xBF") t = Trim(t.substr(3));  // byte-order mark
    if (!t.empty() && t.front() == '[') {
      const size_t close = t.find(']');
      // A "[" without "]" stays an ordinary line, while "[A] note" is section "A".
      if (close != std::string_view::npos) {
        line.isSection = true;
        line.section.assign(Trim(t.substr(1, close - 1)));
      }
    }
    lines_.push_back(std::move(line));
    start = end;
  }
}

int CIniFile::FindSection(std::string_view section, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].isSection && SameName(lines_[i].section, section)) return static_cast<int>(i);
  return -1;
}

bool CIniFile::HasSection(std::string_view section) const { return FindSection(section, 0) >= 0; }

std::string CIniFile::GetValue(std::string_view section, std::string_view key, std::string_view fallback) const {
  const int at = FindSection(section, 0);
  if (at < 0) return std::string(fallback);
  for (size_t i = static_cast<size_t>(at) + 1; i < lines_.size() && !lines_[i].isSection; ++i) {
    std::string_view t = Trim(lines_[i].raw);
    if (t.empty() || t.front() == ';') continue;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos || !SameName(Trim(t.substr(0, eq)), key)) continue;
    std::string_view value = Trim(t.substr(eq + 1));
    // The length test keeps a lone quote from pairing with itself. Blanks inside the quotes
    // survive: "' a '" gives " a ".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::string(fallback);
}

bool CIniFile::EraseSection(std::string_view section) {
  bool erased = false;
  // Searches again from the same index, since the erase has moved the next header there.
  for (int at = FindSection(section, 0); at >= 0; at = FindSection(section, static_cast<size_t>(at))) {
    size_t end = static_cast<size_t>(at) + 1;
    while (end < lines_.size() && !lines_[end].isSection) ++end;
    lines_.erase(lines_.begin() + at, lines_.begin() + static_cast<std::ptrdiff_t>(end));
    erased = true;
  }
  return erased;
}

std::string CIniFile::Text() const {
  std::string text;
  for (const Line& l : lines_) text += l.raw;
  return text;
}

int CIniFile::Save() const {
  struct stat st {};
  if (path_.empty() || ::lstat(path_.c_str(), &st) != 0) return kSaveNotCreated;
  const std::string text = Text();
  return SaveFileSafely(path_.c_str(), [&](CIOManager& out) {
    // Empty text counts as success without calling Write, as when the only section was erased.
    return text.empty() || out.Write(text.data(), 1, text.size()) == text.size();
  });
}
