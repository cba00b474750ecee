// The one writer of record streams, and the rule every save of the record files, the options file
// and the recent lists follows: the bytes go to a temporary file beside the target, every write and
// the close are checked, and only then is the temporary file renamed over the target. A failed save
// leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "classi/loadsave/record_keys.h"
#include "formats/io_manager.h"

// Results of a save.
constexpr int kSaveOk = 1;
constexpr int kSaveNotCreated = 0;          // the file could not be created; nothing was written
constexpr int kSaveWriteFailed = 0x10004;   // a write, the close or the rename failed; old file kept

// Writes through `write`, which answers false when anything it wrote failed. Returns one of the
// results above. With `failureBox`, a file that cannot be created is reported in a message box with
// that text and the path as caption.
int SaveFileSafely(const char* path, const std::function<bool(CIOManager&)>& write, const char* failureBox = nullptr);

class CRecordWriter {
 public:
  CRecordWriter(CIOManager& out, const CLoadSaveProject& keys) : out_(out), keys_(keys) {}

  // The 8192-byte header with this kind tag (null for projects).
  void WriteHeader(const char* kindTag);
  // A record of the key alone ("[LAYER]").
  void WriteKey(int32_t id);
  // A numeric record: the key and `format` filled from `values` (" %d %d ", " %6.8f ").
  void WriteRecord(int32_t id, const char* format, std::initializer_list<s_RecordValue> values);
  // A text record: the key, one blank and the text as it is, whatever its length; the text ends at
  // its first NUL, since a NUL ends the record.
  void WriteText(int32_t id, std::string_view text);
  // The announcement of an image payload (width, height, byte count) and the payload bytes.
  void WriteImageRecord(int32_t id, int32_t width, int32_t height, int64_t n);
  void WritePayload(const void* data, size_t n);
  // The end record "[END]".
  void WriteEnd() { WriteKey(CLoadSaveProject::kKeyEnd); }

  // False once any write failed or a record could not be built; later writes are then skipped.
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }

  CIOManager& Stream() { return out_; }

 private:
  void Put(const void* data, size_t n);
  void PutRecord(const std::string& text);

  CIOManager& out_;
  const CLoadSaveProject& keys_;
  bool ok_ = true;
};
