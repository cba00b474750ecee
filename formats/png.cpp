/*
 * Decodes PNG streams into 4-byte B, G, R, A surfaces and encodes surfaces back, using libpng's
 * row interface. The entry points open or position a stream and pass it to ReadPngStream or
 * WritePng, which turn exceptions into error codes around ReadRun and WriteRun. A PngCtx created
 * for each run is what the libpng callbacks and the error path share. A libpng failure leaves
 * through ErrorFn, which jumps back to the setjmp in the run, where the context tells what has to
 * be released.
 */
#include "formats/png.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/format_io.h"
#include "formats/save_file.h"

namespace {

// Deflate never yields more than 1,032 bytes a byte (a 258-byte match in two one-bit codes); twice
// that bounds the filtered rows (one filter byte and the packed samples of each row) a PNG's
// remaining bytes can hold.
constexpr int64_t kInflatedPerByte = 2 * 1032;

// Everything one decode or encode needs, plain and on the heap, so a jump back skips no destructor.
struct PngCtx {
  png_structp png;
  png_infop info;
  CIOManager* stream;
  // When reading, the surface this run still owns and must delete on failure; when writing, the
  // caller's surface, which is never deleted here.
  CSurfaceData* surface;
  uint8_t* row;         // the writer's row for 1-byte surfaces
  bool streamFailed;    // a short read or write, as opposed to bad data
  bool begun;           // the progress display is showing
};

// libpng requires that its error handler never return, so this jumps to the setjmp of the run in
// progress.
void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningFn(png_structp, png_const_charp) {}

void ReadFn(png_structp png, png_bytep data, size_t length) {
  PngCtx* ctx = static_cast<PngCtx*>(png_get_io_ptr(png));
  // libpng cannot take a partial read, so anything short of length ends the decode through
  // ErrorFn.
  if (!ctx->stream || ctx->stream->Read(data, 1, length) != length) {
    ctx->streamFailed = true;
    png_error(png, "Read Error");
  }
}

void WriteFn(png_structp png, png_bytep data, size_t length) {
  PngCtx* ctx = static_cast<PngCtx*>(png_get_io_ptr(png));
  if (ctx->stream->Write(data, 1, length) != length) {
    ctx->streamFailed = true;
    png_error(png, "Write Error");
  }
}

void FlushFn(png_structp png) {
  PngCtx* ctx = static_cast<PngCtx*>(png_get_io_ptr(png));
  if (!ctx->stream->Flush()) {
    ctx->streamFailed = true;
    png_error(png, "Write Error");
  }
}

// Widens one decoded row, held at the start of the surface row, to B, G, R, A in place (from the
// right, so no byte is overwritten before it is read).
void ExpandRow(uint8_t* row, int width, int colourType, const png_color* palette, int paletteCount) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      // Pixel 3 is read from byte 3 and written to bytes 12 to 15, so pixels 0 to 2 are still
      // intact.
      for (int x = width - 1; x >= 0; --x) {
        const uint8_t v = row[x];
        uint8_t* d = row + 4 * x;
        d[0] = d[1] = d[2] = v;
        // Grey without alpha gets 0 in byte 3, as palette pixels do, while RGB pixels get 255.
        d[3] = 0;
      }
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      for (int x = width - 1; x >= 0; --x) {
        // Both bytes are copied out first because source and target overlap at the left end: pixel
        // 0 is read from bytes 0 and 1 and written to bytes 0 to 3.
        const uint8_t v = row[2 * x], a = row[2 * x + 1];
        uint8_t* d = row + 4 * x;
        d[0] = d[1] = d[2] = v;
        d[3] = a;
      }
      break;
    case PNG_COLOR_TYPE_RGB:  // delivered as B, G, R
      for (int x = width - 1; x >= 0; --x) {
        const uint8_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
        uint8_t* d = row + 4 * x;
        d[0] = b, d[1] = g, d[2] = r, d[3] = 255;
      }
      break;
    case PNG_COLOR_TYPE_PALETTE:
      for (int x = width - 1; x >= 0; --x) {
        int i = row[x];
        // An index past the palette takes its last entry: with 16 entries, index 20 becomes 15.
        // With no entries the result is -1, which the test below turns into four zero bytes.
        if (i > paletteCount - 1) i = paletteCount - 1;
        uint8_t* d = row + 4 * x;
        if (i < 0) {
          d[0] = d[1] = d[2] = d[3] = 0;
          continue;
        }
        d[0] = palette[i].blue, d[1] = palette[i].green, d[2] = palette[i].red, d[3] = 0;
      }
      break;
    default:  // RGB with alpha arrives as B, G, R, A already
      break;
  }
}

}  // namespace

CFormat_PNG::CFormat_PNG() : progress_(new CProgressBarLoading()) {}
CFormat_PNG::~CFormat_PNG() { delete progress_; }

int CFormat_PNG::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return ReadPngStream(&file, out);
}

int CFormat_PNG::LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length) {
  (void)length;
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  if (offset < 0 || !file.Seek(offset, 0)) return FMT_ERR_OPEN;
  return ReadPngStream(&file, out);
}

int CFormat_PNG::LoadStream(CSurfaceData*& out, CIOManager* in, int64_t offset, int64_t length) {
  (void)length;
  if (!in) return FMT_ERR_OPEN;
  // The 1 makes the offset relative to the current position; LoadAt passes 0 to count from the
  // start.
  if (offset != 0) in->Seek(offset, 1);
  const int result = ReadPngStream(in, out);
  if (result == FMT_ERR_DECODE) in->Close();
  return result;
}

int CFormat_PNG::Save(CSurfaceData*& surface, const char* path) {
  if (!surface) return FMT_ERR_WRITE;
  try {
    CSaveFile file(path);
    if (!file.IsOpen()) return FMT_ERR_OPEN;
    const int result = WritePng(&file.Stream(), surface);
    // Commit is told whether encoding succeeded. A failed commit becomes FMT_ERR_WRITE only after
    // a good encode; otherwise the encoder's own error is returned.
    if (!file.Commit(result == FMT_OK)) return result == FMT_OK ? FMT_ERR_WRITE : result;
    return result;
  } catch (...) {
    return FMT_ERR_WRITE;
  }
}

int CFormat_PNG::ReadPngStream(CIOManager* in, CSurfaceData*& out) {
  try {
    return ReadRun(in, out);
  } catch (...) {
    return FMT_ERR_READ;
  }
}

int CFormat_PNG::WritePng(CIOManager* out, CSurfaceData* surface) {
  if (!out || !surface) return FMT_ERR_WRITE;
  try {
    return WriteRun(out, surface);
  } catch (...) {
    return FMT_ERR_WRITE;
  }
}

int CFormat_PNG::ReadRun(CIOManager* in, CSurfaceData*& out) {
  // The empty braces zero the pointers and flags, so the cleanup code can tell what was never
  // created.
  PngCtx* ctx = new (std::nothrow) PngCtx{};
  if (!ctx) return FMT_ERR_NOMEM;
  ctx->stream = in;
  ctx->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, ErrorFn, WarningFn);
  if (ctx->png) ctx->info = png_create_info_struct(ctx->png);
  if (!ctx->png || !ctx->info) {
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    delete ctx;
    return FMT_ERR_NOMEM;
  }
  int result = FMT_OK;

  // A libpng call below that fails comes back here. This branch relies on ctx, which is not
  // reassigned after setjmp; locals changed later have indeterminate values after the jump. The
  // caller's out is untouched.
  if (setjmp(png_jmpbuf(ctx->png))) {
    // Bad data or a short file: nothing half-decoded is handed out.
    if (ctx->surface) ctx->surface->UnmapPixels();
    delete ctx->surface;
    if (ctx->begun) progress_->End();
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    delete ctx;
    return FMT_ERR_DECODE;
  }
  png_structp png = ctx->png;
  png_infop info = ctx->info;
  png_set_read_fn(png, ctx, ReadFn);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  // Taken before any transformation is set, so this is the size of the rows as stored: an 8-bit
  // RGB image 100 pixels wide has 301 bytes a row with the filter byte.
  const int64_t filteredBytes = (int64_t(png_get_rowbytes(png, info)) + 1) * height;
  // png_read_info has stopped at the first image data chunk, so size - here leaves out the header
  // and the chunks before the pixels. If either value is negative the plausibility check is left
  // out.
  const int64_t size = in->Size(), here = in->Tell();
  if (!CSurfaceData::SizeAllowed(width, height)) {
    result = FMT_ERR_NOMEM;
  } else if (size >= 0 && here >= 0 && !PlausibleBytes(filteredBytes, size - here, kInflatedPerByte)) {
    // More rows than the compressed data left in the stream can inflate to: refused before anything
    // is allocated.
    result = FMT_ERR_DECODE;
  } else if (sizeCheck_ && !sizeCheck_(width, height)) {
    result = FMT_ERR_NOMEM;  // the caller cannot take an image of this size
  } else {
    if (depth == 16) png_set_strip_16(png);  // the high byte of each sample
    if (depth < 8) {
      // Grey levels are scaled to 0..255; palette indexes stay indexes.
      if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
      else png_set_packing(png);
    }
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    // Must follow the png_set calls: it makes png_get_rowbytes report the transformed row, which
    // the next line checks against the 4 bytes a pixel that a surface row holds.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > static_cast<size_t>(width) * 4) png_error(png, "unexpected row size");

    png_colorp palette = nullptr;
    int paletteCount = 0;
    // The palette belongs to info, so it may be used only until png_destroy_read_struct.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &palette, &paletteCount);

    // Caught here so that the context and the libpng structures are still released below; the
    // handler in ReadPngStream could not reach them.
    try {
      ctx->surface = new CSurfaceData(static_cast<int>(width), static_cast<int>(height), 4, CMemManager::ModeAuto);
    } catch (...) {
      ctx->surface = nullptr;
    }
    if (!ctx->surface) {
      result = FMT_ERR_NOMEM;
    } else {
      CSurfaceData* s = ctx->surface;
      png_uint_32 px = 0, py = 0;
      int unit = 0;
      if (png_get_pHYs(png, info, &px, &py, &unit)) {
        // The added half makes a later truncation round to nearest: 2835 pixels per metre gives
        // 72.009 + 0.5 = 72.509, which WriteRun stores as 72.
        if (unit == PNG_RESOLUTION_METER)
          s->SetDpi(static_cast<float>(px * 0.0254 + 0.5), static_cast<float>(py * 0.0254 + 0.5));
        else
          s->SetDpi(static_cast<float>(px), static_cast<float>(py));
        // Without this a zero density per metre would come out as 0.5.
        if (px == 0 || py == 0) s->SetDpi(0, 0);
      }
      progress_->Begin();
      ctx->begun = true;
      s->MapPixels();
      const int h = static_cast<int>(height), w = static_cast<int>(width);
      // Interlaced images gather every pass in the rows before they are widened.
      for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
          // With several passes this loop goes through the rows repeatedly, so progress is
          // reported in the widening loop instead.
          if (passes == 1) progress_->SetProgress(y, h);
          // In later passes libpng merges new pixels into what the row already holds, in the
          // narrow decoded layout, which widening between passes would destroy.
          png_read_row(png, s->GetRowPtr(y), nullptr);
          if (passes == 1) ExpandRow(s->GetRowPtr(y), w, colourType, palette, paletteCount);
        }
      if (passes > 1)
        for (int y = 0; y < h; ++y) {
          progress_->SetProgress(y, h);
          ExpandRow(s->GetRowPtr(y), w, colourType, palette, paletteCount);
        }
      png_read_end(png, nullptr);
      s->UnmapPixels();
      // Handed over only after png_read_end, the last call that can jump. Clearing ctx->surface
      // ends the run's ownership.
      out = s;
      ctx->surface = nullptr;
    }
  }
  if (ctx->begun) progress_->End();
  png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
  delete ctx;
  return result;
}

int CFormat_PNG::WriteRun(CIOManager* out, CSurfaceData* surface) {
  PngCtx* ctx = new (std::nothrow) PngCtx{};
  if (!ctx) return FMT_ERR_WRITE;
  ctx->stream = out;
  ctx->surface = surface;
  const int width = surface->GetWidth(), height = surface->GetHeight();
  // Surfaces that are not 1 byte a pixel are passed to libpng as 4-byte rows without conversion.
  const bool grey = surface->GetBytesPerPixel() == 1;
  if (grey) {
    ctx->row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * 4 + 8));
    if (!ctx->row) {
      tvx::os::Ui().MessageBox("OUT OF MEMORY", "WARNING");
      delete ctx;
      return FMT_ERR_WRITE;
    }
  }
  ctx->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, ctx, ErrorFn, WarningFn);
  if (ctx->png) ctx->info = png_create_info_struct(ctx->png);
  if (!ctx->png || !ctx->info) {
    png_destroy_write_struct(&ctx->png, &ctx->info);
    std::free(ctx->row);
    delete ctx;
    return FMT_ERR_WRITE;
  }
  if (setjmp(png_jmpbuf(ctx->png))) {
    // streamFailed separates a write or flush that failed from an error raised by libpng itself.
    const int result = ctx->streamFailed ? FMT_ERR_WRITE : FMT_ERR_DECODE;
    ctx->surface->UnmapPixels();
    png_destroy_write_struct(&ctx->png, &ctx->info);
    std::free(ctx->row);
    if (ctx->begun) progress_->End();
    delete ctx;
    return result;
  }
  png_structp png = ctx->png;
  png_infop info = ctx->info;
  png_set_write_fn(png, ctx, WriteFn, FlushFn);
  const bool greyFile = grey && greyOutput_;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               greyFile ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  auto whole = [](float dpi) -> png_uint_32 {
    // The negated test also catches NaN, which has no valid integer conversion. The upper limit is
    // the largest value a PNG integer may hold.
    if (!(dpi >= 0)) return 0;
    if (dpi >= 2147483647.0f) return 2147483647u;
    return static_cast<png_uint_32>(dpi);
  };
  png_set_pHYs(png, info, whole(surface->GetDpi().first), whole(surface->GetDpi().second), PNG_RESOLUTION_UNKNOWN);
  png_set_bgr(png);  // rows are B, G, R, A; the file holds R, G, B, A
  png_write_info(png, info);
  progress_->Begin();
  ctx->begun = true;
  surface->MapPixels();
  for (int y = 0; y < height; ++y) {
    progress_->SetProgress(y, height);
    uint8_t* row = surface->GetRowPtr(y);
    if (grey && !greyFile) {
      // One grey byte fills all four channels, alpha included: 200 becomes 200, 200, 200, 200. The
      // surface itself stays unchanged.
      for (int x = 0; x < width; ++x) std::memset(ctx->row + 4 * x, row[x], 4);
      row = ctx->row;
    }
    png_write_row(png, row);
  }
  surface->UnmapPixels();
  png_write_end(png, info);
  progress_->End();
  png_destroy_write_struct(&ctx->png, &ctx->info);
  std::free(ctx->row);
  delete ctx;
  return FMT_OK;
}
