/*
 * Implements the stream interface twice, over a C FILE and over a growing block of memory. In the
 * memory stream a non-null buffer means open, and position, end and capacity are kept apart: reads
 * stop at the end, writes push it forward, and Grow enlarges the block when a write passes the
 * capacity. Both streams track whether they own what they work on, and Close releases only what is
 * owned. They differ in details such as when Eof turns true.
 */
#include "formats/io_manager.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// Fallback through Write for streams without a faster way; both streams below override it.
bool CIOManager::PutC(uint8_t byte) { return Write(&byte, 1, 1) == 1; }

// ---- file stream ----

CIOManagerFile::CIOManagerFile(FILE* file) : file_(file), owns_(file ? 1 : 0) {}

CIOManagerFile::~CIOManagerFile() { Close(); }

bool CIOManagerFile::Open(const char* path, const char* mode) {
  // An attached handle is never replaced: Close must come first.
  if (file_ || !path || !mode) return false;
  file_ = std::fopen(path, mode);
  if (!file_) return false;
  owns_ = 1;
  return true;
}

bool CIOManagerFile::Close() {
  if (!file_ || !owns_) return true;
  // fclose writes out what is still buffered, so a full disk may show only here. A writer should
  // call Close and check it, since the destructor drops the result.
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  owns_ = 0;
  return ok;
}

size_t CIOManagerFile::Read(void* buffer, size_t size, size_t count) {
  return file_ && buffer ? std::fread(buffer, size, count, file_) : 0;
}

size_t CIOManagerFile::Write(const void* buffer, size_t size, size_t count) {
  return file_ && buffer ? std::fwrite(buffer, size, count, file_) : 0;
}

bool CIOManagerFile::Seek(int64_t offset, int origin) {
  if (!file_) return false;
  // The origin goes to fseeko unchanged, which relies on SEEK_SET, SEEK_CUR and SEEK_END being 0,
  // 1 and 2.
  static_assert(sizeof(off_t) == 8, "64-bit file offsets");
  return fseeko(file_, static_cast<off_t>(offset), origin) == 0;
}

int64_t CIOManagerFile::Tell() { return file_ ? static_cast<int64_t>(ftello(file_)) : 0; }

// Measures by seeking to the end and back, so the position is kept, but the seek clears a pending
// end-of-file state. Streams that cannot seek give -1.
int64_t CIOManagerFile::Size() {
  if (!file_) return -1;
  const off_t here = ftello(file_);
  if (here < 0 || fseeko(file_, 0, SEEK_END) != 0) return -1;
  const off_t size = ftello(file_);
  fseeko(file_, here, SEEK_SET);
  return static_cast<int64_t>(size);
}

bool CIOManagerFile::Flush() { return file_ && std::fflush(file_) == 0; }
// Turns true only after a read has hit the end, whereas the memory stream reports it as soon as
// the position reaches the end.
bool CIOManagerFile::Eof() { return !file_ || std::feof(file_) != 0; }
long CIOManagerFile::Error() { return file_ ? (std::ferror(file_) ? 1 : 0) : -1; }
bool CIOManagerFile::PutC(uint8_t byte) { return file_ && std::fputc(byte, file_) == byte; }
int CIOManagerFile::GetC() { return file_ ? std::fgetc(file_) : -1; }
char* CIOManagerFile::GetS(char* buffer, int n) { return file_ && buffer ? std::fgets(buffer, n, file_) : nullptr; }

int CIOManagerFile::Scanf(const char* format, void* output) {
  // The format comes from our own code, never from a file.
  return file_ ? std::fscanf(file_, format, output) : -1;
}

// ---- memory stream ----

CIOManagerMem::CIOManagerMem(uint8_t* buffer, int64_t length) {
  if (length < 0) length = 0;
  if (buffer) {
    buffer_ = buffer;
    // A caller's block counts as full of data. Writing past it makes Grow move the contents to an
    // owned copy; the caller's block is then no longer updated, and it is never freed here.
    end_ = capacity_ = length;
    owns_ = 0;
  } else {
    owns_ = 1;
    // If the allocation fails the buffer stays null, which callers can test through GetBuffer.
    if (length > 0 && Grow(length)) end_ = length;
  }
}

CIOManagerMem::~CIOManagerMem() { Close(); }

void CIOManagerMem::Drop() {
  if (owns_) std::free(buffer_);
  buffer_ = nullptr;
  position_ = end_ = capacity_ = 0;
}

bool CIOManagerMem::Open() {
  if (buffer_) return false;
  // One byte is enough to mark the stream as open; the capacity stays 0, so the first write goes
  // through Grow.
  buffer_ = static_cast<uint8_t*>(std::malloc(1));
  owns_ = 1;
  position_ = end_ = capacity_ = 0;
  return buffer_ != nullptr;
}

// The pointer holds only until the next growth, which may move the block.
uint8_t* CIOManagerMem::GetBuffer(bool detach) {
  if (detach) owns_ = 0;
  return buffer_;
}

bool CIOManagerMem::Grow(int64_t needed) {
  if (needed < 0) return false;
  if (capacity_ < needed || !buffer_) {
    if (needed > std::numeric_limits<int64_t>::max() - kBlock) {
      Drop();
      return false;
    }
    // Always leaves spare room: a need of 1 gives 65536 bytes, a need of 65536 gives 131072.
    const int64_t capacity = (needed / kBlock + 1) * kBlock;
    uint8_t* grown = static_cast<uint8_t*>(owns_ ? std::realloc(buffer_, static_cast<size_t>(capacity))
                                                 : std::malloc(static_cast<size_t>(capacity)));
    if (!grown) {
      // A failed realloc leaves the old block alive, so it is released here. Everything written so
      // far is lost, and the stream acts as closed until Open.
      Drop();
      return false;
    }
    // A block that is not owned must not go to realloc, so its contents are copied and the
    // original is left alone.
    if (!owns_ && buffer_) std::memcpy(grown, buffer_, static_cast<size_t>(end_));
    // Bytes between the old end and a later write position read as zeros, never as old heap data.
    std::memset(grown + end_, 0, static_cast<size_t>(capacity - end_));
    buffer_ = grown;
    capacity_ = capacity;
    owns_ = 1;
  }
  return buffer_ != nullptr;
}

bool CIOManagerMem::Close() {
  // A borrowed or detached block stays attached and readable after Close, and Open then still
  // fails.
  if (buffer_ && owns_) {
    std::free(buffer_);
    buffer_ = nullptr;
    end_ = 0;
    position_ = capacity_ = 0;
  }
  return true;
}

size_t CIOManagerMem::Read(void* buffer, size_t size, size_t count) {
  if (!buffer || !buffer_ || position_ >= end_ || size == 0 || count == 0) return 0;
  if (count > std::numeric_limits<size_t>::max() / size) return 0;
  const uint64_t want = static_cast<uint64_t>(size) * count;
  const uint64_t have = static_cast<uint64_t>(end_ - position_);
  const uint64_t n = want < have ? want : have;
  std::memcpy(buffer, buffer_ + position_, static_cast<size_t>(n));
  position_ += static_cast<int64_t>(n);
  // Only whole elements are counted, though a partial one is copied and passed over: with 10 bytes
  // left, 3 elements of 4 bytes copy 10 bytes and return 2.
  return static_cast<size_t>(n / size);
}

size_t CIOManagerMem::Write(const void* buffer, size_t size, size_t count) {
  if (!buffer || !buffer_ || size == 0 || count == 0) return 0;
  if (count > std::numeric_limits<size_t>::max() / size) return 0;
  const uint64_t n = static_cast<uint64_t>(size) * count;
  // Leaves a whole block of headroom below the int64 limit, so neither the sum nor the rounding in
  // Grow overflows.
  if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - position_ - kBlock)) return 0;
  const int64_t need = position_ + static_cast<int64_t>(n);
  if (need > capacity_ && !Grow(need)) return 0;
  std::memcpy(buffer_ + position_, buffer, static_cast<size_t>(n));
  position_ = need;
  // Overwriting in the middle leaves the size as it was.
  if (position_ > end_) end_ = position_;
  return count;
}

bool CIOManagerMem::Seek(int64_t offset, int origin) {
  if (!buffer_) return false;
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = position_; break;
    case 2: base = end_; break;
    default: return false;
  }
  // Positions stay far below the int64 range, so a hostile offset cannot overflow the sum.
  constexpr int64_t kLimit = int64_t(1) << 60;
  if (offset > kLimit) offset = kLimit;
  if (offset < -kLimit) offset = -kLimit;
  int64_t p = base + offset;
  // A target before the start becomes 0 and still succeeds, where fseeko would fail. Positions
  // past the end are allowed; a later write there extends the data.
  if (p < 0) p = 0;
  position_ = p;
  return true;
}

int64_t CIOManagerMem::Tell() { return buffer_ ? position_ : -1; }
int64_t CIOManagerMem::Size() { return buffer_ ? end_ : -1; }
bool CIOManagerMem::Flush() { return buffer_ != nullptr; }
bool CIOManagerMem::Eof() { return !buffer_ || position_ >= end_; }
// Reports 1 only while the position lies past the end, as after a far Seek; nothing is remembered
// once it moves back.
long CIOManagerMem::Error() { return !buffer_ ? -1 : (position_ > end_ ? 1 : 0); }

bool CIOManagerMem::PutC(uint8_t byte) {
  if (!buffer_) return false;
  if (position_ >= capacity_ && !Grow(position_ + 1)) return false;
  buffer_[position_++] = byte;
  if (position_ > end_) end_ = position_;
  return true;
}

int CIOManagerMem::GetC() {
  if (Eof()) return -1;
  return buffer_[position_++];
}

char* CIOManagerMem::GetS(char* buffer, int n) {
  if (!buffer || n <= 0) return nullptr;
  int i = 0;
  while (i < n - 1) {
    const int c = GetC();
    // The bytes taken so far are consumed and sit in the buffer without a terminator, so the
    // caller must not use it after a null result.
    if (c < 0) return nullptr;  // a last line without its newline is not returned
    buffer[i++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[i] = 0;
  return buffer;
}

// Not supported in memory: the output is left untouched and 0 items are reported.
int CIOManagerMem::Scanf(const char*, void*) { return 0; }
