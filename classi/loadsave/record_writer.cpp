/*
 * Writes records and image payloads to a stream, and wraps a whole save in a file that replaces
 * the target only on success. Put is the common path for record and payload bytes, and ok_ is
 * never set back to true, so a caller can issue its whole sequence and ask Ok() once at the end.
 * SaveFileSafely passes the answer of its callback on to Commit.
 */
#include "classi/loadsave/record_writer.h"

#include "classi/loadsave/record_header.h"
#include "formats/save_file.h"
#include "platform/os/ui_hooks.h"

int SaveFileSafely(const char* path, const std::function<bool(CIOManager&)>& write, const char* failureBox) {
  CSaveFile file(path);
  if (!file.IsOpen()) {
    if (failureBox) tvx::os::Ui().MessageBox(failureBox, path ? path : "");
    return kSaveNotCreated;
  }
  bool ok = false;
  // An exception counts as a failed write, so Commit is still reached and gets false.
  try {
    ok = write(file.Stream());
  } catch (...) {
    ok = false;
  }
  return file.Commit(ok) ? kSaveOk : kSaveWriteFailed;
}

void CRecordWriter::Put(const void* data, size_t n) {
  if (ok_ && n > 0 && out_.Write(data, 1, n) != n) ok_ = false;
}

void CRecordWriter::PutRecord(const std::string& text) {
  if (text.empty()) {
    ok_ = false;  // an unregistered id or a format that does not fit its values
    return;
  }
  Put(text.c_str(), text.size() + 1);  // with its NUL
}

void CRecordWriter::WriteHeader(const char* kindTag) {
  if (ok_ && !s_RecordFileHeader(kindTag).Write(out_)) ok_ = false;
}

void CRecordWriter::WriteKey(int32_t id) { PutRecord(keys_.FormatRecord(id, nullptr)); }

void CRecordWriter::WriteRecord(int32_t id, const char* format, std::initializer_list<s_RecordValue> values) {
  PutRecord(keys_.FormatRecord(id, format, values));
}

void CRecordWriter::WriteText(int32_t id, std::string_view text) {
  const char* key = keys_.GetKeyText(id);
  if (!key) {
    ok_ = false;
    return;
  }
  // Without a NUL, find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\0'));
  std::string record = key;
  record.reserve(record.size() + 1 + text.size());
  record += ' ';
  record += text;
  PutRecord(record);
}

void CRecordWriter::WriteImageRecord(int32_t id, int32_t width, int32_t height, int64_t n) {
  // The byte count is a 32-bit field of the file; a payload it cannot announce is not written.
  if (n < 0 || n > INT32_MAX) {
    ok_ = false;
    return;
  }
  WriteRecord(id, " %d %d %d ", {width, height, static_cast<int32_t>(n)});
}

void CRecordWriter::WritePayload(const void* data, size_t n) { Put(data, n); }
