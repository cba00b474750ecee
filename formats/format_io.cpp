/*
 * Gives the smaller formats checked byte input and output, surface creation and size arithmetic.
 * The reader turns a premature end into zeros plus a short mark that lasts until a successful
 * SeekTo, so a decoder may read several values and test once. The writer works the same way: a
 * failed write is remembered and reported by later flushes. Size checks are meant to run before a
 * buffer is created.
 */
#include "formats/format_io.h"

#include <algorithm>
#include <cstring>

int CByteReader::GetC() {
  const int c = stream_->GetC();
  if (c < 0) short_ = true;
  return c;
}

uint16_t CByteReader::U16le() {
  // Read in its own statement, because C++ does not fix which operand of | is evaluated first. The
  // bytes 34 12 (hex) give 0x1234.
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | U8() << 8);
}

uint16_t CByteReader::U16be() {
  const uint16_t hi = U8();
  return static_cast<uint16_t>(hi << 8 | U8());
}

uint32_t CByteReader::U32le() {
  const uint32_t lo = U16le();
  // Widened before the shift; as a plain int, a high half of 0x8000 or more would not fit.
  return lo | static_cast<uint32_t>(U16le()) << 16;
}

uint32_t CByteReader::U32be() {
  const uint32_t hi = U16be();
  return hi << 16 | U16be();
}

size_t CByteReader::Read(void* destination, size_t n) {
  const size_t got = n ? stream_->Read(destination, 1, n) : 0;
  if (got < n) {
    std::memset(static_cast<uint8_t*>(destination) + got, 0, n - got);
    short_ = true;
  }
  return got;
}

int64_t CByteReader::Size() {
  // -2 means not asked yet; the answer is kept, so the size is taken as fixed from here on.
  if (size_ == -2) size_ = stream_->Size();
  return size_;
}

int64_t CByteReader::Left() {
  const int64_t size = Size(), here = Tell();
  return size < 0 || here < 0 ? 0 : std::max<int64_t>(size - here, 0);
}

bool CByteReader::Skip(int64_t n) {
  // A negative distance is refused, and zero succeeds without touching the stream.
  if (n <= 0) return n == 0;
  const int64_t left = Left();
  if (n > left) {
    short_ = true;
    n = left;
  }
  return stream_->Seek(n, 1);
}

bool CByteReader::SeekTo(int64_t position) {
  // The end itself is a valid position.
  if (position < 0 || position > Size()) {
    short_ = true;
    return false;
  }
  // A new position starts afresh: what ran short before lay elsewhere.
  const bool ok = stream_->Seek(position, 0);
  if (ok) short_ = false;
  return ok;
}

int CreateSurface(CSurfaceData*& out, int64_t width, int64_t height) {
  // Tested before the casts to int below, which could cut off larger values.
  if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;
  try {
    out = new CSurfaceData(static_cast<int>(width), static_cast<int>(height), 4, CMemManager::ModeAuto);
  } catch (...) {
    out = nullptr;
    return FMT_ERR_NOMEM;
  }
  return FMT_OK;
}

bool PlausibleSize(CByteReader& in, int64_t units, int64_t unitsPerByte) {
  return PlausibleBytes(units, in.Left(), unitsPerByte);
}

void FittedSize(int64_t width, int64_t height, int side, int& fittedWidth, int& fittedHeight) {
  if (height > width) {
    fittedHeight = side;
    fittedWidth = static_cast<int>(static_cast<double>(side) * width / height);
  } else {
    fittedWidth = side;
    fittedHeight = width > 0 ? static_cast<int>(static_cast<double>(side) * height / width) : 0;
  }
  // 1000 x 10 with side 64 gives 0.64, truncated to 0 and raised to 1.
  fittedWidth = std::max(fittedWidth, 1);
  fittedHeight = std::max(fittedHeight, 1);
}

bool PlausibleBytes(int64_t units, int64_t bytes, int64_t unitsPerByte) {
  // A little slack for formats whose last packet may be cut short.
  int64_t most = 0;
  // An overflowing limit is larger than `units` can be. Normally 100 bytes at 63 units each allow
  // (100 + 16) * 63 = 7308 units.
  if (__builtin_mul_overflow(std::max<int64_t>(bytes, 0) + 16, unitsPerByte, &most)) return true;
  return units <= most;
}

void CByteWriter::Put(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), p, p + n);
  if (buffer_.size() >= kChunk) Flush();
}

void CByteWriter::Text(const char* text) { Put(text, std::strlen(text)); }

bool CByteWriter::Flush() {
  if (!buffer_.empty()) {
    if (!stream_ || stream_->Write(buffer_.data(), 1, buffer_.size()) != buffer_.size()) ok_ = false;
    // Emptied after a failure too, so the buffer does not keep growing.
    buffer_.clear();
  }
  return ok_;
}
