/*
 * Creates new files under names not yet taken and maps them into memory for reading and writing. A
 * descriptor from CreateExclusiveFile or CreateNumberedTempFile goes to Attach, which owns it from
 * then on and sets the file's length. Map needs that length, and Close undoes both steps.
 */
#include "platform/os/mapped_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tvx::os {

// The shared lock lasts while the descriptor is open and tells the exit cleanup of another running
// instance that the file is in use.
int CreateExclusiveFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::flock(fd, LOCK_SH | LOCK_NB);
  return fd;
}

int CreateNumberedTempFile(const std::string& folder, long long first, std::string& path) {
  long long n = first;
  for (int attempt = 0; attempt < 100000; ++attempt, ++n) {
    path = folder + std::to_string(n) + ".tmp";
    int fd = CreateExclusiveFile(path);
    if (fd >= 0) return fd;
    // Only a taken name is worth another try; a missing folder would fail the same way for the
    // next number.
    if (errno != EEXIST) break;
  }
  path.clear();
  return -1;
}

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Attach(int fd, uint64_t size) {
  Close();
  if (fd < 0) return false;
  fd_ = fd;
  size_ = size;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool MappedFile::Map() {
  if (view_) return true;
  if (fd_ < 0 || size_ == 0) return false;
  void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    error_ = std::strerror(errno);
    return false;
  }
  view_ = static_cast<uint8_t*>(p);
  return true;
}

void MappedFile::Unmap() {
  if (view_) ::munmap(view_, size_);
  view_ = nullptr;
}

void MappedFile::Close() {
  // The view must go first, since munmap needs size_ before it is reset below.
  Unmap();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

}  // namespace tvx::os
