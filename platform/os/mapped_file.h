// A file of our own in the program's tmp/ folder, memory-mapped read/write as a whole.
#pragma once

#include <cstdint>
#include <string>

namespace tvx::os {

// Creates `path` exclusively (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600) for reading and writing.
// Returns the descriptor, or -1 with errno set (EEXIST when the name is taken). The descriptor holds
// a shared advisory lock on the file until it is closed.
int CreateExclusiveFile(const std::string& path);

// Creates a new exclusive file named "<n>.tmp" in `folder`, starting at n = `first` and counting up
// while the name is taken. Returns the descriptor (or -1) and the chosen path.
int CreateNumberedTempFile(const std::string& folder, long long first, std::string& path);

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();  // unmaps and closes; the file itself stays (Remove deletes it)

  // Takes an open descriptor and sizes its file to `size` bytes (new bytes read as zeros).
  bool Attach(int fd, uint64_t size);
  bool Map();     // maps the whole file read/write once; true when mapped
  void Unmap();
  void Close();   // unmap and close the descriptor

  bool IsOpen() const { return fd_ >= 0; }
  bool IsMapped() const { return view_ != nullptr; }
  uint8_t* View() const { return view_; }
  uint64_t Size() const { return size_; }
  // The system's text for the last failure.
  const std::string& LastError() const { return error_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  uint8_t* view_ = nullptr;
  std::string error_;
};

}  // namespace tvx::os
