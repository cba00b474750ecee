#include "formats/camera_raw.h"

#include <libraw/libraw.h>

#include <memory>
#include <new>

#include "formats/format_io.h"
#include "formats/jpg.h"

namespace {

// LibRaw reads the file through our stream.
class CRawStream : public LibRaw_abstract_datastream {
 public:
  explicit CRawStream(CIOManager* s) : s_(s) {}
  int valid() override { return s_ != nullptr; }
  int read(void* buffer, size_t size, size_t count) override { return static_cast<int>(s_->Read(buffer, size, count)); }
  int seek(INT64 offset, int origin) override { return s_->Seek(offset, origin) ? 0 : -1; }
  INT64 tell() override { return s_->Tell(); }
  INT64 size() override { return s_->Size(); }
  int get_char() override { return s_->GetC(); }
  char* gets(char* buffer, int n) override { return s_->GetS(buffer, n); }
  int scanf_one(const char* format, void* out) override { return s_->Scanf(format, out); }
  int eof() override { return s_->Eof() ? 1 : 0; }
  void* make_jas_stream() override { return nullptr; }
  const char* fname() override { return "ImageRAW"; }

 private:
  CIOManager* s_;
};

// Data errors are not printed; the decode goes on as far as it gets.
void SilentDataError(void*, const char*, const int) {}

int CodeOf(int rc) {
  switch (rc) {
    case LIBRAW_SUCCESS: return FMT_OK;
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_MEMPOOL_OVERFLOW:
    case LIBRAW_TOO_BIG: return FMT_ERR_NOMEM;
    case LIBRAW_NOT_IMPLEMENTED: return FMT_ERR_UNSUPPORTED;
    default: return FMT_ERR_DECODE;
  }
}

// Most pixels a byte of a raw file ever holds. The best the decoder's codecs reach on a flat
// picture is about 516 (deflate of 16-bit float samples) and 512 (lossy JPEG tiles); real sensor
// data stays far below. Four times that refuses no valid file.
constexpr int64_t kRawPixelsPerByte = 2048;
// Thumbnails are JPEG streams (whose reader applies its own bound once the stream is out) or bitmaps
// that are stored whole or nearly; neither holds more pixels a byte of the file than a JPEG can.
constexpr int64_t kThumbnailPixelsPerByte = 512 * 16;

std::unique_ptr<LibRaw> NewLibRaw() {
  std::unique_ptr<LibRaw> raw(new (std::nothrow) LibRaw(LIBRAW_OPTIONS_NONE));
  if (raw) raw->set_dataerror_handler(SilentDataError, nullptr);
  return raw;
}

struct MemImage {
  libraw_processed_image_t* image;
  ~MemImage() { if (image) LibRaw::dcraw_clear_mem(image); }
};

// Copies an 8-bit RGB (or grey) image into the surface at twice (or once) its size.
void Fill(CSurfaceData* s, const libraw_processed_image_t* im, bool bgr) {
  const int w = im->width, h = im->height, colors = im->colors;
  const int r = bgr ? 0 : 2, b = bgr ? 2 : 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = im->data + static_cast<size_t>(y) * w * colors;
    uint8_t* d = s->GetRowPtr(y);
    for (int x = 0; x < w; ++x, p += colors, d += 4) {
      d[r] = p[0];
      d[1] = p[colors >= 3 ? 1 : 0];
      d[b] = p[colors >= 3 ? 2 : 0];
      d[3] = 255;
    }
  }
}

// Half-size decodes are enlarged two times: decoded pixels at even rows and columns, every pixel in
// between the average of its two neighbours; the last column and the last row have one neighbour
// and repeat it.
void FillDoubled(CSurfaceData* s, const libraw_processed_image_t* im, bool bgr) {
  const int w = im->width, h = im->height, colors = im->colors;
  const int r = bgr ? 0 : 2, b = bgr ? 2 : 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = im->data + static_cast<size_t>(y) * w * colors;
    uint8_t* d = s->GetRowPtr(2 * y);
    for (int x = 0; x < w; ++x, p += colors) {
      uint8_t* e = d + 8 * x;
      e[r] = p[0];
      e[1] = p[colors >= 3 ? 1 : 0];
      e[b] = p[colors >= 3 ? 2 : 0];
      e[3] = 255;
    }
    for (int x = 0; x < w; ++x) {
      uint8_t* e = d + 8 * x + 4;
      const uint8_t* left = d + 8 * x;
      const uint8_t* right = x + 1 < w ? d + 8 * (x + 1) : left;
      for (int c = 0; c < 3; ++c) e[c] = static_cast<uint8_t>((left[c] + right[c]) / 2);
      e[3] = 255;
    }
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* above = s->GetRowPtr(2 * y);
    const uint8_t* below = y + 1 < h ? s->GetRowPtr(2 * y + 2) : above;
    uint8_t* d = s->GetRowPtr(2 * y + 1);
    for (int i = 0; i < 2 * w * 4; ++i) d[i] = static_cast<uint8_t>((above[i] + below[i]) / 2);
  }
}

}  // namespace

CFormat_RAWEX::CFormat_RAWEX() : progress_(new CProgressBarLoading()) {}

CFormat_RAWEX::~CFormat_RAWEX() { delete progress_; }

int CFormat_RAWEX::LoadFile(CSurfaceData*& out, const char* path, const s_RAWOption* options, bool preview) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  try {
    std::unique_ptr<LibRaw> raw = NewLibRaw();
    if (!raw) return FMT_ERR_NOMEM;
    CRawStream stream(&file);
    progress_->Begin();
    progress_->SetProgress(0, 10);
    const int opened = raw->open_datastream(&stream);
    const int result = Run(out, *raw, opened, file.Size(), options, preview);
    raw->recycle();
    progress_->End();
    return result;
  } catch (const std::bad_alloc&) {
    progress_->End();
    return FMT_ERR_NOMEM;
  } catch (...) {
    progress_->End();
    return FMT_FAILED;
  }
}

int CFormat_RAWEX::Load(CSurfaceData*& out, const char* path, const s_RAWOption* options) {
  return LoadFile(out, path, options, false);
}

int CFormat_RAWEX::LoadPreview(CSurfaceData*& out, const char* path) { return LoadFile(out, path, nullptr, true); }

int CFormat_RAWEX::DecodeBuffer(CSurfaceData*& out, const uint8_t* data, size_t size, const s_RAWOption* options,
                                bool preview) {
  if (!data || size == 0) return FMT_ERR_DECODE;
  try {
    std::unique_ptr<LibRaw> raw = NewLibRaw();
    if (!raw) return FMT_ERR_NOMEM;
    const int opened = raw->open_buffer(const_cast<uint8_t*>(data), size);
    return Run(out, *raw, opened, static_cast<int64_t>(size), options, preview);
  } catch (const std::bad_alloc&) {
    return FMT_ERR_NOMEM;
  } catch (...) {
    return FMT_FAILED;
  }
}

int CFormat_RAWEX::Run(CSurfaceData*& out, LibRaw& raw, int opened, int64_t fileSize, const s_RAWOption* options,
                       bool preview) {
  if (opened == LIBRAW_FILE_UNSUPPORTED) {
    // A file the decoder knows the camera of, but has no decoder for, is unsupported; anything else
    // is not a raw file.
    return raw.imgdata.idata.make[0] ? FMT_ERR_UNSUPPORTED : FMT_ERR_DECODE;
  }
  if (opened != LIBRAW_SUCCESS) return CodeOf(opened);
  const libraw_image_sizes_t& sz = raw.imgdata.sizes;
  if (!PlausibleBytes(int64_t(sz.raw_width) * sz.raw_height, fileSize + 1024, kRawPixelsPerByte)) return FMT_ERR_DECODE;
  if (!CSurfaceData::SizeAllowed(sz.width, sz.height)) return FMT_ERR_NOMEM;
  progress_->SetProgress(1, 10);
  if (preview) return Preview(out, raw, fileSize);
  const s_RAWOption defaults;
  return Develop(out, raw, options ? *options : defaults);
}

int CFormat_RAWEX::Develop(CSurfaceData*& out, LibRaw& raw, const s_RAWOption& o) {
  libraw_output_params_t& p = raw.imgdata.params;
  p.output_bps = 8;
  p.output_color = 1;  // sRGB
  p.user_qual = 3;     // AHD
  p.use_camera_wb = o.cameraWB ? 1 : 0;
  p.half_size = o.halfSize ? 1 : 0;
  p.no_interpolation = o.interpolation ? 0 : 1;
  int rc = raw.unpack();
  if (rc != LIBRAW_SUCCESS) return CodeOf(rc);
  progress_->SetProgress(3, 10);
  rc = raw.dcraw_process();
  if (rc != LIBRAW_SUCCESS) return CodeOf(rc);
  progress_->SetProgress(9, 10);
  int err = 0;
  MemImage image{raw.dcraw_make_mem_image(&err)};
  if (!image.image) return err ? CodeOf(err) : FMT_ERR_DECODE;
  const libraw_processed_image_t* im = image.image;
  if (im->type != LIBRAW_IMAGE_BITMAP || im->bits != 8 || (im->colors != 3 && im->colors != 1)) return FMT_ERR_DECODE;
  const int scale = o.halfSize ? 2 : 1;
  CSurfaceData* s = nullptr;
  const int made = CreateSurface(s, int64_t(im->width) * scale, int64_t(im->height) * scale);
  if (made != FMT_OK) return made;
  out = s;
  progress_->SetProgress(10, 10);
  CPixelsMapped mapped(s);
  if (o.halfSize) FillDoubled(s, im, o.bgr != 0);
  else Fill(s, im, o.bgr != 0);
  return FMT_OK;
}

int CFormat_RAWEX::Preview(CSurfaceData*& out, LibRaw& raw, int64_t fileSize) {
  // A thumbnail the file's bytes cannot hold is not unpacked: the preview is then the whole image.
  const libraw_thumbnail_t& declared = raw.imgdata.thumbnail;
  const bool plausible =
      PlausibleBytes(int64_t(declared.twidth) * declared.theight, fileSize, kThumbnailPixelsPerByte);
  if (plausible && raw.unpack_thumb() == LIBRAW_SUCCESS) {
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    if (t.tformat == LIBRAW_THUMBNAIL_JPEG && t.thumb && t.tlength > 0) {
      CFormat_JPG jpg;
      CIOManagerMem mem(reinterpret_cast<uint8_t*>(t.thumb), t.tlength);
      CSurfaceData* s = nullptr;
      const int r = jpg.DecodeJpeg(s, &mem);
      if (r == FMT_OK) {
        out = s;
        return FMT_OK;
      }
      delete s;
    } else {
      int err = 0;
      MemImage image{raw.dcraw_make_mem_thumb(&err)};
      const libraw_processed_image_t* im = image.image;
      if (im && im->type == LIBRAW_IMAGE_BITMAP && im->bits == 8 && (im->colors == 3 || im->colors == 1)) {
        CSurfaceData* s = nullptr;
        const int made = CreateSurface(s, im->width, im->height);
        if (made != FMT_OK) return made;
        out = s;
        CPixelsMapped mapped(s);
        Fill(s, im, false);
        return FMT_OK;
      }
    }
  }
  // No usable thumbnail: the whole image with plain settings.
  s_RAWOption plain;
  plain.cameraWB = 0;
  return Develop(out, raw, plain);
}
