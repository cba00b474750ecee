// A file being saved: the bytes go to a temporary file beside the target, which replaces the
// target only when every write and the close succeeded, so a failed save leaves the old file as
// it was.
#pragma once

#include <memory>
#include <string>

#include "formats/format_codes.h"
#include "formats/io_manager.h"

class CSaveFile {
 public:
  explicit CSaveFile(const char* target);
  ~CSaveFile();  // a save that was not committed leaves no temporary file behind
  CSaveFile(const CSaveFile&) = delete;
  CSaveFile& operator=(const CSaveFile&) = delete;

  bool IsOpen() const { return opened_; }
  // The temporary file as a stream; the stream owns the handle until Commit or the destructor.
  CIOManagerFile& Stream() { return *stream_; }
  // Checks the stream's error indicator, closes it and renames it over the target. With `ok` false,
  // or when any of that fails, the temporary file is removed and the answer is false.
  bool Commit(bool ok);

 private:
  std::string target_;
  std::string temp_;
  std::unique_ptr<CIOManagerFile> stream_ = std::make_unique<CIOManagerFile>();
  bool opened_ = false;
  bool done_ = false;
};

// Saves through a CSaveFile: `encode(stream)` writes the bytes and returns a format result. An
// exception counts as a write failure (after `onError()`, which lets the caller end its progress
// display); the target is replaced only when everything succeeded.
template <class Encode, class OnError>
int SaveThroughTempFile(const char* path, Encode encode, OnError onError) {
  CSaveFile file(path);
  if (!file.IsOpen()) return FMT_ERR_OPEN;
  int result = FMT_ERR_WRITE;
  try {
    result = encode(file.Stream());
  } catch (...) {
    onError();
    result = FMT_ERR_WRITE;
  }
  return file.Commit(result == FMT_OK) ? FMT_OK : FMT_ERR_WRITE;
}
