/*
 * Builds the fixed-size file header in memory, writes it, and checks a stream's header against it.
 */
#include "classi/loadsave/record_header.h"

#include <cstring>

s_RecordFileHeader::s_RecordFileHeader(const char* kindTag) {
  std::memset(bytes, 0, sizeof bytes);
  bytes[0] = 0x89;
  std::memcpy(bytes + 1, "[TVXPHTOZM0300]", 15);
  bytes[16] = 0x03;
  if (kindTag) {
    const size_t n = std::strlen(kindTag);
    // A tag is copied without its NUL, clamped to the space behind the signature; the zeros set
    // above end it.
    std::memcpy(bytes + kTagOffset, kindTag, n <= kSize - kTagOffset ? n : kSize - kTagOffset);
  }
}

bool s_RecordFileHeader::Write(CIOManager& out) const { return out.Write(bytes, 1, kSize) == kSize; }

bool s_RecordFileHeader::ReadAndCompare(CIOManager& in, size_t compareBytes) const {
  uint8_t read[kSize];
  // The whole header is consumed whatever the comparison length, which leaves the stream at the
  // first record.
  if (in.Read(read, 1, kSize) != kSize) return false;
  if (compareBytes > kSize) compareBytes = kSize;
  return std::memcmp(read, bytes, compareBytes) == 0;
}
