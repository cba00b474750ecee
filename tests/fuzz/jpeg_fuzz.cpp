// The JPEG reader over a memory stream.
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "formats/jpg.h"
#include "fuzz/fuzz_limits.h"

namespace {
struct Jump {
  // Must stay the first member: Exit casts the jpeg_error_mgr pointer in c->err back to Jump.
  jpeg_error_mgr pub;
  jmp_buf at;
};
// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// HeaderSize, which cleans up and reports false.
void Exit(j_common_ptr c) { longjmp(reinterpret_cast<Jump*>(c->err)->at, 1); }
void Quiet(j_common_ptr) {}

// The picture's size from its frame header, or false when the header does not read.
bool HeaderSize(const uint8_t* data, size_t size, uint64_t& w, uint64_t& h) {
  jpeg_decompress_struct c;
  Jump err;
  c.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = Exit;
  err.pub.output_message = Quiet;
  if (setjmp(err.at)) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
  jpeg_read_header(&c, TRUE);
  w = c.image_width, h = c.image_height;
  jpeg_destroy_decompress(&c);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t w = 0, h = 0;
  // Only a header that reads and declares too many pixels is skipped: 2048 x 2048 still runs, 2049
  // x 2048 does not. Input with an unreadable header goes on to the decoder.
  if (size > 0 && HeaderSize(data, size, w, h) && !fuzz::Small(w, h)) return 0;
  CFormat_JPG jpg;
  CIOManagerMem mem(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CSurfaceData* out = nullptr;
  jpg.DecodeJpeg(out, &mem);
  delete out;
  return 0;
}
