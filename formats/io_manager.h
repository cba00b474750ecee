// Byte streams over a file or a block of memory, shaped after the C standard I/O calls so that one
// decoder or encoder serves both. Offsets are 64-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CIOManager {
 public:
  virtual ~CIOManager() = default;
  virtual bool Close() = 0;
  virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
  // origin: 0 from the start, 1 from the current position, 2 from the end.
  virtual bool Seek(int64_t offset, int origin) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Size() = 0;
  virtual bool Flush() = 0;
  virtual bool Eof() = 0;
  virtual long Error() = 0;
  virtual bool PutC(uint8_t byte);
  virtual int GetC() = 0;
  virtual char* GetS(char* buffer, int n) = 0;
  virtual int Scanf(const char* format, void* output) = 0;
};

class CIOManagerFile : public CIOManager {
 public:
  // A stream built on an open handle owns it and closes it.
  explicit CIOManagerFile(FILE* file = nullptr);
  ~CIOManagerFile() override;
  CIOManagerFile(const CIOManagerFile&) = delete;
  CIOManagerFile& operator=(const CIOManagerFile&) = delete;

  bool Open(const char* path, const char* mode);
  bool Close() override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override;
  int64_t Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(uint8_t byte) override;
  int GetC() override;
  char* GetS(char* buffer, int n) override;
  int Scanf(const char* format, void* output) override;

 private:
  FILE* file_;
  uint8_t owns_;
};

class CIOManagerMem : public CIOManager {
 public:
  // Without a buffer and with a length above 0, an owned buffer of that length (rounded up as Grow
  // does) is allocated and counts as holding `length` bytes, for the caller to fill.
  CIOManagerMem(uint8_t* buffer = nullptr, int64_t length = 0);
  ~CIOManagerMem() override;
  CIOManagerMem(const CIOManagerMem&) = delete;
  CIOManagerMem& operator=(const CIOManagerMem&) = delete;

  // Starts a fresh, empty, owned buffer; fails when a buffer is attached.
  bool Open();
  // With `detach` the stream stops owning the block: the caller frees it with std::free.
  uint8_t* GetBuffer(bool detach = false);
  // Makes room for `needed` bytes in whole 64 KiB blocks, strictly above the need.
  bool Grow(int64_t needed);
  int64_t GetCapacity() const { return capacity_; }

  bool Close() override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override;
  int64_t Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(uint8_t byte) override;
  int GetC() override;
  char* GetS(char* buffer, int n) override;
  int Scanf(const char* format, void* output) override;

  static constexpr int64_t kBlock = 65536;

 private:
  void Drop();

  uint8_t* buffer_ = nullptr;
  int64_t position_ = 0;
  uint8_t owns_ = 0;
  int64_t end_ = 0;
  int64_t capacity_ = 0;
};
