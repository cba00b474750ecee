#include "formats/tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "formats/format_io.h"
#include "formats/save_file.h"

namespace {

// libtiff's messages go to the handle's own handlers: they are counted, never shown or printed.
struct TiffMessages {
  int errors = 0;
};

int OnError(TIFF*, void* user, const char*, const char*, va_list) {
  static_cast<TiffMessages*>(user)->errors++;
  return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The stream procedures libtiff calls on a CIOManager.
tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
  return n <= 0 ? 0 : static_cast<tmsize_t>(static_cast<CIOManager*>(h)->Read(buffer, 1, static_cast<size_t>(n)));
}
tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t n) {
  return n <= 0 ? 0 : static_cast<tmsize_t>(static_cast<CIOManager*>(h)->Write(buffer, 1, static_cast<size_t>(n)));
}
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  CIOManager* s = static_cast<CIOManager*>(h);
  if (!s->Seek(static_cast<int64_t>(offset), whence)) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(s->Tell());
}
int CloseProc(thandle_t) { return 0; }  // the stream belongs to the caller
toff_t SizeProc(thandle_t h) { return static_cast<toff_t>(static_cast<CIOManager*>(h)->Size()); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Bigger single allocations than this inside libtiff are refused (a strip of a hostile file): the
// size of the largest surface, 2^28 pixels of 4 bytes.
constexpr tmsize_t kMaxLibraryAlloc = tmsize_t(kMaxSurfacePixels) * 4;

// Rows are fetched in blocks of whole strips or tiles, but never of more than this many pixels, so
// a picture stored as one tall strip needs no raster of its whole size.
constexpr int64_t kMaxBlockPixels = int64_t(1) << 22;

// The most bytes of decoded samples one byte of the file can give under each compression, with a
// wide margin over the best case of each coder, so that no valid file is refused: stored samples
// (16: a file cut short still loads what it holds), PackBits (128 bytes from 2), LZW (a 12-bit code
// for a string of at most about 4,000 bytes), deflate (1,032), JPEG (512 pixels of up to 4 samples
// from each byte of Huffman codes), zstd (a 128 KB run in a 4-byte block; 32,500 measured) and LZMA
// (7,075 measured: its range coder's probabilities saturate). The arithmetic and zero-bit coders
// (JBIG, WebP, LERC) have no such floor: only the buffer limits hold them.
int64_t MostBytesPerByte(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 16;
    case COMPRESSION_PACKBITS: return 256;
    case COMPRESSION_LZW: return 4096;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: return 2 * 1032;
    case COMPRESSION_OJPEG:
    case COMPRESSION_JPEG: return 512 * 16 * 4;
    case COMPRESSION_ZSTD: return int64_t(1) << 16;
    case COMPRESSION_LZMA: return int64_t(1) << 15;
    default: return int64_t(1) << 30;
  }
}

// True when the decoded samples of a width x height picture can come from the file's bytes through
// a compression this build decodes.
bool PlausibleTiff(TIFF* tif, uint32_t width, uint32_t height, int64_t fileBytes) {
  if (fileBytes < 0) return true;
  uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  // Width and height are within the buffer limits here; a sample count or depth that overflows
  // 64 bits describes no real picture.
  int64_t rowBits = 0, bytes = 0;
  if (__builtin_mul_overflow(int64_t(width) * bits, int64_t(samples), &rowBits)) return false;
  if (__builtin_mul_overflow((rowBits + 7) / 8, int64_t(height), &bytes)) return false;
  // A compression this build cannot decode gives no pixels at all.
  if (!TIFFIsCODECConfigured(compression)) return false;
  // CCITT fax codes spend at least one bit on every row (an empty row under an empty one), whatever
  // its width: rows are what the bytes bound, at twice that floor.
  if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
      compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4)
    return PlausibleBytes(height, fileBytes, 16);
  return PlausibleBytes(bytes, fileBytes, MostBytesPerByte(compression));
}

TIFF* OpenTiff(CIOManager* stream, const char* mode, TiffMessages& messages) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &messages);
  TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &messages);
  TIFF* tif = TIFFClientOpenExt("ImageTIFF", mode, stream, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                MapProc, UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

struct TiffCloser {
  TIFF* tif;
  ~TiffCloser() { if (tif) TIFFClose(tif); }
};

struct RgbaImage {
  TIFFRGBAImage img{};
  bool begun = false;
  ~RgbaImage() { if (begun) TIFFRGBAImageEnd(&img); }
};

// Where stored pixel (c, r) of a w x h image goes so that the picture stands upright.
void Place(int orientation, int c, int r, int w, int h, int& x, int& y) {
  switch (orientation) {
    case ORIENTATION_TOPRIGHT: x = w - 1 - c; y = r; break;
    case ORIENTATION_BOTRIGHT: x = w - 1 - c; y = h - 1 - r; break;
    case ORIENTATION_BOTLEFT: x = c; y = h - 1 - r; break;
    case ORIENTATION_LEFTTOP: x = r; y = c; break;
    case ORIENTATION_RIGHTTOP: x = h - 1 - r; y = c; break;
    case ORIENTATION_RIGHTBOT: x = h - 1 - r; y = w - 1 - c; break;
    case ORIENTATION_LEFTBOT: x = r; y = w - 1 - c; break;
    default: x = c; y = r; break;
  }
}

}  // namespace

CFormat_TIFF::CFormat_TIFF() : progress_(new CProgressBarLoading()) {}

CFormat_TIFF::~CFormat_TIFF() { delete progress_; }

int CFormat_TIFF::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

int CFormat_TIFF::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  bool begun = false;
  try {
    TiffMessages messages;
    TiffCloser file{OpenTiff(stream, "r", messages)};
    if (!file.tif) return FMT_ERR_DECODE;
    TIFF* tif = file.tif;
    uint32_t width = 0, height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < 1 || orientation > 8) orientation = ORIENTATION_TOPLEFT;
    if (width == 0 || height == 0) return FMT_ERR_DECODE;
    if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;
    if (!PlausibleTiff(tif, width, height, stream->Size())) return FMT_ERR_DECODE;
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) return FMT_ERR_DECODE;

    RgbaImage rgba;
    // Errors in single strips do not stop the image: the rest is read.
    if (!TIFFRGBAImageBegin(&rgba.img, tif, 0, message)) return FMT_ERR_DECODE;
    rgba.begun = true;
    // Rows as stored: the orientation is applied below, all eight of them.
    rgba.img.req_orientation = rgba.img.orientation;

    const bool turned = orientation >= ORIENTATION_LEFTTOP;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, turned ? height : width, turned ? width : height);
    if (made != FMT_OK) return made;
    out = s;

    uint16_t unit = RESUNIT_INCH;
    float dpiX = 0, dpiY = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &dpiX);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &dpiY);
    if (unit == RESUNIT_CENTIMETER) {
      dpiX = static_cast<float>(dpiX * 2.54 + 0.5);
      dpiY = static_cast<float>(dpiY * 2.54 + 0.5);
    }
    if (!(dpiX > 0 && dpiX < 1e6f) || !(dpiY > 0 && dpiY < 1e6f)) dpiX = dpiY = 0;
    if (turned) std::swap(dpiX, dpiY);
    s->SetDpi(dpiX, dpiY);

    // Rows in blocks of whole strips or tiles, so no strip is decoded twice.
    uint32_t block = 0;
    if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &block);
    else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &block);
    if (block == 0 || block > height) block = height;
    const uint32_t stored = block;
    if (int64_t(width) * block > kMaxBlockPixels) {
      // Whole multiples of 16 rows keep subsampled chroma within one block.
      block = static_cast<uint32_t>(std::max<int64_t>(kMaxBlockPixels / width / 16 * 16, 16));
      block = std::min(block, height);
    }
    // Strips taller than a block are decoded line by line where the library's own row conversion
    // allows it (one plane, no subsampled chroma), so no strip is decoded again for every block.
    uint16_t planar = PLANARCONFIG_CONTIG, photometric = 0, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool byLines = !TIFFIsTiled(tif) && block < stored && planar == PLANARCONFIG_CONTIG &&
                         rgba.img.isContig && rgba.img.put.contig && photometric != PHOTOMETRIC_YCBCR &&
                         compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG &&
                         TIFFScanlineSize64(tif) > 0 && TIFFScanlineSize64(tif) <= kMaxBlockPixels * 4;
    std::vector<uint32_t> raster;
    std::vector<uint8_t> line;
    try {
      raster.resize(static_cast<size_t>(width) * block);
      if (byLines) line.resize(static_cast<size_t>(TIFFScanlineSize64(tif)));
    } catch (const std::bad_alloc&) {
      return FMT_ERR_NOMEM;
    }

    CPixelsMapped mapped(s);
    progress_->Begin();
    begun = true;
    for (uint32_t r0 = 0; r0 < height; r0 += block) {
      progress_->SetProgress(static_cast<int>(r0), static_cast<int>(height));
      const uint32_t n = std::min(block, height - r0);
      bool read = true;
      if (byLines) {
        for (uint32_t i = 0; i < n && read; ++i) {
          read = TIFFReadScanline(tif, line.data(), r0 + i, 0) == 1;
          if (read) rgba.img.put.contig(&rgba.img, raster.data() + size_t(i) * width, 0, r0 + i, width, 1, 0, 0, line.data());
        }
      } else {
        rgba.img.row_offset = static_cast<int>(r0);
        rgba.img.col_offset = 0;
        read = TIFFRGBAImageGet(&rgba.img, raster.data(), width, n) != 0;
      }
      if (!read) {
        progress_->End();
        return FMT_ERR_DECODE;
      }
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t* p = raster.data() + static_cast<size_t>(i) * width;
        for (uint32_t c = 0; c < width; ++c) {
          int x, y;
          Place(orientation, static_cast<int>(c), static_cast<int>(r0 + i), static_cast<int>(width),
                static_cast<int>(height), x, y);
          uint8_t* d = s->GetPixelPtr(x, y);
          d[0] = static_cast<uint8_t>(TIFFGetB(p[c]));
          d[1] = static_cast<uint8_t>(TIFFGetG(p[c]));
          d[2] = static_cast<uint8_t>(TIFFGetR(p[c]));
          d[3] = static_cast<uint8_t>(TIFFGetA(p[c]));
        }
      }
    }
    progress_->End();
    return FMT_OK;
  } catch (const std::bad_alloc&) {
    if (begun) progress_->End();
    return FMT_ERR_NOMEM;
  } catch (...) {
    if (begun) progress_->End();
    return FMT_ERR_DECODE;
  }
}

int CFormat_TIFF::Encode(CSurfaceData* surface, CIOManager* stream) {
  if (!surface || surface->GetBytesPerPixel() != 4 || !stream) return FMT_ERR_WRITE;
  const int width = surface->GetWidth(), height = surface->GetHeight();
  if (width < 1 || height < 1) return FMT_ERR_WRITE;
  TiffMessages messages;
  TIFF* tif = OpenTiff(stream, "w", messages);
  if (!tif) return FMT_ERR_WRITE;
  TiffCloser closer{tif};
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(surface->GetDpi().first));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(surface->GetDpi().second));
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::min<uint32_t>(TIFFDefaultStripSize(tif, 0), static_cast<uint32_t>(height)));

  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  bool ok = messages.errors == 0;
  CPixelsMapped mapped(surface);
  progress_->Begin();
  for (int y = 0; y < height && ok; ++y) {
    progress_->SetProgress(y, height);
    const uint8_t* p = surface->GetRowPtr(y);
    for (int x = 0; x < width; ++x, p += 4) {
      row[x * 4] = p[2];
      row[x * 4 + 1] = p[1];
      row[x * 4 + 2] = p[0];
      row[x * 4 + 3] = p[3];
    }
    ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  progress_->End();
  // The directory is written here; a failure shows in the result and in the counted errors.
  ok = TIFFFlush(tif) == 1 && ok && messages.errors == 0;
  return ok ? FMT_OK : FMT_ERR_WRITE;
}

int CFormat_TIFF::Save(CSurfaceData*& surface, const char* path) {
  if (!surface) return FMT_ERR_WRITE;
  return SaveThroughTempFile(
      path, [&](CIOManagerFile& stream) { return Encode(surface, &stream); }, [&] { progress_->End(); });
}
