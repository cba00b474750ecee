#include "formats/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/os/mapped_file.h"

namespace {
std::atomic<unsigned> g_saveCounter{0};
}

CSaveFile::CSaveFile(const char* target) {
  if (!target || !*target) return;
  target_ = target;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_ + ".~" + std::to_string(::getpid()) + "-" + std::to_string(g_saveCounter++) + ".tmp";
    const int fd = tvx::os::CreateExclusiveFile(temp_);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    // The new file keeps the permissions of the regular file it replaces; a new name, or a name that
    // is a link (the rename replaces the link, not what it points to), gets the usual ones for
    // documents. Set-id and sticky bits are never carried over.
    struct stat old {};
    const bool regular = ::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    ::fchmod(fd, regular ? (old.st_mode & 0777) : 0644);
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
      ::close(fd);
      ::unlink(temp_.c_str());
      break;
    }
    stream_ = std::make_unique<CIOManagerFile>(f);
    opened_ = true;
    return;
  }
  temp_.clear();
}

CSaveFile::~CSaveFile() {
  if (opened_ && !done_) Commit(false);
}

bool CSaveFile::Commit(bool ok) {
  if (!opened_ || done_) return false;
  done_ = true;
  ok = ok && stream_->Flush() && stream_->Error() == 0;
  ok = stream_->Close() && ok;
  if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  return ok;
}
