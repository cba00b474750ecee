/*
 * Keeps an ordered list of paths in memory between a load in the constructor and a save in the
 * destructor. Filled slots stay contiguous from slot 0, and an empty slot marks the end for
 * saving. Load fills the slots line by line, AddRecent reorders them, and GetItem and Save look at
 * the first ten only.
 */
#include "classi/loadsave/recent_files.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "classi/loadsave/record_writer.h"
#include "platform/os/program_folder.h"

CRecentFiles::CRecentFiles(const char* listFile) : listFile_(listFile ? listFile : "") { Load(); }

CRecentFiles::~CRecentFiles() { Save(); }

std::string CRecentFiles::FilePath() const { return tvx::os::ProgramFolder() + listFile_; }

void CRecentFiles::Load() {
  for (std::string& s : slots_) s.clear();
  if (listFile_.empty()) return;
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) return;
  // The one extra byte tells a file of exactly the limit from a longer one.
  std::vector<char> data(kMaxFileBytes + 1);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  size_t n = static_cast<size_t>(in.gcount());
  // A file longer than what is read ends in the middle of a line: that line is not a whole path.
  if (n > kMaxFileBytes) {
    n = kMaxFileBytes;
    while (n > 0 && data[n - 1] != '\n') --n;
  }
  int stored = 0;
  // A line too long or with a NUL byte would give back some other path: it is skipped.
  std::string line;
  bool bad = false;
  auto endLine = [&] {
    if (!bad && line.size() > 3 && stored < kSlots) slots_[stored++] = line;
    line.clear();
    bad = false;
  };
  for (size_t i = 0; i < n; ++i) {
    const char c = data[i];
    if (c == '\n') {
      endLine();
    } else if (c != '\r') {
      if (c == 0 || line.size() >= kMaxPath) bad = true;
      else line += c;
    }
  }
  // The last line may lack its line feed; after a cut the line is already empty and nothing is
  // stored.
  endLine();
}

int CRecentFiles::Save() const {
  if (listFile_.empty()) return kSaveNotCreated;
  std::string text;
  for (int i = 0; i < kItems && !slots_[i].empty(); ++i) text += slots_[i] + "\r\n";
  return SaveFileSafely(FilePath().c_str(), [&](CIOManager& out) {
    // An empty list is a successful write of no bytes, so it isn't reported as a failure.
    return text.empty() || out.Write(text.data(), 1, text.size()) == text.size();
  });
}

const char* CRecentFiles::GetItem(int index) const {
  if (index < 0 || index >= kItems || slots_[index].empty()) return nullptr;
  return slots_[index].c_str();
}

void CRecentFiles::AddRecent(const char* path) {
  if (!path) return;
  const size_t length = std::strlen(path);
  if (length <= 3 || length > kMaxPath || std::strpbrk(path, "\r\n")) return;
  int n = kItems;
  for (int i = 0; i < kItems; ++i)
    if (slots_[i] == path) n = i;
  if (n == 0) return;
  // Copying runs from the back so no entry is overwritten before it has moved. With the path found
  // at 3, slots 2, 1, 0 move to 3, 2, 1; a new path has n = 10, so slot 9 moves to slot 10, which
  // is then cleared.
  for (int k = n - 1; k >= 0; --k) slots_[k + 1] = slots_[k];
  slots_[kItems].clear();
  slots_[0].assign(path, length);
}
