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
  std::vector<char> data(kMaxFileBytes + 1);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  size_t n = static_cast<size_t>(in.gcount());
  // A file longer than what is read ends in the middle of a line: that line is not a whole path.
  if (n > kMaxFileBytes) {
    n = kMaxFileBytes;
    while (n > 0 && data[n - 1] != '\n') --n;
  }
  int stored = 0;
  std::string line;
  bool tooLong = false;
  auto endLine = [&] {
    if (!tooLong && line.size() > 3 && stored < kSlots) slots_[stored++] = line;
    line.clear();
    tooLong = false;
  };
  for (size_t i = 0; i < n; ++i) {
    const char c = data[i];
    if (c == '\n') {
      endLine();
    } else if (c != '\r') {
      if (line.size() < kMaxPath) line += c;
      else tooLong = true;
    }
  }
  endLine();
}

int CRecentFiles::Save() const {
  if (listFile_.empty()) return kSaveNotCreated;
  std::string text;
  for (int i = 0; i < kItems && !slots_[i].empty(); ++i) text += slots_[i] + "\r\n";
  return SaveFileSafely(FilePath().c_str(), [&](CIOManager& out) {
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
  for (int k = n - 1; k >= 0; --k) slots_[k + 1] = slots_[k];
  slots_[kItems].clear();
  slots_[0].assign(path, length);
}
