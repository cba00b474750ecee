/*
 * Reads NUL-ended text records from a stream and lets the caller take keys, numbers and text off
 * the front of the current one. ReadRecord fills buffer_ and sets rest_ back to 0; the key and
 * value methods then move rest_ forward towards length_, so they have to be called in the order
 * the values stand in the record. The payload methods leave the buffer alone and work at the
 * stream position, which lies just behind the NUL after a record that was not cut.
 */
#include "classi/loadsave/record_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>

#include "classi/loadsave/text_field.h"
#include "surface/surface_data.h"

CRecordReader::CRecordReader(CIOManager& in, const CLoadSaveProject* keys, size_t recordLimit)
    : in_(in), keys_(keys), limit_(std::clamp<size_t>(recordLimit, 1, kBufferSize - 1)), buffer_(kBufferSize, 0) {}

size_t CRecordReader::ReadRecord() {
  previous_.assign(buffer_.data(), length_);
  length_ = rest_ = 0;
  buffer_[0] = 0;
  int c;
  // The tail of a record cut at the limit is still its text, never the start of another record.
  if (inCutRecord_) {
    inCutRecord_ = false;
    do c = in_.GetC();
    while (c > 0);
    if (c < 0) return 0;
  }
  do c = in_.GetC();
  while (c >= 0 && c != '[');
  if (c < 0) return 0;
  buffer_[length_++] = '[';
  bool ended = false;
  while (length_ < limit_) {
    c = in_.GetC();
    if (c <= 0) {
      ended = true;
      break;
    }
    buffer_[length_++] = static_cast<char>(c);
  }
  // No NUL was met within limit_ bytes. A record of exactly limit_ bytes counts as cut too, and
  // the next call then drops only its NUL.
  if (!ended) {
    inCutRecord_ = true;
    length_ = tvx::loadsave::Utf8CompleteLength(std::string_view(buffer_.data(), length_));
  }
  buffer_[length_] = 0;
  return length_;
}

int32_t CRecordReader::MatchKey() {
  size_t keyLength = 0;
  const int32_t id = keys_ ? keys_->FindKey(buffer_.data() + rest_, length_ - rest_, &keyLength) : -1;
  if (id >= 0) rest_ += keyLength;
  return id;
}

bool CRecordReader::MatchKeyText(std::string_view keyText) {
  // An empty key would match every record and consume nothing, so it is refused.
  if (keyText.empty() || Rest().substr(0, keyText.size()) != keyText) return false;
  rest_ += keyText.size();
  return true;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t CRecordReader::ReadInt() {
  size_t i = rest_;
  while (i < length_ && !IsDigit(buffer_[i]) && buffer_[i] != '-') ++i;
  if (i == length_) {
    rest_ = length_;
    return 0;
  }
  // Inner minus signs belong to the run but end the number: "12-5 7" gives 12, and the next call
  // gives 7.
  size_t end = i;
  while (end < length_ && (IsDigit(buffer_[end]) || buffer_[end] == '-')) ++end;
  rest_ = end;
  // atol: an optional sign, then digits up to the first other character.
  const bool negative = buffer_[i] == '-';
  if (negative) ++i;
  int64_t value = 0;
  for (; i < end && IsDigit(buffer_[i]); ++i) {
    value = value * 10 + (buffer_[i] - '0');
    // Held at 2147483648 after each digit, so a long run cannot overflow value, and "-2147483648"
    // still comes out exact.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

double CRecordReader::ReadDouble() {
  auto inRun = [](char c) { return IsDigit(c) || c == '-' || c == '.'; };
  size_t i = rest_;
  while (i < length_ && !IsDigit(buffer_[i]) && buffer_[i] != '-' && buffer_[i] != '.') ++i;
  if (i == length_) {
    rest_ = length_;
    return 0.0;
  }
  size_t end = i;
  while (end < length_ && inRun(buffer_[end])) ++end;
  rest_ = end;
  double value = 0.0;
  const char* first = buffer_.data() + i;
  const auto r = std::from_chars(first, buffer_.data() + end, value, std::chars_format::fixed);
  // from_chars leaves value as it was on a range error, so the result is chosen by hand: 400 nines
  // give DBL_MAX, while "0." with 400 zeros and a 1 gives 0.0.
  if (r.ec == std::errc::result_out_of_range) {
    // Without an exponent only a value with a non-zero whole part can overflow.
    const bool negative = *first == '-';
    bool large = false;
    for (const char* p = first + (negative ? 1 : 0); p < buffer_.data() + end && IsDigit(*p); ++p)
      if (*p != '0') large = true;
    value = large ? (negative ? -DBL_MAX : DBL_MAX) : (negative ? -0.0 : 0.0);
  } else if (r.ec != std::errc()) {
    value = 0.0;
  }
  return value;
}

// The returned view points into buffer_, so it holds this text only until the next ReadRecord.
std::string_view CRecordReader::TrimLeadingSpaces() {
  while (rest_ < length_ && buffer_[rest_] == ' ') ++rest_;
  const std::string_view text = Rest();
  rest_ = length_;
  return text;
}

int64_t CRecordReader::BytesLeft() {
  const int64_t size = in_.Size();
  const int64_t here = in_.Tell();
  return size < 0 || here < 0 || here > size ? 0 : size - here;
}

bool CRecordReader::SkipPayload(int64_t n) {
  if (n < 0 || n > BytesLeft()) return false;
  return n == 0 || in_.Seek(n, 1);
}

bool CRecordReader::ReadPayload(void* out, int64_t n) {
  if (n < 0 || n > BytesLeft()) return false;
  return n == 0 || in_.Read(out, 1, static_cast<size_t>(n)) == static_cast<size_t>(n);
}

bool CRecordReader::ReadPayload(std::vector<uint8_t>& out, int64_t n) {
  if (n < 0 || n > BytesLeft()) return false;
  // Resized only after the length check, so an announced length beyond the stream is refused
  // before any memory is taken.
  out.resize(static_cast<size_t>(n));
  return ReadPayload(out.data(), n);
}

bool CRecordReader::IsRawPayloadSound(int64_t width, int64_t height, int bytesPerPixel, int64_t n) {
  if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
  if (width * height > kMaxSurfacePixels || bytesPerPixel < 1) return false;
  return n == width * height * bytesPerPixel;
}
