#include "formats/jpg.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/format_io.h"
#include "formats/save_file.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr size_t kBlockBytes = 4096;

// Rows handed to the library per call: two of its largest row groups (16 rows with 2x2 subsampling).
constexpr int kRowsPerCall = 32;

// Most pixels one byte of a JPEG can hold. With Huffman coding every 8 x 8 block of the component
// with the largest sampling factors costs at least one bit in its DC scan (two in a sequential
// scan), so a complete file never holds more than 512 pixels a byte; the factor 16 above that lets
// a file cut off early still load. The adaptive arithmetic coder has no such floor (a flat grey
// 16384 x 16384 picture takes 125 bytes, 2.1 million pixels a byte): its bound only stops the
// absurd, and the buffer limits and the library's memory ceiling hold such files.
constexpr int64_t kHuffmanPixelsPerByte = 512 * 16;
constexpr int64_t kArithmeticPixelsPerByte = int64_t(1) << 24;

// The library's own working memory (a progressive picture's coefficients, 2 bytes a sample) stays
// below this: a picture of the largest surface with 4:2:0 chroma fits; more runs out as no memory.
constexpr long kLibraryMemory = 3L * kMaxSurfacePixels;

// The library's working memory when a picture is only read for its thumbnail: a progressive
// picture's coefficients of up to about 32 million pixels with 4:2:0 chroma; larger ones fail as no
// memory rather than take hundreds of megabytes for 128 x 128 pixels.
constexpr long kReducedLibraryMemory = 96L << 20;

// The library's error manager with a jump target: a library error never aborts the process.
struct JpgError {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  JpgError* err = reinterpret_cast<JpgError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}

// Warnings (a truncated file, for one) are not printed.
void SilentMessage(j_common_ptr) {}

// The source and destination manager over a CIOManager, in 4,096-byte blocks.
struct CxFileJpg {
  jpeg_destination_mgr dest;
  jpeg_source_mgr src;
  CIOManager* stream;
  JOCTET* buffer;
  uint8_t startOfFile;
};

CxFileJpg* FromSource(j_decompress_ptr cinfo) {
  return reinterpret_cast<CxFileJpg*>(reinterpret_cast<char*>(cinfo->src) - offsetof(CxFileJpg, src));
}
CxFileJpg* FromDest(j_compress_ptr cinfo) { return reinterpret_cast<CxFileJpg*>(cinfo->dest); }

void InitSource(j_decompress_ptr cinfo) { FromSource(cinfo)->startOfFile = 1; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  CxFileJpg* m = FromSource(cinfo);
  size_t n = m->stream->Read(m->buffer, 1, kBlockBytes);
  if (n == 0) {
    if (m->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // An end-of-image marker ends a truncated file; the library fills the missing rows.
    m->buffer[0] = 0xFF;
    m->buffer[1] = JPEG_EOI;
    n = 2;
  }
  m->src.next_input_byte = m->buffer;
  m->src.bytes_in_buffer = n;
  m->startOfFile = 0;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  CxFileJpg* m = FromSource(cinfo);
  while (count > static_cast<long>(m->src.bytes_in_buffer)) {
    count -= static_cast<long>(m->src.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  m->src.next_input_byte += count;
  m->src.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
  CxFileJpg* m = FromDest(cinfo);
  m->dest.next_output_byte = m->buffer;
  m->dest.free_in_buffer = kBlockBytes;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  CxFileJpg* m = FromDest(cinfo);
  if (m->stream->Write(m->buffer, 1, kBlockBytes) != kBlockBytes) ERREXIT(cinfo, JERR_FILE_WRITE);
  m->dest.next_output_byte = m->buffer;
  m->dest.free_in_buffer = kBlockBytes;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  CxFileJpg* m = FromDest(cinfo);
  const size_t n = kBlockBytes - m->dest.free_in_buffer;
  if (n > 0 && m->stream->Write(m->buffer, 1, n) != n) ERREXIT(cinfo, JERR_FILE_WRITE);
  m->stream->Flush();
  if (m->stream->Error()) ERREXIT(cinfo, JERR_FILE_WRITE);
}

CxFileJpg* NewManager(CIOManager* stream) {
  CxFileJpg* m = new (std::nothrow) CxFileJpg{};
  if (!m) return nullptr;
  m->buffer = static_cast<JOCTET*>(std::malloc(kBlockBytes));
  if (!m->buffer) {
    delete m;
    return nullptr;
  }
  m->stream = stream;
  m->src.init_source = InitSource;
  m->src.fill_input_buffer = FillInputBuffer;
  m->src.skip_input_data = SkipInputData;
  m->src.resync_to_restart = jpeg_resync_to_restart;
  m->src.term_source = TermSource;
  m->dest.init_destination = InitDestination;
  m->dest.empty_output_buffer = EmptyOutputBuffer;
  m->dest.term_destination = TermDestination;
  return m;
}

void FreeManager(CxFileJpg* m) {
  if (!m) return;
  std::free(m->buffer);
  delete m;
}

// Everything one decode or encode needs, on the heap and plain, so a jump back to the entry skips
// no destructor.
struct DecodeCtx {
  jpeg_decompress_struct cinfo;
  JpgError err;
  CxFileJpg* manager;
  CSurfaceData* surface;
};

struct EncodeCtx {
  jpeg_compress_struct cinfo;
  JpgError err;
  CxFileJpg* manager;
  CSurfaceData* surface;
};

uint16_t DensityOf(float dpi) {
  if (!(dpi >= 0)) return 0;
  if (dpi >= 65535.0f) return 65535;
  return static_cast<uint16_t>(dpi);
}

// One row of the library's output (`samples` components a pixel) as B, G, R, A.
void RowToBgra(const JSAMPLE* p, uint8_t* d, int width, int components, int samples) {
  if (components == 4 && samples == 4) {
    // CMYK as Adobe applications store it (inverted).
    for (int x = 0; x < width; ++x, p += 4, d += 4) {
      const int k = p[3];
      d[0] = static_cast<uint8_t>(p[2] * k / 255);
      d[1] = static_cast<uint8_t>(p[1] * k / 255);
      d[2] = static_cast<uint8_t>(p[0] * k / 255);
      d[3] = 255;
    }
  } else if (samples == 3) {
    for (int x = 0; x < width; ++x, p += 3, d += 4) {
      d[0] = p[2];
      d[1] = p[1];
      d[2] = p[0];
      d[3] = 255;
    }
  } else if (samples == 1) {
    for (int x = 0; x < width; ++x, d += 4) {
      d[0] = d[1] = d[2] = p[x];
      d[3] = 255;
    }
  }
}

// Reads the started decode row by row into `out` (target width x height), each target pixel the
// mean of the source pixels that fall on it; only one source row is held at a time. The buffers
// come from the library's image pool, so a library error frees them.
void ReadAveraged(j_decompress_ptr cinfo, CSurfaceData* out, bool direct, int components) {
  const int sw = static_cast<int>(cinfo->output_width), sh = static_cast<int>(cinfo->output_height);
  const int tw = out->GetWidth(), th = out->GetHeight();
  const int samples = cinfo->output_components;
  auto* common = reinterpret_cast<j_common_ptr>(cinfo);
  JSAMPARRAY raw = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(sw * (direct ? 4 : samples)), 1);
  auto* bgra = static_cast<uint8_t*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, size_t(sw) * 4));
  auto* sums = static_cast<uint64_t*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, size_t(tw) * 3 * 8));
  auto* columns = static_cast<int*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, size_t(sw) * sizeof(int)));
  auto* counts = static_cast<int64_t*>((*cinfo->mem->alloc_large)(common, JPOOL_IMAGE, size_t(tw) * 8));
  std::memset(sums, 0, size_t(tw) * 3 * 8);
  std::memset(counts, 0, size_t(tw) * 8);
  for (int x = 0; x < sw; ++x) {
    columns[x] = static_cast<int>(int64_t(x) * tw / sw);
    ++counts[columns[x]];
  }
  int64_t bandRows = 0;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    jpeg_read_scanlines(cinfo, raw, 1);
    const uint8_t* p = raw[0];
    if (!direct) {
      RowToBgra(raw[0], bgra, sw, components, samples);
      p = bgra;
    }
    for (int x = 0; x < sw; ++x, p += 4) {
      uint64_t* sum = sums + size_t(columns[x]) * 3;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
    }
    ++bandRows;
    const int ty = static_cast<int>(int64_t(y) * th / sh);
    const bool bandEnds = y + 1 == sh || static_cast<int>(int64_t(y + 1) * th / sh) != ty;
    if (!bandEnds) continue;
    uint8_t* d = out->GetRowPtr(ty);
    for (int x = 0; x < tw; ++x, d += 4) {
      const uint64_t n = uint64_t(std::max<int64_t>(counts[x] * bandRows, 1));
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sums[x * 3 + c] + n / 2) / n);
      d[3] = 255;
    }
    std::memset(sums, 0, size_t(tw) * 3 * 8);
    bandRows = 0;
  }
}

}  // namespace

CFormat_JPG::CFormat_JPG() : progress_(new CProgressBarLoading()), quality_(80) {}

CFormat_JPG::~CFormat_JPG() { delete progress_; }

void CFormat_JPG::SetQuality(int16_t quality) {
  if (quality <= 0) quality = 80;
  if (quality > 100) quality = 100;
  quality_ = quality;
}

int CFormat_JPG::LoadReduced(CSurfaceData*& out, const char* path, int side) {
  reduceSide_ = std::max(side, 1);
  const int result = Load(out, path);
  reduceSide_ = 0;
  return result;
}

int CFormat_JPG::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return DecodeJpeg(out, &file);
}

int CFormat_JPG::DecodeBytes(CSurfaceData*& out, CIOManager* in, int64_t length) {
  // Never more than the source still holds, whatever the caller's length says.
  const int64_t size = in->Size();
  const int64_t here = in->Tell();
  if (size >= 0 && here >= 0) length = std::min(length, std::max<int64_t>(size - here, 0));
  if (length < 0) length = 0;
  CIOManagerMem mem(nullptr, length);
  if (length > 0 && !mem.GetBuffer()) return FMT_ERR_NOMEM;
  const size_t got = length > 0 ? in->Read(mem.GetBuffer(), 1, static_cast<size_t>(length)) : 0;
  // Only the bytes that came: a short source decodes as a truncated file.
  CIOManagerMem bytes(mem.GetBuffer(), static_cast<int64_t>(got));
  return DecodeJpeg(out, &bytes);
}

int CFormat_JPG::LoadAt(CSurfaceData*& out, const char* path, int64_t offset, int64_t length) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  if (offset < 0 || !file.Seek(offset, 0)) return FMT_ERR_OPEN;
  try {
    return DecodeBytes(out, &file, length);
  } catch (...) {
    return FMT_ERR_READ;
  }
}

int CFormat_JPG::LoadStream(CSurfaceData*& out, CIOManager* in, int64_t offset, int64_t length) {
  if (!in) return FMT_ERR_OPEN;
  if (offset != 0) in->Seek(offset, 1);
  try {
    return DecodeBytes(out, in, length);
  } catch (...) {
    return FMT_ERR_READ;
  }
}

int CFormat_JPG::Save(CSurfaceData*& surface, const char* path) {
  if (!surface) return FMT_ERR_WRITE;
  try {
    CSaveFile file(path);
    if (!file.IsOpen()) return FMT_ERR_OPEN;
    const int result = EncodeJpeg(surface, &file.Stream());
    if (!file.Commit(result == FMT_OK)) return result == FMT_OK ? FMT_ERR_WRITE : result;
    return result;
  } catch (...) {
    return FMT_ERR_WRITE;
  }
}

int CFormat_JPG::SaveMemory(CSurfaceData*& surface, uint8_t*& outBuffer, int64_t& outLength) {
  outBuffer = nullptr;
  outLength = 0;
  CIOManagerMem mem;
  if (!mem.Open()) return FMT_ERR_WRITE;
  const int result = EncodeJpeg(surface, &mem);
  if (result != FMT_OK) return result;
  const int64_t size = mem.Size();
  outBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 8];
  if (!outBuffer) return FMT_ERR_WRITE;
  std::memcpy(outBuffer, mem.GetBuffer(), static_cast<size_t>(size));
  outLength = size;
  return FMT_OK;
}

int CFormat_JPG::DecodeJpeg(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  try {
    return DecodeRun(out, stream);
  } catch (...) {
    return FMT_ERR_READ;
  }
}

int CFormat_JPG::EncodeJpeg(CSurfaceData*& surface, CIOManager* stream) {
  if (!stream || !surface) return FMT_ERR_WRITE;
  try {
    return EncodeRun(surface, stream);
  } catch (...) {
    return FMT_ERR_WRITE;
  }
}

int CFormat_JPG::DecodeRun(CSurfaceData*& out, CIOManager* stream) {
  DecodeCtx* ctx = new (std::nothrow) DecodeCtx{};
  if (!ctx) return FMT_ERR_NOMEM;
  ctx->manager = NewManager(stream);
  if (!ctx->manager) {
    delete ctx;
    return FMT_ERR_NOMEM;
  }
  j_decompress_ptr cinfo = &ctx->cinfo;
  cinfo->err = jpeg_std_error(&ctx->err.pub);
  ctx->err.pub.error_exit = ErrorExit;
  ctx->err.pub.output_message = SilentMessage;
  int result = FMT_OK;

  if (setjmp(ctx->err.jump)) {
    // A library error: what was decoded so far stays in the caller's surface.
    const int code = ctx->err.pub.msg_code;
    const bool noMemory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
    if (ctx->surface) ctx->surface->UnmapPixels();
    jpeg_destroy_decompress(&ctx->cinfo);
    FreeManager(ctx->manager);
    delete ctx;
    progress_->End();
    return noMemory ? FMT_ERR_NOMEM : FMT_ERR_DECODE;
  }
  progress_->Begin();
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kLibraryMemory;
  cinfo->src = &ctx->manager->src;
  jpeg_read_header(cinfo, TRUE);

  const int components = cinfo->num_components;
  // Three-component images go straight into B, G, R, A rows (the library sets A to 255); the
  // others are converted row by row from the library's default output.
  const bool direct = cinfo->out_color_space == JCS_RGB;
  if (direct) cinfo->out_color_space = JCS_EXT_BGRA;

  // A reduced read: the library's scaled decoding takes the largest step down (1/2, 1/4, 1/8) that
  // still leaves the fitted size, and the rows are averaged into a surface of that size.
  int fittedWidth = 0, fittedHeight = 0;
  const bool reduce = reduceSide_ > 0 && std::max(cinfo->image_width, cinfo->image_height) > JDIMENSION(reduceSide_);
  if (reduceSide_ > 0) cinfo->mem->max_memory_to_use = kReducedLibraryMemory;
  if (reduce) {
    FittedSize(cinfo->image_width, cinfo->image_height, reduceSide_, fittedWidth, fittedHeight);
    const JDIMENSION longer = std::max(cinfo->image_width, cinfo->image_height);
    unsigned denominator = 8;
    while (denominator > 1 && longer / denominator < JDIMENSION(reduceSide_)) denominator /= 2;
    cinfo->scale_num = 1;
    cinfo->scale_denom = denominator;
  }

  const int64_t pixels = int64_t(cinfo->image_width) * cinfo->image_height;
  const int64_t fileBytes = stream->Size();
  if (!CSurfaceData::SizeAllowed(cinfo->image_width, cinfo->image_height)) {
    result = FMT_ERR_NOMEM;
  } else if (fileBytes >= 0 &&
             !PlausibleBytes(pixels, fileBytes,
                             cinfo->arith_code ? kArithmeticPixelsPerByte : kHuffmanPixelsPerByte)) {
    // More pixels than the file's bytes can encode: refused before anything is allocated.
    result = FMT_ERR_DECODE;
  } else if (sizeCheck_ && !sizeCheck_(cinfo->image_width, cinfo->image_height)) {
    result = FMT_ERR_NOMEM;  // the caller cannot take an image of this size
  } else if (reduce) {
    jpeg_start_decompress(cinfo);
    try {
      ctx->surface = new CSurfaceData(fittedWidth, fittedHeight, 4, CMemManager::ModeRam);
    } catch (...) {
      ctx->surface = nullptr;
    }
    if (!ctx->surface) {
      result = FMT_ERR_NOMEM;
    } else {
      out = ctx->surface;
      ReadAveraged(cinfo, ctx->surface, direct, components);
      jpeg_finish_decompress(cinfo);
    }
  } else {
    jpeg_start_decompress(cinfo);
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    try {
      ctx->surface = new CSurfaceData(width, height, 4, CMemManager::ModeAuto);
    } catch (...) {
      ctx->surface = nullptr;
    }
    if (!ctx->surface) {
      result = FMT_ERR_NOMEM;
    } else {
      CSurfaceData* s = ctx->surface;
      out = s;
      // Resolution from the JFIF density fields.
      const float dx = cinfo->X_density, dy = cinfo->Y_density;
      switch (cinfo->density_unit) {
        case 0:
          if (dx > 0 && dy > 0) s->SetDpi(s->GetDpi().first, s->GetDpi().first * dy / dx);
          break;
        case 2:
          s->SetDpi(static_cast<float>(dx * 2.54 + 0.5), static_cast<float>(dy * 2.54 + 0.5));
          if (dx == 0 || dy == 0) s->SetDpi(0, 0);
          break;
        default:
          s->SetDpi(dx, dy);
          break;
      }
      const int sampleComponents = cinfo->output_components;
      JSAMPARRAY rowBuffer = direct ? nullptr
          : (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                        static_cast<JDIMENSION>(width * sampleComponents), 1);
      s->MapPixels();
      while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        progress_->SetProgress(y, height);
        uint8_t* d = s->GetRowPtr(y);
        if (direct) {
          // Up to a row group of the library per call, each row straight into its place.
          JSAMPROW rows[kRowsPerCall];
          const int n = std::min(kRowsPerCall, height - y);
          for (int i = 0; i < n; ++i) rows[i] = s->GetRowPtr(y + i);
          jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(n));
          continue;
        }
        jpeg_read_scanlines(cinfo, rowBuffer, 1);
        RowToBgra(rowBuffer[0], d, width, components, sampleComponents);
      }
      s->UnmapPixels();
      jpeg_finish_decompress(cinfo);
    }
  }
  progress_->End();
  jpeg_destroy_decompress(cinfo);
  FreeManager(ctx->manager);
  delete ctx;
  return result;
}

int CFormat_JPG::EncodeRun(CSurfaceData* surface, CIOManager* stream) {
  EncodeCtx* ctx = new (std::nothrow) EncodeCtx{};
  if (!ctx) return FMT_ERR_WRITE;
  ctx->manager = NewManager(stream);
  if (!ctx->manager) {
    delete ctx;
    return FMT_ERR_WRITE;
  }
  ctx->surface = surface;
  j_compress_ptr cinfo = &ctx->cinfo;
  cinfo->err = jpeg_std_error(&ctx->err.pub);
  ctx->err.pub.error_exit = ErrorExit;
  ctx->err.pub.output_message = SilentMessage;

  if (setjmp(ctx->err.jump)) {
    ctx->surface->UnmapPixels();
    jpeg_destroy_compress(&ctx->cinfo);
    FreeManager(ctx->manager);
    delete ctx;
    progress_->End();
    return FMT_ERR_WRITE;
  }
  jpeg_create_compress(cinfo);
  cinfo->dest = &ctx->manager->dest;
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  const bool grey = surface->GetBytesPerPixel() == 1;
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  // Rows go to the library as they are stored: B, G, R and a fourth byte that is dropped, or grey.
  cinfo->input_components = grey ? 1 : 4;
  cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality_, TRUE);
  cinfo->comp_info[0].h_samp_factor = 2;
  cinfo->comp_info[0].v_samp_factor = 2;
  for (int c = 1; c < cinfo->num_components; ++c) {
    cinfo->comp_info[c].h_samp_factor = 1;
    cinfo->comp_info[c].v_samp_factor = 1;
  }
  cinfo->write_JFIF_header = TRUE;
  cinfo->density_unit = 1;
  cinfo->X_density = DensityOf(surface->GetDpi().first);
  cinfo->Y_density = DensityOf(surface->GetDpi().second);
  jpeg_start_compress(cinfo, TRUE);

  progress_->Begin();
  surface->MapPixels();
  while (cinfo->next_scanline < cinfo->image_height) {
    const int y = static_cast<int>(cinfo->next_scanline);
    JSAMPROW rows[kRowsPerCall];
    const int n = std::min(kRowsPerCall, height - y);
    for (int i = 0; i < n; ++i) rows[i] = surface->GetRowPtr(y + i);
    progress_->SetProgress(y + n, height);
    jpeg_write_scanlines(cinfo, rows, static_cast<JDIMENSION>(n));
  }
  surface->UnmapPixels();
  progress_->End();
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  FreeManager(ctx->manager);
  delete ctx;
  return FMT_OK;
}
