// Helpers the readers and writers of the smaller formats share: a byte reader over an untrusted
// stream, surface creation within the buffer limits, and a checked writer into a save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/surface_data.h"

// Reads from a stream that may end at any byte: a read past the end gives zeros and marks the
// reader short, so a decoder never sees stale bytes and can tell a truncated file.
class CByteReader {
 public:
  explicit CByteReader(CIOManager* stream) : stream_(stream) {}

  int GetC();  // the next byte, or -1 at the end (marks the reader short)
  uint8_t U8() { const int c = GetC(); return c < 0 ? 0 : static_cast<uint8_t>(c); }
  uint16_t U16le();
  uint16_t U16be();
  uint32_t U32le();
  uint32_t U32be();
  // Reads n bytes; what the stream does not hold is zero-filled. Returns the bytes that came.
  size_t Read(void* destination, size_t n);
  // Moves forward n bytes, never beyond the end of the stream.
  bool Skip(int64_t n);
  // Moves to a position within the stream and clears the short mark.
  bool SeekTo(int64_t position);
  int64_t Tell() { return stream_->Tell(); }
  int64_t Size();
  int64_t Left();  // bytes between the position and the end
  bool Short() const { return short_; }
  CIOManager* Stream() const { return stream_; }

 private:
  CIOManager* stream_;
  int64_t size_ = -2;
  bool short_ = false;
};

// A new 4-byte surface of the file's size in `out`: FMT_OK, or FMT_ERR_NOMEM beyond the buffer limits
// or when no storage can be had.
int CreateSurface(CSurfaceData*& out, int64_t width, int64_t height);

// True when `units` decoded units (pixels or samples) can come from the bytes the stream has left,
// given the most units one byte of the format can ever yield: a tiny file cannot ask for a huge buffer.
bool PlausibleSize(CByteReader& in, int64_t units, int64_t unitsPerByte);
// The same test for `bytes` encoded bytes, for readers that hand the stream to a library.
bool PlausibleBytes(int64_t units, int64_t bytes, int64_t unitsPerByte);

// The size of a width x height picture scaled so that its longer side is `side` (truncated; at least
// one pixel across), as fitted loads and thumbnails make it.
void FittedSize(int64_t width, int64_t height, int side, int& fittedWidth, int& fittedHeight);

// Keeps a surface's rows mapped while a decoder or encoder walks them.
class CPixelsMapped {
 public:
  explicit CPixelsMapped(const CSurfaceData* s) : s_(s) { if (s_) s_->MapPixels(); }
  ~CPixelsMapped() { if (s_) s_->UnmapPixels(); }
  CPixelsMapped(const CPixelsMapped&) = delete;
  CPixelsMapped& operator=(const CPixelsMapped&) = delete;

 private:
  const CSurfaceData* s_;
};

// Collects bytes and writes them to a stream, remembering whether every write went through.
class CByteWriter {
 public:
  explicit CByteWriter(CIOManager* stream) : stream_(stream) {}
  void Put(uint8_t b) { buffer_.push_back(b); if (buffer_.size() >= kChunk) Flush(); }
  void Put16le(uint32_t v) { Put(v & 0xFF); Put((v >> 8) & 0xFF); }
  void Put(const void* data, size_t n);
  void Text(const char* text);
  bool Flush();
  bool Ok() const { return ok_; }

 private:
  static constexpr size_t kChunk = 65536;
  CIOManager* stream_;
  std::vector<uint8_t> buffer_;
  bool ok_ = true;
};
