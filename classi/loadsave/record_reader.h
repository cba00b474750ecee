// The one reader of record streams: every file of the record format (and the options file, with its
// own record limit) is scanned through it.
//
// A record starts at the first "[" after the NUL that ended the previous one; bytes before that "["
// are dropped, and a "[" further on is plain text (so a name or folder with a bracket survives). A
// record runs to its NUL, to the end of the stream, or to the record limit; a record cut at the
// limit loses the rest of its text up to its NUL. Values are then taken from the front of the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classi/loadsave/record_keys.h"
#include "formats/io_manager.h"

class CRecordReader {
 public:
  static constexpr size_t kBufferSize = 16384;
  static constexpr size_t kRecordLimit = 8192;

  // `keys` may be null for streams whose keys the caller compares itself.
  CRecordReader(CIOManager& in, const CLoadSaveProject* keys, size_t recordLimit = kRecordLimit);

  CIOManager& Stream() { return in_; }

  // Reads the next record; returns its length, 0 at the end of the stream. The text read before
  // stays available as Previous().
  size_t ReadRecord();
  // The id of the key the record starts with (-1 when none), which is then removed from the rest.
  int32_t MatchKey();
  // For streams whose keys are not in the registry (the options file): whether the rest starts with
  // `keyText`, which is then removed from it.
  bool MatchKeyText(std::string_view keyText);
  // The next integer of the rest: the first run of digits and minus signs, read as C's atol reads
  // it, saturated to the 32-bit range; the rest goes on at the character that ended the run. No run:
  // 0, and the rest becomes empty.
  int32_t ReadInt();
  // The same for a real (digits, points, minus signs; '.' is the decimal point). An overflowing
  // value saturates to the largest finite double of its sign, so the result is always finite.
  double ReadDouble();
  // A text value: the rest without its leading blanks (the rest is used up).
  std::string_view TrimLeadingSpaces();

  // The whole text of the last record read, and of the one before it (diagnostics).
  std::string_view Record() const { return std::string_view(buffer_.data(), length_); }
  const std::string& Previous() const { return previous_; }
  // What is left of the last record.
  std::string_view Rest() const { return std::string_view(buffer_.data() + rest_, length_ - rest_); }

  // Payloads placed behind their record. Each refuses (false, nothing consumed) a negative length or
  // one longer than what is left of the stream, so no size from a file is trusted.
  int64_t BytesLeft();
  bool SkipPayload(int64_t n);
  bool ReadPayload(void* out, int64_t n);
  bool ReadPayload(std::vector<uint8_t>& out, int64_t n);

  // Whether a raw image payload of n bytes can hold a width x height image of `bytesPerPixel` bytes
  // a pixel: both sides at least 1 and within the buffer limits, and n exactly width x height x
  // bytes per pixel.
  static bool IsRawPayloadSound(int64_t width, int64_t height, int bytesPerPixel, int64_t n);

 private:
  CIOManager& in_;
  const CLoadSaveProject* keys_;
  size_t limit_;
  std::vector<char> buffer_;
  size_t length_ = 0;
  size_t rest_ = 0;
  bool inCutRecord_ = false;
  std::string previous_;
};
